#pragma once
// Graphics on Qt: the three Roboto faces, text measurement, natural picture sizes, one
// decoding cache bounded in bytes that outlives screens, and painting of the display graph
// into any QPainter (a window or an offscreen QImage). Needs a QGuiApplication (or
// QApplication) to exist; works on the offscreen platform. Used from one thread; pictures
// are decoded on worker threads of its own.
//
// Pictures. Each frame first plans, then paints. A picture in sight is drawn from one decode
// at the size it is drawn when the screen views are at rest: a newly shown picture is decoded
// once, at that size, and drawn 1:1; while a transition scales a screen view (a container on
// the stage root), the view is painted at rest into a layer from those same decodes and the
// layer is drawn through the transition's transform, painted again only when something in
// the view changed. A picture whose own size changes
// from frame to frame is drawn from the decode it has until its size holds for two frames.
// The decodes a frame needs run in parallel (on worker threads and this one) and the frame
// waits for them;
// pictures just out of sight (within one screen of it) and those of a screen view that is
// still transparent (the first half of a zoom) are decoded ahead without waiting. Pictures
// out of sight are not drawn. The cache keeps what is in sight whatever its bound, drops a
// size of a picture once another size replaced it in sight, and evicts the least recently
// used of the rest when over its bound. A PNG of the resources that says it is a plain
// gradient (a "Stenwald-Fill" text entry) is drawn as a gradient, never decoded.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/graphics.hpp"
#include "platform/services.hpp"
#include "platform/stage.hpp"

namespace sw {

class QtGraphics : public Graphics {
public:
    // Pictures are found through files; cacheBytes bounds the decoded pictures kept out of
    // sight.
    static constexpr std::size_t kDefaultCacheBytes = 40u * 1024u * 1024u;
    explicit QtGraphics(const Files& files, std::size_t cacheBytes = kDefaultCacheBytes);
    ~QtGraphics() override;

    // The most memory one decode of a picture may take, in MiB (an 8192 x 5120 picture takes
    // 160). Qt's image readers share one limit per process: every QtGraphics sets it, and so
    // does the content checker, so that the checker decodes what the app decodes.
    static constexpr int kDecodeLimitMiB = 256;
    static void applyDecodeLimit();

    // Registers Roboto-Thin.ttf, Roboto-Regular.ttf and Roboto-Bold.ttf of fontsDir with Qt.
    // False when one of them is missing.
    static bool loadFonts(const std::string& fontsDir);
    // The QFont for a face name of the app ("Roboto-Regular", "Roboto-Thin", "Roboto-Bold",
    // also "Roboto Regular" etc.); any other name gives the default face (Roboto Regular).
    // pixelSize is in the units the caller paints in.
    static QFont font(const std::string& name, double pixelSize);

    Size imageSize(Folder folder, const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                     double boxHeight) override;

    // A decoded picture, scaled (smoothly, once, then cached) to the largest size of its own
    // proportions within maxPixels when it is larger; null image when unreadable.
    QImage picture(Folder folder, const std::string& path, QSize maxPixels = QSize());
    std::size_t cacheBytesUsed() const;
    std::size_t cacheBytesLimit() const;

    // What the last paint did: objects drawn, decodes started (for the frame or ahead),
    // time spent waiting for decodes, the whole paint, the cache's size after it.
    struct FrameStats {
        std::uint64_t frame = 0;
        int drawn = 0;
        int decoded = 0;
        double waitMs = 0;
        double paintMs = 0;
        std::size_t cacheBytes = 0;
    };
    const FrameStats& lastFrame() const;
    // Called at the end of every paint (the desktop's --trace-frames).
    void setFrameObserver(std::function<void(const FrameStats&)> observer);

    // Paints the stage (background colour and display tree) stretched to target (device
    // pixels) on each axis.
    void paint(QPainter& painter, const Stage& stage, QSizeF target);
    // Paints extra display trees over the stage (screen transitions use the stage root only).
    QImage render(const Stage& stage, int pixelWidth, int pixelHeight);
    bool savePng(const Stage& stage, const std::string& path, int pixelWidth, int pixelHeight);
    // Writes a PNG with fast compression (screenshots, the screen tour).
    static bool writePng(const QImage& image, const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
