#include "frame/layout.hpp"

#include <algorithm>

#include "frame/globals.hpp"

namespace stenwald {

namespace {

double contentWidth() { return sw::platform().stage->contentWidth(); }
double contentHeight() { return sw::platform().stage->contentHeight(); }

bool has(const std::string& letters, char letter) { return letters.find(letter) != std::string::npos; }

// The font that a text style names: "fsBold" the bold face, "fsThin" the thin one, any other
// style the regular face.
// The face name of a text style, as zwrocFont takes it.
std::string fontForStyle(const std::string& style) {
    if (style == "fsBold") return "robotoBold";
    if (style == "fsThin") return "robotoThin";
    return "roboto";
}

const sw::Color kTextGrey = sw::Color::grey(0.8);

}  // namespace


bool ukladH() { return contentWidth() > 1.3 * contentHeight(); }

double widthScale(const DisplayObject* object) {
    if (!object) return 0;
    const double w = object->width();
    return w ? w * object->xScale : 0;
}

double heightScale(const DisplayObject* object) {
    if (!object) return 0;
    const double h = object->height();
    return h ? h * object->yScale : 0;
}

void ustawSkaleEkranUklad(DisplayObject* object) {
    if (!object) return;
    // A picture with no width (one that could not be read) keeps its scales: the formula
    // would divide by zero.
    if (object->width() == 0) return;
    const double W = ifThen(ukladH(), contentWidth() / 2, contentWidth());
    object->xScale = W / object->width();
    object->yScale = object->xScale;
}

void ustawSkale(DisplayObject* object, double s) {
    if (!object) return;
    object->xScale = s;
    object->yScale = s;
}

void ustawSkaleZObiektu(const DisplayObject* a, DisplayObject* b) {
    if (!a || !b) return;
    b->xScale = a->xScale;
    b->yScale = a->yScale;
}

double wyliczScaleDoWysokosci(double h, double H) { return H / h; }

double calculateScale(double w, double h, double W, double H) {
    double s = 1;
    if (W <= w && h <= H) {
        s = W / w;
    } else if (W <= w && H < h) {
        s = h <= w ? W / w : H / h;
    } else if (w < W && H < h) {
        s = H / h;
    } else if (w < W && h < H) {
        s = h <= w ? W / w : H / h;
    }
    return s;
}

void ustawObiektObok(const DisplayObject* a, DisplayObject* b, const std::string& letter) {
    if (!a || !b) return;
    const double Wa = widthScale(a), Wb = widthScale(b);
    const double Ha = heightScale(a), Hb = heightScale(b);
    if (letter == "P") {
        b->x = a->x + (Wa + Wb) / 2;
        b->y = a->y;
    } else if (letter == "L") {
        b->x = a->x - (Wa + Wb) / 2;
        b->y = a->y;
    } else if (letter == "G") {
        b->x = a->x;
        b->y = a->y - (Ha + Hb) / 2;
    } else if (letter == "D") {
        b->x = a->x;
        b->y = a->y + (Ha + Hb) / 2;
    }
}

void ustawObiektObok2(const DisplayObject* a, DisplayObject* b, const std::string& letter) {
    if (!a || !b) return;
    if (letter == "P") {
        b->x = a->x + widthScale(a);
        b->y = a->y;
    } else if (letter == "L") {
        b->x = a->x - widthScale(b);
        b->y = a->y;
    } else if (letter == "G") {
        b->x = a->x;
        b->y = a->y - heightScale(b);
    } else if (letter == "D") {
        b->x = a->x;
        b->y = a->y + heightScale(b);
    }
}

void obiektDoEkranu(DisplayObject* object, const std::string& letters) {
    if (!object) return;
    const double W = widthScale(object), H = heightScale(object);
    // Tested in this order, so that a later letter wins on the same axis ("PL" ends left).
    if (has(letters, 'P')) object->x = contentWidth() - W / 2;
    if (has(letters, 'L')) object->x = W / 2;
    if (has(letters, 'G')) object->y = H / 2;
    if (has(letters, 'D')) object->y = contentHeight() - H / 2;
}

void ustawNaObiekcie(const DisplayObject* a, DisplayObject* b, double fx, double fy) {
    if (!a || !b) return;
    b->x = a->x + widthScale(a) * fx;
    b->y = a->y + heightScale(a) * fy;
}

std::string zwrocFont(const std::string& name) {
    const bool windows = sw::platform().system->platformName() == "Win";
    if (name == "roboto") return windows ? "Roboto Regular" : "Roboto-Regular";
    if (name == "robotoThin") return windows ? "Roboto Thin" : "Roboto-Thin";
    if (name == "robotoBold") return windows ? "Roboto Bold" : "Roboto-Bold";
    return "";
}

sw::TextOptions textOptions(const std::string& text, const std::string& font, double size) {
    sw::TextOptions options;
    options.text = text;
    options.font = zwrocFont(font);
    options.fontSize = size;
    return options;
}

namespace {

// The options both text factories make their texts with: the font of the style, off-screen.
sw::TextOptions factoryOptions(const std::optional<std::string>& text, double size, const std::string& style) {
    sw::TextOptions options = textOptions(text.value_or(""), fontForStyle(style), size);
    options.x = -999;
    options.y = -999;
    return options;
}

TextPtr parked(TextPtr t) {
    t->x = -999;
    t->y = -999;
    t->fill = kTextGrey;
    return t;
}

}  // namespace

TextPtr newText_1(const std::optional<std::string>& text, double size, const std::string& style) {
    TextPtr t = parked(sw::Text::createEmbossed(factoryOptions(text, size, style)));
    t->highlight = sw::Color{0.2, 0.2, 0.2};
    t->shadow = sw::Color{1, 1, 1};
    return t;
}

TextPtr newText_2(const std::optional<std::string>& text, double size, const std::string& style) {
    return parked(sw::Text::create(factoryOptions(text, size, style)));
}

sw::ImagePtr parkedImage(const std::string& path, const std::string& name) {
    auto image = sw::Image::create(path);
    image->name = name;
    image->x = image->y = -999;
    return image;
}

bool NewTextLarge::create(Group& group, sw::TextOptions& options) {
    // Non-empty lines only: two line feeds in a row give no blank line.
    std::vector<std::string> parts;
    const std::string full = options.text;
    std::size_t begin = 0;
    while (begin <= full.size()) {
        std::size_t end = full.find('\n', begin);
        if (end == std::string::npos) end = full.size();
        if (end > begin) parts.push_back(full.substr(begin, end - begin));
        begin = end + 1;
    }

    // Android sets paragraphs 12 % of a line closer. The tightening is taken from one line of
    // the paragraph above, not from its whole wrapped height: a paragraph of several lines would
    // otherwise slide over the one below it (a one-line paragraph moves by exactly 0.88 of its
    // height either way).
    const double tighten = sw::platform().system->platformName() == "Android" ? 0.12 : 0.0;
    TextPtr previous;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        options.text = parts[i];
        if (previous) {
            double oneLine = previous->height();
            if (auto* graphics = sw::platform().graphics)
                oneLine = std::min(
                    oneLine,
                    graphics->measureText("Ag", previous->font(), previous->fontSize(), 0, 0).height);
            const double lineHeight = oneLine * previous->yScale;
            options.y = previous->y + heightScale(previous.get()) - tighten * lineHeight;
        }
        TextPtr line = sw::Text::create(options);
        line->x = options.x;
        line->y = options.y;
        line->anchorY = 0;
        group.insert(line);
        // The list is filled from its first entry; entries beyond this text's lines stay.
        if (i < lines_.size())
            lines_[i] = line;
        else
            lines_.push_back(line);
        previous = line;
    }
    return true;
}

void NewTextLarge::destroy() {
    for (auto& weak : lines_) {
        // A line whose group was removed already is gone (or has no parent): skip it.
        if (auto line = weak.lock()) line->removeSelf();
    }
    lines_.clear();
}

}  // namespace stenwald
