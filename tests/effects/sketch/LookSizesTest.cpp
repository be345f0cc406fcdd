/*
 * Puts each look through the same degenerate sizes and then looks for any trace of a draw in a
 * target that keeps a usable size of its own. For each pair a new effect is made, its programs are
 * built, the bad size goes in through all three size setters, and the draw runs over a freshly
 * cleared target. The GL error flag and the pixels are then read back, so a stray quad and a
 * rejected GL call both fail under the name of the look and size that caused them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "effects/sketch/CanvasEffect.h"
#include "effects/sketch/CharcoalEffect.h"
#include "effects/sketch/ColorEdgeEffect.h"
#include "effects/sketch/ColorSketchEffect.h"
#include "effects/sketch/CrosshatchEffect.h"
#include "effects/sketch/DitherEffect.h"
#include "effects/sketch/EquipotentialEffect.h"
#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/InvertedSegments.h"
#include "effects/sketch/PaperSketchEffect.h"
#include "effects/sketch/PredatorEffect.h"
#include "effects/sketch/RandomDitherEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "effects/sketch/TonalMapEffect.h"
#include "effects/sketch/ToonEffect.h"
#include "tests/effects/sketch/LookFixture.h"

// An effect squeezed to nothing (a strip item being laid out, a sticker of no size) draws
// nothing and never divides by its size.

namespace {

class ZeroSizedLooks : public LookFixture {};

TEST_F(ZeroSizedLooks, DrawNothing) {
    // Factories rather than effects, so each size starts from a new object and nothing kept from
    // the size before can hide a failure.
    const std::pair<const char*, std::function<std::shared_ptr<Effect>()>> looks[] = {
        {"sketch", [] { return SketchEffect::withPick(0); }},
        {"colour sketch", [] { return std::make_shared<ColorSketchEffect>(); }},
        {"heat vision", [] { return PredatorEffect::withType(0); }},
        {"colour edges", [] { return std::make_shared<ColorEdgeEffect>(); }},
        {"contours", [] { return std::make_shared<EquipotentialEffect>(); }},
        {"inverted bands", [] { return std::make_shared<InvertedSegments>(); }},
        {"dither", [] { return DitherEffect::withColorFlag(true, "bayer.png"); }},
        {"crosshatch", [] { return CrosshatchEffect::multiEffectList().front(); }},
        {"random dither", [] { return std::make_shared<RandomDitherEffect>(); }},
        {"tonal hatching", [] { return TonalMapEffect::withColorFlag(false); }},
        {"canvas", [] { return CanvasEffect::withFile("canvas.jpg"); }},
        {"charcoal", [] { return CharcoalEffect::withFile("charcoal.jpg", true); }},
        {"paper sketch", [] { return PaperSketchEffect::withName("linedpaper.jpg"); }},
        {"cartoon", [] { return std::make_shared<ToonEffect>(); }},
        {"halftone", [] { return std::make_shared<HalftoneEffect>(); }},
    };
    // Both sides zero, each side zero alone, a width that is not a number and a negative height.
    // NaN compares false with everything, so a guard written as width <= 0 would let it through.
    const platform::Size sizes[] = {{0, 0}, {0, 16}, {16, 0}, {std::nanf(""), 16}, {16, -4}};
    usePicture(Picture::flat(8, 8, {200, 100, 50, 255}));
    RenderTarget target(8, 8);
    for (const auto& [name, make] : looks) {
        for (const platform::Size size : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
            auto effect = make();
            effect->createShader();
            effect->setup();
            effect->setSize(size);
            effect->setFullSize(size);
            effect->setStableSize(size);
            effect->setFullScreen(true);
            target.bind();
            glClearColor(0.1f, 0.2f, 0.3f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindTexture(GL_TEXTURE_2D, source);
            effect->draw();
            // glGetError also clears the flag it returns, so an error is charged to this look and
            // size and not to the next.
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            const Shown shown = read(target);
            // Index i walks the 64 pixels row by row: i = 10 is column 2 of row 1. The clear
            // colour comes back in bytes as about 25.5, 51 and 76.5, and the tolerance of 1 takes
            // either rounding.
            for (int i = 0; i < 64; ++i)
                if (!shown.near(i % 8, i / 8, {26, 51, 77, 255}, 1)) {
                    ADD_FAILURE() << "drew at " << i % 8 << ", " << i / 8;
                    break;
                }
        }
    }
}

} // namespace
