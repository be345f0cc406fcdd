/*
 * Holds the fixed list of background spec strings in menu order and hands it out as a view without
 * copying. Rows reading "newgroup" are separators that close a group, so whoever walks the view
 * has to treat them apart from the spec strings. The last row is a separator too, which leaves the
 * group after it empty in this table.
 */
#include "engine/layers/BackgroundTable.h"

#include <array>

namespace {

// The size counts 74 spec strings and 4 separators. It must grow with the list: too small does not
// compile, while too large fills the end with empty views. The colour arguments 0 to 9 and the
// gradient arguments 0 to 20 cover the built-in tables of their classes; an index beyond those
// would, with nothing stored for it, show black or the red to yellow gradient.
constexpr std::array<std::string_view, 78> rows = {
    "ColorBackground(0)[boring]", "ColorBackground(1)[boring]", "ColorBackground(2)[boring]",
    "ColorBackground(3)[boring]", "ColorBackground(4)[boring]", "ColorBackground(5)[boring]",
    "ColorBackground(6)[boring]", "ColorBackground(7)[boring]", "ColorBackground(8)[boring]",
    "ColorBackground(9)[boring]", "ColorChangeBackground[boring]", "newgroup",
    "GradientBackground(0)", "GradientBackground(1)", "GradientBackground(2)", "GradientBackground(3)",
    "GradientBackground(4)", "GradientBackground(5)", "GradientBackground(6)", "GradientBackground(7)",
    "GradientBackground(8)", "GradientBackground(9)", "GradientBackground(10)", "GradientBackground(11)",
    "GradientBackground(12)", "GradientBackground(13)", "GradientBackground(14)", "GradientBackground(15)",
    "GradientBackground(16)", "GradientBackground(17)", "GradientBackground(18)", "GradientBackground(19)",
    "GradientBackground(20)", "newgroup",
    "FileBackground(canstockphoto15405374.jpg,0)", "FileBackground(canstockphoto15405374.jpg,1)",
    "FileBackground(canstockphoto15720382.jpg,0)", "FileBackground(canstockphoto15720382.jpg,1)",
    "FileBackground(canstockphoto21540785.jpg,0)", "FileBackground(canstockphoto21540785.jpg,1)",
    "FileBackground(canstockphoto21540802.jpg,0)", "FileBackground(canstockphoto21540802.jpg,1)",
    "FileBackground(canstockphoto21597808.jpg,0)", "FileBackground(canstockphoto21597808.jpg,1)",
    "FileBackground(canstockphoto22001680.jpg,0)", "FileBackground(canstockphoto22001680.jpg,1)",
    "FileBackground(canstockphoto22028672.jpg,0)", "FileBackground(canstockphoto22028672.jpg,1)",
    "FileBackground(canstockphoto22286671.jpg,0)", "FileBackground(canstockphoto22286671.jpg,1)",
    "FileBackground(canstockphoto22310781.jpg,0)[boring]", "FileBackground(canstockphoto22310781.jpg,1)[boring]",
    "FileBackground(canstockphoto14581761.jpg,0)", "FileBackground(canstockphoto14581761.jpg,1)",
    "FileBackground(canstockphoto22462072.jpg,0)", "FileBackground(canstockphoto22462072.jpg,1)",
    "FileBackground(canstockphoto23002298.jpg,0)", "FileBackground(canstockphoto23002298.jpg,1)",
    "FileBackground(canstockphoto2674038.jpg,0)", "FileBackground(canstockphoto2834188.jpg,0)",
    "FileBackground(canstockphoto2834188.jpg,1)", "FileBackground(canstockphoto9916946.jpg,0)", "newgroup",
    "Background", "SwapColorsBackground(0)", "SwapColorsBackground(1)", "BlurBackground(0)", "BlurBackground(1)",
    "EffectBackground(TunnelEffect)", "EffectBackground(MultiWallEffect)", "EffectBackground(KaleidoscopeEffect)",
    "EffectBackground(MosaicZoomEffect)", "EffectBackground(ShampooCommercialEffect)", "SpaceBackground",
    "Space3DBackground", "RainbowBackground", "RainbowRadialBackground", "newgroup",
};

} // namespace

// The span stays valid for the whole run, since the array and its literals are static. A position
// in it is not a count of backgrounds: "GradientBackground(0)" is at position 12 but has only 11
// backgrounds before it.
std::span<const std::string_view> backgroundTable() { return rows; }
