/*
 * Checks which picture size levels are offered and how the current cap is kept. A table drives the
 * calculation directly with machine, texture limit and stored cap. The other tests go through the
 * class's static state, which their fixture resets around each test, and the user default behind
 * it.
 */
#include "capture/writers/PictureResolution.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "tests/capture/writers/PictureResolutionTestSupport.h"

TEST(PictureResolutionTest, LevelsByMachineTextureSizeAndStoredCap) {
    struct Case {
        const char* machine;
        int maxTexture;
        float stored;
        int levelCount, index;
        float cap;
    };
    // On x86_64 with 8192, a stored 0, -5 or infinity counts as no choice and gives the last level
    // with 16. A stored 0.3 stays the cap although the index is that of the lowest level. A
    // texture size of 0 gives no levels and a cap of 2.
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
        const auto levels = PictureResolution::computeLevels(c.machine, c.maxTexture, c.stored);
        SCOPED_TRACE(std::string(c.machine) + " " + std::to_string(c.maxTexture) + " " + std::to_string(c.stored));
        EXPECT_EQ(levels.levelCount, c.levelCount);
        EXPECT_EQ(levels.currentIndex, c.index);
        EXPECT_FLOAT_EQ(levels.currentCap, c.cap);
    }
}

using PictureResolutionClassTest = PictureResolutionGLTest;

TEST_F(PictureResolutionClassTest, CurrentCapIsReadOnceFromTheUserDefault) {
    platform::UserDefaults::standard().setFloat(PictureResolution::defaultsKey, 0.5f);
    const float first = PictureResolution::currentMP();
    EXPECT_GT(first, 0);
    // Changed after the first read, so an unchanged answer shows that the default is not consulted
    // again.
    platform::UserDefaults::standard().setFloat(PictureResolution::defaultsKey, 0.7f);
    EXPECT_FLOAT_EQ(PictureResolution::currentMP(), first);
}

TEST_F(PictureResolutionClassTest, SettingTheLastLevelLiftsTheCap) {
    // The result is dropped: the call makes the one-time set-up run before the levels are counted.
    PictureResolution::currentMP();
    const int count = PictureResolution::levelCount();
    ASSERT_GE(count, 2);
    PictureResolution::setIndex(0);
    EXPECT_FLOAT_EQ(PictureResolution::currentMP(), 0.5f);
    EXPECT_FLOAT_EQ(platform::UserDefaults::standard().floatForKey(PictureResolution::defaultsKey), 0.5f);
    PictureResolution::setIndex(count - 1);
    EXPECT_FLOAT_EQ(PictureResolution::currentMP(), PictureResolution::uncapped);
}
