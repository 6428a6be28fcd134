// The game's icon for menus and launchers: the stack beside a 2048 tile, drawn
// at each size the icon theme asks for rather than scaled from one picture.
#pragma once

#include "tools/art/board_art.hpp"

#include <array>

namespace art {

// Square pixel sizes of the hicolor icon theme that the game installs.
inline constexpr std::array<int, 5> iconSizes{32, 48, 64, 128, 256};

Image icon(FontShelf& fonts, int size);

// The web page's app icons: the icon at the sizes app launchers ask for, and
// one for launchers that cut their own shape out of it ("maskable"): no
// see-through corners, the picture kept inside the middle circle they all keep.
inline constexpr std::array<int, 2> webIconSizes{192, 512};
inline constexpr int maskableIconSize = 512;

Image maskableIcon(FontShelf& fonts, int size);

}  // namespace art
