// The user's own sticker pictures: saved with a thumbnail into the "Stickers" store, made a kind
// of the registry, drawn, and deleted with their files.
#include "library/UserStickerPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/layers/UserImageStickerClass.h"
#include "library/PhotoPickerDB.h"
#include "platform/gl/GLLock.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/layers/StickerGLTest.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/DrawWhileChanging.h"

namespace fs = std::filesystem;

namespace {

class UserStickerPicture : public StickerGLTest {
protected:
    void SetUp() override {
        StickerGLTest::SetUp();
        PhotoPickerDB::resetSharedStoresForTesting();
    }
    void TearDown() override {
        PhotoPickerDB::resetSharedStoresForTesting();
        StickerGLTest::TearDown();
    }

    fs::path writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = bundle() / name;
        testpictures::write(path, bytes);
        return path;
    }
    static std::shared_ptr<PhotoPickerDB> store() { return PhotoPickerDB::theStickerPhotoDB(); }
    static std::string fileOf(const std::shared_ptr<StickerClass>& kind) {
        auto user = std::dynamic_pointer_cast<UserImageStickerClass>(kind);
        return user ? user->file() : std::string();
    }
};

// A GIF is kept as its own bytes, a PNG as PNG (its alpha), anything else as JPEG; each gets its
// thumbnail and becomes the kind that its restore key finds, in the user's group.
TEST_F(UserStickerPicture, SavedWithItsThumbnailAndAddedToTheRegistry) {
    const platform::Image picture = testpictures::quadrants(600, 400);
    const auto gif = testpictures::encodeGif(4, 4, {255, 0, 0, 0, 0, 255}, {{0, 0, 4, 4, 0.1, 0, -1, std::vector<std::uint8_t>(16, 1)}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* extension;
    };
    for (const Case& c : {Case{"photo.jpg", *platform::ImageCodec::encodeJpeg(picture, 0.9f), ".jpg"},
                          Case{"drawing.png", *platform::ImageCodec::encodePng(picture), ".png"},
                          Case{"moving.gif", gif, ".gif"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto added = addUserStickerPictureFile(writeFile(c.name, c.bytes), &error);
        ASSERT_NE(added, nullptr) << error;
        const std::string file = fileOf(added);
        EXPECT_EQ(fs::path(file).extension(), c.extension);
        EXPECT_EQ(added->restoreKey(), "UserImageStickerClass(" + file + ")");
        EXPECT_EQ(StickerClass::stickerClassByRestoreKey(added->restoreKey()), added);
        EXPECT_TRUE(added->userDefined());
        EXPECT_TRUE(fs::exists(store()->thumbnailPathForFile(file)));
    }
    const auto thumbnail = platform::ImageCodec::decodeFile(store()->thumbnailPathForFile(store()->files().front()));
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_EQ(thumbnail->width, 438);
    EXPECT_EQ(thumbnail->height, 292);
    int low = 0, high = 0;
    StickerClass::getRangeForGroup(7, low, high);
    EXPECT_EQ(low, 213);
    EXPECT_EQ(high, 217) << "three pictures and the item that adds one";
}

TEST_F(UserStickerPicture, FilesThatAreNoPictureAreRefusedAndNothingIsWritten) {
    const auto kinds = StickerClass::stickerClasses().size();
    for (const fs::path& path : {bundle() / "missing.jpg", writeFile("notes.jpg", {'h', 'e', 'l', 'l', 'o'}),
                                 writeFile("empty.png", {}), bundle()}) {
        std::string error;
        EXPECT_EQ(addUserStickerPictureFile(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(addUserStickerPicture(platform::Image{}, nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(store()->files().empty());
    EXPECT_TRUE(store()->thumbs().empty());
    EXPECT_EQ(StickerClass::stickerClasses().size(), kinds);
}

// Placed full screen the picture shows upright at its own proportions; deleted, its picture and
// thumbnail go and whoever still holds the kind draws nothing.
TEST_F(UserStickerPicture, PlacedThenDeletedWithItsFiles) {
    RenderTarget target(64, 64);
    auto added = addUserStickerPicture(testpictures::quadrants(80, 40), nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->defaultWidth(), 0.33f);
    const std::string file = fileOf(added);
    auto effect = makeEffect(target);
    auto sticker = placed(added, 0, 0, 1, 0.5f);
    added->drawSticker(*sticker, *effect);
    drainTextureQueue();
    clearTo({100, 100, 100, 255});
    added->drawSticker(*sticker, *effect);
    EXPECT_FLOAT_EQ(added->aspectRatio(), 0.5f);
    // Stored as JPEG: 32 x 16 pixels centred, columns 16 to 47, rows 24 to 39 from the top.
    EXPECT_TRUE(near(pixelFromTop(target, 21, 27), {255, 0, 0, 255}, 14));
    EXPECT_TRUE(near(pixelFromTop(target, 43, 36), {255, 255, 255, 255}, 14));

    added->remove();
    EXPECT_TRUE(store()->files().empty());
    EXPECT_FALSE(fs::exists(store()->directory() / file));
    EXPECT_FALSE(fs::exists(store()->thumbnailPathForFile(file)));
    EXPECT_EQ(StickerClass::stickerClassByRestoreKey(added->restoreKey()), nullptr);
    clearTo({100, 100, 100, 255});
    added->drawSticker(*sticker, *effect);
    expectPixelNear(21, 36, {100, 100, 100, 255}, 0);
}

// A render thread draws the icons of the user kinds while the main thread adds and deletes them:
// the registry hands out snapshots, so neither side sees a list being changed.
TEST_F(UserStickerPicture, IconsDrawOnARenderThreadWhileUserKindsComeAndGo) {
    const auto builtIn = StickerClass::stickerClasses().size();
    const auto drawIcons = [&] {
        RenderTarget target(40, 40);
        for (const auto& kind : StickerClass::stickerClasses())
            if (kind->userDefined()) kind->drawIconInView(view, 40, 40, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    };
    const auto addThreeAndRemoveThem = [&] {
        std::vector<std::shared_ptr<StickerClass>> added;
        for (int i = 0; i < 3; ++i) added.push_back(addUserStickerPicture(testpictures::quadrants(30, 20), nullptr));
        for (auto& kind : added) {
            EXPECT_NE(kind, nullptr);
            if (kind) kind->remove();
        }
    };
    drawWhileChanging(context(), drawIcons, addThreeAndRemoveThem);
    EXPECT_EQ(StickerClass::stickerClasses().size(), builtIn);
    EXPECT_TRUE(store()->files().empty());
}

} // namespace
