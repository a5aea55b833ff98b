#pragma once
// The header bar that most screens have at the top: a bar picture, the back icon and a title
// of one or two parts. Taps on the bar, the icon and the title, and the back key where the
// platform has one, all go back; they are registered in the screen's shown step and detached
// with the screen's other registrations when it is hidden.
//
// Names: NAME.header, NAME.back, NAME.title (NAME.title.1 and NAME.title.2 for two parts).

#include <functional>
#include <optional>
#include <string>

#include "kit/app_screen.hpp"
#include "kit/picture.hpp"

namespace stenwald {

struct HeaderBarOptions {
    std::string picture;  // the bar's picture
    std::string name;     // the prefix of the objects' names
    std::optional<std::string> title, title2;  // title2 absent: a title of one part
    std::string titleStyle = "fsBold", title2Style = "fsBold";
    // Title size: titleSize when above 0, else titleFactor x the bar's height, natural or (when
    // titleOfLaidOutHeight) once scaled to the layout width.
    double titleSize = 0, titleFactor = 0.35;
    bool titleOfLaidOutHeight = false;
    bool titleLeftAnchored = true;
    // Where layout() puts the back icon's and the title's anchor: ustawNaObiekcie factors of
    // the bar's displayed width.
    double backAt = -0.45, titleAt = -0.4;
    bool withBackIcon = true;
};

class HeaderBar {
public:
    // Makes the bar, the back icon and the title and inserts them into view in that order.
    void create(Group& view, HeaderBarOptions options);
    // The usual place: the bar scaled to the layout width, then stretched to the whole screen
    // width (its height stays), at the top left; the back icon as tall as the bar; the title,
    // its second part right after the first.
    void layout();
    // Taps on the bar, the icon and the title, and the back key, run goBack.
    void onBack(AppScreen& screen, const std::function<void()>& goBack) const;
    // The bar's displayed height (0 before create).
    double height() const { return heightScale(bar.get()); }

    sw::ImagePtr bar, back;
    TextPtr title, title2;

private:
    HeaderBarOptions options_;
};

}  // namespace stenwald
