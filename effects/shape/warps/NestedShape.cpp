/*
 * Turns the settings that a class of variants shares, and the time, into nested bands. A strip
 * pick goes through selected to select, which writes the settings; drawing goes through drawBands
 * to frame, which reads them, and on to one of two shape tables. drawBands takes the frame once,
 * so a pick made during its loop can't change the bands halfway.
 */
#include "effects/shape/warps/NestedShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/MultiEffect.h"

namespace {

// A star's outer radius over the radius of the circle that its inner corners touch.
constexpr float starOuterRadius = 0.525731f / 0.2008f;

void drawWholePictureShape(StandardEffect& effect, int shape, float s, float t) {
    const platform::Point centre{0, 0};
    const float diagonal = std::hypot(effect.maxX(), effect.maxY());
    const float turned = NestedShape::turn(t, s);
    switch (shape) {
    case 0: effect.drawRectangleAt(centre, s, 1); break;
    case 1: effect.drawSquareAt(centre, 2 * s * std::max(effect.maxX(), effect.maxY()), 0); break;
    case 2: effect.drawSquareAt(centre, 2 * s * std::max(effect.maxX(), effect.maxY()), turned); break;
    case 3: effect.drawCircleAt(centre, s * diagonal, 1, 0); break;
    case 4: effect.drawCircleAt(centre, s * diagonal, 1, turned); break;
    case 5: effect.drawStarAt(centre, s * diagonal * starOuterRadius, 1, 0); break;
    case 6: effect.drawStarAt(centre, s * diagonal * starOuterRadius, 1, turned); break;
    default: break;
    }
}

void drawBandShape(StandardEffect& effect, int shape, float s, float t) {
    const platform::Point centre{0, 0};
    const float circle = s * std::hypot(effect.maxX(), effect.maxY());
    const float star = circle * starOuterRadius;
    switch (shape) {
    case 0: effect.drawRectangleAt(centre, s, s); break;
    case 1: effect.drawCircleAt(centre, circle, circle, 0); break;
    case 2: effect.drawStarAt(centre, star, star, 0); break;
    case 3: effect.drawStarAt(centre, star, star, NestedShape::turn(t, s)); break;
    default: break;
    }
}

} // namespace

bool NestedShape::select(NestedShapeSettings& settings, int shape) {
    if (shape == directionControl) {
        settings.direction = nextDirection(settings.direction);
        return false;
    }
    if (shape == countControl) {
        settings.count = nextCount(settings.count);
        return false;
    }
    settings.previewShape = shape;
    return true;
}

bool NestedShape::selected(const std::string&, Effect& child, int, MultiEffect&) {
    auto* nested = dynamic_cast<NestedShape*>(&child);
    return nested ? select(nested->settings(), nested->shape()) : true;
}

void NestedShape::setupGroup(const std::string&, MultiEffect& parent) { parent.setNeedsDepth(true); }

// The lead depends on the scale and not on the band number, so nothing jumps when the phase wraps:
// with 3 rings growing, band 0 ends at scale 1/3, where band 1 began, with the same turn.
float NestedShape::turn(float t, float scale) { return std::fmod(t + 2 * scale, 2 * std::numbers::pi_v<float>); }

NestedShape::Frame NestedShape::frame(float t) const {
    const NestedShapeSettings& s = settings();
    int count = s.count;
    int direction = s.direction;
    if (shape_ == countControl) count = nextCount(count);
    if (shape_ == directionControl) direction = nextDirection(direction);
    const bool control = shape_ == countControl || shape_ == directionControl;
    const float cycle = std::fmod(t, 1.0f);
    // At t = 2.25 a growing frame has phase 0.25 and, with 3 rings, scales 1/12, 5/12, 9/12 and
    // 13/12; a shrinking one has phase 0.75.
    const float phase = direction == 1 ? cycle : direction == -1 ? 1 - cycle : 0;
    return {count, control ? s.previewShape.load() : shape_, phase};
}

void NestedShape::drawBands(StandardEffect& effect, float t, Window window,
                            const std::function<void(int band)>& beforeBand) const {
    const Frame f = frame(t);
    // One band more than the count: while the rings grow, band count - 1 stays below scale 1 and
    // would leave a border, and the last band covers it.
    for (int band = 0; band <= f.count; ++band) {
        if (beforeBand) beforeBand(band);
        if (window == Window::wholePicture)
            drawWholePictureShape(effect, f.shape, f.scale(band), t);
        else
            drawBandShape(effect, f.shape, f.scale(band), t);
    }
}
