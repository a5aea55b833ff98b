#pragma once
// The screen `geoCentrumRezerwacje`: the entry to booking a visit at the education centre.
// A header picture, the centre's banner with its name, a box with the opening hours and four
// tiles: book a visit (the reservation form), the centre's photo gallery, the centre's home
// screen and the Facebook check-in. No screen parameters.
//
// Portrait: one column of the full width. Landscape: two columns of half the width, the
// gallery, explore and Facebook tiles on the right with the Facebook tile level with the book
// tile. The screen does not scroll: where the column would run past the bottom edge, the
// hours box gives up height first, down to what its texts need, and then the tiles are made
// lower (their width stays), so that the column ends on the bottom edge.
//
// Object names: rez.header, rez.banner, rez.title.1, rez.title.2, rez.hoursBox, rez.hours.1,
// rez.hours.2, rez.hours.3, rez.hours.info, rez.tile.rezerwuj, rez.tile.galeria,
// rez.tile.zwiedzaj, rez.tile.fb and the tile labels rez.label.ID.1 / rez.label.ID.2.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoCentrumRezerwacje();

}  // namespace stenwald
