/*
 * Works out picture and thumbnail sizes from plain numbers, without GL or shared state.
 * pictureSizeFor picks a starting size, crops it, caps it and turns it, in that order: the cap has
 * to measure the cropped area, and the crop works for either orientation, so one swap at the end
 * is enough.
 */
#include "capture/writers/PictureSizing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The crop is done on whole pixels: a ratio taken as a float would turn 1080 x 1920 into 1079 wide.
void cropToAspect(std::int64_t& w, std::int64_t& h, std::int64_t areaLong, std::int64_t areaShort) {
    // Both comparisons are cross-multiplied to stay in integers. For 3000 x 4000 and an area of
    // 1080 x 1920, 4,320,000 is below 5,760,000, so the width shrinks to 4000 * 1080 / 1920 =
    // 2250.
    if (w <= h) {
        // h / r < w, with r = areaLong / areaShort
        if (h * areaShort < w * areaLong) w = h * areaShort / areaLong;
        else h = w * areaLong / areaShort;
    } else {
        if (w * areaShort < h * areaLong) h = w * areaShort / areaLong;
        else w = h * areaLong / areaShort;
    }
}

void capToMegapixels(std::int64_t& w, std::int64_t& h, double capMegapixels) {
    const double cap = capMegapixels * 1'000'000.0;
    // With a cap of 2, 1080 x 1920 (2,073,600 pixels) is under the 2,200,000 margin and stays
    // whole, while 3000 x 4000 becomes 1224 x 1632. The negated tests also turn away a cap that is
    // NaN.
    if (!(cap > 0) || h <= 0 || !(cap * 1.1 < double(w) * double(h))) return;
    const double q = double(w) / double(h);
    h = static_cast<std::int64_t>(std::sqrt(cap / q));
    w = static_cast<std::int64_t>(q * double(h));
}

} // namespace

platform::Size pictureSizeFor(const PictureSizingInput& input) {
    const platform::Size source = input.still ? input.stillSize : input.sourceSize;
    std::int64_t w = static_cast<std::int64_t>(source.width), h = static_cast<std::int64_t>(source.height);
    const std::int64_t vw = static_cast<std::int64_t>(input.viewArea.width);
    const std::int64_t vh = static_cast<std::int64_t>(input.viewArea.height);
    if (vw <= 0 || vh <= 0) return {};

    if (std::max(vw, vh) > std::max(w, h) || !input.highResolution) {
        w = vw;
        h = vh;
    }
    cropToAspect(w, h, std::max(vw, vh), std::min(vw, vh));
    if (!input.sourceIsImage) capToMegapixels(w, h, input.capMegapixels);
    // True when one is upright and the other lies on its side: 2250 x 4000 for an area of 1920 x
    // 1080 becomes 4000 x 2250.
    if ((w <= h) == (vw > vh)) std::swap(w, h);
    if (w <= 0 || h <= 0) return {};
    return {float(w), float(h)};
}

platform::Size thumbnailSizeForImageSize(platform::Size image, platform::Size box) {
    const double w = image.width, h = image.height;
    if (!(w > 0) || !(h > 0)) return {};
    // The scale as the fraction num / den, so that the fitted side comes out exact.
    double num = 1, den = 1;
    const double sx = std::min(1.0, box.width / w), sy = std::min(1.0, box.height / h);
    // The larger scale decides, so the longer side may stick out of the box: 1080 x 1920 in a box
    // of 160 gives 160 x 284.
    if (sx >= sy && sx < 1) {
        num = box.width;
        den = w;
    } else if (sy > sx && sy < 1) {
        num = box.height;
        den = h;
    }
    return {float(std::trunc(w * num / den)), float(std::trunc(h * num / den))};
}
