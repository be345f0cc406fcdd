/*
 * Checks the resolution list's labels and length against the picture cap, which needs a current GL
 * context.
 */
#include "library/ResolutionSettingsViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "capture/writers/PictureResolution.h"
#include "tests/capture/writers/PictureResolutionTestSupport.h"

namespace {

using Controller = ResolutionSettingsViewController;

// The levels depend on the texture size of the current context.
using ResolutionSettingsClassTest = PictureResolutionGLTest;

TEST_F(ResolutionSettingsClassTest, LabelsMarkTheFirstAndLastListedLevels) {
    PictureResolution::currentMP();
    const auto list = Controller::settingList();
    // Stops the test here on a shorter list, before the second entry is read.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list.front(), "<.5 MP (faster)");
    EXPECT_EQ(list[1], ".7 MP");
    // Four levels end in ">2 MP (slower)", three in ">1 MP (slower)".
    EXPECT_EQ(list.back(), ">" + std::string(list.size() == 4 ? "2 MP" : "1 MP") + " (slower)");
    EXPECT_EQ(Controller::stringForSetting(10), "");
}

TEST_F(ResolutionSettingsClassTest, TheScreenListsAsManyLevelsAsThePictureCapOffers) {
    // Unlike the test above, nothing here calls currentMP first, so the list itself has to bring
    // about the cap.
    const auto list = Controller::settingList();
    EXPECT_EQ(static_cast<int>(list.size()), PictureResolution::levelCount());
    EXPECT_EQ(list.back().front(), '>') << "the last level is marked before anything else asked for the cap";
}

} // namespace
