#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/effect/StandardEffect.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/EAGLView.h"
#include "platform/media/Image.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/engine/render/TextureTestSupport.h"

// Sticker drawing tests: a texture cache with its own bundle folder, a frame loop of fixed answers,
// the shared programs, a live picture on unit 0 and an empty registry of kinds.
class StickerGLTest : public TextureGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture file of the bundle (PNG bytes whatever the name).
    void writeBundlePicture(const std::string& name, const platform::Image& image);
    // The live picture on unit 0, rows top first as pictures are kept; shown upright by the
    // frame loop's identity mapping.
    void setSource(const platform::Image& picture);
    // A set-up plain effect of the target's size with fresh adjustments, full screen.
    std::shared_ptr<StandardEffect> makeEffect(const RenderTarget& target);
    static void prepare(Effect& effect, const RenderTarget& target);
    // A kind made from its spec string, with it as restore key.
    static std::shared_ptr<StickerClass> kind(const std::string& spec);
    // A sticker of `kind` centred at (x, y), `width` x `height` sticker units.
    static std::shared_ptr<Sticker> placed(std::shared_ptr<StickerClass> kind, float x, float y, float width,
                                           float height, platform::AffineTransform transform = {});
    static void clearTo(Rgba colour);
    // The bound framebuffer's pixel as the top-first picture row `row` (0 is the top).
    static Rgba pixelFromTop(const RenderTarget& target, int x, int row);
    // The first and last pixel of a line of the bound framebuffer that differ from `background` by
    // more than `tolerance` in a channel: along row `at` or, with `column`, up column `at`; {-1, -1}
    // when none does.
    static std::pair<int, int> extentOfLine(int at, int length, Rgba background, int tolerance, bool column = false);
    // A viewport of the item's size into the bound target at (x, y).
    static void itemViewport(int x, int y, int width, int height);

    TestEnvironmentScope environment;
    EAGLView view;

private:
    GLuint source_ = 0;
};

// Whether two pixels are within `tolerance` in every channel.
bool near(Rgba a, Rgba b, int tolerance);
