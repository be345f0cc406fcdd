#pragma once

#include <array>
#include <memory>

#include "engine/render/Matrix.h"

class StandardEffect;

// The six picture faces of the carousel and the cube: face i shows picture i through its face
// effect, a colour effect from the second-effect list or the owner itself. The owner's slot is
// kept as none (non-owning), so an object never holds itself.
class PictureFaces {
public:
    static constexpr int count = 6;
    // How often a menu cell chooses new face effects, in seconds.
    static constexpr float menuPickInterval = 2;

    // Every slot the owner; then, when there are effects to layer, each slot takes one of them
    // with one chance in two (drawn from the process generator); the choice is made at `t`.
    void pickEffects(float t);
    // The start of a draw at effect time `t`: a requested pick, the menu cell's pick every two
    // seconds, and all slots the owner while a second effect is layered over the picture.
    void beginDraw(StandardEffect& owner, float t);
    // Face i: picture i, cropped square, drawn by its face effect with the owner's size and
    // `matrix`. `corners` gives, per vertex, which of the four picture corners (0 to 3, in the
    // plain quad's order) it takes. The face effect's input unit and size are given back after.
    void drawFace(StandardEffect& owner, int i, const float* positions, const int* corners, unsigned mode, int vertices,
                  const Mat4& matrix);

    // The effect that draws face i; the owner for an empty slot.
    StandardEffect& faceEffect(StandardEffect& owner, int i) const;
    const std::shared_ptr<StandardEffect>& slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
    void requestPick() { requestPick_ = true; }
    bool pickRequested() const { return requestPick_; }
    float lastEffectPick() const { return lastEffectPick_; }
    void setLastEffectPick(float t) { lastEffectPick_ = t; }

private:
    void resetSlots();

    std::array<std::shared_ptr<StandardEffect>, count> slots_;
    float lastEffectPick_ = 0;
    bool requestPick_ = false;
};
