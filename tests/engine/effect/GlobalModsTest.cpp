/*
 * Checks the picture-wide rotation, flips and quarter turns of GlobalMods, together with the
 * sequence stamp that marks a change. The tests go from the neutral state through single changes
 * and combinations to copying and archiving. Neutral means rotation 0.5, both flips 1 and no
 * quarter turns, and hasMods answers whether an object has left that state.
 */
#include "engine/effect/GlobalMods.h"

#include <gtest/gtest.h>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

// Encodes to a string and decodes it again; the cast gives null when the decoded root is not a
// GlobalMods, so callers check for null before using it.
std::shared_ptr<GlobalMods> roundTrip(const std::shared_ptr<GlobalMods>& mods) {
    return std::dynamic_pointer_cast<GlobalMods>(
        platform::KeyedUnarchiver::unarchiveRootObject(platform::KeyedArchiver::archivedStringWithRootObject(mods)));
}

} // namespace

TEST(GlobalMods, NewObjectIsNeutral) {
    GlobalMods mods;
    EXPECT_FLOAT_EQ(mods.rotation(), 0.5f);
    EXPECT_EQ(mods.flipHorizontal(), 1);
    EXPECT_EQ(mods.flipVertical(), 1);
    EXPECT_EQ(mods.largeRotation(), 0);
    EXPECT_FALSE(mods.hasMods());
    EXPECT_FALSE(mods.needsColorMap());
}

// Quarter turns count as mods but need no colour map, while rotation and flips need one. The plain
// flip setters change the value and leave the stamp alone, unlike the change methods.
TEST(GlobalMods, WhichChangesRenewTheStamp) {
    struct Case {
        const char* name;
        void (*change)(GlobalMods&);
        bool renews;
        bool needsColorMap;
        bool hasMods;
    };
    const Case cases[] = {
        {"setRotation", [](GlobalMods& m) { m.setRotation(0.7f); }, true, true, true},
        {"setLargeRotation", [](GlobalMods& m) { m.setLargeRotation(2); }, true, false, true},
        {"changeLargeRotation", [](GlobalMods& m) { m.changeLargeRotation(); }, true, false, true},
        {"changeFlipHorizontal", [](GlobalMods& m) { m.changeFlipHorizontal(); }, true, true, true},
        {"changeFlipVertical", [](GlobalMods& m) { m.changeFlipVertical(); }, true, true, true},
        {"setFlipHorizontal", [](GlobalMods& m) { m.setFlipHorizontal(-1); }, false, true, true},
        {"setFlipVertical", [](GlobalMods& m) { m.setFlipVertical(-1); }, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps one change from adding to the next.
        GlobalMods mods;
        // A random stamp can repeat; pin a known one so a renewal is visible.
        mods.setSequence(-7);
        c.change(mods);
        EXPECT_EQ(mods.sequence() != -7, c.renews);
        EXPECT_EQ(mods.needsColorMap(), c.needsColorMap);
        EXPECT_EQ(mods.hasMods(), c.hasMods);
    }
}

TEST(GlobalMods, FourQuarterTurnsAndTwoFlipsComeBackToNeutral) {
    GlobalMods mods;
    for (int i = 0; i < 4; ++i) mods.changeLargeRotation();
    EXPECT_EQ(mods.largeRotation(), 0);
    // Pinned after the turns, so that only the flips can renew it. Two flips restore the value 1
    // but not the stamp: it records that something changed, not what the values are.
    mods.setSequence(-7);
    mods.changeFlipHorizontal();
    mods.changeFlipHorizontal();
    EXPECT_EQ(mods.flipHorizontal(), 1);
    EXPECT_NE(mods.sequence(), -7);
    EXPECT_FALSE(mods.hasMods());
}

TEST(GlobalMods, ResetReturnsToNeutral) {
    GlobalMods mods;
    mods.setRotation(0.1f);
    mods.changeFlipVertical();
    mods.setLargeRotation(3);
    mods.reset();
    EXPECT_FALSE(mods.hasMods());
}

TEST(GlobalMods, CopyMatchesUntilEitherChanges) {
    GlobalMods mods;
    mods.setRotation(0.25f);
    mods.changeFlipVertical();
    auto copy = mods.copy();
    EXPECT_TRUE(copy->matches(mods));
    EXPECT_FLOAT_EQ(copy->rotation(), 0.25f);
    EXPECT_EQ(copy->flipVertical(), -1);
    // The values stay equal and only the stamp differs, which is enough to end the match.
    copy->setSequence(mods.sequence() + 1);
    EXPECT_FALSE(copy->matches(mods));
}

TEST(GlobalMods, ArchiveRoundTripKeepsTheValues) {
    auto mods = std::make_shared<GlobalMods>();
    mods->setRotation(0.3f);
    mods->changeFlipHorizontal();
    mods->setLargeRotation(1);
    auto decoded = roundTrip(mods);
    ASSERT_NE(decoded, nullptr);
    EXPECT_FLOAT_EQ(decoded->rotation(), 0.3f);
    EXPECT_EQ(decoded->flipHorizontal(), -1);
    EXPECT_EQ(decoded->flipVertical(), 1);
    EXPECT_EQ(decoded->largeRotation(), 1);
}

TEST(GlobalMods, MissingKeysStayNeutralAndOutOfRangeValuesAreBroughtIntoRange) {
    GlobalMods mods;
    platform::KeyedArchiver coder;
    // Written straight to the coder, so no setter has limited the values. A flip of 5 is read as
    // 1, and -7 quarter turns become 1, since -7 + 2 * 4 = 1.
    coder.encodeInt32(5, "flipVertical");
    coder.encodeInt32(-7, "largeRotation");
    auto decoder = platform::KeyedUnarchiver::fromString(coder.toString());
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(mods.initWithCoder(*decoder));
    EXPECT_FLOAT_EQ(mods.rotation(), 0.5f);
    EXPECT_EQ(mods.flipHorizontal(), 1);
    EXPECT_EQ(mods.flipVertical(), 1);
    EXPECT_EQ(mods.largeRotation(), 1);
}
