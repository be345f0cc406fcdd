#include <gtest/gtest.h>

#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"
#include "engine/layers/BackgroundSpec.h"
#include "engine/layers/BackgroundTable.h"
#include "engine/layers/ColorBackground.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

namespace {

TEST(BackgroundSpec, ArgumentIsBetweenTheFirstParenthesisAndTheLastCharacter) {
    struct Case {
        const char* spec;
        const char* className;
        std::optional<std::string> argument;
    };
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
    EXPECT_EQ(entries, 74);
    EXPECT_EQ(groupEnds, 4);
    EXPECT_EQ(backgroundTable().front(), "ColorBackground(0)[boring]");
    EXPECT_EQ(backgroundTable().back(), "newgroup");
}

TEST(ColorBackgroundColours, StoredStringsAreCheckedAndWrittenInTheCLocale) {
    EXPECT_EQ(ColorBackground::colorString({1, 0, 0.5f}), "1.000000,0.000000,0.500000");
    EXPECT_EQ(ColorBackground::parseColorString("0,.5,0"), (std::array<float, 3>{0, 0.5f, 0}));
    for (const char* broken : {"", "1,0", "1,0,0,0", "a,b,c", "1;0;0", "1,,0"})
        EXPECT_FALSE(ColorBackground::parseColorString(broken).has_value()) << broken;
}

class BackgroundTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        static bool loaded = false;
        if (!loaded) Shader::loadSharedShaders();
        loaded = true;
        platform::UserDefaults::resetStandardForTesting();
        Background::resetForTesting();
    }
    void TearDown() override {
        disableAllVertexAttribArrays();
        glDisable(GL_BLEND);
        Background::resetForTesting();
        HeadlessGLTest::TearDown();
    }

    TempHome home;
    TestEnvironmentScope environment;
};

TEST_F(BackgroundTest, RegistryStartsWithBlackAndWhite) {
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
    EXPECT_EQ(Background::backgroundByClassName("ColorBackground"), list[0]);
    EXPECT_EQ(Background::backgroundByClassName("StandardEffect"), nullptr);
    int low = -1, high = -1;
    Background::getRangeForGroup(7, low, high);
    EXPECT_EQ(low, 0);
}

TEST_F(BackgroundTest, UserColoursAreKeptExceptForBlackAndWhite) {
    auto green = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(4)[boring]"));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->color(), (std::array<float, 3>{0, 0.5f, 0}));
    EXPECT_EQ(green->colorChangeCount(), 1);
    green->setColor({1, 0, 0, 1}, 0);
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("colorBackground4"), "1.000000,0.000000,0.000000");
    auto again = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(4)"));
    EXPECT_EQ(again->color(), (std::array<float, 3>{1, 0, 0}));

    auto white = std::dynamic_pointer_cast<ColorBackground>(Background::createBackgroundFromString("ColorBackground(1)"));
    EXPECT_EQ(white->colorChangeCount(), 0);
    white->setColor({1, 0, 0, 1}, 0);
    EXPECT_EQ(white->color(), (std::array<float, 3>{1, 1, 1}));
    EXPECT_FALSE(platform::UserDefaults::standard().containsKey("colorBackground1"));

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
    expectPixelNear(4, 4, {255, 0, 0, 0}, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    red->draw();
    glDisable(GL_BLEND);
    EXPECT_EQ(pixelAt(4, 4).b, 255);
    EXPECT_EQ(pixelAt(4, 4).r, 0);
}

} // namespace
