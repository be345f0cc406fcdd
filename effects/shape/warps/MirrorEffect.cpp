/*
 * Shows the picture in one or more strips, each folded at a line into an image and its reflection,
 * or repeated flat as panels. draw() fetches the crop that fits a strip, fold() turns the line,
 * count and crop into one Fold shared by the strips, and strip() places it for each of them.
 * Coordinates are kept as along and across, so a subclass can turn the effect by overriding
 * horizontal().
 */
#include "effects/shape/warps/MirrorEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/warps/HorizontalMirrorEffect.h"
#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(MirrorEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return MirrorEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAllChildrenGetTouches(false);
                    }));

namespace {

// Panels reach a hair into the next strip, which draws over it, so no seam shows.
constexpr float foldNudge = 0.001f;

} // namespace

EffectList MirrorEffect::multiEffectList() {
    struct Row {
        float count;
        bool panel;
    };
    const Row rows[] = {{1, false}, {1.5f, false}, {2, false}, {2.5f, false}, {3, false}, {4, false},
                        {2, true},  {3, true},     {4, true},  {6, true},     {8, true}};
    EffectList list;
    for (const Row& row : rows) list.push_back(std::make_shared<MirrorEffect>(row.count, row.panel));
    auto animated = std::make_shared<MirrorEffect>(1, true);
    animated->setAnimated(true);
    list.push_back(animated);
    list.push_back(std::make_shared<HorizontalMirrorEffect>(1, false));
    return list;
}

// Steps from 1 to 8, one step each half second, and starts again after four seconds; t = 1.2 gives
// ceil(2.4) = 3. At t = 0 the ceiling is 0, which would make the strip width a division by zero.
float MirrorEffect::animatedCount(float t) {
    const float count = std::ceil(2 * std::fmod(t, 4.0f));
    return count == 0 ? 1 : count;
}

MirrorEffect::Fold MirrorEffect::fold(float line, float extent, float count, bool panel, float low, float high) {
    Fold f;
    f.stripWidth = 2 * extent / count;
    // A half count rounds up and the last strip runs off the edge: 2.5 over an extent of 1 gives
    // three strips 0.8 wide, from -1 to 1.4.
    f.strips = static_cast<int>(std::round(count));
    if (line == notPlaced) line = f.stripWidth / 2 - extent;
    // The line's place inside its strip, counted from the strip's start.
    float inside = std::fmod(line + extent, f.stripWidth);
    // fmod keeps the sign of its first operand, so a line before the area's start needs one strip
    // added.
    if (inside < 0) inside += f.stripWidth;
    const bool whole = count == std::floor(count);
    if (!whole)
        f.line = (low + high) / 2;
    else if (panel)
        f.line = high;
    else
        f.line = low + (high - low) * inside / f.stripWidth;
    f.fraction = (f.line - low) / (high - low) + foldNudge;
    // The longer side of the line shows the picture and the shorter side its reflection at the
    // same scale. For a crop of 0 to 1, a line at 0.3 gives the coordinates 0.6, 0.3, 1 and a line
    // at 0.7 gives 0, 0.7, 0.4.
    if (f.fraction < 0.5f) {
        f.start = 2 * f.line - low;
        f.end = high;
    } else {
        f.start = low;
        f.end = 2 * f.line - high;
    }
    return f;
}

MeshVertices<6> MirrorEffect::strip(const Fold& f, int i, float extent, float across, bool panel, bool horizontal) {
    const float start = static_cast<float>(i) * f.stripWidth - extent;
    const float along[3] = {start, start + f.fraction * f.stripWidth, start + f.stripWidth};
    const float shown[3] = {f.start, f.line, f.end};
    MeshVertices<6> vertices;
    // A panel stops at the line, which fold() puts at the crop's far end for whole counts, so it
    // has no reflected part.
    for (int k = 0; k < (panel ? 2 : 3); ++k)
        for (int side : {0, 1}) {
            const float a = side == 0 ? -across : across;
            const float s = static_cast<float>(side);
            if (horizontal)
                vertices.add({a, along[k]}, {s, shown[k]});
            else
                vertices.add({along[k], a}, {shown[k], s});
        }
    return vertices;
}

void MirrorEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    if (animated_) count_ = animatedCount(t());
    const bool turned = horizontal();
    const float extent = turned ? maxY() : maxX();
    const float across = turned ? maxX() : maxY();
    const float stripWidth = 2 * extent / count_;
    float crop[8];
    // One strip's height over its width.
    getTextureCoords(crop, turned ? stripWidth / (2 * across) : 2 * across / stripWidth, 1);
    // Only the crop's range along the strips is used; across them strip() shows the picture from 0
    // to 1.
    const float low = turned ? crop[1] : crop[0];
    const float high = turned ? crop[5] : crop[2];
    // A line the user has not placed stays in the middle of the first strip whatever the size:
    // kept, it would stay where the first draw's size put it (a strip thumbnail's, say).
    const Fold f = fold(x_, extent, count_, panel_, low, high);
    for (int i = 0; i < f.strips; ++i) {
        strip(f, i, extent, across, panel_, turned).draw(*this, GL_TRIANGLE_STRIP);
    }
}

void MirrorEffect::tapAtPoint(platform::Point point) { x_ = point.x; }
