#pragma once

#include <atomic>
#include <string>

#include "effects/shape/slices/OptionChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;

// Two to six picture balls circling on a circle, a figure eight or a Lissajous figure over the
// live picture. A finger points the first ball; a flick sets them turning. The group shares
// "shape", "ballCount", "ballSize" and "moving" as attributes.
class JugglerEffect : public StandardEffect, public OptionChild {
public:
    using OptionChild::OptionChild;
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);

    std::shared_ptr<Background> defaultBackground() override;
    void createShader() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // Where ball i of n stands at phase `angle` on the named path (any other word: Lissajous).
    static platform::Point ballCentre(const std::string& shape, float angle, int i, int n, float maxX, float maxY);
    // The turning speed a flick (dx, dy) gives when it leaves the finger at `last`.
    static float flickSpeed(platform::Point last, float dx, float dy);

    int ballCount() const;
    float ballSize() const;
    float angle() const { return angle_; }
    float angleVel() const { return angleVel_; }

private:
    std::shared_ptr<Shader> alphaShader_;
    // Set by touches on the main thread, advanced by the render queue.
    std::atomic<float> angle_{0};
    std::atomic<float> angleVel_{1};
    std::atomic<bool> dragging_{false};
    std::atomic<float> lastX_{0}, lastY_{0};
};
