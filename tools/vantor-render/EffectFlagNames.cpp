#include "EffectFlagNames.h"

#include <cstdio>

namespace {

struct FlagName {
    std::uint32_t bit;
    const char* name;
};

// The readers of each bit: the second-effect rule, the picture and scale masks of the effect
// scene, the grid and the adjustment panel.
constexpr FlagName flagNames[] = {
    {0x1, "colour"},         // recolours the picture
    {0x2, "warp"},           // moves pixels
    {0x4, "game"},
    {0x8, "tiles"},          // blocks, cells or tiles
    {0x10, "copies"},        // several copies or pieces of the picture
    {0x20, "3d"},            // a 3D scene, never scaled to fill the view
    {0x80, "no-second"},     // never a second effect, no camera still
    {0x100, "passes"},       // never a second effect, no camera still
    {0x200, "face-scene"},   // a face-in-picture scene
    {0x400, "edges"},        // an edge or neighbourhood filter
    {0x800, "face-overlay"},
    {0x1000, "snapshots"},
    {0x2000, "close-up"},
    {0x10000, "background"}, // leaves room for a background
    {0x20000, "speed"},      // the Speed row of the adjustments
    {0x40000, "hidden"},     // not in the grid, never a second effect
    {0x80000, "fade"},       // the Fade row
    {0x100000, "zoom"},      // the Zoom row
    {0x200000, "own-second"}, // draws the second effect itself
};

} // namespace

std::string effectFlagNames(std::int32_t flags) {
    std::uint32_t left = static_cast<std::uint32_t>(flags);
    std::string names;
    for (const FlagName& flag : flagNames) {
        if (!(left & flag.bit)) continue;
        names.append(names.empty() ? "" : "|").append(flag.name);
        left &= ~flag.bit;
    }
    for (std::uint32_t bit = 1; left != 0 && bit != 0; bit <<= 1) {
        if (!(left & bit)) continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(bit));
        names.append(names.empty() ? "" : "|").append(hex);
        left &= ~bit;
    }
    return names.empty() ? "-" : names;
}
