/*
 * Holds a constant table of warp classes and runs two checks over it. A row gives a class name,
 * the name of its base, a variant count, an optional flags value and a boolean. Both tests hand
 * the whole table to helpers inherited from RegistrationTest, one looking the classes up by name
 * and the other drawing their variants. The table is all they share, so neither test relies on the
 * other having run first.
 */
#include <gtest/gtest.h>

#include "app/scenes/LoadEffectsScene.h"
#include "tests/support/RegistrationFixture.h"

// Every warp class as the effect list and the tool make it by name: its base, whether it is a
// group and of how many variants, its flags; and that every variant draws at every size.

namespace {

// A class missing from this table is checked by neither test, so a new warp needs a row here, and
// a changed base, count or flags value has to be changed here too. std::nullopt marks a row that
// states no flags value, which is not the same as stating 0. A base can be a row itself:
// DistortEffect names DeformEffect, which in turn names DirectionsEffect.
const RegisteredClass warpClasses[] = {
    {"SwirlEffect", "PlainEffect", 0, 0x4002, false},
    {"MovingSwirlEffect", "SwirlEffect", 0, 0x2400a, false},
    {"OuterSwirlEffect", "SwirlEffect", 0, 0x24002, false},
    {"RotatingSwirlEffect", "SwirlEffect", 0, 0x24002, false},
    {"LightTunnelEffect", "PlainEffect", 12, 0x24002, false},
    {"TwistEffect", "PlainEffect", 0, std::nullopt, false},
    {"PinchEffect", "PlainEffect", 2, 0x4002, false},
    {"StretchEffect", "PinchEffect", 1, 0x4002, false},
    {"MagnifyEffect", "PlainEffect", 0, 0x4012, false},
    {"CloseUpEffect", "PlainEffect", 4, 0x26000, false},
    {"BinocularsEffect", "StandardEffect", 0, 0x10012, true},
    {"VerticalPinchEffect", "PinchEffect", 2, std::nullopt, false},
    {"DoublePinchEffect", "PlainEffect", 4, std::nullopt, false},
    {"EyesEffect", "StandardEffect", 0, std::nullopt, false},
    {"OldPinchEffect", "StandardEffect", 0, std::nullopt, false},
    {"MirrorEffect", "PlainEffect", 13, 0x4002, false},
    {"KaleidoscopeEffect", "PlainEffect", 0, 0x4002, false},
    {"BetterKaleidoscopeEffect", "StandardEffect", 7, 0x24002, false},
    {"GrowShrinkEffect", "PlainEffect", 9, 0x20112, false},
    {"GrowShrinkDisplacementEffect", "StandardEffect", 5, 0x20002, false},
    {"GrowShrinkColorEffect", "StandardEffect", 5, 0x20001, false},
    {"StretchDimensionEffect", "PlainEffect", 6, 0x4002, false},
    {"FundamentalModeEffect", "PlainEffect", 9, 0x24002, false},
    {"CirclesEffect", "PlainEffect", 0, 0x14012, true},
    {"WavyEffect", "StandardEffect", 14, 0x24002, false},
    {"MythbustersEffect", "StandardEffect", 0, 0x4002, false},
    {"RippleEffect", "StandardEffect", 0, 0x24002, false},
    {"RainEffect", "StandardEffect", 0, 0x24002, false},
    {"GlassTileEffect", "DirectionsEffect", 0, 0x400a, false},
    {"SphereEffect", "DirectionsEffect", 0, 0x14020, true},
    {"TorvikEffect", "StandardEffect", 0, 0x22, false},
    {"PolarPixelateEffect", "FilterEffect", 0, 0x24002, false},
    {"DeformEffect", "DirectionsEffect", 0, 0x24082, false},
    {"TwangEffect", "StandardEffect", 0, 0x34002, true},
    {"DistortEffect", "DeformEffect", 0, std::nullopt, true},
    {"VerticalDeformEffect", "StandardEffect", 0, std::nullopt, false},
    {"TunnelEffect", "DirectionsEffect", 0, 0x24020, true},
    {"Tunnel2Effect", "TunnelEffect", 4, 0x24020, true},
    {"MarbleRollEffect", "StandardEffect", 0, 0x30020, true},
    {"BlackHoleEffect", "StandardEffect", 0, 0x34002, true},
};

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class WarpRegistrationTest : public RegistrationTest {};

TEST_F(WarpRegistrationTest, EveryWarpIsFoundByNameAsTheEffectListMakesIt) {
    expectFoundByName(warpClasses);
    // The mirror's thirteenth variant draws alone as itself, not as another mirror group.
    EXPECT_FALSE(LoadEffectsScene::isGroupClass("HorizontalMirrorEffect"));
}

TEST_F(WarpRegistrationTest, EveryVariantDrawsAtEverySize) {
    expectEveryVariantDraws(warpClasses);
}

} // namespace
