// Qt graphics: text measurement, natural picture sizes, the decode cache, and painting that
// puts pixels where the display tree says.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless_platform.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using namespace sw;

namespace {

// A headless platform, installed, over a resources folder of generated pictures.
class GraphicsTest : public ::testing::Test {
protected:
    test::TempFolder folder{"stenwald-gfx"};
    fs::path dir = folder.path();
    std::unique_ptr<HeadlessPlatform> p;

    void SetUp() override {
        save("red.png", 123, 45, QColor(255, 0, 0), "PNG");
        save("photo.jpg", 300, 200, QColor(0, 0, 255), "JPEG");
        for (int i = 0; i < 4; ++i)
            save("tile" + std::to_string(i) + ".png", 300, 300, QColor(0, 255, 0), "PNG");
        std::ofstream(dir / "notapicture.png") << "text";
        HeadlessOptions options;
        options.resourcesDir = dir.string();
        p = std::make_unique<HeadlessPlatform>(options);
        setPlatform(&p->platform());
    }
    void TearDown() override {
        setPlatform(nullptr);
        p.reset();
    }
    void save(const std::string& name, int w, int h, QColor color, const char* format) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string()), format));
    }

    QtGraphics& g() { return p->graphics(); }
    Group& root() { return p->stage().root(); }
    QImage paint(int w = 720, int h = 1280) { return g().render(p->stage(), w, h); }

    static TextOptions text(const std::string& s, double size, double width = 0, double height = 0) {
        TextOptions o;
        o.text = s;
        o.fontSize = size;
        o.width = width;
        o.height = height;
        o.font = "Roboto-Regular";
        return o;
    }
};

// The bounding box of the pixels that differ from the background colour.
QRect inkBounds(const QImage& image, QColor background, int tolerance = 40) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                          std::abs(c.blue() - background.blue());
            if (d > tolerance) box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

// The bounding box of the pixels near one colour.
QRect colorBounds(const QImage& image, QColor color, int tolerance = 60) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                          std::abs(c.blue() - color.blue());
            if (d < tolerance) box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

}  // namespace

TEST_F(GraphicsTest, OneLineTextsMeasureTheirAdvanceAndScaleWithTheSize) {
    const Size one = g().measureText("MMMM", "Roboto-Regular", 30, 0, 0);
    const Size half = g().measureText("MM", "Roboto-Regular", 30, 0, 0);
    const Size big = g().measureText("MMMM", "Roboto-Regular", 45.5, 0, 0);
    EXPECT_GT(one.width, 60);
    EXPECT_NEAR(one.width, 2 * half.width, 0.5);
    EXPECT_NEAR(big.width / one.width, 45.5 / 30, 0.01);  // fractional sizes are kept
    EXPECT_NEAR(big.height / one.height, 45.5 / 30, 0.05);
    EXPECT_GT(one.height, 30);
    EXPECT_LT(one.height, 45);

    const Size two = g().measureText("MM\nMMMM", "Roboto-Regular", 30, 0, 0);
    EXPECT_NEAR(two.width, one.width, 0.5);
    EXPECT_NEAR(two.height, 2 * one.height, 0.5);

    // The three faces are really loaded: they differ in width.
    const double thin = g().measureText("Dravno Morwinia", "Roboto-Thin", 30, 0, 0).width;
    const double regular = g().measureText("Dravno Morwinia", "Roboto-Regular", 30, 0, 0).width;
    const double bold = g().measureText("Dravno Morwinia", "Roboto-Bold", 30, 0, 0).width;
    EXPECT_LT(thin, regular);
    EXPECT_LT(regular, bold);
    EXPECT_EQ(g().measureText("Dravno", "Roboto Bold", 30, 0, 0),
              g().measureText("Dravno", "Roboto-Bold", 30, 0, 0));
    EXPECT_EQ(g().measureText("Dravno", "Comic", 30, 0, 0),
              g().measureText("Dravno", "Roboto-Regular", 30, 0, 0));
}

TEST_F(GraphicsTest, WrappedTextsTakeTheWidthAndBoxesTheirHeight) {
    const std::string words = "the quick brown fox jumps over the lazy dog again and again";
    const double line = g().measureText("x", "Roboto-Regular", 30, 0, 0).height;
    const double full = g().measureText(words, "Roboto-Regular", 30, 0, 0).width;
    struct Case {
        double width;
        int minLines, maxLines;
    } cases[] = {{full + 10, 1, 1}, {full / 2 + 20, 2, 3}, {full / 4 + 20, 4, 6}};
    for (const Case& c : cases) {
        const Size s = g().measureText(words, "Roboto-Regular", 30, c.width, 0);
        EXPECT_EQ(s.width, c.width);
        const int lines = int(std::lround(s.height / line));
        EXPECT_GE(lines, c.minLines) << c.width;
        EXPECT_LE(lines, c.maxLines) << c.width;
        EXPECT_NEAR(s.height, lines * line, 0.5);
    }
    // A word longer than the width breaks inside rather than passing the edge.
    EXPECT_GT(g().measureText("Ordawiceordawiceordawice", "Roboto-Regular", 30, 100, 0).height, 2 * line);
    EXPECT_EQ(g().measureText(words, "Roboto-Regular", 30, 200, 55), (Size{200, 55}));
}

TEST_F(GraphicsTest, TextIsDrawnWhereItIsMeasured) {
    p->stage().setBackground({1, 1, 1, 1});
    auto t = Text::create(text("Morwinia", 33.3));
    t->fill = {0, 0, 0, 1};
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = 100;
    t->y = 200;
    root().insert(t);
    for (int scale : {1, 2}) {
        const QRect ink = inkBounds(paint(720 * scale, 1280 * scale), Qt::white);
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.left(), 100 * scale);
        EXPECT_LE(ink.left(), (100 + 5) * scale);
        EXPECT_LE(ink.right(), (100 + t->width() + 1) * scale);
        EXPECT_GE(ink.right(), (100 + t->width() - 5) * scale);
        EXPECT_GE(ink.top(), 200 * scale);
        EXPECT_LE(ink.bottom(), (200 + t->height()) * scale);
    }
}

TEST_F(GraphicsTest, AFixedBoxCutsTheLinesThatDoNotFit) {
    p->stage().setBackground({1, 1, 1, 1});
    const double line = g().measureText("x", "Roboto-Regular", 30, 0, 0).height;
    auto t = Text::create(text("one\ntwo\nthree\nfour", 30, 300, line * 1.5));
    t->fill = {0, 0, 0, 1};
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = 50;
    t->y = 50;
    root().insert(t);
    const QRect ink = inkBounds(paint(), Qt::white);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.bottom(), 50 + line);  // only the first line is drawn
    EXPECT_EQ(t->height(), line * 1.5);
}

TEST_F(GraphicsTest, NaturalSizesAreReadWithoutDecoding) {
    struct Case {
        Folder folder;
        std::string path;
        Size size;
    } cases[] = {
        {Folder::Resources, "red.png", {123, 45}},  {Folder::Resources, "photo.jpg", {300, 200}},
        {Folder::Resources, "missing.png", {0, 0}}, {Folder::Resources, "notapicture.png", {0, 0}},
        {Folder::Resources, "../red.png", {0, 0}},  {Folder::Documents, "red.png", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(g().imageSize(c.folder, c.path), c.size) << c.path;
    EXPECT_EQ(g().cacheBytesUsed(), 0u);  // sizes decode nothing

    auto image = Image::create("red.png");
    EXPECT_TRUE(image->isLoaded());
    EXPECT_EQ(image->width(), 123);
}

TEST_F(GraphicsTest, TheDecodeCacheKeepsItsBoundAndDecodesAtTheShownSize) {
    QtGraphics small(p->files(), 1024 * 1024);  // room for two 300 x 300 pictures
    const std::size_t one = 300 * 300 * 4;
    QImage first = small.picture(Folder::Resources, "tile0.png");
    ASSERT_EQ(first.size(), QSize(300, 300));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(small.cacheBytesUsed(), one);
    EXPECT_EQ(small.picture(Folder::Resources, "tile0.png").cacheKey(), first.cacheKey());  // cached
    for (int i = 1; i < 4; ++i) {
        small.picture(Folder::Resources, "tile" + std::to_string(i) + ".png");
        EXPECT_LE(small.cacheBytesUsed(), 1024u * 1024u);
    }
    EXPECT_EQ(small.cacheBytesUsed(), 2 * one);
    // The oldest went first: asking for it again decodes anew.
    EXPECT_NE(small.picture(Folder::Resources, "tile0.png").cacheKey(), first.cacheKey());

    // A picture larger than the whole cache is handed out but not kept.
    QtGraphics tiny(p->files(), 1000);
    EXPECT_FALSE(tiny.picture(Folder::Resources, "tile0.png").isNull());
    EXPECT_EQ(tiny.cacheBytesUsed(), 0u);

    // Shown smaller: decoded smaller, keeping proportions (JPEG scales while decoding).
    EXPECT_EQ(small.picture(Folder::Resources, "photo.jpg", QSize(150, 150)).size(), QSize(150, 100));
    EXPECT_EQ(small.picture(Folder::Resources, "red.png", QSize(60, 100)).size(), QSize(60, 22));
    EXPECT_EQ(small.picture(Folder::Resources, "red.png", QSize(1000, 1000)).size(), QSize(123, 45));
    EXPECT_TRUE(small.picture(Folder::Resources, "missing.png").isNull());
}

TEST_F(GraphicsTest, PaintingPutsPixelsWhereTheTreeSays) {
    const QColor bg(0, 128, 0), red(255, 0, 0);
    p->stage().setBackground({0, 128 / 255.0, 0, 1});
    auto add = [&](double x, double y, double w, double h) {
        auto r = Rectangle::create(x, y, w, h);
        r->fill = {1, 0, 0, 1};
        root().insert(r);
        return r;
    };
    add(100, 100, 100, 100);                // a plain square
    add(400, 150, 100, 20)->rotation = 90;  // now 20 wide, 100 tall
    auto wide = add(150, 400, 100, 100);    // 200 wide, 50 tall
    wide->xScale = 2;
    wide->yScale = 0.5;
    add(600, 100, 50, 50)->isVisible = false;  // skipped
    add(600, 300, 50, 50)->alpha = 0;          // skipped
    auto box = Container::create(100, 100);    // clips a long child
    box->x = 500;
    box->y = 600;
    box->background = Color{0, 0, 1, 1};
    auto bar = Rectangle::create(50, 50, 400, 20);
    bar->fill = {1, 0, 0, 1};
    box->insert(bar);
    root().insert(box);
    auto faded = Group::create();  // opacity multiplies through groups
    faded->alpha = 0.5;
    auto white = Rectangle::create(100, 900, 100, 100);
    white->fill = {1, 1, 1, 1};
    white->alpha = 0.5;
    faded->insert(white);
    root().insert(faded);
    auto framed = add(600, 900, 100, 100);  // a stroke centred on the edge
    framed->stroke = Color{0, 0, 1, 1};
    framed->strokeWidth = 6;
    add(600, 1150, 100, 100)->cornerRadius = 50;  // a circle
    auto picture = Image::create("red.png");
    picture->x = 400;
    picture->y = 1100;
    root().insert(picture);

    struct Probe {
        int x, y;
        QColor color;
        const char* what;
    } probes[] = {
        {100, 100, red, "square centre"},
        {160, 100, bg, "right of the square"},
        {400, 190, red, "rotated: along the long side"},
        {440, 150, bg, "rotated: beside the short side"},
        {240, 400, red, "scaled: stretched in x"},
        {150, 440, bg, "scaled: squeezed in y"},
        {600, 100, bg, "invisible"},
        {600, 300, bg, "alpha 0"},
        {540, 600, red, "clipped child inside the box"},
        {500, 630, QColor(0, 0, 255), "container background"},
        {580, 600, bg, "clipped child outside the box"},
        {10, 10, bg, "stage background"},
        {400, 1100, red, "picture centre"},
        {470, 1100, bg, "right of the picture"},
        {600, 900, red, "stroked rectangle's fill"},
        {650, 900, QColor(0, 0, 255), "stroke on the right edge"},
        {652, 900, QColor(0, 0, 255), "stroke outside the edge"},
        {655, 900, bg, "beyond the stroke"},
        {600, 1150, red, "circle centre"},
        {556, 1106, bg, "circle: the square's corner"},
        {600, 1104, red, "circle: top"},
    };
    // The second frame draws pictures that kept their size from a decode at that size.
    for (int frame = 1; frame <= 2; ++frame) {
        const QImage image = paint();
        for (const Probe& probe : probes)
            EXPECT_EQ(image.pixelColor(probe.x, probe.y), probe.color) << probe.what << ", frame " << frame;
        EXPECT_EQ(image.pixelColor(339, 1100), red) << "picture's left edge, frame " << frame;
        EXPECT_EQ(image.pixelColor(337, 1100), bg) << "left of the picture, frame " << frame;
    }
    const QImage image = paint();
    const QColor quarter = image.pixelColor(100, 900);  // 0.25 white over green
    EXPECT_NEAR(quarter.red(), 64, 2);
    EXPECT_NEAR(quarter.green(), 160, 2);

    // Content units are stretched to the target on each axis.
    const QImage half = paint(360, 320);
    EXPECT_EQ(half.pixelColor(50, 25), red);
    EXPECT_EQ(half.pixelColor(80, 25), bg);
    EXPECT_EQ(half.pixelColor(50, 40), bg);
}

TEST_F(GraphicsTest, EmbossedTextsDrawHighlightDownRightAndShadowUpLeft) {
    p->stage().setBackground({1, 1, 1, 1});
    auto t = Text::createEmbossed(text("Turmina", 40));
    t->fill = {0, 0, 0, 0};  // only the two copies show
    t->highlight = {1, 0, 0, 1};
    t->shadow = {0, 0, 1, 1};
    t->x = 360;
    t->y = 640;
    root().insert(t);
    const QImage image = paint(1440, 2560);  // two pixels a unit
    const QRect red = colorBounds(image, QColor(255, 0, 0));
    const QRect blue = colorBounds(image, QColor(0, 0, 255));
    ASSERT_FALSE(red.isNull());
    ASSERT_FALSE(blue.isNull());
    EXPECT_NEAR(red.left() - blue.left(), 4, 1);
    EXPECT_NEAR(red.top() - blue.top(), 4, 1);
}

TEST_F(GraphicsTest, PicturesAreDecodedOnceAtTheSizeTheyAreShown) {
    auto photo = Image::create("photo.jpg");  // 300 x 200
    photo->xScale = photo->yScale = 0.5;
    photo->x = 360;
    photo->y = 640;
    root().insert(photo);
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 1);
    EXPECT_EQ(g().cacheBytesUsed(), std::size_t(150 * 100 * 4));  // at the shown size from the first frame
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 0);
    // Stretched on one axis (a header pinned to the full width): each axis gets its pixels.
    // A changed size is drawn from the decode it has for one frame; once it holds, it is
    // decoded at the new size and the old size is dropped.
    photo->xScale = 0.5;
    photo->yScale = 0.25;
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 0);
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 1);
    EXPECT_EQ(g().cacheBytesUsed(), std::size_t(150 * 50 * 4));
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 0);
}

// Two screens with one picture each; the second comes in with a 400 ms zoom or flip painted
// every 16 ms: each picture is decoded once, at its size at rest, whatever the steps.
TEST_F(GraphicsTest, ATransitionThatScalesAViewDrawsFromOneDecode) {
    struct Shows : Screen {
        std::string path;
        double scale;
        explicit Shows(std::string p, double s) : path(std::move(p)), scale(s) {}
        void create(Group& view, const Params&) override {
            auto image = Image::create(path);
            image->xScale = image->yScale = scale;
            image->x = 360;
            image->y = 640;
            view.insert(image);
        }
    };
    p->screens().registerScreen("a", [] { return std::make_unique<Shows>("tile0.png", 1.0); });
    p->screens().registerScreen("b", [] { return std::make_unique<Shows>("photo.jpg", 0.75); });
    p->screens().registerScreen("c", [] { return std::make_unique<Shows>("red.png", 2.0); });
    p->loop().runGuarded([&] { p->screens().gotoScreen("a"); });
    p->loop().runDue();
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 1);
    struct Case {
        const char* screen;
        const char* effect;
        std::size_t restBytes;  // the new screen's picture at rest
    } cases[] = {{"b", "zoomInOutFade", 225 * 150 * 4}, {"c", "flipFadeOutIn", 123 * 45 * 4}};
    for (const Case& c : cases) {
        p->loop().runGuarded([&] { p->screens().gotoScreen(c.screen, {c.effect, 400, Json::object()}); });
        p->loop().runDue();
        int decodes = 0;
        for (int frame = 0; frame < 30; ++frame) {
            paint();
            decodes += g().lastFrame().decoded;
            p->loop().advanceBy(16);
        }
        paint();
        decodes += g().lastFrame().decoded;
        EXPECT_FALSE(p->screens().inTransition());
        EXPECT_EQ(decodes, 1) << c.screen;
        // Only what is in sight is left once the cache is over its bound; here it is not,
        // so the old screen's picture stays as well, at its one size.
        EXPECT_GE(g().cacheBytesUsed(), c.restBytes) << c.screen;
    }
    EXPECT_EQ(g().cacheBytesUsed(), std::size_t(300 * 300 * 4 + 225 * 150 * 4 + 123 * 45 * 4));
}

// A view that a transition scales is drawn from a layer painted at rest: it is shown scaled
// about the screen's centre, and a change inside it shows in the next frame.
TEST_F(GraphicsTest, AScaledViewShowsItsChangesAtOnce) {
    auto view = Container::create(720, 1280);
    view->anchorX = view->anchorY = 0;
    auto square = Rectangle::create(360, 640, 200, 200);  // centred on the screen
    square->fill = {1, 0, 0, 1};
    view->insert(square);
    root().insert(view);
    auto scaleTo = [&](double s) {  // as a zoom does it
        view->xScale = view->yScale = s;
        view->x = 360 * (1 - s);
        view->y = 640 * (1 - s);
    };
    scaleTo(0.5);
    QImage frame = paint();
    EXPECT_EQ(frame.pixelColor(360, 640), QColor(255, 0, 0));
    EXPECT_EQ(colorBounds(frame, QColor(255, 0, 0), 30), QRect(310, 590, 100, 100));
    square->fill = {0, 0, 1, 1};
    scaleTo(0.6);
    frame = paint();
    EXPECT_EQ(frame.pixelColor(360, 640), QColor(0, 0, 255));
    EXPECT_EQ(colorBounds(frame, QColor(0, 0, 255), 30), QRect(300, 580, 120, 120));
}

TEST_F(GraphicsTest, TheCacheEvictsWhatIsOutOfSightFirst) {
    // Only the cache's bound differs from the fixture: one and a half tiles.
    QtGraphics small(p->files(), 300 * 300 * 4 * 3 / 2);
    auto show = [&](const std::string& path) {
        root().removeAll();
        auto image = Image::create(path);
        image->x = 360;
        image->y = 640;
        root().insert(image);
        QImage target(720, 1280, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        small.paint(painter, p->stage(), QSizeF(720, 1280));
        return small.lastFrame().decoded;
    };
    EXPECT_EQ(show("tile0.png"), 1);
    EXPECT_EQ(show("tile1.png"), 1);  // tile0 is out of sight now and goes
    EXPECT_EQ(small.cacheBytesUsed(), std::size_t(300 * 300 * 4));
    EXPECT_EQ(show("tile1.png"), 0);
    EXPECT_EQ(show("tile0.png"), 1);
}

TEST_F(GraphicsTest, PicturesFarOutOfSightAreNotDecodedAndNeighboursAreDecodedAhead) {
    auto place = [&](const std::string& path, double x) {
        auto image = Image::create(path);
        image->x = x;
        image->y = 640;
        root().insert(image);
    };
    place("tile0.png", 720 + 360);      // the next photo of a strip: one screen to the right
    place("tile1.png", 3 * 720 + 360);  // three screens away
    paint();
    EXPECT_EQ(g().lastFrame().decoded, 1);  // the neighbour, on a worker thread
    for (int i = 0; i < 500 && g().cacheBytesUsed() == 0; ++i) {
        QThread::msleep(10);
        paint();
    }
    EXPECT_EQ(g().cacheBytesUsed(), std::size_t(300 * 300 * 4));
    root().child(0)->x = 360;  // slides in: drawn at once, nothing decoded
    const QImage shown = paint();
    EXPECT_EQ(g().lastFrame().decoded, 0);
    EXPECT_EQ(shown.pixelColor(360, 640), QColor(0, 255, 0));
}

// A PNG of the resources marked as a plain gradient is drawn as one, not decoded; a marking
// that does not parse leaves an ordinary picture.
TEST_F(GraphicsTest, MarkedGradientsAreDrawnNotDecoded) {
    struct Case {
        const char* name;
        const char* fill;
        bool decoded;
    } cases[] = {{"fill.png", "vertical 10,20,30,255 210,220,230,255", false},
                 {"badfill.png", "vertical 10,20,30 210,220,230,255", true}};
    for (const Case& c : cases) {
        QImage file(100, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y) {
            const int v = int(std::lround(200.0 * y / 255));
            for (int x = 0; x < 100; ++x) file.setPixelColor(x, y, QColor(10 + v, 20 + v, 30 + v));
        }
        file.setText("Stenwald-Fill", c.fill);
        ASSERT_TRUE(file.save(QString::fromStdString((dir / c.name).string()), "PNG"));
        QtGraphics fresh(p->files());
        root().removeAll();
        auto image = Image::create(c.name);
        image->anchorX = image->anchorY = 0;
        image->xScale = 2;  // stretched as the overlay is in landscape
        root().insert(image);
        QImage target(720, 1280, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&target);
            fresh.paint(painter, p->stage(), QSizeF(720, 1280));
        }
        EXPECT_EQ(fresh.lastFrame().decoded, c.decoded ? 1 : 0) << c.name;
        for (int y : {0, 100, 255}) {
            const QColor want = file.pixelColor(0, y), got = target.pixelColor(150, y);
            EXPECT_NEAR(got.red(), want.red(), 2) << c.name << " row " << y;
            EXPECT_NEAR(got.blue(), want.blue(), 2) << c.name << " row " << y;
        }
    }
}

TEST_F(GraphicsTest, HighDensityTargetsGetPicturesAtTheirDevicePixels) {
    p->stage().setBackground({1, 1, 1, 1});
    auto photo = Image::create("photo.jpg");  // 300 x 200 blue
    photo->xScale = photo->yScale = 0.5;
    photo->anchorX = photo->anchorY = 0;
    photo->x = 100;
    photo->y = 100;
    root().insert(photo);
    QImage target(1440, 2560, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    for (int frame = 1; frame <= 2; ++frame) {
        QPainter painter(&target);
        g().paint(painter, p->stage(), QSizeF(720, 1280));
        painter.end();
        const QRect blue = colorBounds(target, QColor(0, 0, 255), 30);
        EXPECT_EQ(blue, QRect(200, 200, 300, 200)) << "frame " << frame;
    }
    EXPECT_EQ(g().cacheBytesUsed(), std::size_t(300 * 200 * 4));  // decoded once, at full size
}

TEST_F(GraphicsTest, WrappedLinesAreAlignedInsideTheWidth) {
    p->stage().setBackground({1, 1, 1, 1});
    // A 500-wide text box from x = 100 to 600: the ink's left edge, centre or right edge.
    struct Case {
        TextAlign align;
        double expected;
        double (*edge)(const QRect&);
    } cases[] = {
        {TextAlign::Left, 100, [](const QRect& r) { return double(r.left()); }},
        {TextAlign::Center, 350, [](const QRect& r) { return (r.left() + r.right()) / 2.0; }},
        {TextAlign::Right, 600, [](const QRect& r) { return double(r.right()); }},
    };
    for (const Case& c : cases) {
        root().removeAll();
        TextOptions o = text("Turmina", 30, 500);
        o.align = c.align;
        auto t = Text::create(o);
        t->fill = {0, 0, 0, 1};
        t->anchorX = 0;
        t->x = 100;
        t->y = 300;
        root().insert(t);
        EXPECT_NEAR(c.edge(inkBounds(paint(), Qt::white)), c.expected, 4) << int(c.align);
    }
}
