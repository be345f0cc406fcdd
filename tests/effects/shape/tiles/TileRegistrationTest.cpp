#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/MultiEffect.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/WarpFixture.h"

// Every cell, wall and mosaic class as the effect list and the tool make it by name: its base,
// whether it is a group and of how many variants, its flags; and that every variant draws at
// every size without a GL error.

namespace {

struct TileClass {
    const char* name;
    const char* base;
    int variants;                       // 0: a single effect
    std::optional<std::int32_t> flags;  // none: not in the effect list, made by name only
    bool leavesGaps;                    // shows what lies behind in part of the area, by design
};

const TileClass tileClasses[] = {
    {"PixelateEffect", "DirectionsEffect", 5, 0xa, false},
    {"PixelateHorizontalEffect", "PixelateEffect", 4, 0xa, false},
    {"MosaicEffect", "DirectionsEffect", 0, 0xa, false},
    {"PixelCensorEffect", "StandardEffect", 0, 0x400a, false},
    {"MosaicZoomEffect", "StandardEffect", 0, 0x20018, false},
    {"ShampooCommercialEffect", "StandardEffect", 0, 0x20018, false},
    {"MultiWallEffect", "DirectionsEffect", 0, 0x24010, false},
    {"SubdivisionEffect", "StandardEffect", 0, 0x24010, false},
    {"CheckerboardEffect", "StandardEffect", 0, 0x10, true},
    {"DiagonalSplitEffect", "StandardEffect", 0, 0x2, false},
    {"IllusionEffect", "StandardEffect", 5, 0x24002, false},
    {"AsteroidsEffect", "StandardEffect", 0, std::nullopt, false},
    {"TiledMatrixEffect", "StandardEffect", 0, 0x2000a, false},
    {"BlitSpinEffect", "StandardEffect", 0, 0x2400a, false},
    {"BlitFlipEffect", "StandardEffect", 0, 0x2400a, false},
    {"SplitReverseEffect", "StandardEffect", 0, std::nullopt, false},
    {"TileMosaicEffect", "StandardEffect", 0, 0x400a, false},
    {"PuzzleMosaicEffect", "StandardEffect", 0, std::nullopt, false},
};

bool listed(const std::string& name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (name == effectRegistry[i]) return true;
    return false;
}

class TileRegistrationTest : public WarpTest {};

TEST_F(TileRegistrationTest, EveryClassIsFoundByNameAsTheEffectListMakesIt) {
    auto& registry = platform::ClassRegistry::shared();
    for (const TileClass& c : tileClasses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.superclassOf(c.name), c.base);
        EXPECT_EQ(LoadEffectsScene::resolveClassName(c.name), c.name);
        EXPECT_EQ(listed(c.name), c.flags.has_value());
        EXPECT_EQ(LoadEffectsScene::flagsForName(c.name), c.flags);
        ASSERT_EQ(LoadEffectsScene::isGroupClass(c.name), c.variants > 0);
        if (c.variants > 0) {
            EXPECT_EQ(makeGroup(c.name, landscape)->effects().size(), std::size_t(c.variants));
        }
    }
}

TEST_F(TileRegistrationTest, EveryVariantDrawsAtEverySize) {
    auto& registry = platform::ClassRegistry::shared();
    for (const TileClass& c : tileClasses) {
        EffectList variants;
        std::shared_ptr<MultiEffect> group;
        if (c.variants > 0) {
            group = makeGroup(c.name, landscape);
            variants = group->effects();
        } else {
            auto effect = registry.createAs<Effect>(c.name);
            ASSERT_TRUE(effect) << c.name;
            effect->createShader();
            effect->setup();
            variants = {effect};
        }
        for (std::size_t i = 0; i < variants.size(); ++i) {
            if (group) group->setCurrentEffect(variants[i]);
            Effect& drawn = group ? static_cast<Effect&>(*group) : *variants[i];
            for (const DrawCondition& condition : drawConditions()) {
                SCOPED_TRACE(testing::Message() << c.name << " variant " << i << ", " << condition.name);
                const DrawnFrame frame = drawUnder(drawn, condition, 0.7f);
                ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
                if (!c.leavesGaps) {
                    EXPECT_TRUE(frame.drawnEverywhere());
                }
            }
        }
    }
}

} // namespace
