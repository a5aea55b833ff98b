#pragma once
// Graphics on Qt: the three Roboto faces, text measurement, natural picture sizes, one
// decoding cache bounded in bytes that outlives screens, and painting of the display graph
// into any QPainter (a window or an offscreen QImage). Needs a QGuiApplication (or
// QApplication) to exist; works on the offscreen platform.

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/graphics.hpp"
#include "platform/services.hpp"
#include "platform/stage.hpp"

namespace sw {

class QtGraphics : public Graphics {
public:
    // Pictures are found through files; cacheBytes bounds the decoded pictures kept.
    explicit QtGraphics(const Files& files, std::size_t cacheBytes = 128u * 1024u * 1024u);
    ~QtGraphics() override;

    // Registers Roboto-Thin.ttf, Roboto-Regular.ttf and Roboto-Bold.ttf of fontsDir with Qt.
    // False when one of them is missing.
    static bool loadFonts(const std::string& fontsDir);
    // The QFont for a face name of the app ("Roboto-Regular", "Roboto-Thin", "Roboto-Bold",
    // also "Roboto Regular" etc.); any other name gives the default face (Roboto Regular).
    // pixelSize is in the units the caller paints in.
    static QFont font(const std::string& name, double pixelSize);

    Size imageSize(Folder folder, const std::string& path) override;
    Size measureText(const std::string& text, const std::string& font, double fontSize,
                     double wrapWidth, double boxHeight) override;

    // A decoded picture, scaled (smoothly, once, then cached) to the largest size of its own
    // proportions within maxPixels when it is larger; null image when unreadable.
    QImage picture(Folder folder, const std::string& path, QSize maxPixels = QSize());
    std::size_t cacheBytesUsed() const;

    // Paints the stage (background colour and display tree) stretched to target (device
    // pixels) on each axis.
    void paint(QPainter& painter, const Stage& stage, QSizeF target);
    // Paints extra display trees over the stage (screen transitions use the stage root only).
    QImage render(const Stage& stage, int pixelWidth, int pixelHeight);
    bool savePng(const Stage& stage, const std::string& path, int pixelWidth, int pixelHeight);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
