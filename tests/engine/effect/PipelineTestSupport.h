#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/effect/StandardEffect.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

class GlobalMods;

// A frame loop whose source-wide global mods the test sets.
class PipelineEnvironment : public TestEffectEnvironment {
public:
    std::shared_ptr<GlobalMods> global;
    std::shared_ptr<GlobalMods> globalMods() const override { return global; }
};

// Where and how an effect was drawn, one entry per draw.
struct DrawRecord {
    GLint framebuffer = 0;
    unsigned sourceUnit = 0;
    GLint depthBits = 0;
};

void recordDraw(const Effect& effect, std::vector<DrawRecord>& records);

// Programs built and set up, sized `size` (full screen or as a menu cell) with fresh adjustments.
void prepareEffect(Effect& effect, platform::Size size, bool fullScreen = true);

// The live picture drawn as a standard effect, noting each draw.
class RecordingEffect : public StandardEffect {
public:
    void draw() override {
        recordDraw(*this, draws);
        StandardEffect::draw();
    }
    std::vector<DrawRecord> draws;
};

// A set-up effect of the target's size, full screen, with fresh adjustments.
void prepareFullScreen(Effect& effect, const RenderTarget& target);

// Pipeline tests: a source picture on unit 0 drawn into a target through the pipeline.
class PipelineGLTest : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The source picture (bottom row first) on unit 0.
    void setSource(int width, int height, const std::vector<std::uint8_t>& rgba);
    // A set-up effect of the target's size with fresh adjustments.
    template <class E = RecordingEffect>
    std::shared_ptr<E> makeEffect(const RenderTarget& target) {
        auto effect = std::make_shared<E>();
        prepare(*effect, target);
        return effect;
    }
    void prepare(Effect& effect, const RenderTarget& target);

    std::shared_ptr<PipelineEnvironment> environment = std::make_shared<PipelineEnvironment>();

private:
    GLuint source_ = 0;
};
