#pragma once

#include <memory>
#include <string>

#include "app/scenes/Scene.h"

class Effect;

// The scene of a headless recording: one effect, by class name, drawn over the whole target from the
// main source's picture on texture unit 0, as the effect scene draws a full-screen effect.
class RecordEffectScene : public Scene {
public:
    // nullptr with `problem` when no effect of that name can be made. Needs the GL lock.
    static std::shared_ptr<RecordEffectScene> make(const std::string& effectName, platform::Size size,
                                                   std::string& problem);
    void draw() override;
    void advanceTime(float dt, std::int64_t frame) override;
    bool needsDepth() const override { return true; }

private:
    std::shared_ptr<Effect> effect_;
    float dt_ = 0;
    std::int64_t frame_ = 0;
};
