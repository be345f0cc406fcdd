/*
 * Checks a table of effect classes in two passes, first by lookup and then by drawing. The lookup
 * pass compares what the class registry, the effect list and LoadEffectsScene answer for a name
 * with the table's row. The drawing pass builds each class by that same name, as a group or as a
 * single effect, and draws it through WarpTest::drawUnder.
 */
#include "tests/support/RegistrationFixture.h"

#include <GLES2/gl2.h>

#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/MultiEffect.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

bool listed(const std::string& name) {
    // The list ends at a null entry, and names are compared by content.
    for (int i = 0; effectRegistry[i]; ++i)
        if (name == effectRegistry[i]) return true;
    return false;
}

} // namespace

void RegistrationTest::expectFoundByName(std::span<const RegisteredClass> classes) {
    auto& registry = platform::ClassRegistry::shared();
    for (const RegisteredClass& c : classes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.superclassOf(c.name), c.base);
        EXPECT_EQ(LoadEffectsScene::resolveClassName(c.name), c.name);
        EXPECT_EQ(listed(c.name), c.flags.has_value());
        EXPECT_EQ(LoadEffectsScene::flagsForName(c.name), c.flags);
        // Fatal, unlike the checks above: a class of the wrong kind must not reach makeGroup
        // below, and the classes after it go unchecked.
        ASSERT_EQ(LoadEffectsScene::isGroupClass(c.name), c.variants > 0);
        if (c.variants > 0) {
            EXPECT_EQ(makeGroup(c.name, landscape)->effects().size(), std::size_t(c.variants));
        }
    }
}

void RegistrationTest::expectEveryVariantDraws(std::span<const RegisteredClass> classes) {
    auto& registry = platform::ClassRegistry::shared();
    for (const RegisteredClass& c : classes) {
        // Both kinds end up as a list of variants, so one loop draws them; a single effect is a
        // list of one.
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
            // A variant of a group is drawn through the group, which was just told to make it
            // current.
            Effect& drawn = group ? static_cast<Effect&>(*group) : *variants[i];
            for (const DrawCondition& condition : drawConditions()) {
                SCOPED_TRACE(testing::Message() << c.name << " variant " << i << ", " << condition.name);
                // The clock runs on from draw to draw, so the conditions see the effect at 0.7,
                // 1.4, 2.1 and 2.8 past its start.
                const DrawnFrame frame = drawUnder(drawn, condition, 0.7f);
                ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
                if (!c.leavesGaps) {
                    EXPECT_TRUE(frame.drawnEverywhere());
                }
            }
        }
    }
}
