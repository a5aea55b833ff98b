#pragma once
// Layout and text helpers of `globals`: exact formulas that every screen combines. An absent
// object is a null pointer; the helpers do nothing for it. Direction letters: "P" right,
// "L" left, "G" up, "D" down; other letters are ignored.

#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace stenwald {

using sw::DisplayObject;
using sw::Group;
using sw::TextPtr;

// a when the condition holds, else b (both computed before the choice).
template <class T>
T ifThen(bool condition, T a, T b) {
    return condition ? a : b;
}

// The landscape-layout test: content width > 1.3 x content height.
bool ukladH();

double widthScale(const DisplayObject* object);   // width x xScale, 0 for none
double heightScale(const DisplayObject* object);  // height x yScale, 0 for none

void ustawSkaleEkranUklad(DisplayObject* object);  // fill the layout width, keep proportions
void ustawSkale(DisplayObject* object, double s);
void ustawSkaleZObiektu(const DisplayObject* a, DisplayObject* b);  // b takes a's scales
double wyliczScaleDoWysokosci(double h, double H);                  // H / h
double calculateScale(double w, double h, double W, double H);

// Two ways to put b next to a. ustawObiektObok is for centre-anchored objects: b edge to edge
// with a, centres aligned (b.x = a.x + (Wa + Wb) / 2 for "P"). ustawObiektObok2 is for texts
// anchored on their left (or top) edge: b starts where a ends (b.x = a.x + Wa for "P"; "D"
// moves by b's own height), so a two-part title reads as one line.
void ustawObiektObok(const DisplayObject* a, DisplayObject* b, const std::string& letter);
void ustawObiektObok2(const DisplayObject* a, DisplayObject* b, const std::string& letter);
void obiektDoEkranu(DisplayObject* object, const std::string& letters);
void ustawNaObiekcie(const DisplayObject* a, DisplayObject* b, double fx, double fy);

// Font name for "roboto", "robotoThin", "robotoBold" on the running platform
// ("Roboto-Regular" etc., on Windows "Roboto Regular" etc.); "" (the default font) otherwise.
std::string zwrocFont(const std::string& name);

// The options of a plain text in one of the app's faces ("roboto", "robotoThin", "robotoBold",
// by zwrocFont) at a size in content units; width 0 (no wrapping) and at (0, 0) until the
// caller sets more.
sw::TextOptions textOptions(const std::string& text, const std::string& font, double size);

// Text factories: created at (-999, -999), in no group. Styles "fsNormal", "fsBold",
// "fsThin" (any other: "roboto"). newText_1 makes an embossed text (grey 0.8 with a dark
// highlight and a white shadow: the titles and labels on pictures); newText_2 a plain one in
// the same grey.
TextPtr newText_1(const std::optional<std::string>& text, double size, const std::string& style);
TextPtr newText_2(const std::optional<std::string>& text, double size, const std::string& style);

// A picture of the resources with a name (for tests and scripts), created off-screen at
// (-999, -999) in no group, like the text factories; the caller inserts and places it.
sw::ImagePtr parkedImage(const std::string& path, const std::string& name);

// Long text (`newTextLarge`): one text object per non-empty line of the text, stacked top-anchored from
// options.y (line factor 0.88 on Android, 1 elsewhere), each wrapping at options.width.
// options is changed in place (text and y end as those of the last line).
class NewTextLarge {
public:
    bool create(Group& group, sw::TextOptions& options);
    void destroy();
    std::size_t size() const { return lines_.size(); }
    // The line objects of the last text (expired entries are lines already removed).
    const std::vector<std::weak_ptr<sw::Text>>& lines() const { return lines_; }

private:
    std::vector<std::weak_ptr<sw::Text>> lines_;
};

}  // namespace stenwald
