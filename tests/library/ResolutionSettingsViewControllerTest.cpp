#include <gtest/gtest.h>

#include <limits>

#include "library/ResolutionSettingsViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

namespace {

using Controller = ResolutionSettingsViewController;

TEST(ResolutionSettingsViewControllerTest, LevelsByMachineTextureSizeAndStoredCap) {
    struct Case {
        const char* machine;
        int maxTexture;
        float stored;
        int levelCount, index;
        float cap;
    };
    const Case cases[] = {
        {"x86_64", 8192, 0, 4, 3, 16},
        {"x86_64", 8192, 1.0f, 4, 2, 1.0f},
        {"iPod4,1", 8192, 0, 2, 0, 0.5f},
        {"iPad2,1", 8192, 0, 2, 1, 16},
        {"x86_64", 1024, 0, 3, 2, 16},
        {"x86_64", 8192, 0.3f, 4, 0, 0.3f},
        {"x86_64", 0, 0, 0, 0, 2},
        {"x86_64", 8192, -5, 4, 3, 16},
        {"x86_64", 8192, std::numeric_limits<float>::infinity(), 4, 3, 16},
    };
    for (const Case& c : cases) {
        const auto levels = Controller::computeLevels(c.machine, c.maxTexture, c.stored);
        SCOPED_TRACE(std::string(c.machine) + " " + std::to_string(c.maxTexture) + " " + std::to_string(c.stored));
        EXPECT_EQ(levels.levelCount, c.levelCount);
        EXPECT_EQ(levels.currentIndex, c.index);
        EXPECT_FLOAT_EQ(levels.currentCap, c.cap);
    }
}

// The set-up reads the texture size of the current context, as it does inside a picture pass.
class ResolutionSettingsClassTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        Controller::resetForTesting();
    }
    void TearDown() override {
        Controller::resetForTesting();
        HeadlessGLTest::TearDown();
    }

    TempHome home;
};

TEST_F(ResolutionSettingsClassTest, CurrentCapIsReadOnceFromTheUserDefault) {
    platform::UserDefaults::standard().setFloat(Controller::defaultsKey, 0.5f);
    const float first = Controller::currentMP();
    EXPECT_GT(first, 0);
    platform::UserDefaults::standard().setFloat(Controller::defaultsKey, 0.7f);
    EXPECT_FLOAT_EQ(Controller::currentMP(), first);
}

TEST_F(ResolutionSettingsClassTest, LabelsMarkTheFirstAndLastListedLevels) {
    Controller::currentMP();
    const auto list = Controller::settingList();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list.front(), "<.5 MP (faster)");
    EXPECT_EQ(list[1], ".7 MP");
    EXPECT_EQ(list.back(), ">" + std::string(list.size() == 4 ? "2 MP" : "1 MP") + " (slower)");
    EXPECT_EQ(Controller::stringForSetting(10), "");
}

TEST_F(ResolutionSettingsClassTest, SettingTheLastLevelLiftsTheCap) {
    Controller::currentMP();
    const int count = static_cast<int>(Controller::settingList().size());
    ASSERT_GE(count, 2);
    Controller::setIndex(0);
    EXPECT_FLOAT_EQ(Controller::currentMP(), 0.5f);
    EXPECT_FLOAT_EQ(platform::UserDefaults::standard().floatForKey(Controller::defaultsKey), 0.5f);
    Controller::setIndex(count - 1);
    EXPECT_FLOAT_EQ(Controller::currentMP(), Controller::uncapped);
}

} // namespace
