#include "effects/shape/objects/PictureFaces.h"

#include <vector>

#include "engine/effect/EffectMods.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"

void PictureFaces::resetSlots() {
    for (auto& s : slots_) s.reset();
}

void PictureFaces::pickEffects(float t) {
    resetSlots();
    std::vector<std::shared_ptr<StandardEffect>> candidates;
    for (const auto& effect : Effect::embeddableShaders())
        if (auto standard = std::dynamic_pointer_cast<StandardEffect>(effect)) candidates.push_back(standard);
    if (!candidates.empty()) {
        RandomGeneratorLock lock;
        for (auto& s : slots_)
            if (randomNext() % 10 > 4)
                s = candidates[static_cast<std::size_t>(randomNext()) % candidates.size()];
    }
    lastEffectPick_ = t;
    requestPick_ = false;
}

void PictureFaces::beginDraw(StandardEffect& owner, float t) {
    if (requestPick_)
        pickEffects(t);
    else if (owner.fullScreen())
        lastEffectPick_ = t;
    else if (t - lastEffectPick_ > menuPickInterval)
        pickEffects(t);
    if (owner.effectMods() && owner.effectMods()->secondEffect()) resetSlots();
}

StandardEffect& PictureFaces::faceEffect(StandardEffect& owner, int i) const {
    // An effect without its program yet cannot draw a face: the owner draws it meanwhile.
    const auto& s = slots_[static_cast<std::size_t>(i)];
    return s && s->shader() ? *s : owner;
}

void PictureFaces::drawFace(StandardEffect& owner, int i, const float* positions, const int* corners, unsigned mode,
                            int vertices, const Mat4& matrix) {
    StandardEffect& face = faceEffect(owner, i);
    // A face effect is shared with the menu and the second-effect list: what a face changes of it
    // is given back, so that its own draws read their usual unit at their usual size.
    const unsigned unit = face.sourceTextureUnit();
    const platform::Size size = face.size();
    float picture[8];
    owner.selectTextureForEffect(face, i, picture, 1);
    std::vector<float> tcoords(static_cast<std::size_t>(2 * vertices));
    for (int v = 0; v < vertices; ++v) {
        const int c = corners[v];
        tcoords[static_cast<std::size_t>(2 * v)] = picture[2 * c];
        tcoords[static_cast<std::size_t>(2 * v + 1)] = picture[2 * c + 1];
    }
    face.drawVertices(positions, 3, tcoords.data(), mode, vertices, matrix, &owner);
    face.setSourceTextureUnit(unit);
    if (&face != &owner) face.setSize(size);
}
