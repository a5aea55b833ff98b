// Graphics in the browser: sizes and measurements asked of the page, and the painter of the
// display graph, which walks the graph as the desktop painter does and hands each leaf to the
// canvas with its whole transform.
//
// A frame is painted only when it would differ from the last one painted: the painter first
// walks the graph without drawing and takes a digest of every drawing call it would make
// (the same calls with the same arguments draw the same picture); only a new digest, or a
// change outside the graph (a picture decoded, the canvas resized), paints. Pictures out of
// sight (off the canvas, or clipped away) are not drawn, so not fetched; those within a
// screen of it are fetched ahead.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/web/web_js.hpp"
#include "platform/web/web_platform.hpp"

namespace sw {

namespace {

using Matrix = DisplayObject::Matrix;

int folderCode(Folder folder) { return folder == Folder::Documents ? 1 : 0; }

// Boxes here are in canvas pixels.
bool intersects(const Bounds& a, const Bounds& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Bounds intersected(const Bounds& a, const Bounds& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// FNV-1a over the drawing calls' arguments.
class Digest {
public:
    void add(double v) { bytes(&v, sizeof v); }
    void add(int v) { bytes(&v, sizeof v); }
    void add(const std::string& s) {
        add(static_cast<int>(s.size()));
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return h_; }

private:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    std::uint64_t h_ = 1469598103934665603ull;
};

// Walks the graph; with draw set it paints, else it only takes the digest.
struct Painter {
    bool draw = false;
    Bounds canvas;  // the canvas, in its pixels
    Bounds reach;   // a screen around it: pictures there are fetched ahead
    bool complete = true;     // every picture drawn was decoded
    Digest digest;

    void setTransform(const Matrix& m) {
        digest.add(1);
        for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) digest.add(v);
        if (draw) swjs_transform(m.a, m.b, m.c, m.d, m.e, m.f);
    }
    void setAlpha(double a) {
        digest.add(2);
        digest.add(a);
        if (draw) swjs_alpha(a);
    }
    void fill(double w, double h, const Color& c, double radius) {
        digest.add(3);
        for (double v : {w, h, c.r, c.g, c.b, c.a, radius}) digest.add(v);
        if (draw) swjs_fill_rect(w, h, c.r, c.g, c.b, c.a, radius);
    }

    void paint(const DisplayObject& object, const Matrix& parent, double parentOpacity, const Bounds& clip) {
        if (!object.isVisible || object.alpha <= 0) return;
        const double opacity = parentOpacity * std::min(1.0, object.alpha);
        const Matrix frame = parent * object.localTransform();

        if (const Group* group = object.asGroup()) {
            if (auto* container = dynamic_cast<const Container*>(&object)) {
                if (container->background) {
                    setTransform(frame);
                    setAlpha(opacity);
                    fill(container->width(), container->height(), *container->background, 0);
                }
                if (container->clip) {
                    digest.add(4);
                    if (draw) swjs_save();
                    setTransform(frame);
                    digest.add(container->width());
                    digest.add(container->height());
                    if (draw) swjs_clip(container->width(), container->height());
                    const Bounds inner = intersected(clip, mappedBox(frame, container->width(), container->height()));
                    children(*group, frame, opacity, inner);
                    digest.add(5);
                    if (draw) swjs_restore();
                    return;
                }
            }
            children(*group, frame, opacity, clip);
            return;
        }

        if (auto* image = dynamic_cast<const Image*>(&object)) {
            if (!image->isLoaded()) return;
            const Bounds box = mappedBox(frame, image->width(), image->height());
            if (!intersects(box, clip)) {
                if (draw && intersects(box, reach)) swjs_prefetch_image(folderCode(image->folder()), image->path().c_str());
                return;
            }
            setTransform(frame);
            setAlpha(opacity);
            digest.add(6);
            digest.add(folderCode(image->folder()));
            digest.add(image->path());
            digest.add(image->width());
            digest.add(image->height());
            if (draw && !swjs_draw_image(folderCode(image->folder()), image->path().c_str(), image->width(),
                                         image->height()))
                complete = false;
            return;
        }
        setTransform(frame);
        setAlpha(opacity);
        if (auto* rect = dynamic_cast<const Rectangle*>(&object)) {
            const double w = rect->width(), h = rect->height();
            const double radius = std::max(0.0, std::min(rect->cornerRadius, std::min(w, h) / 2));
            if (rect->fill.a > 0) fill(w, h, rect->fill, radius);
            if (rect->stroke && rect->strokeWidth > 0 && rect->stroke->a > 0) {
                const Color& s = *rect->stroke;
                digest.add(7);
                for (double v : {w, h, s.r, s.g, s.b, s.a, rect->strokeWidth, radius}) digest.add(v);
                if (draw) swjs_stroke_rect(w, h, s.r, s.g, s.b, s.a, rect->strokeWidth, radius);
            }
        } else if (auto* text = dynamic_cast<const Text*>(&object)) {
            const double colours[12] = {text->fill.r,      text->fill.g,      text->fill.b,
                                        text->fill.a,      text->highlight.r, text->highlight.g,
                                        text->highlight.b, text->highlight.a, text->shadow.r,
                                        text->shadow.g,    text->shadow.b,    text->shadow.a};
            digest.add(8);
            digest.add(text->text());
            digest.add(text->font());
            for (double v : {text->fontSize(), text->wrapWidth(), text->boxHeight()}) digest.add(v);
            digest.add(int(text->align()));
            digest.add(text->isEmbossed() ? 1 : 0);
            for (double v : colours) digest.add(v);
            if (draw)
                swjs_draw_text(text->text().c_str(), text->font().c_str(), text->fontSize(), text->wrapWidth(),
                               text->boxHeight(), int(text->align()), colours, text->isEmbossed() ? 1 : 0);
        }
    }

    void children(const Group& group, const Matrix& frame, double opacity, const Bounds& clip) {
        for (std::size_t i = 0; i < group.numChildren(); ++i) paint(*group.child(i), frame, opacity, clip);
    }
};

Painter painterFor(const Stage& stage, bool draw) {
    const Color bg = stage.background();
    double scale[2] = {1, 1};
    if (draw) {
        swjs_frame_begin(stage.contentWidth(), stage.contentHeight(), bg.r, bg.g, bg.b, scale);
    } else {
        swjs_canvas_scale(stage.contentWidth(), stage.contentHeight(), scale);
    }
    Painter painter;
    painter.draw = draw;
    const double w = stage.contentWidth() * scale[0], h = stage.contentHeight() * scale[1];
    painter.canvas = {0, 0, w, h};
    painter.reach = {-w, -h, 2 * w, 2 * h};
    for (double v : {scale[0], scale[1], bg.r, bg.g, bg.b}) painter.digest.add(v);
    return painter;
}

}  // namespace

Size WebGraphics::imageSize(Folder folder, const std::string& path) {
    if (!isSafeRelativePath(path)) return {};
    if (folder == Folder::Resources) {
        if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
    }
    double out[2] = {0, 0};
    swjs_image_size(folderCode(folder), path.c_str(), out);
    const Size size{out[0], out[1]};
    if (folder == Folder::Resources) sizes_[path] = size;
    return size;
}

Size WebGraphics::measureText(const std::string& text, const std::string& font, double fontSize,
                              double wrapWidth, double boxHeight) {
    double out[2] = {0, 0};
    swjs_measure_text(text.c_str(), font.c_str(), fontSize, wrapWidth, boxHeight, out);
    return {out[0], out[1]};
}

std::uint64_t WebGraphics::digest(const Stage& stage) {
    Painter painter = painterFor(stage, false);
    painter.paint(stage.root(), Matrix{painter.canvas.right / stage.contentWidth(), 0, 0,
                                       painter.canvas.bottom / stage.contentHeight(), 0, 0},
                  1, painter.canvas);
    return painter.digest.value();
}

bool WebGraphics::paint(const Stage& stage) {
    Painter painter = painterFor(stage, true);
    painter.paint(stage.root(), Matrix{painter.canvas.right / stage.contentWidth(), 0, 0,
                                       painter.canvas.bottom / stage.contentHeight(), 0, 0},
                  1, painter.canvas);
    swjs_frame_end(painter.complete ? 1 : 0);
    return painter.complete;
}

}  // namespace sw
