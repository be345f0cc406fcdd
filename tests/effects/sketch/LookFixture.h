#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect/Effect.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

class TextureCache;

// Small pictures for the edge, sketch and print looks, bottom row first as GL reads them.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    static Picture flat(int width, int height, Rgba colour);
    // `left` up to column edge - 1, `right` from column `edge` on.
    static Picture step(int width, int height, int edge, Rgba left, Rgba right);
    // Grey from black in the first column to `top` in the last.
    static Picture ramp(int width, int height, int top = 255);
    Rgba at(int x, int y) const;
};

// What a target shows, read back once.
struct Shown {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba at(int x, int y) const;
    // Pixels whose r + g + b is below `level` (of 765).
    int darkCount(int level = 300) const;
    double meanBrightness() const;  // 0..1 over r, g and b
    double channelMean(int channel) const;  // 0..1
    bool near(int x, int y, Rgba expected, int tolerance) const;
};

// A headless GL context with the shared programs, a texture cache, a stand-in frame loop and a
// picture on unit 0; effects draw full screen over the picture into a target of its size.
class LookFixture : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The picture every following draw reads.
    void usePicture(const Picture& picture);
    // Sets the effect up for a target of the picture's size (or the given one) and draws it.
    Shown draw(Effect& effect, bool setUp = true);
    Shown draw(Effect& effect, int width, int height, bool setUp = true);
    // The same into a target of the caller's, which it leaves bound.
    Shown drawInto(Effect& effect, const RenderTarget& target, bool setUp = true);
    // Writes the picture as a PNG under the test's own folder; answers its absolute path, by
    // which textures load it as they load bundle pictures.
    std::string writePicture(const Picture& picture, const std::string& name);
    // Pattern and paper pictures that load at their first use on this thread, not on the queue.
    static void loadSynchronously(const std::vector<std::string>& files);
    static Shown read(const RenderTarget& target);

    TestEnvironmentScope environment;
    std::shared_ptr<TextureCache> cache;
    GLuint source = 0;
    int pictureWidth = 0, pictureHeight = 0;

private:
    std::string folder_;
};
