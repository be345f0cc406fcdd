/*
 * Holds a table of effect classes against the class registry and the effect list, then draws them
 * all. Both tests walk the same rows, so a row added to the table is checked for its registration
 * and for its drawing. A row with variants is made as a group through the fixture, and the second
 * test selects the group's effects one after another; a row without variants is created from its
 * name alone and set up by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/MultiEffect.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/WarpFixture.h"

// Every displacement-map class as the effect list and the tool make it by name: its base, its
// variants and flags, and that every variant draws at every size without a GL error.

namespace {

struct TileClass {
    const char* name;
    const char* base;
    int variants;                       // 0: a single effect
    std::optional<std::int32_t> flags;  // none: not in the effect list, made by name only
};

const TileClass tileClasses[] = {
    {"DisplacementEffect", "StandardEffect", 0, std::nullopt},
    {"TiledDisplacementEffect", "StandardEffect", 0, std::nullopt},
    {"TiledStrokesEffect", "TiledDisplacementEffect", 0, 0xa},
    {"TiledNoiseEffect", "TiledDisplacementEffect", 0, 0x2000a},
    {"TiledSpiralEffect", "TiledDisplacementEffect", 0, 0xa},
    {"TiledSwirlEffect", "TiledDisplacementEffect", 0, 0x2000a},
    {"TiledRotateEffect", "TiledDisplacementEffect", 0, std::nullopt},
    {"TiledDotsEffect", "TiledDisplacementEffect", 2, 0xa},
    {"TiledDisplacementSquaresEffect", "TiledDisplacementEffect", 0, 0x2000a},
    {"FractalEffect", "DisplacementEffect", 24, 0x2411a},
    {"NoisePickEffect", "DisplacementEffect", 0, 0x410a},
    {"RectFlowEffect", "DisplacementEffect", 0, std::nullopt},
    {"VoronoiMosaicEffect", "TiledDisplacementEffect", 0, 0xa},
    {"VoronoiGlassEffect", "VoronoiMosaicEffect", 0, 0xa},
};

// Walks the list up to its null entry, which is the end mark; comparing through std::string
// matches the characters and not the pointers.
bool listed(const std::string& name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (name == effectRegistry[i]) return true;
    return false;
}

class TileRegistrationTest : public WarpTest {};

TEST_F(TileRegistrationTest, EveryMapEffectIsFoundByNameAsTheEffectListMakesIt) {
    auto& registry = platform::ClassRegistry::shared();
    for (const TileClass& c : tileClasses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.superclassOf(c.name), c.base);
        EXPECT_EQ(listed(c.name), c.flags.has_value());
        // Both sides are optionals, so for an unlisted class this also demands that the lookup
        // gives no flags at all, which differs from flags of 0.
        EXPECT_EQ(LoadEffectsScene::flagsForName(c.name), c.flags);
        // A mismatch ends the test here, before makeGroup is asked for a class that is not a
        // group.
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
            // The group itself is what gets drawn, so the variant under test has to be made
            // current before the draw.
            if (group) group->setCurrentEffect(variants[i]);
            Effect& drawn = group ? static_cast<Effect&>(*group) : *variants[i];
            for (const DrawCondition& condition : drawConditions()) {
                SCOPED_TRACE(testing::Message() << c.name << " variant " << i << ", " << condition.name);
                drawUnder(drawn, condition, 0.7f);
                // Stops at the first error, so the trace names the variant and condition that
                // raised it.
                ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            }
        }
    }
}

} // namespace
