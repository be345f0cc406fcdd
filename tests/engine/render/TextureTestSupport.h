#pragma once
// A texture cache on the headless context, a hand-driven clock, a temporary home and bundle
// folder, and a way to read back what a texture holds.

#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

class TextureCache;

class TextureGLTest : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the texture queue dry. The queue's loads take the GL lock, which the test holds from
    // SetUp, so the test lets go of it meanwhile.
    void drainTextureQueue();
    // One turn of the main run loop (work handed to the main thread).
    void runMainLoop();

    const std::filesystem::path& bundle() const { return bundle_; }

    // The texture drawn texel for texel into a framebuffer of its size: RGBA, texture row 0
    // first. Luminance reads as (L, L, L, 255), alpha as (0, 0, 0, A).
    std::vector<std::uint8_t> textureContent(unsigned name, int width, int height);
    static Rgba texel(const std::vector<std::uint8_t>& content, int width, int x, int y);
    static void expectNear(Rgba actual, Rgba expected, int tolerance);

    std::shared_ptr<TextureCache> cache;
    ManualClockScope clock;

private:
    TempHome home_;
    std::filesystem::path bundle_;
};
