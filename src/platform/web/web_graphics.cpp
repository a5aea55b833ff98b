// Graphics in the browser: sizes and measurements asked of the page, and the painter of the
// display graph, which walks the graph as the desktop painter does and hands each leaf to the
// canvas with its whole transform.
#include <algorithm>
#include <cstdlib>

#include "platform/web/web_js.hpp"
#include "platform/web/web_platform.hpp"

namespace sw {

namespace {

using Matrix = DisplayObject::Matrix;

int folderCode(Folder folder) { return folder == Folder::Documents ? 1 : 0; }

struct Painter {
    Matrix device;  // content units -> canvas pixels
    bool complete = true;

    void setTransform(const Matrix& m) { swjs_transform(m.a, m.b, m.c, m.d, m.e, m.f); }

    void paint(const DisplayObject& object, const Matrix& parent, double parentOpacity) {
        if (!object.isVisible || object.alpha <= 0) return;
        const double opacity = parentOpacity * std::min(1.0, object.alpha);
        const Matrix frame = parent * object.localTransform();

        if (const Group* group = object.asGroup()) {
            if (auto* container = dynamic_cast<const Container*>(&object)) {
                if (container->background) {
                    const Color& c = *container->background;
                    setTransform(frame);
                    swjs_alpha(opacity);
                    swjs_fill_rect(container->width(), container->height(), c.r, c.g, c.b, c.a, 0);
                }
                if (container->clip) {
                    swjs_save();
                    setTransform(frame);
                    swjs_clip(container->width(), container->height());
                    children(*group, frame, opacity);
                    swjs_restore();
                    return;
                }
            }
            children(*group, frame, opacity);
            return;
        }

        setTransform(frame);
        swjs_alpha(opacity);
        if (auto* rect = dynamic_cast<const Rectangle*>(&object)) {
            const double w = rect->width(), h = rect->height();
            const double radius = std::max(0.0, std::min(rect->cornerRadius, std::min(w, h) / 2));
            if (rect->fill.a > 0)
                swjs_fill_rect(w, h, rect->fill.r, rect->fill.g, rect->fill.b, rect->fill.a, radius);
            if (rect->stroke && rect->strokeWidth > 0 && rect->stroke->a > 0) {
                const Color& s = *rect->stroke;
                swjs_stroke_rect(w, h, s.r, s.g, s.b, s.a, rect->strokeWidth, radius);
            }
        } else if (auto* image = dynamic_cast<const Image*>(&object)) {
            if (!image->isLoaded()) return;
            if (!swjs_draw_image(folderCode(image->folder()), image->path().c_str(), image->width(),
                                 image->height()))
                complete = false;
        } else if (auto* text = dynamic_cast<const Text*>(&object)) {
            const double colours[12] = {text->fill.r,      text->fill.g,      text->fill.b,
                                        text->fill.a,      text->highlight.r, text->highlight.g,
                                        text->highlight.b, text->highlight.a, text->shadow.r,
                                        text->shadow.g,    text->shadow.b,    text->shadow.a};
            swjs_draw_text(text->text().c_str(), text->font().c_str(), text->fontSize(), text->wrapWidth(),
                           text->boxHeight(), int(text->align()), colours, text->isEmbossed() ? 1 : 0);
        }
    }

    void children(const Group& group, const Matrix& frame, double opacity) {
        for (std::size_t i = 0; i < group.numChildren(); ++i) paint(*group.child(i), frame, opacity);
    }
};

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

bool WebGraphics::paint(const Stage& stage) {
    const Color bg = stage.background();
    double scale[2] = {1, 1};
    swjs_frame_begin(stage.contentWidth(), stage.contentHeight(), bg.r, bg.g, bg.b, scale);
    Painter painter;
    painter.device = Matrix{scale[0], 0, 0, scale[1], 0, 0};
    painter.paint(stage.root(), painter.device, 1);
    swjs_frame_end(painter.complete ? 1 : 0);
    return painter.complete;
}

}  // namespace sw
