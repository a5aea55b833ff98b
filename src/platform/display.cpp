/*
 * Maintains a tree of display objects and works out where each one lies and whether a point hits
 * it. An object's local matrix combines position, rotation, scale and anchor; multiplied by its
 * ancestors' matrices it maps to content coordinates, and the inverse brings a touch point back
 * into the object's own frame. Plain groups take their size from their children, while containers,
 * pictures, rectangles and texts have a size of their own. A group holds its children by shared
 * pointer and each child points back through a raw parent_, so a change to a child list has to
 * update both sides.
 */
#include "platform/display.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "platform/graphics.hpp"
#include "platform/platform.hpp"

namespace sw {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached when the value matches none of the enumerators above, for instance after a cast from
    // an integer.
    return "unknown";
}

// Maps all four corners because rotation or a negative scale can make any of them the extreme one.
// A 100 by 50 box turned 90 degrees about its origin spans x from -50 to 0 and y from 0 to 100.
Bounds mappedBox(const DisplayObject::Matrix& m, double w, double h) {
    const Point corners[4] = {m.map({0, 0}), m.map({w, 0}), m.map({0, h}), m.map({w, h})};
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& p : corners) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

namespace {

Json colorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// An unset `into` means nothing has been collected yet; starting from a zero box instead would
// wrongly pull the origin into the union.
void unite(std::optional<Bounds>& into, const Bounds& b) {
    if (!into) {
        into = b;
        return;
    }
    into->left = std::min(into->left, b.left);
    into->top = std::min(into->top, b.top);
    into->right = std::max(into->right, b.right);
    into->bottom = std::max(into->bottom, b.bottom);
}

// Containers also answer asGroup(), so the cast is what separates a group sized by its children
// from one with its own box.
bool isPlainGroup(const DisplayObject& o) {
    return o.asGroup() != nullptr && dynamic_cast<const Container*>(&o) == nullptr;
}

// Bounds of an object in the frame that toFrame maps its local frame into. Plain groups give
// the union of their children (nothing when empty); everything else its transformed box.
std::optional<Bounds> boundsIn(const DisplayObject& o, const DisplayObject::Matrix& toFrame) {
    if (isPlainGroup(o)) {
        std::optional<Bounds> result;
        const Group& g = *o.asGroup();
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            // Multiplying by the child's transform keeps `toFrame` mapping from the frame of the
            // object being visited. An empty subgroup yields no box and so does not stretch the
            // result; hidden children do count, since visibility is not checked here.
            if (auto b = boundsIn(*c, toFrame * c->localTransform())) unite(result, *b);
        }
        return result;
    }
    return mappedBox(toFrame, o.width(), o.height());
}

bool visibleForHits(const DisplayObject& o) { return o.isVisible && o.alpha > 0; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Matrix

DisplayObject::Matrix DisplayObject::Matrix::operator*(const Matrix& o) const {
    // The product applies `o` first and then this matrix, so a parent's matrix belongs on the left
    // of its child's.
    Matrix r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.e = a * o.e + c * o.f + e;
    r.f = b * o.e + d * o.f + f;
    return r;
}

DisplayObject::Matrix DisplayObject::Matrix::inverted() const {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        // A collapsed transform (a scale of 0) maps nothing back: every point becomes NaN,
        // which no box contains.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    // Swaps and negates the 2 by 2 part, then derives the offset that undoes e and f. For scale 2
    // with offset (100, 60) the determinant is 4 and the inverse is scale 0.5 with offset (-50,
    // -30), which takes (200, 100) back to (50, 20).
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.e = (c * f - d * e) / det;
    r.f = (b * e - a * f) / det;
    return r;
}

// ---------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::~DisplayObject() = default;

// The parent may hold the last reference, in which case this object is destroyed before the call
// returns; a caller without its own shared pointer must not touch it afterwards.
void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    auto it =
        std::find_if(kids.begin(), kids.end(), [this](const DisplayObjectPtr& p) { return p.get() == this; });
    // Rotating the tail moves this object to the end of the list and keeps the others in order:
    // moving B in [A, B, C, D] gives [A, C, D, B].
    if (it != kids.end()) std::rotate(it, it + 1, kids.end());
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    auto it =
        std::find_if(kids.begin(), kids.end(), [this](const DisplayObjectPtr& p) { return p.get() == this; });
    // The mirror of toFront(): moving C in [A, B, C, D] gives [C, A, B, D].
    if (it != kids.end()) std::rotate(kids.begin(), it, it + 1);
}

// A group pivots on its own origin, so adding a child, which may change its width(), does not
// shift the children already there. Container has its own version because it does honour the
// anchor.
Point DisplayObject::anchorOffset() const {
    if (asGroup()) return {0, 0};
    return {-anchorX * width(), -anchorY * height()};
}

// The anchor offset is applied first, so the anchor point lands on (x, y) and rotation and scale
// turn about it. A 100 by 40 box anchored at 0.5, 0.5, placed at (200, 100) with scale 2 and no
// rotation, gets offset (-50, -20), hence e = 100 and f = 60; its centre (50, 20) then maps to
// (200, 100).
DisplayObject::Matrix DisplayObject::localTransform() const {
    const double rad = rotation * std::numbers::pi / 180.0;
    const double cs = rotation == 0 ? 1.0 : std::cos(rad);
    const double sn = rotation == 0 ? 0.0 : std::sin(rad);
    const Point off = anchorOffset();
    // translate(x, y) * rotate * scale * translate(off)
    Matrix m;
    m.a = cs * xScale;
    m.b = sn * xScale;
    m.c = -sn * yScale;
    m.d = cs * yScale;
    m.e = m.a * off.x + m.c * off.y + x;
    m.f = m.b * off.x + m.d * off.y + y;
    return m;
}

DisplayObject::Matrix DisplayObject::contentTransform() const {
    Matrix m = localTransform();
    // Walks up to the root, adding each ancestor on the left so that the innermost transform is
    // applied first. Nothing is cached, so a moved ancestor takes effect on the next call.
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Point DisplayObject::localToContent(Point local) const { return contentTransform().map(local); }

Point DisplayObject::contentToLocal(Point content) const {
    return contentTransform().inverted().map(content);
}

Bounds DisplayObject::contentBounds() const { return mappedBox(contentTransform(), width(), height()); }

Bounds DisplayObject::contentBox(double w, double h) const { return mappedBox(contentTransform(), w, h); }

// Tests in the local frame, so a rotated or scaled box is hit by its true shape and not by its
// upright bounds. Both edges count as inside, and visibility is left to the caller.
bool DisplayObject::hitTest(double cx, double cy) const {
    const Point p = contentToLocal({cx, cy});
    return p.x >= 0 && p.x <= width() && p.y >= 0 && p.y <= height();
}

// A hidden or fully transparent ancestor rules out its whole subtree, so the object's own flags
// are not enough.
bool DisplayObject::isHitTestable() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!visibleForHits(*o)) return false;
    return true;
}

// Each listener is labelled with the loop's scope it was added in (EventLoop::pushScope), so
// that a check can find listeners left behind by a released screen.
std::string DisplayObject::currentScope() const {
    return hasPlatform() && platform().loop ? platform().loop->scope() : std::string();
}

Connection DisplayObject::addTouchListener(TouchListener listener) {
    return touchListeners_.connect(std::move(listener), currentScope());
}

Connection DisplayObject::addTapListener(TapListener listener) {
    return tapListeners_.connect(std::move(listener), currentScope());
}

bool DisplayObject::hasTouchListeners() const { return !touchListeners_.empty(); }

// Touch scopes come first, then tap scopes; a scope found in both lists is not merged here.
std::vector<std::string> DisplayObject::listenerScopes() const {
    auto out = touchListeners_.scopes();
    for (auto& scope : tapListeners_.scopes()) out.push_back(std::move(scope));
    return out;
}

bool DisplayObject::hasTapListeners() const { return !tapListeners_.empty(); }

bool DisplayObject::notifyTouch(TouchEvent event) {
    // Keeps the object alive while its own listeners run (one may remove it); listeners
    // added now are called from the next event on.
    auto keep = weak_from_this().lock();
    // The event is a by-value copy, so setting the target leaves the caller's event unchanged.
    event.target = this;
    return touchListeners_.notifyUntilConsumed(NotifyOrder::OldestFirst, event);
}

bool DisplayObject::notifyTap(TapEvent event) {
    // Holds the object through its listeners as in notifyTouch(). The lock() gives null instead of
    // throwing when no shared pointer owns the object.
    auto keep = weak_from_this().lock();
    event.target = this;
    return tapListeners_.notifyUntilConsumed(NotifyOrder::OldestFirst, event);
}

void DisplayObject::describe(Json&) const {}

// ---------------------------------------------------------------------------------------
// Group

std::shared_ptr<Group> Group::create() {
    // The local type gives make_shared a constructor it can call; the other create functions in
    // this namespace use the same device.
    struct Made : Group {};
    return std::make_shared<Made>();
}

Group::~Group() {
    // Children may outlive the group through other shared pointers, and their raw parent_ would
    // then dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(DisplayObjectPtr child) { insert(children_.size(), std::move(child)); }

void Group::insert(std::size_t index, DisplayObjectPtr child) {
    if (!child) throw std::invalid_argument("Group::insert: null child");
    // Starts at this group itself, so inserting a group into itself is refused as well. A cycle
    // would make the walks along parent_ endless.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o == child.get())
            throw std::invalid_argument("Group::insert: a group cannot hold itself or an ancestor");
    if (Group* old = child->parent_) {
        auto& kids = old->children_;
        auto it = std::find(kids.begin(), kids.end(), child);
        if (it != kids.end()) {
            // The index refers to the list before the child is taken out, so an earlier position
            // shifts it down by one. In [A, B, C], inserting A at 2 means before C: the index
            // becomes 1 and the result is [B, A, C].
            if (old == this && static_cast<std::size_t>(it - kids.begin()) < index) --index;
            kids.erase(it);
        }
        child->parent_ = nullptr;
    }
    // An index past the end appends.
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayObjectPtr& p) { return p.get() == child; });
    if (it == children_.end()) return;
    DisplayObjectPtr keep = std::move(*it);  // released after the list is consistent
    children_.erase(it);
    keep->parent_ = nullptr;
}

void Group::removeAll() {
    // The list is moved out first, so children released at the end of this function are destroyed
    // when the group is already empty and they no longer point to it.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) c->parent_ = nullptr;
}

std::size_t Group::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    // The child count stands for "not found", so compare with numChildren() before using the
    // result as an index.
    return children_.size();
}

// The box is in this group's own frame: the children's transforms are included, the group's own
// scale and rotation are not.
Bounds Group::localChildBounds() const {
    std::optional<Bounds> result;
    for (const auto& c : children_)
        if (auto b = boundsIn(*c, c->localTransform())) unite(result, *b);
    return result.value_or(Bounds{});
}

// This is the extent of the children and not their right edge: one unscaled child spanning x from
// 50 to 150 gives 100. Each call walks the subtree again, so keep the result when it is needed
// repeatedly.
double Group::width() const { return localChildBounds().width(); }
double Group::height() const { return localChildBounds().height(); }

Bounds Group::contentBounds() const {
    // Maps the children one by one into content coordinates, which gives a tighter box under
    // rotation than mapping the group's upright box would. An empty group falls through to a box
    // of no size at its origin.
    if (auto b = boundsIn(*this, contentTransform())) return *b;
    const Point origin = localToContent({0, 0});
    return {origin.x, origin.y, origin.x, origin.y};
}

// Gaps between children are not part of the group, even inside its bounds. Hidden children are
// skipped here because their own hitTest() does not check that.
bool Group::hitTest(double cx, double cy) const {
    for (const auto& c : children_)
        if (visibleForHits(*c) && c->hitTest(cx, cy)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// Container

std::shared_ptr<Container> Container::create(double width, double height) {
    struct Made : Container {
        Made(double w, double h) : Container(w, h) {}
    };
    return std::make_shared<Made>(width, height);
}

// The anchor offset depends on the size, so a resize also moves the local origin and the children
// with it. Widening an unscaled, unrotated container anchored at its centre from 100 to 200 shifts
// its left edge 50 to the left.
void Container::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

Point Container::anchorOffset() const { return {-anchorX * width_, -anchorY * height_}; }

// Children that stick out are not counted here, although without clipping hitTest() does accept
// them.
Bounds Container::contentBounds() const { return mappedBox(contentTransform(), width_, height_); }

bool Container::hitTest(double cx, double cy) const {
    if (DisplayObject::hitTest(cx, cy)) return true;
    // Without clipping, children that stick out of the box are still on the container.
    return !clip && Group::hitTest(cx, cy);
}

void Container::describe(Json& node) const {
    node["background"] = background ? colorJson(*background) : Json(nullptr);
}

// ---------------------------------------------------------------------------------------
// Image

std::shared_ptr<Image> Image::create(const std::string& path, Folder folder) {
    struct Made : Image {
        Made(std::string p, Folder f, Size s) : Image(std::move(p), f, s) {}
    };
    Size size;
    if (hasPlatform()) {
        Platform& p = platform();
        if (p.graphics) size = p.graphics->imageSize(folder, path);
        if ((size.width <= 0 || size.height <= 0) && p.console)
            p.console->print("WARNING: Failed to find image: " + path);
    }
    // A size with one unusable side is dropped as a whole. A picture that could not be measured
    // still yields an object, so callers get a non-null pointer and not an error.
    if (size.width <= 0 || size.height <= 0) size = {};
    return std::make_shared<Made>(path, folder, size);
}

void Image::describe(Json& node) const {
    node["image"] = path_;
    if (folder_ == Folder::Documents) node["folder"] = "documents";
}

// ---------------------------------------------------------------------------------------
// Rectangle

std::shared_ptr<Rectangle> Rectangle::create(double x, double y, double width, double height) {
    struct Made : Rectangle {
        Made(double w, double h) : Rectangle(w, h) {}
    };
    auto r = std::make_shared<Made>(width, height);
    // The position is that of the anchor point, as in localTransform(), so it is the top-left
    // corner only when the anchor is 0, 0.
    r->x = x;
    r->y = y;
    return r;
}

void Rectangle::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void Rectangle::describe(Json& node) const {
    node["fill"] = colorJson(fill);
    // "stroke" is written as null when there is none, whereas the width and the corner radius are
    // left out unless they apply.
    node["stroke"] = stroke ? colorJson(*stroke) : Json(nullptr);
    if (stroke) node["strokeWidth"] = strokeWidth;
    if (cornerRadius > 0) node["cornerRadius"] = cornerRadius;
}

// ---------------------------------------------------------------------------------------
// Text

std::shared_ptr<Text> Text::create(const TextOptions& options) {
    struct Made : Text {
        Made(const TextOptions& o) : Text(o, false) {}
    };
    auto t = std::make_shared<Made>(options);
    t->x = options.x;
    t->y = options.y;
    return t;
}

std::shared_ptr<Text> Text::createEmbossed(const TextOptions& options) {
    struct Made : Text {
        Made(const TextOptions& o) : Text(o, true) {}
    };
    auto t = std::make_shared<Made>(options);
    t->x = options.x;
    t->y = options.y;
    return t;
}

void Text::setText(const std::string& text) {
    // Setting the same text again keeps the cached measurement; a real change drops it, and the
    // next width() or height() measures anew.
    if (text == options_.text) return;
    options_.text = text;
    measured_.reset();
}

void Text::setFont(const std::string& font) {
    if (font == options_.font) return;
    options_.font = font;
    measured_.reset();
}

void Text::setFontSize(double size) {
    if (size == options_.fontSize) return;
    options_.fontSize = size;
    measured_.reset();
}

// Fills the cache on first use, which is why the const size getters can call it. The setters for
// text, font and size must reset measured_, or layout would go on using the old size.
void Text::measure() const {
    if (measured_) return;
    if (hasPlatform() && platform().graphics) {
        measured_ = platform().graphics->measureText(options_.text, options_.font, options_.fontSize,
                                                     options_.width, options_.height);
        return;
    }
    // No graphics installed (a bare unit test): a rough estimate of half the font size per
    // character and 1.2 font sizes per line, so that layout code still gets a size.
    std::size_t longest = 0, current = 0, lines = 1;
    for (unsigned char ch : options_.text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    // At font size 20, "ab\ncde" has a longest line of 3 and 2 lines, giving 30 by 48. Empty text
    // still gets the height of one line.
    Size s{0.5 * options_.fontSize * static_cast<double>(longest),
           1.2 * options_.fontSize * static_cast<double>(lines)};
    // A set width replaces the estimate, but the line count is not adjusted for wrapping; a set
    // height is used only together with a width.
    if (options_.width > 0) {
        s.width = options_.width;
        if (options_.height > 0) s.height = options_.height;
    }
    measured_ = s;
}

double Text::width() const {
    measure();
    return measured_->width;
}

double Text::height() const {
    measure();
    return measured_->height;
}

void Text::describe(Json& node) const {
    node["text"] = options_.text;
    node["font"] = options_.font;
    node["size"] = options_.fontSize;
    node["fill"] = colorJson(fill);
}

}  // namespace sw
