// Graphics on Qt: fonts, text layout shared by measurement and painting, natural picture
// sizes, the decoded-picture cache and the painter of the display graph.
#include "platform/qt/qt_graphics.hpp"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>

namespace sw {

namespace {

// Qt's font engines work at whole pixel sizes. A text of a fractional size is laid out at the
// nearest whole size and scaled by the small remaining factor, in measuring and in painting
// alike, so that its size is proportional to the size asked for and it is drawn exactly where
// it was measured. The layout device fixes the resolution (72 dpi) so that nothing depends on
// the screen.
const QImage& layoutDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);  // 72.009 dpi, which Qt rounds to 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

int layoutPixelSize(double fontSize) { return std::max(1, int(std::lround(fontSize))); }

QColor toQColor(const Color& c, double extraAlpha = 1) {
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(clamp(c.r)), float(clamp(c.g)), float(clamp(c.b)),
                            float(clamp(c.a * extraAlpha)));
}

// One laid-out text: its lines positioned in layout units (top-left origin), already
// aligned, the factor from layout units to content units, the number of lines that fit a
// fixed box, and the size in content units.
struct LaidOutText {
    QTextLayout layout;
    double scale = 1;
    int visibleLines = 0;
    Size size;
};

std::string textKey(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                    double boxHeight, TextAlign align) {
    std::string key;
    key.reserve(text.size() + font.size() + 48);
    key += font;
    key += '\x1f';
    key += std::to_string(fontSize);
    key += '\x1f';
    key += std::to_string(wrapWidth);
    key += '\x1f';
    key += std::to_string(boxHeight);
    key += '\x1f';
    key += char('0' + int(align));
    key += '\x1f';
    key += text;
    return key;
}

std::unique_ptr<LaidOutText> layOut(const std::string& text, const std::string& fontName, double fontSize,
                                    double wrapWidth, double boxHeight, TextAlign align) {
    auto out = std::make_unique<LaidOutText>();
    QString qtext = QString::fromStdString(text);
    qtext.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out->layout.setText(qtext);
    out->layout.setFont(QFont(QtGraphics::font(fontName, fontSize), &layoutDevice()));
    const double k = fontSize > 0 ? fontSize / layoutPixelSize(fontSize) : 1;
    out->scale = k;
    const double contentWrapWidth = wrapWidth, contentBoxHeight = boxHeight;
    wrapWidth /= k;
    boxHeight /= k;
    out->layout.setCacheEnabled(true);
    QTextOption option;
    const bool wrap = wrapWidth > 0;
    // A word longer than the width is broken inside so that no line passes the width.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    out->layout.setTextOption(option);

    double y = 0, widest = 0;
    out->layout.beginLayout();
    for (;;) {
        QTextLine line = out->layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(wrap ? wrapWidth : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    out->layout.endLayout();
    if (out->layout.lineCount() == 0) {
        QFontMetricsF metrics(out->layout.font(), &layoutDevice());
        y = metrics.height();
    }

    const double width = wrap ? wrapWidth : widest;
    const bool boxed = wrap && boxHeight > 0;
    out->size = {wrap ? contentWrapWidth : width * k, boxed ? contentBoxHeight : y * k};
    out->visibleLines = out->layout.lineCount();
    for (int i = 0; i < out->layout.lineCount(); ++i) {
        QTextLine line = out->layout.lineAt(i);
        if (boxed && line.y() + line.height() > boxHeight + 1e-6) {
            out->visibleLines = i;  // a fixed box cuts every line that does not fit whole
            break;
        }
        const double free = width - line.naturalTextWidth();
        double dx = 0;
        if (align == TextAlign::Center) dx = free / 2;
        if (align == TextAlign::Right) dx = free;
        line.setPosition(QPointF(dx, line.y()));
    }
    return out;
}

bool isJpeg(const QByteArray& format) { return format == "jpeg" || format == "jpg"; }

}  // namespace

struct QtGraphics::Impl {
    const Files& files;
    std::size_t cacheBytes;

    // Decoded pictures, least recently used at the back.
    struct Picture {
        std::string key;
        QImage image;
        std::size_t bytes = 0;
        std::filesystem::file_time_type stamp;
    };
    std::list<Picture> pictures;
    std::unordered_map<std::string, std::list<Picture>::iterator> pictureIndex;
    std::size_t bytesUsed = 0;

    // Natural sizes, checked against the file's modification time (documents change).
    struct NaturalSize {
        Size size;
        std::filesystem::file_time_type stamp;
    };
    std::unordered_map<std::string, NaturalSize> sizes;

    // Laid-out texts by content; dropped all at once when the table grows large.
    std::unordered_map<std::string, std::unique_ptr<LaidOutText>> texts;
    static constexpr std::size_t kMaxTexts = 4096;

    Impl(const Files& f, std::size_t bytes) : files(f), cacheBytes(bytes) {}

    const LaidOutText& text(const std::string& s, const std::string& font, double fontSize, double wrapWidth,
                            double boxHeight, TextAlign align) {
        std::string key = textKey(s, font, fontSize, wrapWidth, boxHeight, align);
        auto it = texts.find(key);
        if (it != texts.end()) return *it->second;
        if (texts.size() >= kMaxTexts) texts.clear();
        auto laid = layOut(s, font, fontSize, wrapWidth, boxHeight, align);
        return *texts.emplace(std::move(key), std::move(laid)).first->second;
    }

    static std::filesystem::file_time_type stampOf(const std::string& file) {
        std::error_code ec;
        auto t = std::filesystem::last_write_time(file, ec);
        return ec ? std::filesystem::file_time_type{} : t;
    }

    void touchPicture(std::list<Picture>::iterator it) { pictures.splice(pictures.begin(), pictures, it); }

    void dropPicture(std::list<Picture>::iterator it) {
        bytesUsed -= it->bytes;
        pictureIndex.erase(it->key);
        pictures.erase(it);
    }

    void storePicture(const std::string& key, const QImage& image, std::filesystem::file_time_type stamp) {
        const std::size_t bytes = std::size_t(image.sizeInBytes());
        if (bytes > cacheBytes) return;  // larger than the whole cache: used once, not kept
        while (bytesUsed + bytes > cacheBytes && !pictures.empty()) dropPicture(std::prev(pictures.end()));
        pictures.push_front(Picture{key, image, bytes, stamp});
        pictureIndex[key] = pictures.begin();
        bytesUsed += bytes;
    }

    static QImage decode(const std::string& file, QSize target) {
        QImageReader reader(QString::fromStdString(file));
        const QSize natural = reader.size();
        const bool scale = target.isValid() && natural.isValid() &&
                           (target.width() < natural.width() || target.height() < natural.height());
        QImage image;
        if (scale && isJpeg(reader.format())) {
            // The JPEG decoder scales while decoding, which is much cheaper than a full decode.
            reader.setScaledSize(target);
            image = reader.read();
        } else {
            image = reader.read();
            if (scale && !image.isNull())
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (image.isNull()) return image;
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return image;
    }

    QImage picture(Folder folder, const std::string& path, QSize maxPixels) {
        const std::string file = files.absolutePath(folder, path);
        if (file.empty()) return {};
        const Size natural = imageSize(file, folder);
        if (natural.width <= 0 || natural.height <= 0) return {};
        // The decoded size: the natural size, or the largest size of the same proportions
        // that fits maxPixels when the picture is larger.
        QSize target(int(natural.width), int(natural.height));
        if (maxPixels.isValid() &&
            (maxPixels.width() < target.width() || maxPixels.height() < target.height())) {
            const double f = std::min(double(maxPixels.width()) / target.width(),
                                      double(maxPixels.height()) / target.height());
            target = QSize(std::max(1, int(std::lround(target.width() * f))),
                           std::max(1, int(std::lround(target.height() * f))));
        }
        return decoded(folder, path, file, target);
    }

    // The picture decoded at exactly target pixels (no larger than its natural size).
    QImage decoded(Folder folder, const std::string& path, const std::string& file, QSize target) {
        const std::string key = std::to_string(int(folder)) + ':' + path + '@' +
                                std::to_string(target.width()) + 'x' + std::to_string(target.height());
        const auto stamp = folder == Folder::Documents ? stampOf(file) : std::filesystem::file_time_type{};
        if (auto it = pictureIndex.find(key); it != pictureIndex.end()) {
            if (it->second->stamp == stamp) {
                touchPicture(it->second);
                return it->second->image;
            }
            dropPicture(it->second);
        }
        QImage image = decode(file, target);
        if (!image.isNull()) storePicture(key, image, stamp);
        return image;
    }

    // Resources are read-only, so their sizes are kept for the whole run; a document's size
    // is checked against its modification time (documents are rewritten, weather icons).
    Size imageSize(const std::string& file, Folder folder) {
        const auto stamp = folder == Folder::Documents ? stampOf(file) : std::filesystem::file_time_type{};
        if (auto it = sizes.find(file); it != sizes.end() && it->second.stamp == stamp)
            return it->second.size;
        QImageReader reader(QString::fromStdString(file));
        QSize s = reader.size();
        if (!s.isValid() && reader.canRead()) s = reader.read().size();  // formats without a header size
        Size size = s.isValid() ? Size{double(s.width()), double(s.height())} : Size{};
        sizes[file] = {size, stamp};
        return size;
    }

    // The device size at which each picture object was drawn in the last frame: a picture
    // that keeps its size is decoded at exactly that size and drawn 1:1; one whose size
    // changes (a zoom) is drawn from a stepped decode until it settles. Keys are only hints.
    std::unordered_map<const Image*, QSize> lastShown;
    double pixelRatio = 1;  // of the painter's device, for the frame being painted

    // --- painting

    void paintObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                     double parentOpacity);
    void paintChildren(QPainter& painter, const Group& group, const QTransform& frame, double opacity) {
        for (std::size_t i = 0; i < group.numChildren(); ++i)
            paintObject(painter, *group.child(i), frame, opacity);
    }
    void paintImage(QPainter& painter, const Image& image, const QTransform& frame);
    void paintText(QPainter& painter, const Text& text, double opacity);
};

namespace {

// The scale of a transform along its local x and y axes.
double axisScale(double a, double b) { return std::sqrt(a * a + b * b); }

// Rounds a shrink factor up to the next step of a quarter octave, so that a picture whose
// displayed size changes a little from frame to frame (a zoom) is not decoded again each time.
double decodeStep(double factor) {
    if (factor >= 1) return 1;
    const double steps = std::ceil(std::log2(factor) * 4) / 4;
    return std::min(1.0, std::exp2(steps));
}

}  // namespace

void QtGraphics::Impl::paintObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                                   double parentOpacity) {
    if (!object.isVisible || object.alpha <= 0) return;
    const double opacity = parentOpacity * std::min(1.0, object.alpha);
    const auto m = object.localTransform();
    const QTransform frame = QTransform(m.a, m.b, m.c, m.d, m.e, m.f) * parent;

    if (const Group* group = object.asGroup()) {
        if (auto* container = dynamic_cast<const Container*>(&object)) {
            const QRectF box(0, 0, container->width(), container->height());
            if (container->background) {
                painter.setTransform(frame);
                painter.setOpacity(opacity);
                painter.fillRect(box, toQColor(*container->background));
            }
            if (container->clip) {
                painter.save();
                painter.setTransform(frame);
                painter.setClipRect(box, Qt::IntersectClip);
                paintChildren(painter, *group, frame, opacity);
                painter.restore();
                return;
            }
        }
        paintChildren(painter, *group, frame, opacity);
        return;
    }

    painter.setTransform(frame);
    painter.setOpacity(opacity);
    if (auto* rect = dynamic_cast<const Rectangle*>(&object)) {
        const QRectF box(0, 0, rect->width(), rect->height());
        const double radius = std::min(rect->cornerRadius, std::min(box.width(), box.height()) / 2);
        const bool stroked = rect->stroke && rect->strokeWidth > 0 && rect->stroke->a > 0;
        if (radius <= 0) {
            if (rect->fill.a > 0) painter.fillRect(box, toQColor(rect->fill));
        } else if (rect->fill.a > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(rect->fill));
            painter.drawRoundedRect(box, radius, radius);
        }
        if (stroked) {
            QPen pen(toQColor(*rect->stroke));
            pen.setWidthF(rect->strokeWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (radius > 0)
                painter.drawRoundedRect(box, radius, radius);
            else
                painter.drawRect(box);
        }
    } else if (auto* image = dynamic_cast<const Image*>(&object)) {
        paintImage(painter, *image, frame);
    } else if (auto* text = dynamic_cast<const Text*>(&object)) {
        paintText(painter, *text, opacity);
    }
}

void QtGraphics::Impl::paintImage(QPainter& painter, const Image& image, const QTransform& frame) {
    if (!image.isLoaded()) return;
    const double w = image.width(), h = image.height();
    // Displayed size in device pixels, from the accumulated transform and the target's
    // pixel ratio (a high-density window paints logical pixels of several device pixels).
    const double shownW = w * axisScale(frame.m11(), frame.m12()) * pixelRatio;
    const double shownH = h * axisScale(frame.m21(), frame.m22()) * pixelRatio;
    if (shownW < 0.5 || shownH < 0.5) return;

    const bool axisAligned = std::abs(frame.m12()) < 1e-9 && std::abs(frame.m21()) < 1e-9 &&
                             frame.m11() > 0 && frame.m22() > 0 && frame.type() <= QTransform::TxScale;
    if (axisAligned && shownW <= w + 0.5 && shownH <= h + 0.5) {
        const QRectF device = frame.mapRect(QRectF(0, 0, w, h));
        const QSize exact(std::max(1, int(std::lround(device.width() * pixelRatio))),
                          std::max(1, int(std::lround(device.height() * pixelRatio))));
        if (lastShown.size() > 20000) lastShown.clear();
        QSize& last = lastShown[&image];
        const bool settled = last == exact;
        last = exact;
        if (settled) {
            const std::string file = files.absolutePath(image.folder(), image.path());
            QImage picture = file.empty() ? QImage() : decoded(image.folder(), image.path(), file, exact);
            if (picture.isNull()) return;
            picture.setDevicePixelRatio(pixelRatio);
            painter.save();
            painter.setTransform(QTransform());
            painter.drawImage(QPointF(std::round(device.left() * pixelRatio) / pixelRatio,
                                      std::round(device.top() * pixelRatio) / pixelRatio),
                              picture);
            painter.restore();
            return;
        }
    }
    // One factor for both axes, the larger one, so that no axis is drawn from fewer pixels
    // than it shows (a picture stretched on one axis only keeps its full width).
    const double step = decodeStep(std::max(shownW / w, shownH / h));
    QSize maxPixels(std::max(1, int(std::ceil(w * step))), std::max(1, int(std::ceil(h * step))));
    QImage picture = this->picture(image.folder(), image.path(), maxPixels);
    if (picture.isNull()) return;
    painter.drawImage(QRectF(0, 0, w, h), picture, QRectF(picture.rect()));
}

void QtGraphics::Impl::paintText(QPainter& painter, const Text& text, double opacity) {
    const LaidOutText& laid = this->text(text.text(), text.font(), text.fontSize(), text.wrapWidth(),
                                         text.boxHeight(), text.align());
    if (laid.visibleLines == 0) return;
    const bool boxed = text.wrapWidth() > 0 && text.boxHeight() > 0;
    const bool scaled = laid.scale != 1;
    if (boxed || scaled) painter.save();
    if (boxed) painter.setClipRect(QRectF(0, 0, laid.size.width, laid.size.height), Qt::IntersectClip);
    if (scaled) painter.scale(laid.scale, laid.scale);
    const double unit = 1 / laid.scale;  // one content unit in layout units
    auto drawCopy = [&](const Color& color, QPointF offset) {
        if (color.a <= 0) return;
        painter.setPen(toQColor(color));
        for (int i = 0; i < laid.visibleLines; ++i) laid.layout.lineAt(i).draw(&painter, offset);
    };
    painter.setOpacity(opacity);
    if (text.isEmbossed()) {
        drawCopy(text.shadow, QPointF(-unit, -unit));
        drawCopy(text.highlight, QPointF(unit, unit));
    }
    drawCopy(text.fill, QPointF(0, 0));
    if (boxed || scaled) painter.restore();
}

QtGraphics::QtGraphics(const Files& files, std::size_t cacheBytes)
    : impl_(std::make_unique<Impl>(files, cacheBytes)) {}

QtGraphics::~QtGraphics() = default;

bool QtGraphics::loadFonts(const std::string& fontsDir) {
    // Registering a file twice would add a second copy of the faces: once per process.
    static std::mutex mutex;
    static std::map<std::string, bool> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(fontsDir); it != loaded.end()) return it->second;
    bool ok = true;
    for (const char* face : {"Roboto-Thin.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf"}) {
        const QString file = QString::fromStdString(fontsDir) + QLatin1Char('/') + QLatin1String(face);
        if (!QFileInfo::exists(file) || QFontDatabase::addApplicationFont(file) < 0) ok = false;
    }
    loaded[fontsDir] = ok;
    return ok;
}

QFont QtGraphics::font(const std::string& name, double pixelSize) {
    QFont f(QStringLiteral("Roboto"));
    QFont::Weight weight = QFont::Normal;
    if (name == "Roboto-Thin" || name == "Roboto Thin") weight = QFont::Thin;
    if (name == "Roboto-Bold" || name == "Roboto Bold") weight = QFont::Bold;
    f.setWeight(weight);
    f.setStyle(QFont::StyleNormal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    f.setPixelSize(layoutPixelSize(pixelSize));
    return f;
}

Size QtGraphics::imageSize(Folder folder, const std::string& path) {
    const std::string file = impl_->files.absolutePath(folder, path);
    if (file.empty()) return {};
    return impl_->imageSize(file, folder);
}

Size QtGraphics::measureText(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth, double boxHeight) {
    return impl_->text(text, font, fontSize, wrapWidth, boxHeight, TextAlign::Left).size;
}

QImage QtGraphics::picture(Folder folder, const std::string& path, QSize maxPixels) {
    return impl_->picture(folder, path, maxPixels);
}

std::size_t QtGraphics::cacheBytesUsed() const { return impl_->bytesUsed; }

void QtGraphics::paint(QPainter& painter, const Stage& stage, QSizeF target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QTransform base = painter.transform();
    painter.setOpacity(1);
    painter.fillRect(QRectF(QPointF(0, 0), target), toQColor(stage.background()));
    const double sx = stage.contentWidth() > 0 ? target.width() / stage.contentWidth() : 1;
    const double sy = stage.contentHeight() > 0 ? target.height() / stage.contentHeight() : 1;
    const QTransform content = QTransform::fromScale(sx, sy) * base;
    impl_->pixelRatio = painter.device() ? std::max(1.0, painter.device()->devicePixelRatioF()) : 1.0;
    impl_->paintObject(painter, stage.root(), content, 1);
    painter.restore();
}

QImage QtGraphics::render(const Stage& stage, int pixelWidth, int pixelHeight) {
    QImage image(std::max(1, pixelWidth), std::max(1, pixelHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paint(painter, stage, QSizeF(image.width(), image.height()));
    painter.end();
    return image;
}

bool QtGraphics::savePng(const Stage& stage, const std::string& path, int pixelWidth, int pixelHeight) {
    return render(stage, pixelWidth, pixelHeight).save(QString::fromStdString(path), "PNG");
}

}  // namespace sw
