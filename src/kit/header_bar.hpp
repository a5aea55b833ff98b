#pragma once
// The header that every screen but the menu has at the top: a bar, the back icon and a title of
// one or two parts fitted to its room, with an optional right part. Taps on the bar, the icon
// and the title, and the back key where the platform has one, all go back; they are registered
// in the screen's shown step and detached with the screen's other registrations when it is
// hidden.
//
// The bar comes in the four kinds the screens lay out:
//   Stretched  a picture at the layout width, then stretched to the whole screen width (its
//              height stays); the back icon as tall as the bar (most screens);
//   Column     a picture at the layout width (the left column in landscape); the back icon at
//              the bar's scale at 5% of its width, the title from 10% (the explore screen; the
//              site home, reservation and practical screens, whose header picture is the bar
//              alone);
//   Coloured   a rectangle of a colour across the screen, `wysNagl` high; the back icon at its
//              natural size (lowered to the bar's height when taller) at 5% of the width, the
//              title from 10% at 35% of the bar's height (the gallery screens);
//   None       no bar: the back icon alone at the top-left corner, at its natural size (the
//              map, the picture screen, the panorama).
//
// Names: NAME.header, NAME.back, NAME.title (NAME.title.1 and NAME.title.2 for two parts),
// NAME.right.

#include <functional>
#include <optional>
#include <string>

#include "kit/app_screen.hpp"
#include "kit/picture.hpp"

namespace stenwald {

struct HeaderBarOptions {
    enum class Kind { Stretched, Column, Coloured, None };
    Kind kind = Kind::Stretched;
    std::string picture;  // the bar's picture (Stretched, Column)
    sw::Color colour;     // the bar's colour (Coloured)
    std::string name;     // the prefix of the objects' names
    std::optional<std::string> title, title2;  // title2 absent: a title of one part
    std::string titleStyle = "fsBold", title2Style = "fsBold";
    // Title size: titleSize when above 0, else titleFactor x the bar's height, natural or (when
    // titleOfLaidOutHeight) once scaled to the layout width.
    double titleSize = 0, titleFactor = 0.35;
    bool titleOfLaidOutHeight = false;
    bool titleLeftAnchored = true;
    // Stretched: where layout() puts the back icon's and the title's anchor (ustawNaObiekcie
    // factors of the bar's displayed width).
    double backAt = -0.45, titleAt = -0.4;
    // The room the title's parts are squeezed together into, as a share of the screen width;
    // 0: from the title's left edge to the bar's right end.
    double titleRoom = 0;
    bool withBackIcon = true;
    // A picture at the bar's right end, as tall as the bar (NAME.right); a tap on it runs the
    // action given to onRight() instead of going back.
    std::string right;

    // The title of a translation key: two parts are a thin and a bold text, one part is bold.
    HeaderBarOptions& titled(const std::string& key);
};

class HeaderBar {
public:
    // Makes the bar, the back icon, the title and the right part and inserts them into view in
    // that order.
    void create(Group& view, HeaderBarOptions options);
    // The bar at the top left as its kind lays it out, the back icon and the title on it, the
    // title fitted to its room.
    void layout();
    // Taps on the bar, the icon and the title, and the back key, run goBack.
    void onBack(AppScreen& screen, const std::function<void()>& goBack) const;
    // A tap on the right part runs action.
    void onRight(AppScreen& screen, std::function<void()> action) const;
    // The bar's displayed height (0 before create, and without a bar).
    double height() const;
    // Every part in front of what the screen drew after the header.
    void toFront() const;

    std::shared_ptr<sw::DisplayObject> bar;
    sw::ImagePtr back, right;
    TextPtr title, title2;

private:
    void fitTitle(double room);
    HeaderBarOptions options_;
};

}  // namespace stenwald
