#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

// A sticker drawn in units where its picture is 1 wide and aspect (height / width) high.
struct StickerArt {
    std::string name;
    int width;      // pixels of the full picture
    double aspect;  // height / width
    std::function<void(cairo_t*)> draw;
};

// The reference face in the view's units (x spans -1 .. 1 across, y up), which every item that
// sits on a face is laid out against, so that stickers, beards, glasses and face paint agree.
namespace face {
inline constexpr double eyeY = 0.36, eyeX = 0.42;
inline constexpr double noseY = -0.15, mouthY = -0.56, mouthHalfWidth = 0.25;
inline constexpr double chinY = -1.05, halfWidth = 0.85, hairY = 1.0;
} // namespace face

std::vector<StickerArt> wigs();
std::vector<StickerArt> moustaches();
std::vector<StickerArt> facialFeatures();
std::vector<StickerArt> hats();
std::vector<StickerArt> otherStickers();   // heart, star, bow tie, scarf, the eye mask

// Items written straight to their own files (not separate-alpha sets).
struct OverlayArt {
    std::string name;
    std::function<void(const std::filesystem::path& folder)> write;
};
std::vector<OverlayArt> beards();
std::vector<OverlayArt> glasses();    // frames and their lens masks
std::vector<OverlayArt> overlays();   // sniper cross-hair, animated star, face paint

// Renders a sticker: draws it on a transparent canvas of its size.
art::Raster render(const StickerArt& art, int width);
