/*
 * Checks how pictures are found by name in the bundle folder, kept after the first load, and
 * refused when they are missing or unreadable. Each test gets its own bundle folder inside a
 * temporary home and writes its picture files there. The folder setting and the named cache are
 * shared by the whole process, so both are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/UIImage.h"
#include "tests/support/TempHome.h"

using platform::UIImage;

namespace {

class UIImageTest : public TempHomeTest {
protected:
    void SetUp() override {
        // The base class goes first, because the folder is made under its home path.
        TempHomeTest::SetUp();
        folder = homePath() / "bundle";
        std::filesystem::create_directories(folder);
        platform::BundleResources::setFolderForTesting(folder);
        UIImage::clearNamedCache();
    }
    void TearDown() override {
        platform::BundleResources::setFolderForTesting({});
        UIImage::clearNamedCache();
        TempHomeTest::TearDown();
    }
    void writePng(const std::string& name, int width, int height) {
        auto bytes = platform::ImageCodec::encodePng(platform::Image::blank(width, height));
        ASSERT_TRUE(bytes);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                             std::streamsize(bytes->size()));
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(UIImageTest, NamedPicturesComeFromTheBundleOnceWithOrWithoutExtension) {
    writePng("gear.png", 60, 40);
    writePng("photobutton.png", 150, 150);
    auto gear = UIImage::named("gear.png");
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->size(), (platform::Size{60, 40}));
    // This compares pointers: the second request must return the same object, not an equal
    // picture.
    EXPECT_EQ(UIImage::named("gear.png"), gear);  // decoded once
    auto shutter = UIImage::named("photobutton");
    ASSERT_TRUE(shutter);
    EXPECT_EQ(shutter->size().width, 150);
}

TEST_F(UIImageTest, MissingBrokenAndEscapingNamesGiveNothing) {
    std::ofstream(folder / "broken.png") << "not a picture";
    EXPECT_EQ(UIImage::named("absent.png"), nullptr);
    EXPECT_EQ(UIImage::named("broken.png"), nullptr);
    EXPECT_EQ(UIImage::named("../outside.png"), nullptr);
    EXPECT_EQ(UIImage::withImage(platform::Image{}), nullptr);
    auto doubled = UIImage::withImage(platform::Image::blank(100, 50), 2);
    // At scale 2, 100 × 50 pixels measure 50 × 25 points.
    EXPECT_EQ(doubled->size(), (platform::Size{50, 25}));
}
