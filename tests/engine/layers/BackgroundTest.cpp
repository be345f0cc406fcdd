/*
 * Checks how spec strings become backgrounds and how the registry orders and finds them. A spec is
 * split into a class name and an argument; the registry makes an entry for each table row that is
 * not a separator, then one for each user picture, so the table's order fixes the indices that
 * ranges, index lookups and menu groups share. The registry, the user defaults and the picture
 * stores outlive a single test, so the BackgroundTest fixture resets them before each one. Stored
 * colours and pictures have to be in place before the objects that read them are made.
 */
#include <gtest/gtest.h>

#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"
#include "engine/layers/BackgroundLookup.h"
#include "engine/layers/BackgroundSpec.h"
#include "engine/layers/BackgroundTable.h"
#include "engine/layers/ColorBackground.h"
#include "engine/layers/UserImageBackground.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "library/PhotoPickerDB.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

// Counts how often it is made: a spec string naming it must not make one.
class BackgroundTestCountedEffect : public StandardEffect {
public:
    BackgroundTestCountedEffect() { ++made; }
    static inline int made = 0;
};
// Registering makes the name known to class lookups, so a spec naming it has to be refused for its
// kind and not as an unknown name.
VANTOR_REGISTER_CLASS(BackgroundTestCountedEffect, StandardEffect);

namespace {

TEST(BackgroundSpec, ArgumentIsBetweenTheFirstParenthesisAndTheLastCharacter) {
    struct Case {
        const char* spec;
        const char* className;
        std::optional<std::string> argument;
    };
    // Without a parenthesis there is no argument at all (nullopt), while "Foo(" and "Foo()" both
    // give an empty one. The "[boring]" suffix ends up in neither the class name nor the argument,
    // and a comma stays inside the argument for the class itself to split.
    for (const Case& c : {Case{"ColorBackground(3)[boring]", "ColorBackground", "3"},
                          Case{"FileBackground(canstockphoto2674038.jpg,0)", "FileBackground", "canstockphoto2674038.jpg,0"},
                          Case{"Background", "Background", std::nullopt},
                          Case{"ColorChangeBackground[boring]", "ColorChangeBackground", std::nullopt},
                          Case{"Foo(", "Foo", ""}, Case{"Foo()", "Foo", ""}}) {
        const auto parsed = BackgroundSpec::parse(c.spec, true);
        EXPECT_EQ(parsed.className, c.className) << c.spec;
        EXPECT_EQ(parsed.argument, c.argument) << c.spec;
    }
}

TEST(BackgroundTable, FourGroupsOfSeventyFourEntries) {
    int entries = 0, groupEnds = 0;
    for (std::string_view row : backgroundTable()) {
        ASSERT_FALSE(row.empty());
        (row == "newgroup" ? groupEnds : entries)++;
    }
    // 74 entries and four separators make 78 rows. A separator closes its group, which is why the
    // table starts with an entry and ends with "newgroup".
    EXPECT_EQ(entries, 74);
    EXPECT_EQ(groupEnds, 4);
    EXPECT_EQ(backgroundTable().front(), "ColorBackground(0)[boring]");
    EXPECT_EQ(backgroundTable().back(), "newgroup");
}

TEST(ColorBackgroundColours, StoredStringsAreCheckedAndWrittenInTheCLocale) {
    EXPECT_EQ(ColorBackground::colorString({1, 0, 0.5f}), "1.000000,0.000000,0.500000");
    // A number may leave out its leading zero, but there must be exactly three, parted by commas:
    // two, four, an empty one or another separator make the whole string invalid, and no partial
    // colour comes back.
    EXPECT_EQ(ColorBackground::parseColorString("0,.5,0"), (std::array<float, 3>{0, 0.5f, 0}));
    for (const char* broken : {"", "1,0", "1,0,0,0", "a,b,c", "1;0;0", "1,,0"})
        EXPECT_FALSE(ColorBackground::parseColorString(broken).has_value()) << broken;
}

class BackgroundTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // SetUp runs for every test; the static flag keeps the shared shaders to one load per
        // process.
        static bool loaded = false;
        if (!loaded) Shader::loadSharedShaders();
        loaded = true;
        // The home member is constructed before SetUp runs, so defaults and stores opened after
        // these resets belong to this test's home and not to the previous one's.
        platform::UserDefaults::resetStandardForTesting();
        PhotoPickerDB::resetSharedStoresForTesting();
        Background::resetForTesting();
    }
    void TearDown() override {
        // Draws may leave vertex arrays or blending enabled; both are switched off while the
        // context is still set up, before the base class tears down.
        disableAllVertexAttribArrays();
        glDisable(GL_BLEND);
        Background::resetForTesting();
        PhotoPickerDB::resetSharedStoresForTesting();
        HeadlessGLTest::TearDown();
    }

    TempHome home;
    TestEnvironmentScope environment;
};

TEST_F(BackgroundTest, RegistryStartsWithBlackAndWhite) {
    // The registry is filled on demand: black is null until backgrounds() has built the list, so
    // this check has to come before that call.
    EXPECT_EQ(Background::blackBackground(), nullptr);
    const auto list = Background::backgrounds();
    ASSERT_GE(list.size(), 11u);
    auto black = std::dynamic_pointer_cast<ColorBackground>(Background::blackBackground());
    auto white = std::dynamic_pointer_cast<ColorBackground>(Background::whiteBackground());
    ASSERT_NE(black, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(black->restoreKey(), "ColorBackground(0)[boring]");
    EXPECT_EQ(white->restoreKey(), "ColorBackground(1)[boring]");
    EXPECT_EQ(black->color(), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(white->color(), (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(Background::backgroundByRestoreKey("ColorBackground(4)[boring]"), list[4]);
    // Several entries share this class; the lookup answers the first of them in registry order.
    EXPECT_EQ(Background::backgroundByClassName("ColorBackground"), list[0]);
    EXPECT_EQ(Background::backgroundByClassName("StandardEffect"), nullptr);
    // Both start at -1, so the 0 expected below must have been written by the call, even for a
    // group that does not exist.
    int low = -1, high = -1;
    Background::getRangeForGroup(7, low, high);
    EXPECT_EQ(low, 0);
}

TEST_F(BackgroundTest, UserColoursAreKeptExceptForBlackAndWhite) {
    auto green = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(4)[boring]"));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->color(), (std::array<float, 3>{0, 0.5f, 0}));
    EXPECT_EQ(green->colorChangeCount(), 1);
    // The change goes to the defaults at once, under a key made with the index 4; the suffix of
    // the spec plays no part in it.
    green->setColor({1, 0, 0, 1}, 0);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("colorBackground4"), "1.000000,0.000000,0.000000");
    // This makes a second object instead of finding the first, so its red can only come from the
    // stored string. The spec without the suffix reads the same key.
    auto again = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(4)"));
    EXPECT_EQ(again->color(), (std::array<float, 3>{1, 0, 0}));

    // Index 1 is fixed: it offers no colour to change, and setColor neither alters the object nor
    // writes a key.
    auto white = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(1)"));
    EXPECT_EQ(white->colorChangeCount(), 0);
    white->setColor({1, 0, 0, 1}, 0);
    EXPECT_EQ(white->color(), (std::array<float, 3>{1, 1, 1}));
    EXPECT_FALSE(platform::UserDefaults::standard().containsKey("colorBackground1"));

    // Two numbers instead of three: the string is dropped as a whole, and entry 5 shows its
    // built-in grey of 0.75 instead of mixing in 0.1 and 0.2.
    platform::UserDefaults::standard().setString("colorBackground5", "0.1,0.2");
    auto edited = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(5)"));
    EXPECT_EQ(edited->color(), (std::array<float, 3>{0.75f, 0.75f, 0.75f}));
}

TEST_F(BackgroundTest, ColourFillsTheViewUnlessBlendedInAStage) {
    auto red = Background::createBackgroundFromString("ColorBackground(2)[boring]");
    ASSERT_NE(red, nullptr);
    red->setSize({8, 8});
    RenderTarget target(8, 8);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    red->draw();
    // With blending off the drawn value replaces all four channels, so the alpha of 1 from the
    // clear becomes 0.
    expectPixelNear(4, 4, {255, 0, 0, 0}, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The colour's alpha of 0 gives the source a weight of 0 and the target a weight of 1: blue
    // stays 255 and red stays 0, as if nothing had been drawn.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    red->draw();
    glDisable(GL_BLEND);
    EXPECT_EQ(pixelAt(4, 4).b, 255);
    EXPECT_EQ(pixelAt(4, 4).r, 0);
}

// Every row of the table makes its entry, so that the indices of the menu groups hold; the
// pictures of the user's background store follow in the store's order.
TEST_F(BackgroundTest, RegistryHasAnEntryForEveryRowThenTheUserPictures) {
    // The pictures are saved before the first call to backgrounds(), because the registry takes in
    // the store's files when it is built.
    auto store = PhotoPickerDB::theBackgroundPhotoDB();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store->saveImage(testpictures::quadrants(8, 6), testpictures::quadrants(4, 3)));
    const auto files = store->files();
    ASSERT_EQ(files.size(), 3u);

    const auto list = Background::backgrounds();
    // Separators make no entry, so an entry's index is its row less the separators above it: row
    // 11 is the first "newgroup", and row 12 becomes entry 11, where group 1 begins.
    std::vector<std::string> expected;
    for (std::string_view row : backgroundTable())
        if (row != "newgroup") expected.emplace_back(row);
    for (const std::string& file : files) expected.push_back("UserImageBackground(" + file + ")");
    std::vector<std::string> keys;
    for (const auto& background : list) keys.push_back(background->restoreKey());
    EXPECT_EQ(keys, expected);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->userDefined(), i >= 74) << keys[i];

    struct Range {
        int group, low, high;
    };
    // The user group reaches one past the last entry, for the item that adds a picture; a group
    // outside 0 to 4 answers the colours.
    for (const Range& r : {Range{0, 0, 11}, Range{1, 11, 32}, Range{2, 32, 60}, Range{3, 60, 74}, Range{4, 74, 78},
                           Range{7, 0, 11}, Range{-1, 0, 11}}) {
        // Reset for each group, so that a call which writes nothing cannot pass on the previous
        // group's numbers.
        int low = -1, high = -1;
        Background::getRangeForGroup(r.group, low, high);
        EXPECT_EQ(low, r.low) << "group " << r.group;
        EXPECT_EQ(high, r.high) << "group " << r.group;
    }
    // Ranges include low and exclude high. Three pictures take 74 to 76, and a high of 78 leaves
    // 77 to the adding item, which has no background: the lookup answers null there, as it does
    // for a negative index.
    EXPECT_EQ(Background::backgroundAtIndex(76), list[76]);
    EXPECT_EQ(Background::backgroundAtIndex(77), nullptr);
    EXPECT_EQ(Background::backgroundAtIndex(-1), nullptr);
}

TEST_F(BackgroundTest, SpecStringsMakeOnlyKindsOfBackground) {
    struct Case {
        const char* spec;
        const char* className;  // nullptr: nothing is made
    };
    // UserImageBackground(x.jpg) is made although this test saved no such picture; making one from
    // a spec does not ask for the file, unlike BackgroundLookup::find further down. "(" and the
    // empty string both come down to an empty class name, which makes nothing.
    for (const Case& c : {Case{"ColorBackground(3)[boring]", "ColorBackground"}, Case{"Background", "Background"},
                          Case{"StripesBackground", "StripesBackground"}, Case{"UserImageBackground(x.jpg)", "UserImageBackground"},
                          Case{"NoSuchBackground(1)", nullptr}, Case{"BackgroundTestCountedEffect(3)", nullptr},
                          Case{"StandardEffect", nullptr}, Case{"Foo(", nullptr}, Case{"(", nullptr}, Case{"", nullptr}}) {
        const auto background = Background::createBackgroundFromString(c.spec);
        if (c.className) {
            ASSERT_NE(background, nullptr) << c.spec;
            EXPECT_EQ(background->className(), c.className) << c.spec;
        } else {
            EXPECT_EQ(background, nullptr) << c.spec;
        }
    }
    // A null result could also come from making the effect and throwing it away. The count of 0
    // shows that its kind is checked before any constructor runs.
    EXPECT_EQ(BackgroundTestCountedEffect::made, 0);
    auto indexed = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(3)[boring]"));
    EXPECT_EQ(indexed->colorIndex(), 3);
}

TEST_F(BackgroundTest, LookupsAndUserBackgroundsAddedLater) {
    EXPECT_EQ(Background::backgroundByClassName("EffectBackground")->restoreKey(), "EffectBackground(TunnelEffect)");
    // The class name has to match exactly: "Background" finds entry 60, not entry 0, whose class
    // is ColorBackground.
    EXPECT_EQ(Background::backgroundByClassName("Background"), Background::backgroundAtIndex(60));
    EXPECT_EQ(Background::backgroundByClassName("Space3DBackground"), Background::backgroundAtIndex(71));
    EXPECT_EQ(Background::backgroundByRestoreKey("UserImageBackground(000000001.jpg)"), nullptr);

    // Nothing was saved in the store, so the entry is made from the file name alone. It takes
    // index 74, the first one after the table's entries.
    const auto added = Background::addUserDefinedBackground("000000001.jpg");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->userDefined());
    EXPECT_EQ(Background::backgroundByRestoreKey("UserImageBackground(000000001.jpg)"), added);
    EXPECT_EQ(Background::backgroundAtIndex(74), added);
    // The same file again is the same entry.
    EXPECT_EQ(Background::addUserDefinedBackground("000000001.jpg"), added);
    // 74 from the table and one picture: the second call above added nothing. The user range then
    // ends at 76, one more than the 75 entries.
    EXPECT_EQ(Background::backgrounds().size(), 75u);
    int low = 0, high = 0;
    Background::getRangeForGroup(4, low, high);
    EXPECT_EQ(high, 76);
}

// What a user may type: a restore key finds the registry's entry, another spec string of a kind of
// background makes one, anything else says what is wrong with it.
TEST_F(BackgroundTest, LookupByRestoreKeyOrSpecStringSaysWhatIsWrong) {
    const auto added = Background::addUserDefinedBackground("000000004.png");
    struct Case {
        const char* text;
        std::shared_ptr<Background> entry;  // the registry's own entry, when one is meant
        const char* className;              // nullptr: none, with a problem naming this text
        const char* problem;
    };
    // Where entry is set, the result must be that very object; elsewhere just its class is
    // compared. An index beyond the built-in colours, such as 99, still makes a gradient. The last
    // four rows fail in different ways: an unknown name, a class that is no background, a
    // background class that cannot be made, and a picture that is not there.
    for (const Case& c : {Case{"ColorBackground(3)[boring]", Background::backgroundAtIndex(3), "ColorBackground", ""},
                          Case{"UserImageBackground(000000004.png)", added, "UserImageBackground", ""},
                          Case{"StripesBackground", nullptr, "StripesBackground", ""},
                          Case{"GradientBackground(99)", nullptr, "GradientBackground", ""},
                          Case{"NoSuchBackground(1)", nullptr, nullptr, "NoSuchBackground"},
                          Case{"NormalEffect", nullptr, nullptr, "not a kind of background"},
                          Case{"StarFieldBackground", nullptr, nullptr, "cannot be made"},
                          Case{"UserImageBackground(gone.jpg)", nullptr, nullptr, "gone.jpg"}}) {
        const BackgroundLookup found = BackgroundLookup::find(c.text);
        if (!c.className) {
            EXPECT_EQ(found.background, nullptr) << c.text;
            // The problem needs only to contain the given piece, so the wording around it is free
            // to change.
            EXPECT_NE(found.problem.find(c.problem), std::string::npos) << c.text << ": " << found.problem;
            continue;
        }
        ASSERT_NE(found.background, nullptr) << c.text << ": " << found.problem;
        EXPECT_EQ(found.background->className(), c.className) << c.text;
        if (c.entry) {
            EXPECT_EQ(found.background, c.entry) << c.text;
        }
    }
    struct Group {
        int index, group;
    };
    // The picture added above makes 75 entries, so 74 is in the user group and 75 in none. Here
    // the index of the adding item answers -1, although getRangeForGroup counts it into group 4.
    // The pairs 10 and 11, 59 and 60, and 73 and 74 lie on either side of a group's end.
    for (const Group& g : {Group{0, 0}, Group{10, 0}, Group{11, 1}, Group{59, 2}, Group{60, 3}, Group{73, 3},
                           Group{74, 4}, Group{75, -1}, Group{-1, -1}})
        EXPECT_EQ(backgroundGroupOfIndex(g.index), g.group) << g.index;
}

} // namespace
