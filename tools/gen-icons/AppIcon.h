#pragma once

#include <array>

#include "Raster.h"

// The application's own icon, the picture a desktop shows for Vantor in its menus, docks and
// window lists: a lens over the colours of the effects on a rounded tile.
namespace app_icon {

// The square sizes a desktop icon theme looks for.
inline constexpr std::array<int, 8> sizes = {16, 24, 32, 48, 64, 128, 256, 512};

art::Raster draw(int size);

} // namespace app_icon
