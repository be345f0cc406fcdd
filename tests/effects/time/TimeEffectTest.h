#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/effect/EffectMods.h"
#include "engine/effect/StandardEffect.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

class MultiEffect;

// Effects that keep pictures between frames, drawn on the headless context from a synthetic
// source picture on unit 0, one source frame at a time on a manual clock: every frame has a new
// frame number and advances the effect by `dt` seconds.
class TimeEffectTest : public HeadlessGLTest {
public:
    // The target's pixel (GL's coordinates: origin bottom left).
    static Rgba pixel(const RenderTarget& target, int x, int y);

protected:
    static constexpr float frameSeconds = 1.0f / 32;

    void SetUp() override;
    void TearDown() override;

    // The source picture, bottom row first, replacing the previous one.
    void setSource(int width, int height, const std::vector<std::uint8_t>& rgba);
    void setSolidSource(Rgba colour) { setSource(4, 4, solidPixels(4, 4, colour)); }

    // An effect made, its programs built, set up, full screen (or a menu cell) at the target's size.
    template <class E, class... Args>
    std::shared_ptr<E> prepared(const RenderTarget& target, Args&&... args) {
        auto effect = std::make_shared<E>(std::forward<Args>(args)...);
        prepare(*effect, target);
        return effect;
    }
    void prepare(Effect& effect, const RenderTarget& target, bool fullScreen = true);
    // The registry's group of `className`, set up as the loader sets it up, at the target's size.
    std::shared_ptr<MultiEffect> group(const char* className, const RenderTarget& target);

    // One source frame: a new frame number, the clock stepped, the target cleared and drawn into.
    void drawFrame(Effect& effect, const RenderTarget& target, float dt = frameSeconds);
    // The same, through the layered pipeline as the effect scene draws it.
    void drawFrameThroughPipeline(Effect& effect, const RenderTarget& target, float dt = frameSeconds);

    TestEnvironmentScope environment;
    std::int64_t frame = 0;

private:
    void beginFrame(Effect& effect, const RenderTarget& target, float dt);

    GLuint source_ = 0;
};

// Each channel within tolerance.
bool near(const Rgba& actual, const Rgba& expected, int tolerance);
std::ostream& operator<<(std::ostream& out, const Rgba& colour);
