#pragma once
// The display graph: groups and leaves (images, texts, embossed texts, rectangles, containers
// that clip) in content units of the logical screen.
//
// Coordinates. Every object has x, y: the position of its anchor point in its parent's
// coordinates. A leaf (image, text, rectangle) and a container have an unscaled box of
// width() x height(); its local frame has the origin at the box's top-left corner, and its
// transform to the parent is
//     translate(x, y) * rotate(rotation) * scale(xScale, yScale) * translate(-anchorX * w, -anchorY * h)
// A plain Group has no box of its own: its children are placed in its local frame, whose
// origin is the group's (x, y) (anchors are ignored), and its width()/height() are those of
// the bounding box of its children in that frame. A Container's children are placed in the
// container's local frame (origin at its top-left corner) and are clipped to its box.
//
// Ownership. Parents own their children (shared_ptr). Anything that keeps an object beyond
// its removal (timers, tweens, long-text line lists) holds a weak_ptr. parent() is a plain
// pointer that is cleared when the object is removed or its parent is destroyed.
//
// Hit testing. An object receives touches and taps only while it and all its ancestors are
// visible (isVisible) and have alpha > 0: alpha 0 receives nothing, alpha 0.01 still does.
// Listeners and children added or removed during a dispatch take effect after it; a listener
// removed during a dispatch is not called after its removal.

#include <optional>

#include "platform/signal.hpp"
#include "platform/types.hpp"

namespace sw {

class Group;
class Stage;

// The two file folders from which pictures are loaded.
enum class Folder { Resources, Documents };

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* toString(TouchPhase);

struct TouchEvent {
    int id = 0;  // touch identifier (0 for the mouse / first finger)
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;                    // content coordinates of this event
    double xStart = 0, yStart = 0;          // where the touch began
    Millis time = 0;                        // event-loop time of this event
    class DisplayObject* target = nullptr;  // the object whose listener is being called
};

struct TapEvent {
    double x = 0, y = 0;  // content coordinates
    int numTaps = 1;
    Millis time = 0;
    class DisplayObject* target = nullptr;
};

// A turn of a mouse wheel or a two-finger scroll on a touchpad over the screen. The stage
// offers it front to back to the objects under the pointer (DisplayObject::wheel) until one
// takes it: scroll views and picker wheels do.
struct WheelEvent {
    double x = 0, y = 0;  // the pointer, content coordinates
    // How far the content under the pointer moves, in content units: positive is to the
    // right / down, as under a finger dragged that way.
    double dx = 0, dy = 0;
    // From a mouse wheel's notches (each one kWheelNotch units): controls that move in steps
    // take one step a notch (a picker one row). Otherwise the movement is continuous (a
    // touchpad) and such controls settle on a step once it pauses.
    bool stepped = false;
    Millis time = 0;  // event-loop time of this event
};

// Content units that one notch of a mouse wheel scrolls.
constexpr double kWheelNotch = 100;

// A listener returns true to consume the event; otherwise the next object behind gets it.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // "group", "image", "text", "embossedText", "rect", "container", or a control's name
    // ("button", "switch", "scrollView", "tableView", "pickerWheel").
    virtual std::string typeName() const = 0;

    // Public properties, read and written directly as in the app's layout code.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double anchorX = 0.5, anchorY = 0.5;  // 0..1; ignored by plain groups
    double alpha = 1;
    double rotation = 0;  // degrees, clockwise
    bool isVisible = true;
    std::string name;  // for tests and the script driver

    // Unscaled size. Displayed size is width() * xScale (see widthScale of the app).
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }

    Group* parent() const { return parent_; }
    // Removes the object from its parent (no-op without one). The object lives on while
    // someone else holds a shared_ptr to it.
    void removeSelf();
    void toFront();  // last among its siblings: drawn in front
    void toBack();   // first among its siblings

    // Transforms between this object's local frame and content (root) coordinates.
    Point localToContent(Point local) const;
    Point contentToLocal(Point content) const;
    // The axis-aligned bounding box of the displayed object in content units (for groups,
    // the union of their children's; an empty group gives a zero box at its origin).
    virtual Bounds contentBounds() const;
    // The axis-aligned box in content units around the rectangle (0,0)-(w,h) of this object's
    // local frame (a text's whole wrapped height, say, where its box is shorter).
    Bounds contentBox(double w, double h) const;
    // True when the point (content units) lies on this object: inside its box for leaves and
    // containers, on any hit-testable descendant for groups.
    virtual bool hitTest(double cx, double cy) const;
    // True when this object and all its ancestors are visible with alpha > 0.
    bool isHitTestable() const;

    Connection addTouchListener(TouchListener listener);
    Connection addTapListener(TapListener listener);
    bool hasTouchListeners() const;
    bool hasTapListeners() const;
    // The scope (EventLoop::pushScope) each connected listener was added in, for checkers.
    std::vector<std::string> listenerScopes() const;
    // Calls the object's own listeners in registration order; true when one consumed.
    bool notifyTouch(TouchEvent event);
    bool notifyTap(TapEvent event);

    // Scroll views override this: called for each ancestor (outermost first) of the object
    // that has touch focus for a touch, on every Moved phase. Returning true takes the touch
    // over: the focused object receives Cancelled and focus moves to this object.
    virtual bool interceptTouch(const TouchEvent&) { return false; }
    // Scroll views and picker wheels override this: a wheel event over the object (see
    // WheelEvent). Returning true takes it; otherwise the next object behind gets it.
    virtual bool wheel(const WheelEvent&) { return false; }

    // Type-specific members of the script driver's dump (text, font, size, image, fill, ...).
    virtual void describe(Json& node) const;

    bool isGroup() const { return asGroup() != nullptr; }
    virtual Group* asGroup() { return nullptr; }
    virtual const Group* asGroup() const { return nullptr; }

    // The transform to the parent frame as a 2x3 matrix [a b c d e f]:
    // parentX = a*x + c*y + e, parentY = b*x + d*y + f.
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        Point map(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
        Matrix operator*(const Matrix& o) const;  // this after o
        Matrix inverted() const;
    };
    Matrix localTransform() const;
    Matrix contentTransform() const;  // local frame -> content coordinates

protected:
    DisplayObject() = default;
    // Offset of the local frame's origin from the anchor: (-anchorX*w, -anchorY*h) for boxes,
    // (0, 0) for plain groups.
    virtual Point anchorOffset() const;

private:
    friend class Group;
    std::string currentScope() const;
    Group* parent_ = nullptr;
    Signal<bool(const TouchEvent&)> touchListeners_;
    Signal<bool(const TapEvent&)> tapListeners_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// The axis-aligned box around the four corners of (0,0)-(w,h) mapped by m.
Bounds mappedBox(const DisplayObject::Matrix& m, double w, double h);

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create();
    ~Group() override;
    std::string typeName() const override { return "group"; }

    // Inserts at the end (in front) or at index (0 = back). An object that has a parent is
    // moved from it first.
    void insert(DisplayObjectPtr child);
    void insert(std::size_t index, DisplayObjectPtr child);
    void remove(DisplayObject* child);
    void removeAll();
    std::size_t numChildren() const { return children_.size(); }
    const DisplayObjectPtr& child(std::size_t i) const { return children_.at(i); }
    // A copy of the child list, safe to iterate while the group changes.
    std::vector<DisplayObjectPtr> children() const { return children_; }
    std::size_t indexOf(const DisplayObject* child) const;  // numChildren() when absent

    double width() const override;
    double height() const override;
    Bounds contentBounds() const override;
    bool hitTest(double cx, double cy) const override;
    Group* asGroup() override { return this; }
    const Group* asGroup() const override { return this; }

    // Children's bounding box in this group's local frame.
    Bounds localChildBounds() const;

protected:
    Group() = default;

private:
    friend class DisplayObject;
    std::vector<DisplayObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// A rectangular area of a fixed size whose children are clipped to it and placed from its
// top-left corner. An optional background fills the box.
class Container : public Group {
public:
    static std::shared_ptr<Container> create(double width, double height);
    std::string typeName() const override { return "container"; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setSize(double width, double height);
    std::optional<Color> background;  // none: transparent
    bool clip = true;
    Bounds contentBounds() const override;
    bool hitTest(double cx, double cy) const override;
    void describe(Json& node) const override;

protected:
    Container(double width, double height) : width_(width), height_(height) {}
    Point anchorOffset() const override;

private:
    double width_, height_;
};

using ContainerPtr = std::shared_ptr<Container>;

// A picture from a file of one of the two folders. Its unscaled size is the picture's
// natural size in pixels, read without decoding. A picture that cannot be read still gives
// an object: isLoaded() is false, its size is 0 x 0 and it draws nothing (a console line
// says which file was missing).
class Image : public DisplayObject {
public:
    static std::shared_ptr<Image> create(const std::string& path, Folder folder = Folder::Resources);
    std::string typeName() const override { return "image"; }
    const std::string& path() const { return path_; }
    Folder folder() const { return folder_; }
    bool isLoaded() const { return size_.width > 0 && size_.height > 0; }
    double width() const override { return size_.width; }
    double height() const override { return size_.height; }
    void describe(Json& node) const override;

protected:
    Image(std::string path, Folder folder, Size size)
        : path_(std::move(path)), folder_(folder), size_(size) {}

private:
    std::string path_;
    Folder folder_;
    Size size_;
};

using ImagePtr = std::shared_ptr<Image>;

// A filled rectangle with an optional stroke (drawn centred on the box edge).
class Rectangle : public DisplayObject {
public:
    static std::shared_ptr<Rectangle> create(double x, double y, double width, double height);
    std::string typeName() const override { return "rect"; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setSize(double width, double height);
    Color fill{1, 1, 1, 1};
    std::optional<Color> stroke;
    double strokeWidth = 0;
    // Radius of rounded corners in units (0: square corners). Half the shorter side draws a
    // circle or a pill (the controls' radio marks, check boxes and sliders).
    double cornerRadius = 0;
    void describe(Json& node) const override;

protected:
    Rectangle(double w, double h) : width_(w), height_(h) {}

private:
    double width_, height_;
};

using RectanglePtr = std::shared_ptr<Rectangle>;

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    double x = 0, y = 0;
    double width = 0;                   // > 0: wrap lines at this width (the object is this wide)
    double height = 0;                  // > 0 (with width): a fixed box that cuts what does not fit
    std::string font;                   // a face name as given by the app's font helper ("Roboto-Regular")
    double fontSize = 20;               // content units
    TextAlign align = TextAlign::Left;  // alignment of wrapped lines inside the width
};

// A text object. One line: its size is the text's advance width x line height. Wrapped:
// width is the wrap width and height the wrapped lines' height (or the fixed box height).
// Embossed texts draw a highlight copy one unit down-right and a shadow copy one unit
// up-left behind the text.
class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> create(const TextOptions& options);
    static std::shared_ptr<Text> createEmbossed(const TextOptions& options);
    std::string typeName() const override { return embossed_ ? "embossedText" : "text"; }

    const std::string& text() const { return options_.text; }
    void setText(const std::string& text);
    const std::string& font() const { return options_.font; }
    void setFont(const std::string& font);
    double fontSize() const { return options_.fontSize; }
    void setFontSize(double size);
    double wrapWidth() const { return options_.width; }
    double boxHeight() const { return options_.height; }
    TextAlign align() const { return options_.align; }
    bool isEmbossed() const { return embossed_; }

    Color fill = Color::grey(1);  // white, as plain texts are on a coloured background
    Color highlight{1, 1, 1, 1};  // embossed only
    Color shadow{0, 0, 0, 1};     // embossed only

    double width() const override;
    double height() const override;
    void describe(Json& node) const override;

protected:
    Text(const TextOptions& options, bool embossed) : options_(options), embossed_(embossed) {}

private:
    void measure() const;
    TextOptions options_;
    bool embossed_;
    mutable std::optional<Size> measured_;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace sw
