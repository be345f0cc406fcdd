/*
 * Builds the matrices that map view coordinates to texture coordinates so that a picture fills the
 * view without distortion. Each function first sets the scale, turn and mirror terms, then has the
 * translation derived from them, so centring must come last.
 */
#include "capture/sources/CameraTextureMatrix.h"

#include <algorithm>

namespace {

// Solves for the translation that maps the view's middle (0.5, 0.5) to the texture's middle,
// whatever signs the other terms have.
void centre(std::array<float, 9>& m) {
    m[6] = (1 - m[0] - m[3]) / 2;
    m[7] = (1 - m[1] - m[4]) / 2;
    m[8] = 1;
}

float ratio(float numerator, float denominator) { return denominator > 0 ? numerator / denominator : 1.0f; }

} // namespace

std::array<float, 9> fillerTextureMatrix(float fillerRatio, platform::Size view) {
    std::array<float, 9> m{};
    const float c = fillerRatio;
    const float d = ratio(view.width, view.height);
    m[0] = m[4] = 1;
    if (c < d) m[4] = ratio(c, d);
    else m[0] = ratio(d, c);
    centre(m);
    return m;
}

std::array<float, 9> cameraTextureMatrix(CameraMounting mounting, bool front, platform::Size source,
                                         platform::Size view, int orientation) {
    std::array<float, 9> m{};
    const float F = front ? 1.0f : -1.0f;
    const float g = ratio(source.width, source.height);
    const bool landscape = mounting == CameraMounting::UprightMirrored || orientation == orientationLandscapeRight ||
                           orientation == orientationLandscapeLeft;
    const float r = landscape ? ratio(view.height, view.width) * g : ratio(view.width, view.height) * g;
    // At most one of s and k is below 1, and that axis is cropped. A 1920 x 1080 source in a 1024
    // x 768 landscape view gives r = 1.33, so s = 0.75 shows three quarters of the source width.
    const float s = r > 1 ? 1 / r : 1.0f;
    const float k = std::min(r, 1.0f);

    if (mounting == CameraMounting::UprightMirrored) {
        m[0] = -s;
        m[4] = -k;
    } else if (orientation == orientationLandscapeRight) {
        m[0] = s;
        m[4] = F * k;
    } else if (orientation == orientationLandscapeLeft) {
        m[0] = -s;
        m[4] = -F * k;
    } else if (orientation == orientationPortraitUpsideDown) {
        m[1] = -F * k;
        m[3] = s;
    } else {
        m[1] = F * k;
        m[3] = -s;
    }
    centre(m);
    return m;
}
