#pragma once
// Standard controls, drawn with an iOS look on every platform: button, radio and check-box
// switch, table view, scroll view and a three-column picker wheel. They are display objects
// built from the primitives of display.hpp and animate through the current platform's event
// loop (platform.hpp). Every control is centre-anchored unless its caller moves the anchor,
// and its width()/height() are its frame.

#include <optional>

#include "platform/display.hpp"
#include "platform/event_loop.hpp"

namespace sw {

// ---------------------------------------------------------------------------------------
// Button: a picture (or a rounded label button when no picture is given) that reacts to a
// press (touch began on it) and a release (touch ended on it). While pressed it shows the
// "over" picture or is dimmed. It takes touch focus for the touch that began on it and
// consumes the touch.
struct ButtonOptions {
    std::string defaultFile;       // picture among the resources; empty: a label button
    std::string overFile;          // picture while pressed; empty: default picture at alpha 0.6
    double width = 0, height = 0;  // 0: the picture's natural size (or the label's size)
    std::string label;
    std::string font = "Roboto-Regular";
    double fontSize = 28;
    Color labelColor{0.0, 0.48, 1.0, 1};  // iOS blue
    Color labelOverColor{0.0, 0.48, 1.0, 0.4};
    std::function<void()> onPress;
    std::function<void()> onRelease;
};

class Button : public Container {
public:
    static std::shared_ptr<Button> create(const ButtonOptions& options);
    std::string typeName() const override { return "button"; }
    void setLabel(const std::string& label);
    std::string label() const;
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    void describe(Json& node) const override;

protected:
    Button(const ButtonOptions& options, double w, double h);
    void build();

private:
    ButtonOptions options_;
    bool enabled_ = true;
    bool pressed_ = false;
    ImagePtr image_, overImage_;
    TextPtr labelText_;
};

using ButtonPtr = std::shared_ptr<Button>;

// ---------------------------------------------------------------------------------------
// Switch: a radio button (a round mark), a check box (a rounded square with a tick) or an
// on/off slider. A tap on a check box or slider toggles it; a tap on a radio button turns
// it on (a radio button that is on stays on) and turns the other switches of its group off.
enum class SwitchStyle { Radio, Checkbox, OnOff };

class Switch;

// The radio buttons of one group exclude one another.
class SwitchGroup {
public:
    static std::shared_ptr<SwitchGroup> create() { return std::make_shared<SwitchGroup>(); }
    void add(const std::shared_ptr<Switch>& s);
    // Turns every member but `on` off (without events).
    void select(Switch* on);
    std::vector<std::shared_ptr<Switch>> members() const;

private:
    std::vector<std::weak_ptr<Switch>> members_;
};

struct SwitchOptions {
    SwitchStyle style = SwitchStyle::Checkbox;
    std::string id;
    bool initialSwitchState = false;
    double size = 0;                     // 0: the style's natural size (radio and check box 44 units square)
    std::shared_ptr<SwitchGroup> group;  // radio buttons that exclude one another
    // Called after a tap changed (or, for a radio button that was on, kept) the state.
    std::function<void(Switch&)> onPress;
};

class Switch : public Container {
public:
    static std::shared_ptr<Switch> create(const SwitchOptions& options);
    std::string typeName() const override { return "switch"; }
    bool isOn() const { return on_; }
    // Sets the state without calling onPress. For a radio button turned on, the other
    // members of its group are turned off.
    void setState(bool on);
    SwitchStyle style() const { return options_.style; }
    const std::string& id() const { return options_.id; }
    void describe(Json& node) const override;

protected:
    Switch(const SwitchOptions& options, double w, double h);
    void build();
    void redraw();

private:
    SwitchOptions options_;
    bool on_ = false;
};

using SwitchPtr = std::shared_ptr<Switch>;

// ---------------------------------------------------------------------------------------
// ScrollView: a clipping frame over a content group that the finger drags along the axes
// that are not locked, with momentum after a fling, spring-back beyond the edges and
// scroll-to with a duration. The content's size is its children's extent (from the content
// origin, the frame's top-left corner) unless set. The scroll view takes a touch over from
// its content once the finger has moved more than 10 units along an unlocked axis; the
// content then receives Cancelled. A touch that ends in the millisecond it began starts no
// momentum. A wheel or touchpad scroll over it moves the content along the unlocked axes
// within its range (a mouse wheel's notches glide over kWheelScrollMs, a touchpad's
// movement follows at once); a view that cannot move that way leaves the event to the one
// behind. Wheel scrolling sends no ScrollEvent (those follow a finger).
struct ScrollEvent {
    enum class Phase { Began, Moved, Ended } phase = Phase::Began;
    double x = 0, y = 0;  // content coordinates of the finger
};

struct ScrollViewOptions {
    double width = 0, height = 0;              // the frame
    double scrollWidth = 0, scrollHeight = 0;  // 0: from the content's extent
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    std::optional<Color> backgroundColor = Color{1, 1, 1, 1};  // none: transparent
    bool isBounceEnabled = true;
    std::function<void(const ScrollEvent&)> listener;  // began, moved, ended (finger lifted)
};

class ScrollView : public Container {
public:
    static std::shared_ptr<ScrollView> create(const ScrollViewOptions& options);
    std::string typeName() const override { return "scrollView"; }

    void insert(DisplayObjectPtr child);  // into the scrolling content
    Group& content() { return *content_; }
    const GroupPtr& contentPtr() const { return content_; }
    void setScrollSize(double width, double height);
    Size scrollSize() const;

    // Offset of the content's origin from the frame's top-left corner (0 or negative when
    // scrolled down or right).
    Point contentPosition() const;
    // Moves the content so that its origin is at (x, y) (content offset, as above) over
    // timeMs with an ease-out, then calls onComplete. 0 jumps at once.
    void scrollToPosition(std::optional<double> x, std::optional<double> y, Millis timeMs,
                          std::function<void()> onComplete = {});
    void scrollToTop(Millis timeMs, std::function<void()> onComplete = {});
    bool isMoving() const;

    bool interceptTouch(const TouchEvent& e) override;
    bool wheel(const WheelEvent& e) override;
    void describe(Json& node) const override;

protected:
    explicit ScrollView(const ScrollViewOptions& options);
    void build();

private:
    friend struct ScrollViewAccess;
    struct State;
    ScrollViewOptions options_;
    GroupPtr content_;
    std::shared_ptr<State> state_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

// A mouse wheel's notch glides a scroll view this long; a touchpad's scroll on a picker
// column settles on a row this long after its last movement.
constexpr Millis kWheelScrollMs = 120;
constexpr Millis kWheelSettleMs = 150;

// ---------------------------------------------------------------------------------------
// TableView: a vertical list of rows rendered by a callback, with a press highlight,
// optional separators and row touch events. Rows are numbered from 1.
struct TableRow {
    int index = 0;  // 1-based
    GroupPtr view;  // the row's group: render into it, origin at the row's top-left
    double contentWidth = 0, contentHeight = 0;
    Json params = Json::object();
};

struct RowTouchEvent {
    enum class Phase { Press, Release, Cancelled } phase = Phase::Press;
    TableRow* row = nullptr;
};

struct RowOptions {
    double rowHeight = 80;
    Color rowColor{1, 1, 1, 1};
    Color rowOverColor{0.11, 0.57, 1, 1};
    Color lineColor{0.86, 0.86, 0.86, 1};
    Json params = Json::object();
};

struct TableViewOptions {
    double width = 0, height = 0;
    bool noLines = false;
    bool isLocked = false;  // no scrolling
    std::optional<Color> backgroundColor = Color{1, 1, 1, 1};
    std::function<void(TableRow&)> onRowRender;
    // Press when a touch begins on a row (the row shows its over colour), Release when it
    // ends on that row without scrolling, Cancelled when the list scrolls or the touch
    // leaves.
    std::function<void(const RowTouchEvent&)> onRowTouch;
};

class TableView : public Container {
public:
    static std::shared_ptr<TableView> create(const TableViewOptions& options);
    std::string typeName() const override { return "tableView"; }
    void insertRow(const RowOptions& options);
    void deleteAllRows();
    std::size_t numRows() const;
    TableRow* row(int index);  // 1-based; null when absent
    ScrollView& scroller() { return *scroll_; }
    void describe(Json& node) const override;

protected:
    explicit TableView(const TableViewOptions& options);
    void build();

private:
    struct RowData;
    TableViewOptions options_;
    ScrollViewPtr scroll_;
    std::vector<std::shared_ptr<RowData>> rows_;
};

using TableViewPtr = std::shared_ptr<TableView>;

// ---------------------------------------------------------------------------------------
// PickerWheel: three (or more) columns of labels that spin under the finger and snap to the
// row in the middle band. A mouse wheel over a column turns it one row a notch; a touchpad's
// scroll turns it continuously and it snaps once the scroll pauses (kWheelSettleMs).
struct PickerColumn {
    std::vector<std::string> labels;
    int startIndex = 1;  // 1-based
    double width = 0;    // 0: an equal share of the wheel's width
    TextAlign align = TextAlign::Center;
};

struct PickerWheelOptions {
    std::vector<PickerColumn> columns;
    double width = 640;
    double rowHeight = 64;
    int visibleRows = 5;
    double fontSize = 32;
    std::string font = "Roboto-Regular";
    std::function<void()> onValueSelected;  // after a column snapped to a new row
};

struct PickerValue {
    std::string value;
    int index = 0;  // 1-based
};

class PickerWheel : public Container {
public:
    static std::shared_ptr<PickerWheel> create(const PickerWheelOptions& options);
    std::string typeName() const override { return "pickerWheel"; }
    // The picked label and its 1-based index of every column, in column order.
    std::vector<PickerValue> getValues() const;
    // Picks row `index` (1-based) of column `column` (0-based, the position in getValues()).
    // An index or column out of range changes nothing. Does not call onValueSelected.
    void selectValue(std::size_t column, int index, bool animate = false);
    bool wheel(const WheelEvent& e) override;
    void describe(Json& node) const override;

protected:
    explicit PickerWheel(const PickerWheelOptions& options);
    void build();

private:
    struct Column;
    PickerWheelOptions options_;
    std::vector<std::shared_ptr<Column>> columns_;
};

using PickerWheelPtr = std::shared_ptr<PickerWheel>;

// Start-up step: give every standard control its look. The only theme is "iOS"; the call
// exists so that start-up can state it.
void setControlTheme(const std::string& theme);
std::string controlTheme();

}  // namespace sw
