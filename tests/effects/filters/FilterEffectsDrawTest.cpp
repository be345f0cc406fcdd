#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/scenes/LoadEffectsScene.h"
#include "effects/filters/ChromaKeyEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/filters/FilterTestSupport.h"

// Every filter, and every variant of a group, drawn full screen over a picture as a user would see
// it: each program compiles and draws, and each changes the picture.

namespace {


class FilterEffectsDrawTest : public FilterTest {
protected:
    void TearDown() override {
        ChromaKeyEffect::setKeyColor(ChromaKeyEffect::defaultKey);
        FilterTest::TearDown();
    }

    // Hues across, brightness up, every other row paler; a green object at the lower left.
    std::vector<Rgba> photo() const {
        std::vector<Rgba> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x < 4 && y < 4) {
                    pixels.push_back({0, 255, 0, 255});
                    continue;
                }
                float r = 0, g = 0, b = 0;
                hsvToRgb(x * 15.0f, y % 2 ? 0.6f : 1.0f, 0.1f + 0.9f * y / (height - 1), r, g, b);
                pixels.push_back({int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f), 255});
            }
        return pixels;
    }

    // Draws `effect` for a third of a second and checks the last frame against the picture.
    void expectDrawsAChangedPicture(Effect& effect, const RenderTarget& target, const std::vector<Rgba>& pixels) {
        run(effect, target, 1.0f / 3);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<std::uint8_t> drawn = target.readPixels();
        std::set<std::tuple<int, int, int>> colours;
        int changed = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint8_t* p = drawn.data() + 4 * i;
            colours.insert({p[0], p[1], p[2]});
            if (std::abs(p[0] - pixels[i].r) > 8 || std::abs(p[1] - pixels[i].g) > 8 || std::abs(p[2] - pixels[i].b) > 8)
                ++changed;
        }
        // A program that failed to build leaves the cleared target.
        EXPECT_GT(colours.size(), 1u);
        EXPECT_GE(changed, 3);
    }

    static constexpr int width = 24, height = 16;
};

TEST_F(FilterEffectsDrawTest, EveryFilterAndVariantChangesThePicture) {
    const std::vector<Rgba> pixels = photo();
    setPicture(width, height, pixels);
    RenderTarget target(width, height);
    auto& registry = platform::ClassRegistry::shared();
    randomSeed(8);
    std::vector<const char*> names = filterEffectNames;
    names.push_back(greenScreenName);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const bool isGroup = LoadEffectsScene::isGroupClass(name);
        auto effect = registry.createAs<Effect>(isGroup ? "MultiEffect" : name);
        ASSERT_TRUE(effect);
        const platform::Size size{float(width), float(height)};
        effect->setSize(size);
        effect->setFullSize(size);
        effect->setStableSize(size);
        effect->setFullScreen(true);
        effect->createShader();
        if (isGroup)
            effect->setupWithArg(name);
        else
            effect->setup();
        auto multi = std::dynamic_pointer_cast<MultiEffect>(effect);
        if (!multi) {
            expectDrawsAChangedPicture(*effect, target, pixels);
            continue;
        }
        for (std::size_t i = 0; i < multi->effects().size(); ++i) {
            SCOPED_TRACE("variant " + std::to_string(i));
            multi->setCurrentEffect(multi->effects()[i]);
            expectDrawsAChangedPicture(*multi, target, pixels);
        }
    }
}

} // namespace
