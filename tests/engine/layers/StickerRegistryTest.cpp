// The registry of sticker kinds, the spec strings it is made from and what each kind answers the
// effect scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/layers/EffectStickerClass.h"
#include "engine/layers/FileStickerClass.h"
#include "engine/layers/OverlayStickerClass.h"
#include "engine/layers/SolidColorStickerClass.h"
#include "engine/layers/SourceStickerClass.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "engine/layers/StickerTable.h"
#include "engine/layers/UserImageStickerClass.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/engine/layers/FakeStickerStore.h"

namespace {

// Counts how often it is made: the parser must not make objects of classes that are no stickers.
class CountedObject : public platform::Object {
public:
    // Counting in the constructor catches an object even if it is thrown away at once.
    CountedObject() { ++made; }
    static inline int made = 0;
};
// Registered by name like the real classes, so that the parser turns it down for what it is and
// not merely because the name is unknown.
VANTOR_REGISTER_ROOT_CLASS(CountedObject);

// The registry is static and outlives a test, so it is reset on both sides of each one. The fake
// store is a member: it exists before SetUp and until after TearDown, so both resets run while it
// is there.
class StickerRegistry : public ::testing::Test {
protected:
    void SetUp() override { StickerClass::resetForTesting(); }
    void TearDown() override { StickerClass::resetForTesting(); }

    FakeStickerStoreScope store;
};

std::string classNameOfRow(std::string_view row) {
    // Cuts at the first bracket of either sort, so
    // "FileStickerClass(heart-rgb.jpg,.2)[growshrink]" gives "FileStickerClass". A row without
    // brackets finds no position and is kept whole.
    const std::string text(row.substr(0, row.find_first_of("([")));
    return text;
}

TEST_F(StickerRegistry, EveryRowMakesItsKindInOrderThenTheUserPictures) {
    store->add("000000001.png");
    store->add("000000002.jpg");
    const auto kinds = StickerClass::stickerClasses();
    // 213 kinds from the table and the two pictures put into the store above.
    ASSERT_EQ(kinds.size(), 215u);
    std::size_t index = 0;
    for (std::string_view row : stickerTable()) {
        // A group separator makes no kind, so it must not advance the index, or each later row
        // would be compared with the wrong kind.
        if (row == "newgroup") continue;
        // Stops before a longer table could be compared with user pictures or read past the end of
        // the list.
        ASSERT_LT(index, 213u);
        EXPECT_EQ(kinds[index]->restoreKey(), row) << index;
        EXPECT_EQ(kinds[index]->className(), classNameOfRow(row)) << row;
        ++index;
    }
    // The loop alone would also pass with a table that is too short; this pins the number of rows
    // that make a kind.
    EXPECT_EQ(index, 213u);
    EXPECT_EQ(kinds[213]->restoreKey(), "UserImageStickerClass(000000001.png)");
    EXPECT_EQ(kinds[214]->restoreKey(), "UserImageStickerClass(000000002.jpg)");
    EXPECT_TRUE(kinds[214]->userDefined());
    EXPECT_FALSE(kinds[0]->userDefined());
    // Effect miniatures get their entry whether or not their effect has been built.
    auto dither = std::dynamic_pointer_cast<EffectStickerClass>(kinds[82]);
    // The cast gives null if the table has moved and another class stands at 82, so the test stops
    // before using it.
    ASSERT_NE(dither, nullptr);
    EXPECT_EQ(dither->effectClass(), "DitherEffect");
    EXPECT_EQ(dither->description(), "EffectStickerClass(DitherEffect)");
}

TEST_F(StickerRegistry, GroupRangesEndWithTheItemThatAddsAPicture) {
    store->add("000000001.png");
    store->add("000000002.jpg");
    // Each range is low inclusive and high exclusive, and begins where the one before ends. The
    // last holds the two user pictures and one place more for the item that adds a picture: 213 +
    // 2 + 1 = 216, although there are only 215 kinds.
    const std::pair<int, int> expected[] = {{0, 10}, {10, 25}, {25, 41}, {41, 50},
                                            {50, 75}, {75, 201}, {201, 213}, {213, 216}};
    for (int group = 0; group < StickerClass::groupCount; ++group) {
        // Starting from -1, which no expected range contains, shows up a call that leaves the
        // results unwritten.
        int low = -1, high = -1;
        StickerClass::getRangeForGroup(group, low, high);
        EXPECT_EQ(std::pair(low, high), expected[group]) << "group " << group;
    }
    // Numbers on either side of the valid groups 0 to 7 get the range of group 0.
    for (int outside : {-1, 8, 9}) {
        int low = -1, high = -1;
        StickerClass::getRangeForGroup(outside, low, high);
        EXPECT_EQ(std::pair(low, high), std::pair(0, 10)) << "group " << outside;
    }
}

TEST_F(StickerRegistry, LookupsAddingAndRemovingUserKinds) {
    store->add("000000001.png");
    EXPECT_EQ(StickerClass::stickerClassAtIndex(-1), nullptr);
    // With one user picture there are 214 kinds, so 213 is the last index and 214 the first beyond
    // the end.
    EXPECT_EQ(StickerClass::stickerClassAtIndex(214), nullptr);
    auto first = StickerClass::stickerClassAtIndex(213);
    ASSERT_NE(first, nullptr);
    // Compares pointers: the lookup has to return the registry's own object, not an equal one
    // newly made from the key.
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey("UserImageStickerClass(000000001.png)"), first);
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey("UserImageStickerClass(000000009.png)"), nullptr);
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey("FileStickerClass(cat-ear-rgb.jpg,.2)[flipX]"),
              StickerClass::stickerClassAtIndex(34));

    // A picture the user adds becomes one kind, however often it is added.
    store->add("000000002.png");
    auto added = StickerClass::addUserDefinedStickerClass("000000002.png");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(StickerClass::addUserDefinedStickerClass("000000002.png"), added);
    EXPECT_EQ(StickerClass::stickerClassAtIndex(214), added);
    // The expected value is a float widened to double. Writing 0.33 as a double would differ by
    // about 1e-8 and fail.
    EXPECT_DOUBLE_EQ(added->defaultWidth(), 0.33f);

    // Removing a user kind deletes its picture and thumbnail and takes it out of its group.
    first->remove();
    // The store is asked once, under the thumbnail's name and not the picture's.
    EXPECT_EQ(store->deleted, std::vector<std::string>{"thumb000000001.png"});
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey("UserImageStickerClass(000000001.png)"), nullptr);
    // The kinds behind a removed one move up, so the picture added at 214 is now at 213. An index
    // must not be kept across a removal.
    EXPECT_EQ(StickerClass::stickerClassAtIndex(213), added);
    int low = 0, high = 0;
    StickerClass::getRangeForGroup(7, low, high);
    // One user picture is left, and the place for adding another: 213 + 1 + 1 = 215.
    EXPECT_EQ(std::pair(low, high), std::pair(213, 215));
}

TEST(StickerSpec, OptionsArgumentsAndStringsThatMakeNoKind) {
    struct Case {
        const char* spec;
        const char* className;
        // 1 for a picture drawn as it is and -1 for one mirrored by the option; the kinds here
        // that are not picture files answer 0.
        int flipX;
        bool growShrink, blackBackground, fadedEdges, noBlend;
        // 0.5 is what a kind keeps when its spec gives no usable width.
        float defaultWidth;
    };
    const Case cases[] = {
        {"FileStickerClass(cat-ear-rgb.jpg,.2)[flipX]", "FileStickerClass", -1, false, false, false, false, 0.2f},
        {"FileStickerClass(cat-ear-rgb.jpg,.2)", "FileStickerClass", 1, false, false, false, false, 0.2f},
        {"FileStickerClass(arrow_right.png)[growshrink,blackbackground]", "FileStickerClass", 1, true, true, false,
         false, 0.5f},
        {"SourceStickerClass", "SourceStickerClass", 0, false, false, false, false, 0.5f},
        {"SourceStickerClass(1)[fadededges]", "SourceStickerClass", 0, false, false, true, false, 0.5f},
        {"EffectStickerClass(HueShiftEffect)[noblend]", "EffectStickerClass", 0, false, false, false, true, 0.5f},
        // Unknown options are ignored; a width that is no positive number keeps the default.
        {"FileStickerClass(heart-rgb.jpg,.2)[sparkle,growshrink]", "FileStickerClass", 1, true, false, false, false,
         0.2f},
        {"FileStickerClass(heart-rgb.jpg,big)", "FileStickerClass", 1, false, false, false, false, 0.5f},
        {"FileStickerClass(heart-rgb.jpg,-1)", "FileStickerClass", 1, false, false, false, false, 0.5f},
        // Brackets without room for their contents.
        {"SolidColorStickerClass[", "SolidColorStickerClass", 0, false, false, false, false, 0.5f},
        {"SourceStickerClass()", "SourceStickerClass", 0, false, false, false, false, 0.5f},
        {"SourceStickerClass(", "SourceStickerClass", 0, false, false, false, false, 0.5f},
        {"StickerClass", "StickerClass", 0, false, false, false, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        auto kind = StickerClass::createStickerClassFromString(c.spec);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->className(), c.className);
        EXPECT_EQ(kind->flipX(), c.flipX);
        EXPECT_EQ(kind->growShrink(), c.growShrink);
        EXPECT_EQ(kind->blackBackground(), c.blackBackground);
        EXPECT_EQ(kind->fadedEdges(), c.fadedEdges);
        EXPECT_EQ(kind->suppressBlending(), c.noBlend);
        EXPECT_FLOAT_EQ(kind->defaultWidth(), c.defaultWidth);
    }
    auto file = std::dynamic_pointer_cast<FileStickerClass>(
        StickerClass::createStickerClassFromString("FileStickerClass(cat-eye-rgb.jpg,.15)[flipX]"));
    ASSERT_NE(file, nullptr);
    // The name is the first argument alone, without the width or the options.
    EXPECT_EQ(file->name(), "cat-eye-rgb.jpg");
    EXPECT_NE(file->thumbnailTexture(), nullptr);
    auto png = std::dynamic_pointer_cast<FileStickerClass>(
        StickerClass::createStickerClassFromString("FileStickerClass(sniper.png,.4)"));
    ASSERT_NE(png, nullptr);
    // This picture has no thumbnail but does have a full texture, so code that wants a thumbnail
    // must be ready for null.
    EXPECT_EQ(png->thumbnailTexture(), nullptr);
    EXPECT_NE(png->texture(), nullptr);

    // The counter is shared by the whole process, so it is cleared just before the strings are
    // tried.
    CountedObject::made = 0;
    for (const char* other : {"CountedObject", "CountedObject(1)[flipX]", "Sticker", "NormalEffect", "Background",
                              "NoSuchClass(1)", "", "(", "[]"})
        EXPECT_EQ(StickerClass::createStickerClassFromString(other), nullptr) << other;
    // Null results alone would not prove this: the parser could have made the object and then
    // dropped it for having the wrong type. The count shows that the class is checked before
    // anything is made.
    EXPECT_EQ(CountedObject::made, 0);
}

// What the effect scene asks of each kind when it places and edits a sticker.
TEST(StickerKindQueries, ProportionsColoursAndNewStickers) {
    TestEnvironmentScope environment;
    // A value other than 1 tells the kinds that follow the picture's proportions from those that
    // are square: "SourceStickerClass" answers 0.75, its type 1 answers 1.
    environment->pictureAspectRatio = 0.75f;
    struct Case {
        const char* spec;
        bool fixedAspectRatio;
        int colorChangeCount;
        float aspectRatio;
        Sticker::RGB newColor;
    };
    const Case cases[] = {
        {"OverlayStickerClass(0)", false, 0, 1, {1, 1, 1}},
        {"OverlayStickerClass(1)[fadededges]", false, 1, 1, {1, 1, 1}},
        {"SolidColorStickerClass", false, 1, 1, {0, 0, 0}},
        {"SourceStickerClass(1)[fadededges]", true, 0, 1, {0, 0, 0}},
        {"SourceStickerClass", true, 0, 0.75f, {0, 0, 0}},
        {"EffectStickerClass(ThermalEffect)", true, 0, 0.75f, {0, 0, 0}},
        {"StickerClass", true, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        auto kind = StickerClass::createStickerClassFromString(c.spec);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->fixedAspectRatio(), c.fixedAspectRatio);
        EXPECT_EQ(kind->colorChangeCount(), c.colorChangeCount);
        EXPECT_FLOAT_EQ(kind->aspectRatio(), c.aspectRatio);
        // A fresh sticker for each case, so that a colour set by an earlier kind cannot carry
        // over.
        Sticker sticker;
        kind->initSticker(sticker);
        EXPECT_EQ(sticker.color(), c.newColor);
    }
    // Without a view the miniatures and windows take the square.
    environment->pictureAspectRatio = 0;
    EXPECT_FLOAT_EQ(StickerClass::createStickerClassFromString("SourceStickerClass")->aspectRatio(), 1);
}

TEST(StickerKindQueries, AUserPictureWithoutAStoreHasNothingToShow) {
    // The current store is global, so it is kept here and put back at the end. The checks between
    // are EXPECTs, which carry on after a failure; an ASSERT would return early and leave later
    // tests without their store.
    const auto previous = UserStickerStore::current();
    UserStickerStore::setCurrent(nullptr);
    auto kind = UserImageStickerClass::withFile("000000001.png");
    EXPECT_EQ(kind->texture(), nullptr);
    // With no picture to measure, the kind answers the ratio of a square.
    EXPECT_FLOAT_EQ(kind->aspectRatio(), 1);
    // Removing has to cope with there being no store to delete from.
    kind->remove();
    UserStickerStore::setCurrent(previous);
}

} // namespace
