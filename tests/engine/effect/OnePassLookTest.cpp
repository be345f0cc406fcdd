#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/effect/ColourMappedProgram.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/OnePassLook.h"
#include "engine/effect/PipelineStageEffects.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/layers/ColorBackground.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/engine/effect/PipelineTestSupport.h"

namespace {

// A one-pass look of its own that notes where it is drawn.
class RecordingOnePassLook : public RecordingEffect {};
VANTOR_REGISTER_CLASS(RecordingOnePassLook, StandardEffect).classOperation(onePassLookOperationName, true);

// Its subclass says nothing for itself.
class RecordingSubclassOfALook : public RecordingOnePassLook {};
VANTOR_REGISTER_CLASS(RecordingSubclassOfALook, RecordingOnePassLook);

constexpr int side = 32;

// Colours over the whole cube, with a band of transparent and half transparent (premultiplied)
// columns on the left.
std::vector<std::uint8_t> pictureWithAlphaEdges() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int alpha = x < 4 ? x * 85 : 255;
            const int r = x * 8, g = y * 8, b = 255 - (x + y) * 4;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(r * alpha / 255), static_cast<std::uint8_t>(g * alpha / 255),
                                         static_cast<std::uint8_t>(b * alpha / 255), static_cast<std::uint8_t>(alpha)});
        }
    return pixels;
}

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

std::vector<std::string> onePassLookClasses() {
    std::vector<std::string> names;
    platform::ClassRegistry::shared().forEachClass([&](const platform::ClassInfo& info) {
        const auto op = info.classOps.find(onePassLookOperationName);
        if (op != info.classOps.end() && std::any_cast<bool>(&op->second) && info.factory &&
            info.name.rfind("Recording", 0) != 0)
            names.push_back(info.name);
    });
    return names;
}

struct Adjustment {
    const char* what;
    std::function<void(EffectMods&)> adjust;
    // The colour stage's table from this picture file instead of the identity.
    const char* tableFile = nullptr;
};

const Adjustment adjustments[] = {
    {"brightness", [](EffectMods& m) { m.setBrightness(0.7f); }},
    {"saturation", [](EffectMods& m) { m.setSaturation(0.8f); }},
    {"gray", [](EffectMods& m) { m.setSaturation(0); }},
    {"contrast and hue", [](EffectMods& m) {
         m.setContrast(0.35f);
         m.setHue(0.7f);
     }},
    {"a colour map file", [](EffectMods& m) { m.setTemperature(0.6f); }, "map-sepia.png"},
};

class OnePassLookTest : public PipelineGLTest {
protected:
    void SetUp() override {
        PipelineGLTest::SetUp();
        cache = TextureCache::create(sharedContext());
    }
    void TearDown() override {
        setOnePassLooksForTesting(true);
        if (cache) cache->flush(true);
        PlainColorMapEffect::resetForTesting();
        PipelineGLTest::TearDown();
    }

    // The colour stage's table: the identity, or a file loaded on this thread at the first draw.
    void useTable(const char* file) {
        PlainColorMapEffect::resetForTesting();
        auto stage = colourStageEffect();
        if (!file) return;
        TextureFile::cachedTextureFile(file)->setSynchronous(true);
        stage->setupWithArg(file);
    }

    std::shared_ptr<TextureCache> cache;

    // The look of that class, made and drawn afresh through the whole pipeline (the same random
    // numbers each time) into the target cleared to a colour of its own; the target's picture.
    std::vector<std::uint8_t> drawn(const std::string& name, const Adjustment& adjustment, RenderTarget& target,
                                    bool folding) {
        setOnePassLooksForTesting(folding);
        srandom(11);
        auto look = platform::ClassRegistry::shared().createAs<Effect>(name);
        if (!look) return {};
        prepare(*look, target);
        adjustment.adjust(*look->effectMods());
        target.bind();
        glClearColor(0.2f, 0.5f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        look->processWithEmbed(true, false, true, true);
        return target.readPixels();
    }
};

// Every one-pass look, adjusted inside its own pass, shows the picture of its drawn copy adjusted.
TEST_F(OnePassLookTest, AdjustedInItsOwnPassLikeItsDrawnCopy) {
    const std::vector<std::string> looks = onePassLookClasses();
    ASSERT_GE(looks.size(), 20u);
    RenderTarget target(side, side);
    setSource(side, side, pictureWithAlphaEdges());
    for (const std::string& name : looks) {
        auto look = platform::ClassRegistry::shared().createAs<StandardEffect>(name);
        ASSERT_TRUE(look) << name;
        look->createShader();
        EXPECT_TRUE(colourMappedProgram(look->shader())) << name << " should have a colour-mapped program";
    }
    for (const Adjustment& adjustment : adjustments) {
        useTable(adjustment.tableFile);
        for (const std::string& name : looks) {
            SCOPED_TRACE(name + ", " + adjustment.what);
            const std::vector<std::uint8_t> staged = drawn(name, adjustment, target, false);
            const std::vector<std::uint8_t> folded = drawn(name, adjustment, target, true);
            ASSERT_EQ(folded.size(), staged.size());
            EXPECT_LE(largestDifference(folded, staged), 2);
        }
    }
}

// A one-pass look is drawn straight into the target; one that draws more than the look (a
// background, a vignette, a global turn) or a subclass that does not say so for itself is drawn
// into a copy the colour map then adjusts.
TEST_F(OnePassLookTest, OnlyALookOnItsOwnSkipsTheDrawnCopy) {
    struct Case {
        const char* what;
        bool subclass;
        std::function<void(EffectMods&)> adjust;
        bool background;
        bool intoTarget;
    };
    const std::shared_ptr<Background> chosen = std::make_shared<ColorBackground>();
    const Case cases[] = {
        {"the look", false, [](EffectMods&) {}, false, true},
        {"a subclass", true, [](EffectMods&) {}, false, false},
        {"with a vignette", false, [](EffectMods& m) { m.setVignetteValue(0.5f); }, false, false},
        {"over the background", false, [](EffectMods&) {}, true, false},
        {"over a chosen background", false, [&](EffectMods& m) { m.setBackground(chosen); }, false, false},
    };
    RenderTarget target(16, 16);
    setSource(16, 16, solidPixels(16, 16, {90, 120, 60, 255}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<RecordingOnePassLook> look = c.subclass ? makeEffect<RecordingSubclassOfALook>(target)
                                                                : makeEffect<RecordingOnePassLook>(target);
        look->effectMods()->setBrightness(0.7f);
        c.adjust(*look->effectMods());
        target.bind();
        look->processWithEmbed(true, c.background, true, true);
        ASSERT_EQ(look->draws.size(), 1u);
        EXPECT_EQ(look->draws[0].framebuffer == static_cast<GLint>(target.framebuffer()), c.intoTarget);
    }
}

// A look that does not qualify keeps the picture of the drawn copy adjusted.
TEST_F(OnePassLookTest, ALookThatDoesNotQualifyKeepsTheDrawnCopysPicture) {
    RenderTarget target(side, side);
    setSource(side, side, pictureWithAlphaEdges());
    const Adjustment brightness = adjustments[0];
    // Its colour matrix's place is kept from its own program, which a variant would not share.
    ASSERT_FALSE(isOnePassLook(*platform::ClassRegistry::shared().createAs<Effect>("SwapColorsEffect")));
    useTable(nullptr);
    const std::vector<std::uint8_t> staged = drawn("SwapColorsEffect", brightness, target, false);
    const std::vector<std::uint8_t> shown = drawn("SwapColorsEffect", brightness, target, true);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, staged);
    const std::vector<std::uint8_t> unadjusted = drawn("SwapColorsEffect", {"none", [](EffectMods&) {}}, target, true);
    EXPECT_GT(largestDifference(shown, unadjusted), 30) << "the brightness should show";
}

TEST(ColourMappedProgram, WrapsTheOneMainOfTheSource) {
    const std::string source = "precision highp float;\nvoid main ( ) {\n    gl_FragColor = vec4(1.0);\n}\n";
    const std::optional<std::string> wrapped = colourMappedFragmentSource(source);
    ASSERT_TRUE(wrapped);
    EXPECT_NE(wrapped->find("void colourMappedEffectMain() {\n    gl_FragColor = vec4(1.0);"), std::string::npos);
    EXPECT_NE(wrapped->find("colourMappedLookup(gl_FragColor)"), std::string::npos);
}

TEST(ColourMappedProgram, RefusesASourceItCannotWrap) {
    const char* sources[] = {
        "void notmain() { gl_FragColor = vec4(1.0); }",
        "void main() { gl_FragData[0] = vec4(1.0); }",
        "// main draws the picture\nvoid main() { gl_FragColor = vec4(1.0); }",
    };
    for (const char* source : sources) EXPECT_FALSE(colourMappedFragmentSource(source)) << source;
}

} // namespace
