/*
 * Renders a warped plane into a displacement map with a program made from one formula, then lets
 * the base class draw the picture through that map. loadAttribs picks the map for the wanted size
 * and rebuilds it when it is stale or flushed. Touch handlers only change the plane's state under
 * the lock, and a drag marks the maps stale; the GL work stays in loadAttribs.
 */
#include "effects/shape/tiles/FractalEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/shape/tiles/FractalFormulas.h"
#include "effects/shape/tiles/MapBinding.h"
#include "effects/time/StateLine.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(FractalEffect, DisplacementEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&FractalEffect::multiEffectList))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation(&FractalEffect::setupGroup));

namespace {

struct Variant {
    char formula;
    float zoom, tdirx, tdiry;
};

// Formula letter, starting zoom in plane units per effect unit, and scroll direction. The
// directions are whole numbers, on which the time wrap in loadAttribs relies.
constexpr Variant variants[] = {
    {'A', 0.8f, 0, 0},   {'A', 0.8f, 0, 1},   {'B', 0.8f, 0, 0},   {'B', 0.8f, 0, 1},   {'C', 2.8f, 0, 0},
    {'C', 2.8f, -1, 0},  {'C', 2.8f, 1, 1},   {'C', 2.8f, -1, 1},  {'D', 0.66f, 0, 0},  {'D', 0.66f, -1, 0},
    {'D', 0.66f, 0, -1}, {'E', 1.22f, 0, 0},  {'E', 1.22f, -1, 0}, {'E', 1.22f, 0, 1},  {'F', 1.16f, 0, 0},
    {'F', 1.16f, 0, 1},  {'G', 0.33f, 0, 0},  {'G', 0.33f, 1, 0},  {'G', 0.33f, 0, 1},  {'H', 1.22f, 0, 0},
    {'H', 1.22f, -1, 0}, {'I', 0.66f, 0, 0},  {'I', 0.66f, -1, 0}, {'I', 0.66f, 0, 1},
};

} // namespace

FractalEffect::FractalEffect(std::string function, float zoom, float tdirx, float tdiry)
    : function_(std::move(function)), zoom_(zoom), tdirx_(tdirx), tdiry_(tdiry) {}

EffectList FractalEffect::multiEffectList(const std::string& /*receiver*/) {
    EffectList list;
    for (const Variant& v : variants)
        list.push_back(std::make_shared<FractalEffect>(fractal::formula(v.formula), v.zoom, v.tdirx, v.tdiry));
    return list;
}

void FractalEffect::setupGroup(const std::string& /*receiver*/, MultiEffect& parent) {
    parent.setAllChildrenGetTouches(false);
}

void FractalEffect::setup() {
    DisplacementEffect::setup();
    // Must follow the base setup, which turns it on; this map is built in the view's own
    // orientation.
    setForcePortrait(false);
    fractalShader_ = Shader::shaderWithVertexName(std::nullopt, fractal::mapVertexText(), std::nullopt,
                                                  fractal::mapFragmentText(function_));
}

// Runs from the base setup. It only forgets the maps, since their sizes are not known before
// loadAttribs asks for one.
void FractalEffect::loadDisplacementTexture() {
    std::lock_guard lock(lock_);
    maps_.clear();
    textureSize_ = {0, 0};
}

// The caller must hold the lock and use the reference before the next call, because entries are
// moved and erased here.
FractalEffect::SizedMap& FractalEffect::mapFor(platform::Size size) {
    for (std::size_t i = 0; i < maps_.size(); ++i)
        if (maps_[i].size == size) {
            // Moves the hit to the end and keeps the order of the rest: a hit on a in a, b, c
            // leaves b, c, a. The front is thus always the least recently used.
            std::rotate(maps_.begin() + static_cast<std::ptrdiff_t>(i), maps_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        maps_.end());
            return maps_.back();
        }
    if (maps_.size() >= mapsKept) maps_.erase(maps_.begin());
    // A new entry starts out not current, which makes loadAttribs build it.
    maps_.push_back({size, RenderTexture::cachedRenderTexture(), false});
    return maps_.back();
}

void FractalEffect::loadAttribs() {
    platform::Size wanted = scaledStableSize();
    bool build = false;
    {
        std::lock_guard lock(lock_);
        // The half-size map is an entry of its own. When the drag ends the full size is wanted
        // again, and as the drag marked that entry stale, it is rebuilt sharp.
        if (dragging_) wanted = {std::floor(wanted.width / 2), std::floor(wanted.height / 2)};
        SizedMap& map = mapFor(wanted);
        setDisplacementTexture(map.texture);
        build = !map.current || map.texture->flushed();
        if (build) {
            textureSize_ = wanted;
            // Marked before the build, while the lock is held. A drag that arrives during the
            // build clears the mark again, so the next frame rebuilds.
            map.current = true;
        }
    }
    DisplacementEffect::loadAttribs();
    if (build) {
        loadFractalTexture();
        // Drawing the map changed the program, the framebuffer's uniforms and the extents.
        DisplacementEffect::loadAttribs();
    }
    if (!shader()) return;
    // Dropping whole seconds shifts the translation by whole pictures, which does not show once
    // the coordinates wrap.
    const float f = std::fmod(t(), 1.0f);
    displacement::setVector2(*shader(), "translation", f * tdirx_, f * tdiry_);
}

// Turns the point, scales it by the zoom and adds the centre, so a larger zoom shows more of the
// plane. With a quarter turn, zoom 2 and the centre at the origin, (1, 0) maps to (0, −2).
platform::Point FractalEffect::planePointAt(platform::Point p) const {
    std::lock_guard lock(lock_);
    const float c = std::cos(rotation_), s = std::sin(rotation_);
    return {center_.x + zoom_ * (p.x * c + p.y * s), center_.y + zoom_ * (-p.x * s + p.y * c)};
}

void FractalEffect::loadFractalTexture() {
    platform::Size target;
    {
        std::lock_guard lock(lock_);
        target = textureSize_;
    }
    // A drag since loadAttribs released the lock leaves a zero size here. That build is skipped,
    // and the map is already marked stale for the next frame.
    if (target.width <= 0 || target.height <= 0 || !fractalShader_ || !displacementTexture()) return;
    // The map spans the stable view also while a menu transition lends the effect other sizes;
    // the lent size is given back afterwards for the picture's draw.
    const platform::Size lent = size();
    setSize(stableSize());
    RenderTexture& map = *displacementTexture();
    map.setSize(target);
    map.saveAndBind();
    loadAttribsForShader(*fractalShader_);
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, -y, -x, y, x, -y, x, y};
    float plane[8];
    // The plane mapping is affine, so mapping the four corners is enough: interpolation gives
    // every texel its exact plane point. The points travel as texture coordinates.
    for (int i = 0; i < 4; ++i) {
        const platform::Point p = planePointAt({quad[2 * i], quad[2 * i + 1]});
        plane[2 * i] = p.x;
        plane[2 * i + 1] = p.y;
    }
    // The product of the two constants is 0.5, so a warped value of 0 lands on the picture's
    // middle, and −0.99 to 0.99 covers the picture once.
    displacement::setVector2(*fractalShader_, "doneMult", doneMult, doneMult);
    displacement::setVector2(*fractalShader_, "doneVec", doneVec, doneVec);
    drawArrays(GL_TRIANGLE_STRIP, quad, plane, 4);
    map.restore();
    // Without this loadAttribs would still see a flushed map and rebuild it at every draw.
    map.setFlushed(false);
    setSize(lent);
    ++builds_;
}

void FractalEffect::tapAtPoint(platform::Point point) {
    std::lock_guard lock(lock_);
    // The start of a possible drag; dragToPoint measures its first movement from here.
    dragPoint_ = point;
}

void FractalEffect::dragToPoint(platform::Point point) {
    std::lock_guard lock(lock_);
    dragging_ = true;
    textureSize_ = {0, 0};
    // Every kept size shows the old centre, so all are marked, not just the one in use.
    for (SizedMap& map : maps_) map.current = false;
    const float dx = point.x - dragPoint_.x, dy = point.y - dragPoint_.y;
    const float c = std::cos(rotation_), s = std::sin(rotation_);
    // The movement goes through the same turn and zoom as in planePointAt and is subtracted, so
    // the plane point that was under the finger stays under it.
    center_.x -= zoom_ * (dx * c + dy * s);
    center_.y -= zoom_ * (-dx * s + dy * c);
    dragPoint_ = point;
}

void FractalEffect::dragDoneWithDx(float /*dx*/, float /*dy*/) {
    std::lock_guard lock(lock_);
    dragging_ = false;
}

void FractalEffect::rotateBy(float rotation, float zoom) {
    std::lock_guard lock(lock_);
    // The exponential keeps the zoom positive and lets opposite pinches cancel out: 0.1 multiplies
    // it by about 0.82, and −0.1 undoes that.
    zoom_ *= std::exp(-2 * zoom);
    rotation_ -= rotation;
}

platform::Point FractalEffect::center() const {
    std::lock_guard lock(lock_);
    return center_;
}

float FractalEffect::zoom() const {
    std::lock_guard lock(lock_);
    return zoom_;
}

float FractalEffect::rotation() const {
    std::lock_guard lock(lock_);
    return rotation_;
}

bool FractalEffect::dragging() const {
    std::lock_guard lock(lock_);
    return dragging_;
}

platform::Size FractalEffect::textureSize() const {
    std::lock_guard lock(lock_);
    return textureSize_;
}

std::string FractalEffect::stateDescription() const {
    std::lock_guard lock(lock_);
    return stateLine({{"centerX", center_.x},
                      {"centerY", center_.y},
                      {"zoom", zoom_},
                      {"rotation", rotation_},
                      {"dragging", dragging_ ? 1 : 0},
                      {"builds", builds_}});
}
