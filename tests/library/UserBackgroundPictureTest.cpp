// The user's own background pictures: saved with a thumbnail into the "Backgrounds" store, made a
// background of the registry, drawn, and deleted with their files.
#include "library/UserBackgroundPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"
#include "engine/layers/UserImageBackground.h"
#include "engine/render/ThumbnailTexture.h"
#include "library/PhotoPickerDB.h"
#include "library/StoreThumbnail.h"
#include "platform/gl/GLLock.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/layers/BackgroundGLTest.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/DrawWhileChanging.h"

namespace fs = std::filesystem;

namespace {

TEST(StoreThumbnail, ShorterSideBroughtDownToTheBoxUprightWithItsAlpha) {
    struct Case {
        int width, height;
        platform::ImageOrientation orientation;
        int thumbWidth, thumbHeight;
    };
    using O = platform::ImageOrientation;
    for (const Case& c : {Case{600, 400, O::Up, 438, 292}, Case{400, 600, O::Up, 292, 438}, Case{200, 100, O::Up, 200, 100},
                          Case{1000, 293, O::Up, 996, 292}, Case{600, 400, O::Right, 292, 438}, Case{0, 0, O::Up, 10, 10}}) {
        platform::Image image = platform::Image::blank(c.width, c.height);
        image.orientation = c.orientation;
        const platform::Image thumbnail = makeThumbnailFromImage(image);
        EXPECT_EQ(thumbnail.width, c.thumbWidth) << c.width << " x " << c.height;
        EXPECT_EQ(thumbnail.height, c.thumbHeight) << c.width << " x " << c.height;
    }
    // Half-transparent pixels keep their colour: the thumbnail is not opaque and not premultiplied.
    const platform::Image translucent = testpictures::make(400, 400, [](int, int) { return testpictures::Rgba{200, 100, 40, 128}; });
    const auto p = testpictures::at(makeThumbnailFromImage(translucent), 100, 100);
    EXPECT_NEAR(p.r, 200, 2);
    EXPECT_NEAR(p.g, 100, 2);
    EXPECT_NEAR(p.b, 40, 2);
    EXPECT_NEAR(p.a, 128, 1);
}

class UserBackgroundPicture : public BackgroundGLTest {
protected:
    fs::path writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = home.path() / name;
        testpictures::write(path, bytes);
        return path;
    }
    static std::vector<std::uint8_t> read(const fs::path& path) { return *platform::ImageCodec::readFile(path); }
    static std::shared_ptr<PhotoPickerDB> store() { return PhotoPickerDB::theBackgroundPhotoDB(); }
};

// A GIF is kept as its own bytes, a PNG as PNG (its alpha), anything else as JPEG; each gets its
// thumbnail and becomes the entry that its restore key finds.
TEST_F(UserBackgroundPicture, SavedWithItsThumbnailAndAddedToTheRegistry) {
    const platform::Image picture = testpictures::quadrants(600, 400);
    const auto gif = testpictures::encodeGif(4, 4, {255, 0, 0, 0, 0, 255}, {{0, 0, 4, 4, 0.1, 0, -1, std::vector<std::uint8_t>(16, 1)}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* extension;
        bool sameBytes;
    };
    for (const Case& c : {Case{"photo.jpg", *platform::ImageCodec::encodeJpeg(picture, 0.9f), ".jpg", false},
                          Case{"drawing.png", *platform::ImageCodec::encodePng(picture), ".png", false},
                          Case{"moving.gif", gif, ".gif", true}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto added = addUserBackgroundPictureFile(writeFile(c.name, c.bytes), &error);
        ASSERT_NE(added, nullptr) << error;
        const auto files = store()->files();
        ASSERT_FALSE(files.empty());
        const std::string file = files.back();
        EXPECT_EQ(fs::path(file).extension(), c.extension);
        EXPECT_EQ(added->restoreKey(), "UserImageBackground(" + file + ")");
        EXPECT_EQ(Background::backgroundByRestoreKey(added->restoreKey()), added);
        EXPECT_TRUE(added->userDefined());
        if (c.sameBytes) {
            EXPECT_EQ(read(store()->directory() / file), c.bytes);
        }
        const auto thumbnail = platform::ImageCodec::decodeFile(store()->thumbnailPathForFile(file));
        ASSERT_TRUE(thumbnail.has_value());
        if (!c.sameBytes) {
            EXPECT_EQ(thumbnail->width, 438);
            EXPECT_EQ(thumbnail->height, 292);
        }
    }
    int low = 0, high = 0;
    Background::getRangeForGroup(4, low, high);
    EXPECT_EQ(high - low, 4) << "three pictures and the item that adds one";
}

TEST_F(UserBackgroundPicture, FilesThatAreNoPictureAreRefusedAndNothingIsWritten) {
    const auto entries = Background::backgrounds().size();
    for (const fs::path& path : {home.path() / "missing.jpg", writeFile("notes.jpg", {'h', 'e', 'l', 'l', 'o'}),
                                 writeFile("empty.png", {}), home.path()}) {
        std::string error;
        EXPECT_EQ(addUserBackgroundPictureFile(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
    }
    EXPECT_TRUE(store()->files().empty());
    EXPECT_TRUE(store()->thumbs().empty());
    EXPECT_EQ(Background::backgrounds().size(), entries);
}

// Drawn upright, cropped to fill, in the full view and as a thumbnail; deleted with its picture
// and thumbnail, after which the adjustments that showed it show none (and drawers fall back).
TEST_F(UserBackgroundPicture, DrawnThenDeletedWithItsFiles) {
    RenderTarget full(64, 48);
    RenderTarget thumbnail(40, 30);
    auto added = addUserBackgroundPicture(testpictures::quadrants(80, 60), nullptr);
    ASSERT_NE(added, nullptr);
    const std::string file = std::static_pointer_cast<UserImageBackground>(added)->file();
    auto mods = std::make_shared<EffectMods>();
    mods->setBackground(added);

    struct Case {
        Drawer drawer;
        const RenderTarget* target;
    };
    for (const Case& c : {Case{Drawer::Scene, &full}, Case{Drawer::StripThumbnail, &thumbnail}}) {
        SCOPED_TRACE(name(c.drawer));
        std::vector<std::uint8_t> p;
        withTexturesLoaded([&] { p = drawAs(c.drawer, *added, *c.target); });
        const int w = c.target->width(), h = c.target->height();
        // GL rows run bottom up: the picture's upper left quarter (red) is in the last rows.
        struct Quarter {
            int x, y;
            Rgba colour;
        };
        for (const Quarter& q : {Quarter{w / 4, h * 3 / 4, {255, 0, 0, 255}}, Quarter{w * 3 / 4, h * 3 / 4, {0, 255, 0, 255}},
                                 Quarter{w / 4, h / 4, {0, 0, 255, 255}}, Quarter{w * 3 / 4, h / 4, {255, 255, 255, 255}}}) {
            const Rgba at = pixelOf(p, w, q.x, q.y);
            // Stored as JPEG.
            EXPECT_NEAR(at.r, q.colour.r, 12) << q.x << "," << q.y;
            EXPECT_NEAR(at.g, q.colour.g, 12) << q.x << "," << q.y;
            EXPECT_NEAR(at.b, q.colour.b, 12) << q.x << "," << q.y;
        }
    }

    added->remove();
    // Still held here (as a strip's snapshot holds it), but nobody's choice: the drawers fall back
    // to the effect's default background or black.
    EXPECT_EQ(mods->background(), nullptr);
    EXPECT_TRUE(store()->files().empty());
    EXPECT_FALSE(fs::exists(store()->directory() / file));
    EXPECT_FALSE(fs::exists(store()->thumbnailPathForFile(file)));
    EXPECT_EQ(Background::backgroundByRestoreKey("UserImageBackground(" + file + ")"), nullptr);
    EXPECT_EQ(Background::backgrounds().size(), 74u);
    // Whoever still holds it draws nothing.
    const auto after = drawAs(Drawer::Scene, *added, full);
    EXPECT_EQ(pixelOf(after, 64, 16, 36).b, 255);
    EXPECT_EQ(pixelOf(after, 64, 16, 36).r, 0);
}

// Until the full picture has come in, its thumbnail (here of another colour) fills the view.
TEST_F(UserBackgroundPicture, TheThumbnailStandsInUntilTheFullPictureHasLoaded) {
    const platform::Image yellow = testpictures::make(8, 6, [](int, int) { return testpictures::Rgba{255, 255, 0, 255}; });
    ASSERT_TRUE(store()->saveImage(testpictures::quadrants(80, 60), yellow));
    const std::string file = store()->files().back();
    const auto background = Background::addUserDefinedBackground(file);
    // Only the thumbnail, as a strip that shows it small has loaded it.
    auto texture = store()->textureForFile(file);
    ASSERT_NE(texture, nullptr);
    texture->setFullScreen(false);
    withTexturesLoaded([&] { texture->loaded(); });

    RenderTarget full(64, 48);
    // The full picture is asked for here; its upload waits for the GL lock, held until the draw ends.
    const auto early = drawAs(Drawer::Scene, *background, full);
    for (const auto& [x, y] : {std::pair{16, 36}, std::pair{48, 12}}) {
        EXPECT_NEAR(pixelOf(early, 64, x, y).r, 255, 12) << x << "," << y;
        EXPECT_NEAR(pixelOf(early, 64, x, y).g, 255, 12) << x << "," << y;
        EXPECT_NEAR(pixelOf(early, 64, x, y).b, 0, 12) << x << "," << y;
    }
    std::vector<std::uint8_t> late;
    withTexturesLoaded([&] { late = drawAs(Drawer::Scene, *background, full); });
    EXPECT_NEAR(pixelOf(late, 64, 16, 36).r, 255, 12) << "the upper left quarter is red";
    EXPECT_NEAR(pixelOf(late, 64, 16, 36).g, 0, 12);
    EXPECT_NEAR(pixelOf(late, 64, 48, 12).r, 255, 12) << "the lower right quarter is white";
    EXPECT_NEAR(pixelOf(late, 64, 48, 12).b, 255, 12);
}

TEST_F(UserBackgroundPicture, APictureThatDoesNotDecodeDrawsNothingAndCanBeDeleted) {
    std::ofstream(store()->directory() / "000000001.jpg") << "not a picture";
    const auto list = Background::backgrounds();
    ASSERT_EQ(list.size(), 75u);
    auto broken = list.back();
    ASSERT_TRUE(broken->userDefined());
    RenderTarget target(32, 24);
    std::vector<std::uint8_t> p;
    withTexturesLoaded([&] { p = drawAs(Drawer::Scene, *broken, target, {10, 20, 30, 255}); });
    for (std::size_t i = 0; i < p.size(); i += 4) {
        ASSERT_EQ(p[i], 10);
        ASSERT_EQ(p[i + 2], 30);
    }
    broken->remove();
    EXPECT_TRUE(store()->files().empty());
    EXPECT_EQ(Background::backgrounds().size(), 74u);
}

// A render thread draws the thumbnails of the user backgrounds while the main thread adds and
// deletes them: the registry hands out snapshots, so neither side sees a list being changed.
TEST_F(UserBackgroundPicture, ThumbnailsDrawOnARenderThreadWhileUserBackgroundsComeAndGo) {
    Background::backgrounds();
    const auto drawThumbnails = [&] {
        RenderTarget target(40, 30);
        for (const auto& background : Background::backgrounds())
            if (background->userDefined()) drawAs(Drawer::StripThumbnail, *background, target);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    };
    const auto addThreeAndRemoveThem = [&] {
        std::vector<std::shared_ptr<Background>> added;
        for (int i = 0; i < 3; ++i) added.push_back(addUserBackgroundPicture(testpictures::quadrants(30, 20), nullptr));
        for (auto& background : added) {
            EXPECT_NE(background, nullptr);
            if (background) background->remove();
        }
    };
    drawWhileChanging(context(), drawThumbnails, addThreeAndRemoveThem);
    EXPECT_EQ(Background::backgrounds().size(), 74u);
    EXPECT_TRUE(store()->files().empty());
}

} // namespace
