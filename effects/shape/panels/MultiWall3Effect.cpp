/*
 * Lays the scrolling lattice of the base class on a plane tilted in perspective. The base class
 * still runs the scrolling and the drawing loop; the overrides here supply the matrix, a wider
 * range of cells, the visibility test and the screen radius. All of them build on floorMatrix, so
 * what is tested matches what is drawn. Changes to the tilt or eye distance therefore belong in
 * that one method.
 */
#include "effects/shape/panels/MultiWall3Effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/effect/EffectMods.h"

VANTOR_REGISTER_CLASS(MultiWall3Effect, MultiWall2Effect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return MultiWall3Effect::multiEffectList(); }));

EffectList MultiWall3Effect::multiEffectList() {
    EffectList list;
    for (int code : ShapeCode::variants) list.push_back(std::make_shared<MultiWall3Effect>(code));
    return list;
}

Mat4 MultiWall3Effect::floorMatrix() const {
    Mat4 m = perspective(maxX(), maxY(), farZ());
    const bool portrait = fullSize().height > fullSize().width;
    m = mat4Translate(m, 0, 0, eyePositionForPortrait(portrait));
    // Tilts the plane about the origin after the eye has been moved back, so the wall's middle
    // stays at the eye distance.
    m = mat4RotateX(m, -std::numbers::pi_v<float> / 4);
    // The zoom adjustment, not the shapes' zoom.
    if (const auto& mods = effectMods(); mods && mods->zoom() != 0.5f) {
        // The neutral setting 0.5 means scale 1; 0.25 gives 0.75 and 1 gives 1.5.
        const float s = mods->zoom() + 0.5f;
        m = mat4Scale(m, s, s, s);
    }
    return m;
}

void MultiWall3Effect::loadMvpMatrix() {
    Mat4 m = floorMatrix();
    // Only the drawing matrix is flipped. The visibility test accepts the same range above and
    // below the middle, and the radius uses lengths, so neither needs the flip.
    flipYMatrix(m);
    setMvpMatrix(m);
}

bool MultiWall3Effect::pointIsVisible(float x, float y) const {
    const Vec4 p = mat4MultiplyVec4(floorMatrix(), {x, y, 0, 1});
    // Behind the eye nothing is in view.
    if (!(p[3] > 0)) return false;
    // Dividing by w gives view coordinates from -1 to 1, which is valid only for the positive w
    // ensured above.
    const float nx = p[0] / p[3], ny = p[1] / p[3];
    return nx >= -1 && nx <= 1 && ny >= -1 && ny <= 1;
}

MultiWall2Effect::CellRange MultiWall3Effect::cellRange(float maxX, float maxY) const {
    const int gx = static_cast<int>(std::ceil(zoom() * maxX / 2)), gy = static_cast<int>(std::ceil(zoom() * maxY / 2));
    // The perspective shows more of the floor where it recedes, so columns are doubled and rows
    // reach further on the positive side. Zoom 4, maxX 1 and maxY 1.5 give columns -6 to 6 and
    // rows -4 to 8; cellIsVisible then drops the surplus.
    return {-2 * gx - 2, 2 * gx + 2, -gy - 1, 2 * gy + 2};
}

bool MultiWall3Effect::cellIsVisible(float x, float y, float d) const {
    // One corner in view is enough, so cells cut by the edge are still drawn.
    return pointIsVisible(x + d, y + d) || pointIsVisible(x - d, y + d) || pointIsVisible(x + d, y - d) ||
           pointIsVisible(x - d, y - d);
}

float MultiWall3Effect::pixelRadius(float x, float y, float d) const {
    const Mat4 m = floorMatrix();
    const auto onScreen = [&](float px, float py) -> std::optional<platform::Point> {
        const Vec4 p = mat4MultiplyVec4(m, {px, py, 0, 1});
        if (!(p[3] > 0)) return std::nullopt;
        // Pixels measured from the middle of the view; only differences are used below, so the
        // origin does not matter.
        return platform::Point{p[0] / p[3] * size().width / 2, p[1] / p[3] * size().height / 2};
    };
    const auto centre = onScreen(x, y), across = onScreen(x + d, y), along = onScreen(x, y + d);
    // Partly behind the eye: drawn with every corner.
    if (!centre || !across || !along) return 0;
    // The tilt shortens the two directions by different amounts, and the larger one decides so
    // that the rounding is fine enough for both.
    return std::max(std::hypot(across->x - centre->x, across->y - centre->y),
                    std::hypot(along->x - centre->x, along->y - centre->y));
}
