/*
 * Checks the effect name table, the flags table that goes with it and the rules by which two
 * effects may be combined. Both tables end with a null name, and the tests walk them to that end
 * and compare the length with the declared counts. The flags rows are matched by name against the
 * registry and sampled through LoadEffectsScene, while the compatibility cases set flags directly
 * on a small effect class.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"

namespace {

TEST(EffectRegistry, HoldsTheEntriesInTableOrder) {
    int count = 0;
    std::map<std::string, int> seen;
    while (effectRegistry[count]) ++seen[effectRegistry[count++]];
    EXPECT_EQ(count, effectRegistryCount);
    EXPECT_EQ(count, 209);
    EXPECT_STREQ(effectRegistry[0], "PlainColorMapEffect");
    EXPECT_STREQ(effectRegistry[31], "NormalEffect");
    EXPECT_STREQ(effectRegistry[79], "NormalEffect");
    EXPECT_STREQ(effectRegistry[107], "HalvricRainbowEffect");
    EXPECT_STREQ(effectRegistry[208], "FlickerEffect");
    // NormalEffect is listed at 31 and 79, so the 209 entries hold 208 different names.
    for (const auto& [name, times] : seen) EXPECT_EQ(times, name == "NormalEffect" ? 2 : 1) << name;
}

TEST(EffectRegistry, FlagsRowsMatchTheRegistry) {
    std::set<std::string> registry;
    for (int i = 0; effectRegistry[i]; ++i) registry.insert(effectRegistry[i]);
    std::set<std::string> rows;
    int count = 0;
    for (; effectFlagsTable[count].name; ++count) {
        const std::string name = effectFlagsTable[count].name;
        EXPECT_TRUE(rows.insert(name).second) << name << " has two rows";
        // These two rows have no registry entry that they must match.
        if (name != "ColorMapEffectXproGroup" && name != "StandardEffect") {
            EXPECT_TRUE(registry.count(name)) << name;
        }
        EXPECT_EQ(effectFlagsTable[count].flags >> 20, 0u) << name;
    }
    EXPECT_EQ(count, effectFlagsTableCount);
    EXPECT_EQ(rows.count("NormalEffect"), 0u);
    // Of the 208 different registry names NormalEffect has no row, and two rows are extra, so
    // there are 208 - 1 + 2 = 209 rows.
    EXPECT_EQ(rows.size() + 1, registry.size() + 2);
}

// Flags of 0 differ from no flags: FlickerEffect gives 0, while NormalEffect, which has no row,
// gives nullopt just like an unknown name.
TEST(EffectRegistry, FlagsOfSampleEntries) {
    const std::map<std::string, std::optional<std::int32_t>> expected = {
        {"PlainColorMapEffect", 0x40000}, {"SingleColorEffect", 0x1},     {"ThermalEffect", 0x1},
        {"ColorMapEffectXproYellowGroup", 0x84001}, {"ColorMapEffectExtraExtra7Group", 0x84001},
        {"PopArtEffect", 0x11},        {"StrobeEffect", 0x20001},       {"HalvricRainbowEffect", 0x24001},
        {"SnapshotsEffect", 0x25100},  {"WrestlerEffect", 0x8200},      {"FlickerEffect", 0x0},
        {"GlassesAppEffect", 0x4080},  {"NormalEffect", std::nullopt},  {"NoSuchEffect", std::nullopt},
    };
    for (const auto& [name, flags] : expected) EXPECT_EQ(LoadEffectsScene::flagsForName(name), flags) << name;
}

// A stand-in effect whose flags the table case sets.
class FlagsEffect : public Effect {
public:
    explicit FlagsEffect(std::int32_t flags) { setFlags(flags); }
};

TEST(EffectRegistry, SecondEffectCompatibility) {
    struct Case {
        std::int32_t main, candidate;
        bool accepted;
    };
    // The two sides are not interchangeable. A main effect with 0x4 accepts 0x1, but 0x4 as the
    // candidate is refused even by a main effect with no flags.
    const Case cases[] = {
        {0x0, 0x0, true},          {0x0, 0x40000, false},     {0x1, 0x1, false},      {0x200, 0x400, false},
        {0x1, 0x2, true},          {0x2, 0x8, false},         {0x2, 0x1, true},       {0x800, 0x2000, false},
        {0x800, 0x1, true},        {0x8, 0x8, false},         {0x10, 0x400, false},   {0x20, 0x20, false},
        {0x0, 0x4, false},         {0x0, 0x80, false},        {0x0, 0x100, false},    {0x0, 0x20, false},
        {0x1000, 0x800, false},    {0x1000, 0x1, true},       {0x84001, 0x2, true},   {0x4, 0x1, true},
    };
    for (const Case& c : cases) {
        FlagsEffect main(c.main), candidate(c.candidate);
        EXPECT_EQ(main.isCompatibleWith(candidate), c.accepted) << std::hex << c.main << " / " << c.candidate;
    }
    FlagsEffect self(0x1);
    EXPECT_FALSE(self.isCompatibleWith(self));
}

} // namespace
