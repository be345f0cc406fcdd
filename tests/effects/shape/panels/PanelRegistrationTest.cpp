/*
 * Checks the panel, trail and wall classes against one table of registrations, which the shared
 * fixture walks once to find each class by name and once to draw its variants. A further test
 * builds groups and compares their children with the shape codes, in order, and their background
 * with a named one.
 */
#include <gtest/gtest.h>

#include "app/scenes/LoadEffectsScene.h"
#include "effects/shape/panels/FlyingPanels2Effect.h"
#include "effects/shape/panels/MultiWall3Effect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "tests/support/RegistrationFixture.h"

// Every panel, trail and wall class as the effect list and the tool make it by name, and every
// variant drawn at every size.

namespace {

// The third column is the number of children in the class's group: 18 for FlyingPanels2Effect is
// the random code plus the 17 shape variants, while MultiWall3Effect has the 17 alone.
const RegisteredClass panelClasses[] = {
    {"FlyingPanelsEffect", "PanelSceneEffect", 0, 0x34020, true},
    {"FlyingPanels2Effect", "FlyingPanelsEffect", 18, 0x34020, true},
    {"ApproachingPanelsEffect", "PanelSceneEffect", 0, 0x34020, true},
    {"ApproachingPanels2Effect", "ApproachingPanelsEffect", 18, 0x34020, true},
    {"RollingCirclesEffect", "PanelSceneEffect", 0, 0x34020, true},
    {"DocPentagramEffect", "ShapeTrailEffect", 5, 0x34010, true},
    {"DocCircleEffect", "ShapeTrailEffect", 11, 0x34010, true},
    {"MultiWall2Effect", "PanelSceneEffect", 17, 0x34010, true},
    {"MultiWall3Effect", "MultiWall2Effect", 17, 0x34010, true},
};

class PanelRegistrationTest : public RegistrationTest {};

} // namespace

TEST_F(PanelRegistrationTest, EveryPanelEffectIsFoundByNameAsTheEffectListMakesIt) {
    expectFoundByName(panelClasses);
}

TEST_F(PanelRegistrationTest, EveryVariantDrawsAtEverySize) { expectEveryVariantDraws(panelClasses); }

TEST_F(PanelRegistrationTest, VariantsFollowTheShapeCodesWithTheirBackground) {
    auto flying = makeGroup("FlyingPanels2Effect", landscape);
    auto walls = makeGroup("MultiWall3Effect", landscape);
    std::vector<int> flyingCodes, wallCodes;
    // The cast is to a reference, so a child of another class throws and fails the test instead of
    // being skipped.
    for (const auto& child : flying->effects()) flyingCodes.push_back(dynamic_cast<FlyingPanels2Effect&>(*child).type());
    for (const auto& child : walls->effects()) wallCodes.push_back(dynamic_cast<MultiWall3Effect&>(*child).type());
    std::vector<int> codes(ShapeCode::variants.begin(), ShapeCode::variants.end());
    // The walls are compared first, while the list holds the variants alone; the random code then
    // goes in front for the flying panels.
    EXPECT_EQ(wallCodes, codes);
    codes.insert(codes.begin(), ShapeCode::random);
    EXPECT_EQ(flyingCodes, codes);
    for (const char* name : {"FlyingPanels2Effect", "ApproachingPanels2Effect", "DocPentagramEffect", "DocCircleEffect",
                             "MultiWall2Effect", "MultiWall3Effect"}) {
        auto group = makeGroup(name, landscape);
        auto background = group->effects().front()->defaultBackground();
        EXPECT_EQ(background, Background::backgroundByClassName("Space3DBackground")) << name;
        // Two null backgrounds would pass the equality above, so a background that isn't found by
        // name has to be caught here.
        EXPECT_NE(background, nullptr) << name;
    }
}
