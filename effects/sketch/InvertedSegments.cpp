/*
 * Draws the picture as a stack of strips, each flipped within its own edges. A tap only stores a
 * clamped shift in y_; the next draw turns it into band edges through boundaries() and draws one
 * quad per band.
 */
#include "effects/sketch/InvertedSegments.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/sketch/DrawableSize.h"

VANTOR_REGISTER_CLASS(InvertedSegments, StandardEffect);

namespace {

// Kept in rising order. The shift limits bring the first inner edge down to 0 or the last up to
// about 1, so an outer band can shrink to nothing but the edges do not cross.
constexpr std::array<float, InvertedSegments::bandCount + 1> restingBoundaries = {
    0.0f, 0.20833333f, 0.30625f, 0.46041667f, 0.5854167f, 0.7604167f, 0.8333333f, 1.0f};

} // namespace

std::array<float, InvertedSegments::bandCount + 1> InvertedSegments::boundaries(float shift) {
    std::array<float, bandCount + 1> result = restingBoundaries;
    for (int i = 1; i < bandCount; ++i) result[static_cast<std::size_t>(i)] += shift;
    return result;
}

void InvertedSegments::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    loadAttribs();
    float crop[8];
    getTextureCoords(crop, size().height / size().width, 1);
    const float s0 = crop[0], s1 = crop[6], t0 = crop[1], t1 = crop[7];
    const float x = maxX(), y = maxY();
    const auto bands = boundaries(y_);
    for (int i = 0; i < bandCount; ++i) {
        const float low = bands[static_cast<std::size_t>(i)], high = bands[static_cast<std::size_t>(i) + 1];
        // Maps a height fraction from 0..1 to -y..y: 0.75 becomes 0.5 y.
        const float bottom = (2 * low - 1) * y, top = (2 * high - 1) * y;
        const float tLow = t0 + low * (t1 - t0), tHigh = t0 + high * (t1 - t0);
        const float positions[8] = {-x, bottom, x, bottom, -x, top, x, top};
        // The band's own part of the picture, its top row at the band's bottom.
        const float tcoords[8] = {s0, tHigh, s1, tHigh, s0, tLow, s1, tLow};
        setPositions(positions, 2);
        setTcoords(tcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void InvertedSegments::tapAtPoint(platform::Point point) {
    // The negated test also turns away a NaN height, and a NaN point would pass through clamp into
    // y_.
    if (!(maxY() > 0) || !std::isfinite(point.y)) return;
    y_ = std::clamp(point.y / maxY(), lowestShift, highestShift);
}
