// Graphics on Qt: fonts, text layout shared by measurement and painting, natural picture
// sizes, the decoded-picture cache and the painter of the display graph.
#include "platform/qt/qt_graphics.hpp"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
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

// The scale of a transform along its local x and y axes.
double axisScale(double a, double b) { return std::sqrt(a * a + b * b); }

bool axisAligned(const QTransform& t) {
    return std::abs(t.m12()) < 1e-9 && std::abs(t.m21()) < 1e-9 && t.m11() > 0 && t.m22() > 0 &&
           t.type() <= QTransform::TxScale;
}

QTransform toQTransform(const DisplayObject::Matrix& m) { return QTransform(m.a, m.b, m.c, m.d, m.e, m.f); }

// A picture of the app's own resources that is a plain gradient says so in a PNG text entry
// ("vertical" or "horizontal", then the first and the last pixel as R,G,B,A from 0 to 255);
// it is drawn as a gradient over the picture's box, never decoded. The file itself stays a
// complete picture for every other reader.
constexpr const char* kFillKey = "Stenwald-Fill";

std::optional<QColor> parseRgba(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok || v[i] < 0 || v[i] > 255) return std::nullopt;
    }
    return QColor(v[0], v[1], v[2], v[3]);
}

}  // namespace

struct QtGraphics::Impl {
    const Files& files;
    std::size_t cacheBytes;

    // A gradient drawn in place of a picture (see kFillKey).
    struct Fill {
        bool vertical = true;
        QColor first, last;
    };

    // Natural sizes, checked against the file's modification time (documents change).
    struct NaturalSize {
        Size size;
        std::filesystem::file_time_type stamp;
        std::optional<Fill> fill;
    };
    std::unordered_map<std::string, NaturalSize> sizes;

    // Decoded pictures: for each picture (folder and path) the sizes it is decoded at. Sizes
    // in sight in the frame being painted are kept; the others go first when the cache is
    // over its bound, least recently used first, and a size that another one of the same
    // picture replaced in sight is dropped at the end of that frame.
    struct Decoded {
        QSize size;
        QImage image;
        std::size_t bytes = 0;
        std::filesystem::file_time_type stamp;
        std::uint64_t lastUse = 0;  // use counter, for least recently used
        std::uint64_t frame = 0;    // the last frame that showed it or wanted it near
    };
    std::unordered_map<std::string, std::vector<Decoded>> decoded;
    std::size_t bytesUsed = 0;
    std::uint64_t useCounter = 0;
    std::uint64_t frameNumber = 0;  // 0 is never a painted frame

    // Decodes that run on worker threads: those a frame needs all at once, and pictures just
    // out of sight (a neighbour, a screen that is fading in) ahead of the frame that shows
    // them.
    struct Job {
        std::string id;
        std::string file;
        bool started = false;
        QSize size;
        std::filesystem::file_time_type stamp;
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        QImage image;
    };
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs;  // by picture id and size
    QThreadPool pool;

    // Laid-out texts by content; dropped all at once when the table grows large.
    std::unordered_map<std::string, std::unique_ptr<LaidOutText>> texts;
    static constexpr std::size_t kMaxTexts = 4096;

    // Per frame: the decode chosen for each picture object, and the size each object wanted
    // in the last frame (a size that changes from frame to frame is motion).
    std::unordered_map<const Image*, QImage> chosen;
    std::unordered_map<const Image*, QSize> lastWanted, wantedNow;
    double pixelRatio = 1;  // of the painter's device, for the frame being painted
    QSizeF screenPixels;    // the target's size in device-independent pixels
    QRectF screenRect;      // the target in the painter's coordinates
    FrameStats stats;
    std::function<void(const FrameStats&)> frameObserver;

    Impl(const Files& f, std::size_t bytes) : files(f), cacheBytes(bytes) {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    }
    ~Impl() { pool.waitForDone(); }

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

    static std::string pictureId(Folder folder, const std::string& path) {
        return std::to_string(int(folder)) + ':' + path;
    }
    static std::string jobKey(const std::string& id, QSize size) {
        return id + '@' + std::to_string(size.width()) + 'x' + std::to_string(size.height());
    }

    // The decode of a picture at a size, or null; one whose document changed is dropped.
    Decoded* find(const std::string& id, QSize size, std::filesystem::file_time_type stamp) {
        auto it = decoded.find(id);
        if (it == decoded.end()) return nullptr;
        auto& list = it->second;
        for (std::size_t i = 0; i < list.size();) {
            if (list[i].stamp != stamp) {
                bytesUsed -= list[i].bytes;
                list.erase(list.begin() + std::ptrdiff_t(i));
                continue;
            }
            if (list[i].size == size) return &list[i];
            ++i;
        }
        return nullptr;
    }

    // Marks a decode used by the frame being painted (0: outside any frame).
    void use(Decoded& d, std::uint64_t frame) {
        d.lastUse = ++useCounter;
        d.frame = std::max(d.frame, frame);
    }

    void store(const std::string& id, QSize size, const QImage& image, std::filesystem::file_time_type stamp,
               std::uint64_t frame) {
        const std::size_t bytes = std::size_t(image.sizeInBytes());
        // Larger than the whole cache: used once, not kept, unless a frame shows it (it
        // then stays while in sight).
        if (bytes > cacheBytes && frame == 0) return;
        if (find(id, size, stamp)) return;
        Decoded d{size, image, bytes, stamp, 0, 0};
        use(d, frame);
        decoded[id].push_back(std::move(d));
        bytesUsed += bytes;
        trim(frame);
    }

    // Evicts decodes until the cache is within its bound: never one in sight in the frame
    // being painted, otherwise the least recently used first.
    void trim(std::uint64_t frame) {
        while (bytesUsed > cacheBytes) {
            std::vector<Decoded>* victimList = nullptr;
            std::size_t victim = 0;
            std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
            for (auto& [id, list] : decoded)
                for (std::size_t i = 0; i < list.size(); ++i)
                    if ((frame == 0 || list[i].frame != frame) && list[i].lastUse < oldest) {
                        oldest = list[i].lastUse;
                        victimList = &list;
                        victim = i;
                    }
            if (!victimList) return;  // everything left is in sight
            bytesUsed -= (*victimList)[victim].bytes;
            victimList->erase(victimList->begin() + std::ptrdiff_t(victim));
        }
        for (auto it = decoded.begin(); it != decoded.end();)
            it = it->second.empty() ? decoded.erase(it) : ++it;
    }

    // Decodes a picture at target pixels (no larger than its natural size), premultiplied.
    // Safe on any thread. A JPEG is scaled by the decoder (libjpeg's 1/2 to 1/8 steps, then
    // Qt's smooth scaling), anything else decoded whole and scaled smoothly.
    static QImage decode(const std::string& file, QSize target) {
        QImageReader reader(QString::fromStdString(file));
        const QSize natural = reader.size();
        const bool scale = target.isValid() && natural.isValid() &&
                           (target.width() < natural.width() || target.height() < natural.height());
        QImage image;
        if (scale && isJpeg(reader.format())) {
            reader.setScaledSize(target);
            image = reader.read();
        } else {
            image = reader.read();
            if (scale && !image.isNull())
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (image.isNull()) return image;
        // In place: from RGB32 (a JPEG) this only relabels the pixels, which are opaque.
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return image;
    }

    // The largest size of a picture's proportions within maxPixels (its natural size when it
    // fits).
    static QSize fitted(Size natural, QSize maxPixels) {
        QSize target(int(natural.width), int(natural.height));
        if (maxPixels.isValid() &&
            (maxPixels.width() < target.width() || maxPixels.height() < target.height())) {
            const double f = std::min(double(maxPixels.width()) / target.width(),
                                      double(maxPixels.height()) / target.height());
            target = QSize(std::max(1, int(std::lround(target.width() * f))),
                           std::max(1, int(std::lround(target.height() * f))));
        }
        return target;
    }

    QImage picture(Folder folder, const std::string& path, QSize maxPixels) {
        const std::string file = files.absolutePath(folder, path);
        if (file.empty()) return {};
        const NaturalSize& natural = naturalSize(file, folder);
        if (natural.size.width <= 0 || natural.size.height <= 0) return {};
        const QSize target = fitted(natural.size, maxPixels);
        const std::string id = pictureId(folder, path);
        if (Decoded* d = find(id, target, natural.stamp)) {
            use(*d, 0);
            return d->image;
        }
        QImage image = decode(file, target);
        ++stats.decoded;
        if (!image.isNull()) store(id, target, image, natural.stamp, 0);
        return image;
    }

    // Resources are read-only, so their sizes are kept for the whole run; a document's size
    // is checked against its modification time (documents are rewritten, weather icons).
    const NaturalSize& naturalSize(const std::string& file, Folder folder) {
        const auto stamp = folder == Folder::Documents ? stampOf(file) : std::filesystem::file_time_type{};
        if (auto it = sizes.find(file); it != sizes.end() && it->second.stamp == stamp) return it->second;
        QImageReader reader(QString::fromStdString(file));
        QSize s = reader.size();
        std::optional<Fill> fill;
        if (folder == Folder::Resources && s.isValid() && reader.format() == "png") fill = fillOf(reader);
        if (!s.isValid() && reader.canRead()) s = reader.read().size();  // formats without a header size
        Size size = s.isValid() ? Size{double(s.width()), double(s.height())} : Size{};
        return sizes[file] = NaturalSize{size, stamp, fill};
    }

    static std::optional<Fill> fillOf(QImageReader& reader) {
        const QStringList parts =
            reader.text(QLatin1String(kFillKey)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3 || (parts[0] != "vertical" && parts[0] != "horizontal")) return std::nullopt;
        auto first = parseRgba(parts[1]), last = parseRgba(parts[2]);
        if (!first || !last) return std::nullopt;
        return Fill{parts[0] == "vertical", *first, *last};
    }

    // --- planning a frame: which decode each picture in sight is drawn from

    struct Walk {
        QTransform frame;  // to the device, as painted
        QTransform rest;   // the same with the screen views' transition scaling taken out
        QRectF clip, clipRest;
        bool entering = false;  // inside a screen view that is still transparent
    };

    // The device size a picture is decoded at: the size it is drawn at when the screen views
    // are at rest, exact on each axis when it is not enlarged and not rotated; otherwise the
    // largest factor of both axes, never above the natural size.
    QSize wantedSize(const Image& image, const QTransform& rest, Size natural) const {
        const double w = image.width(), h = image.height();
        if (axisAligned(rest)) {
            const QRectF device = rest.mapRect(QRectF(0, 0, w, h));
            const double dw = device.width() * pixelRatio, dh = device.height() * pixelRatio;
            if (dw <= natural.width + 0.5 && dh <= natural.height + 0.5)
                return QSize(std::max(1, int(std::lround(dw))), std::max(1, int(std::lround(dh))));
        }
        const double fx = w * axisScale(rest.m11(), rest.m12()) * pixelRatio / natural.width;
        const double fy = h * axisScale(rest.m21(), rest.m22()) * pixelRatio / natural.height;
        const double f = std::min(1.0, std::max(fx, fy));
        return QSize(std::max(1, int(std::ceil(natural.width * f - 1e-9))),
                     std::max(1, int(std::ceil(natural.height * f - 1e-9))));
    }

    // An object's transform to its parent at rest: that of a screen view (a container on the
    // stage root) scaled by a transition is the translation that keeps the view's centre
    // where it is, at scale 1; every other object's is its own.
    static QTransform restLocal(const DisplayObject& object, const QTransform& local, int depth) {
        const auto* container = depth == 1 ? dynamic_cast<const Container*>(&object) : nullptr;
        if (!container || (object.xScale == 1 && object.yScale == 1)) return local;
        const QPointF c(container->width() / 2, container->height() / 2);
        const QPointF at = local.map(c);
        return QTransform::fromTranslate(at.x() - c.x(), at.y() - c.y());
    }

    void planObject(const DisplayObject& object, const Walk& parent, int depth,
                    std::vector<std::pair<const Image*, std::shared_ptr<Job>>>& waits) {
        if (!object.isVisible) return;
        Walk walk = parent;
        if (object.alpha <= 0) {
            // A screen view that a transition is about to fade in: its pictures are decoded
            // ahead, at their size at rest. Anything else that is transparent is not drawn.
            if (depth != 1 || !object.asGroup()) return;
            walk.entering = true;
        }
        const QTransform local = toQTransform(object.localTransform());
        walk.frame = local * parent.frame;
        walk.rest = restLocal(object, local, depth) * parent.rest;
        const auto* container = dynamic_cast<const Container*>(&object);
        if (const Group* group = object.asGroup()) {
            if (container && container->clip) {
                const QRectF box(0, 0, container->width(), container->height());
                walk.clip = walk.clip.intersected(walk.frame.mapRect(box));
                walk.clipRest = walk.clipRest.intersected(walk.rest.mapRect(box));
            }
            for (std::size_t i = 0; i < group->numChildren(); ++i)
                planObject(*group->child(i), walk, depth + 1, waits);
            return;
        }
        if (auto* image = dynamic_cast<const Image*>(&object)) planImage(*image, walk, waits);
    }

    void planImage(const Image& image, const Walk& walk,
                   std::vector<std::pair<const Image*, std::shared_ptr<Job>>>& waits) {
        if (!image.isLoaded()) return;
        const std::string file = files.absolutePath(image.folder(), image.path());
        if (file.empty()) return;
        const NaturalSize& natural = naturalSize(file, image.folder());
        if (natural.size.width <= 0 || natural.size.height <= 0 || natural.fill) return;
        const QRectF box(0, 0, image.width(), image.height());
        const QRectF shown = walk.frame.mapRect(box);
        const bool inSight = !walk.entering && shown.intersects(walk.clip);
        // Near: within one screen of what is in sight (a neighbouring photo of a strip).
        const double mx = screenPixels.width(), my = screenPixels.height();
        const QRectF reach = (walk.entering ? walk.clipRest : walk.clip).adjusted(-mx, -my, mx, my);
        const bool near = !inSight && (walk.entering ? walk.rest.mapRect(box) : shown).intersects(reach);
        if (!inSight && !near) return;

        const QSize wanted = wantedSize(image, walk.rest, natural.size);
        const std::string id = pictureId(image.folder(), image.path());
        if (Decoded* d = find(id, wanted, natural.stamp)) {
            use(*d, frameNumber);
            if (inSight) chosen[&image] = d->image;
        } else if (inSight) {
            // A picture whose size changes from frame to frame (a pinch) is drawn from the
            // decode it has until its size settles; a newly shown one is decoded now.
            auto last = lastWanted.find(&image);
            Decoded* other = nullptr;
            if (last != lastWanted.end() && last->second != wanted)
                if (auto it = decoded.find(id); it != decoded.end())
                    for (Decoded& d : it->second)
                        if (!other || d.size.width() > other->size.width()) other = &d;
            if (other) {
                use(*other, frameNumber);
                chosen[&image] = other->image;
            } else {
                waits.emplace_back(&image, startJob(id, file, wanted, natural.stamp, false));
            }
        } else {
            startJob(id, file, wanted, natural.stamp);
        }
        if (inSight) wantedNow[&image] = wanted;
    }

    // A decode job for a picture at a size (the one already made, if any); started on a
    // worker thread at once, or left for the frame to start (see plan).
    std::shared_ptr<Job> startJob(const std::string& id, const std::string& file, QSize size,
                                  std::filesystem::file_time_type stamp, bool now = true) {
        const std::string key = jobKey(id, size);
        if (auto it = jobs.find(key); it != jobs.end()) return it->second;
        auto job = std::make_shared<Job>();
        job->id = id;
        job->file = file;
        job->size = size;
        job->stamp = stamp;
        jobs[key] = job;
        ++stats.decoded;
        if (now) run(job, true);
        return job;
    }

    void run(const std::shared_ptr<Job>& job, bool onWorker) {
        job->started = true;
        auto work = [job] {
            QImage image = decode(job->file, job->size);
            std::lock_guard lock(job->mutex);
            job->image = std::move(image);
            job->done = true;
            job->finished.notify_all();
        };
        if (onWorker)
            pool.start(work);
        else
            work();
    }

    // Moves every finished decode into the cache.
    void collectJobs() {
        for (auto it = jobs.begin(); it != jobs.end();) {
            Job& job = *it->second;
            bool done;
            {
                std::lock_guard lock(job.mutex);
                done = job.done;
            }
            if (done) {
                if (!job.image.isNull()) store(job.id, job.size, job.image, job.stamp, 0);
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }

    void plan(const Stage& stage, const QTransform& content, QRectF device) {
        ++frameNumber;
        chosen.clear();
        wantedNow.clear();
        collectJobs();
        Walk walk{content, content, device, device, false};
        std::vector<std::pair<const Image*, std::shared_ptr<Job>>> waits;
        planObject(stage.root(), walk, 0, waits);
        const auto start = std::chrono::steady_clock::now();
        // The decodes this frame needs: all but one on worker threads, the last one here.
        std::vector<std::shared_ptr<Job>> toStart;
        for (auto& [image, job] : waits)
            if (!job->started && std::find(toStart.begin(), toStart.end(), job) == toStart.end())
                toStart.push_back(job);
        for (std::size_t i = 0; i < toStart.size(); ++i) run(toStart[i], i + 1 < toStart.size());
        for (auto& [image, job] : waits) {
            std::unique_lock lock(job->mutex);
            job->finished.wait(lock,
                               [j = job.get()] { return j->done; });  // clang 14 cannot capture a binding
            if (job->image.isNull()) continue;
            chosen[image] = job->image;
            const QImage picture = job->image;
            lock.unlock();
            store(job->id, job->size, picture, job->stamp, frameNumber);
        }
        stats.waitMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        lastWanted.swap(wantedNow);
    }

    // After a frame: a size of a picture that another size replaced in sight is dropped, and
    // the cache is brought within its bound.
    void endFrame() {
        for (auto& [id, list] : decoded) {
            const bool shown = std::any_of(list.begin(), list.end(),
                                           [&](const Decoded& d) { return d.frame == frameNumber; });
            if (!shown) continue;
            for (std::size_t i = 0; i < list.size();) {
                if (list[i].frame != frameNumber) {
                    bytesUsed -= list[i].bytes;
                    list.erase(list.begin() + std::ptrdiff_t(i));
                } else {
                    ++i;
                }
            }
        }
        trim(frameNumber);
        stats.cacheBytes = bytesUsed;
        for (auto it = layers.begin(); it != layers.end();)
            it = it->second.frame == frameNumber ? std::next(it) : layers.erase(it);
    }

    // --- painting

    // A screen view that a transition scales is painted at rest into a layer, which is drawn
    // through the transition's transform; the layer is painted again only when something
    // in the view changed (its signature). Glyphs rasterised anew at every step of a zoom,
    // and one synchronised draw call per object, would cost several milliseconds a frame.
    struct Layer {
        std::uint64_t signature = 0;
        QRectF rect;  // in the target's coordinates
        QImage image;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const DisplayObject*, Layer> layers;

    std::uint64_t signature(const DisplayObject& object) const;
    void paintLayer(QPainter& painter, const Container& view, const QTransform& frame, const QTransform& rest,
                    double opacity);

    void paintObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                     const QTransform& parentRest, double parentOpacity, int depth);
    void paintChildren(QPainter& painter, const Group& group, const QTransform& frame, const QTransform& rest,
                       double opacity, int depth) {
        for (std::size_t i = 0; i < group.numChildren(); ++i)
            paintObject(painter, *group.child(i), frame, rest, opacity, depth + 1);
    }
    void paintImage(QPainter& painter, const Image& image, const QTransform& frame);
    void paintText(QPainter& painter, const Text& text, double opacity);
};

void QtGraphics::Impl::paintObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                                   const QTransform& parentRest, double parentOpacity, int depth) {
    if (!object.isVisible || object.alpha <= 0) return;
    const double opacity = parentOpacity * std::min(1.0, object.alpha);
    const QTransform local = toQTransform(object.localTransform());
    const QTransform frame = local * parent;
    const QTransform rest = restLocal(object, local, depth) * parentRest;

    if (const Group* group = object.asGroup()) {
        if (auto* container = dynamic_cast<const Container*>(&object)) {
            if (depth == 1 && (object.xScale != 1 || object.yScale != 1)) {
                paintLayer(painter, *container, frame, rest, opacity);
                return;
            }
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
                paintChildren(painter, *group, frame, rest, opacity, depth);
                painter.restore();
                return;
            }
        }
        paintChildren(painter, *group, frame, rest, opacity, depth);
        return;
    }

    painter.setTransform(frame);
    painter.setOpacity(opacity);
    if (auto* rect = dynamic_cast<const Rectangle*>(&object)) {
        ++stats.drawn;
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
        ++stats.drawn;
        paintText(painter, *text, opacity);
    }
}

void QtGraphics::Impl::paintImage(QPainter& painter, const Image& image, const QTransform& frame) {
    if (!image.isLoaded()) return;
    const double w = image.width(), h = image.height();
    const QRectF box(0, 0, w, h);
    auto it = chosen.find(&image);
    if (it == chosen.end()) {
        // Not in sight (planning passed it over), unreadable, or a gradient drawn as such.
        const std::string file = files.absolutePath(image.folder(), image.path());
        if (file.empty()) return;
        const NaturalSize& natural = naturalSize(file, image.folder());
        if (!natural.fill) return;
        const Fill& fill = *natural.fill;
        // Pixel centres carry the first and last colours, as in the file.
        QLinearGradient gradient =
            fill.vertical
                ? QLinearGradient(0, h / natural.size.height / 2, 0, h - h / natural.size.height / 2)
                : QLinearGradient(w / natural.size.width / 2, 0, w - w / natural.size.width / 2, 0);
        gradient.setColorAt(0, fill.first);
        gradient.setColorAt(1, fill.last);
        painter.fillRect(box, gradient);
        ++stats.drawn;
        return;
    }
    const QImage& picture = it->second;
    ++stats.drawn;
    if (axisAligned(frame)) {
        // Drawn 1:1 on whole device pixels when the decode has exactly the displayed size.
        const QRectF device = frame.mapRect(box);
        const QSize exact(std::max(1, int(std::lround(device.width() * pixelRatio))),
                          std::max(1, int(std::lround(device.height() * pixelRatio))));
        if (exact == picture.size()) {
            painter.save();
            painter.setTransform(QTransform());
            const QPointF at(std::round(device.left() * pixelRatio) / pixelRatio,
                             std::round(device.top() * pixelRatio) / pixelRatio);
            if (pixelRatio == 1)
                painter.drawImage(at, picture);
            else
                painter.drawImage(QRectF(at, QSizeF(picture.size()) / pixelRatio), picture);
            painter.restore();
            return;
        }
    }
    // Otherwise through the transform, smoothly, from the one decode (a transition scaling
    // a view, a rotated or enlarged picture).
    painter.drawImage(box, picture, QRectF(picture.rect()));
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

namespace {

// Accumulates what painting reads of a display tree, so that an unchanged tree gives the
// same value (FNV-1a over the values' bytes).
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void num(double v) { bytes(&v, sizeof v); }
    void num(std::uint64_t v) { bytes(&v, sizeof v); }
    void str(const std::string& s) {
        num(std::uint64_t(s.size()));
        bytes(s.data(), s.size());
    }
    void color(const Color& c) { num(c.r), num(c.g), num(c.b), num(c.a); }
};

}  // namespace

std::uint64_t QtGraphics::Impl::signature(const DisplayObject& root) const {
    Hasher hash;
    std::function<void(const DisplayObject&)> add = [&](const DisplayObject& o) {
        hash.num(std::uint64_t(reinterpret_cast<std::uintptr_t>(&o)));
        if (&o != &root) {  // the view's own transform and alpha are the transition's
            hash.num(std::uint64_t(o.isVisible));
            if (!o.isVisible) return;
            hash.num(o.alpha);
            if (o.alpha <= 0) return;
            const auto m = o.localTransform();
            hash.num(m.a), hash.num(m.b), hash.num(m.c), hash.num(m.d), hash.num(m.e), hash.num(m.f);
        }
        hash.num(o.width()), hash.num(o.height());
        if (const Group* g = o.asGroup()) {
            if (auto* c = dynamic_cast<const Container*>(&o)) {
                hash.num(std::uint64_t(c->clip));
                hash.num(std::uint64_t(c->background.has_value()));
                if (c->background) hash.color(*c->background);
            }
            hash.num(std::uint64_t(g->numChildren()));
            for (std::size_t i = 0; i < g->numChildren(); ++i) add(*g->child(i));
        } else if (auto* r = dynamic_cast<const Rectangle*>(&o)) {
            hash.color(r->fill);
            hash.num(r->cornerRadius), hash.num(r->strokeWidth);
            if (r->stroke) hash.color(*r->stroke);
        } else if (auto* image = dynamic_cast<const Image*>(&o)) {
            auto it = chosen.find(image);
            hash.num(it == chosen.end() ? std::uint64_t(0) : std::uint64_t(it->second.cacheKey()));
            hash.str(image->path());
        } else if (auto* t = dynamic_cast<const Text*>(&o)) {
            hash.str(t->text()), hash.str(t->font());
            hash.num(t->fontSize()), hash.num(t->wrapWidth()), hash.num(t->boxHeight());
            hash.num(std::uint64_t(t->align())), hash.num(std::uint64_t(t->isEmbossed()));
            hash.color(t->fill), hash.color(t->highlight), hash.color(t->shadow);
        }
    };
    add(root);
    return hash.h;
}

void QtGraphics::Impl::paintLayer(QPainter& painter, const Container& view, const QTransform& frame,
                                  const QTransform& rest, double opacity) {
    const QRectF box(0, 0, view.width(), view.height());
    // The view at rest, within the target; nothing of it is drawn outside.
    const QRectF rect = rest.mapRect(box).intersected(screenRect).toAlignedRect();
    if (rect.isEmpty() || !rest.isInvertible()) return;
    const QSize pixels(std::max(1, int(std::lround(rect.width() * pixelRatio))),
                       std::max(1, int(std::lround(rect.height() * pixelRatio))));
    Layer& layer = layers[&view];
    const std::uint64_t sig = signature(view);
    if (layer.image.size() != pixels || layer.rect != rect || layer.signature != sig) {
        if (layer.image.size() != pixels) layer.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer.image.fill(Qt::transparent);
        layer.rect = rect;
        layer.signature = sig;
        QPainter p(&layer.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // In the layer one unit is one device pixel: the view is painted as it is at rest.
        const QTransform toLayer = QTransform::fromTranslate(-rect.left(), -rect.top()) *
                                   QTransform::fromScale(pixelRatio, pixelRatio);
        const QTransform at = rest * toLayer;
        const double ratio = pixelRatio;
        pixelRatio = 1;
        if (view.background) {
            p.setTransform(at);
            p.fillRect(box, toQColor(*view.background));
        }
        p.setTransform(at);
        if (view.clip) p.setClipRect(box, Qt::IntersectClip);
        // Depth 1: the view's children are painted as those of a view at rest.
        paintChildren(p, view, at, at, 1, 1);
        pixelRatio = ratio;
    }
    layer.frame = frameNumber;
    // Layer pixels -> the target at rest -> the view's own coordinates -> the target as shown.
    const QTransform shown = QTransform::fromScale(1 / pixelRatio, 1 / pixelRatio) *
                             QTransform::fromTranslate(rect.left(), rect.top()) * rest.inverted() * frame;
    painter.save();
    painter.setTransform(shown);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer.image);
    painter.restore();
    ++stats.drawn;
}

QtGraphics::QtGraphics(const Files& files, std::size_t cacheBytes)
    : impl_(std::make_unique<Impl>(files, cacheBytes)) {
    applyDecodeLimit();
}

void QtGraphics::applyDecodeLimit() { QImageReader::setAllocationLimit(kDecodeLimitMiB); }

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
    return impl_->naturalSize(file, folder).size;
}

Size QtGraphics::measureText(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth, double boxHeight) {
    return impl_->text(text, font, fontSize, wrapWidth, boxHeight, TextAlign::Left).size;
}

QImage QtGraphics::picture(Folder folder, const std::string& path, QSize maxPixels) {
    return impl_->picture(folder, path, maxPixels);
}

std::size_t QtGraphics::cacheBytesUsed() const { return impl_->bytesUsed; }

std::size_t QtGraphics::cacheBytesLimit() const { return impl_->cacheBytes; }

void QtGraphics::paint(QPainter& painter, const Stage& stage, QSizeF target) {
    const auto start = std::chrono::steady_clock::now();
    impl_->stats = FrameStats{};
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
    const QRectF device = base.mapRect(QRectF(QPointF(0, 0), target));
    impl_->screenPixels = device.size();
    impl_->screenRect = device;
    impl_->plan(stage, content, device);
    impl_->paintObject(painter, stage.root(), content, content, 1, 0);
    painter.restore();
    impl_->endFrame();
    impl_->stats.frame = impl_->frameNumber;
    impl_->stats.paintMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (impl_->frameObserver) impl_->frameObserver(impl_->stats);
}

const QtGraphics::FrameStats& QtGraphics::lastFrame() const { return impl_->stats; }

void QtGraphics::setFrameObserver(std::function<void(const FrameStats&)> observer) {
    impl_->frameObserver = std::move(observer);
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
    return writePng(render(stage, pixelWidth, pixelHeight), path);
}

bool QtGraphics::writePng(const QImage& image, const std::string& path) {
    QImageWriter writer(QString::fromStdString(path), "png");
    // zlib level 1: a screenshot is written in a few milliseconds instead of a fifth of a
    // second at the default level, for files about a third larger.
    writer.setCompression(1);
    return writer.write(image);
}

}  // namespace sw
