#pragma once

#include <memory>
#include <vector>

#include "effects/shape/faces/GlassesLensEffect.h"
#include "effects/shape/faces/OverlayPlacement.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class TextureInterface;

// A pair of glasses over the picture: one of eight frames, dragged into place and pinched to
// size, its lenses filled by one of nine styles. Two choosers in the strip pick the frame and the
// style; each previews the next choice with the current other one, and the strip never moves to
// them.
class GlassesEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr int frameCount = 8;
    enum class Role { shown, frameChooser, lensChooser };

    // A frame picture's size and its two lenses (x, y, width, height, centre x, centre y) in
    // pixels from the picture's top left.
    struct FrameGeometry {
        platform::Size size;
        float lenses[2][6];
    };
    static const FrameGeometry& glassesFrame(int framesNo);

    GlassesEffect();
    explicit GlassesEffect(Role role);

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { placement_.tapAtPoint(point); }
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float, float) override { placement_.dragDone(); }
    void rotateBy(float rotation, float zoom) override;

    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    static bool multiEffectSelected(Effect& child, int index, MultiEffect& parent);
    // Forgets the class-wide children and textures (tests start each group afresh).
    static void resetClassWideForTesting();

    // The lens record of lens i of the current frame, as drawn.
    GlassesLensEffect::Lens lens(int i, unsigned maskTexture) const;

    Role role() const { return role_; }
    int framesNo() const { return framesNo_; }
    void setFramesNo(int framesNo) { framesNo_ = framesNo; }
    int effectNo() const { return effectNo_; }
    void setEffectNo(int effectNo) { effectNo_ = effectNo; }
    float zoom() const { return placement_.zoom; }
    platform::Point framesCenter() const { return placement_.center; }
    void setFramesCenter(platform::Point center) { placement_.center = center; }
    bool dragging() const { return placement_.dragging; }
    const std::vector<std::shared_ptr<GlassesLensEffect>>& lensEffects() const { return lensEffects_; }

protected:
    // The frame picture and lens mask of the current frame; nullptr until there are any.
    virtual std::shared_ptr<TextureInterface> frameTexture() const;
    virtual std::shared_ptr<TextureInterface> maskTexture() const;

    std::vector<std::shared_ptr<GlassesLensEffect>> lensEffects_;
    // Both start at 0 when made, not in setup: the group sets the choosers' 1 before it runs
    // setup, and a first pick must act.
    int framesNo_ = 0;
    int effectNo_ = 0;

private:
    Role role_ = Role::shown;
    OverlayPlacement placement_;
    platform::Size framesSize_;
};
