#include <gtest/gtest.h>

#include <memory>

#include "engine/effect/ColorMapEffect.h"
#include "tests/effects/sketch/LookFixture.h"
#include "tests/effects/sketch/StripTaps.h"

namespace {

class ColorMapEffectTest : public LookFixture {};

// The look keeps the flag and draws no sketch itself; a group's sketch toggle must still reach it.
TEST_F(ColorMapEffectTest, AGroupsSketchToggleFlipsTheLooksFlag) {
    StripTaps strip;
    auto multi = StripTaps::group("ColorMapEffectHardGroup");
    multi->setSketchEffect(multi->effects()[2]);
    auto& shown = dynamic_cast<ColorMapEffect&>(*multi->currentEffect());
    auto& toggle = dynamic_cast<ColorMapEffect&>(*multi->effects()[2]);
    strip.tap(*multi, 2);
    EXPECT_TRUE(shown.sketch());
    EXPECT_TRUE(toggle.sketch());
    strip.tap(*multi, 2);
    EXPECT_FALSE(shown.sketch());
    EXPECT_FALSE(toggle.sketch());
    EXPECT_EQ(multi->currentEffect().get(), &shown);
}

} // namespace
