// Draws the stickers and face overlays.
//
// A separate-alpha sticker X becomes four JPEGs: X-rgb.jpg (colour, bled past the alpha edge so
// that linear filtering of straight alpha shows no halo), X-alpha.jpg (the alpha in its grey
// channels, white = opaque) and the same pair at menu-thumbnail size.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ImageWriters.h"
#include "Output.h"
#include "Parallel.h"

namespace {

constexpr int thumbnailLongSide = 160;

void writeSeparateAlpha(const std::filesystem::path& folder, const std::string& name, art::Raster image)
{
    art::bleedColour(image);
    art::writeJpeg(folder / (name + "-rgb.jpg"), image, 92);
    art::writeJpeg(folder / (name + "-alpha.jpg"), art::alphaOf(image), 95);
    const double scale = static_cast<double>(thumbnailLongSide) / std::max(image.width, image.height);
    art::Raster thumb = art::resized(image, std::max(1, static_cast<int>(std::lround(image.width * scale))),
                                     std::max(1, static_cast<int>(std::lround(image.height * scale))));
    art::bleedColour(thumb);
    art::writeJpeg(folder / (name + "-thumb-rgb.jpg"), thumb, 92);
    art::writeJpeg(folder / (name + "-thumb-alpha.jpg"), art::alphaOf(thumb), 95);
}

int generate(const std::filesystem::path& folder)
{
    std::vector<StickerArt> stickers;
    for (auto group : {wigs, moustaches, facialFeatures, hats, otherStickers})
        for (StickerArt& s : group()) stickers.push_back(std::move(s));
    std::vector<OverlayArt> pictures;
    for (auto group : {beards, glasses, overlays})
        for (OverlayArt& o : group()) pictures.push_back(std::move(o));

    // Each item is independent; failures are collected rather than thrown across threads.
    std::atomic<bool> failed{false};
    const int total = static_cast<int>(stickers.size() + pictures.size());
    art::parallelRows(total, [&](int i) {
        try {
            if (i < static_cast<int>(stickers.size())) {
                const StickerArt& s = stickers[i];
                writeSeparateAlpha(folder, s.name, render(s, s.width));
            } else {
                pictures[i - stickers.size()].write(folder);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gen-stickers: %s\n", e.what());
            failed = true;
        }
    });
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-stickers", generate, argc, argv); }
