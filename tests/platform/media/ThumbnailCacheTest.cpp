/*
 * Exercises the thumbnail cache against real files under a temporary home: how a picture's path
 * becomes a thumbnail name, when a stored thumbnail is accepted, and how failures are remembered.
 * A thumbnail counts as valid through the URI and modification time stored in its PNG text
 * entries, so the tests forge or age those two values. The fromCache flag tells a reused result
 * from a fresh one, and image sizes show which source it came from. The last test covers the PNG
 * text functions that this rests on.
 */
#include "platform/media/ThumbnailCache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "platform/media/ImageCodec.h"
#include "platform/media/PngCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using platform::ThumbnailCache;

namespace {

// What GLib's g_filename_to_uri gives, and so what file managers name thumbnails by.
TEST(ThumbnailCacheNames, URIsAreEscapedAsGLibEscapesThem) {
    // Escaping works on bytes, with uppercase hex digits: the two UTF-8 bytes c3 a9 become %C3%A9.
    // Slashes stay, and a percent sign in the name becomes %25.
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/home/me/Pictures/a.jpg", "file:///home/me/Pictures/a.jpg"},
        {"/home/me/My Pictures/100%.png", "file:///home/me/My%20Pictures/100%25.png"},
        {"/p/a#b?c[d]^e`f{g}h|i\"j<k>l;m\\n", "file:///p/a%23b%3Fc%5Bd%5D%5Ee%60f%7Bg%7Dh%7Ci%22j%3Ck%3El%3Bm%5Cn"},
        {"/p/!$&'()*+,-.:=@_~", "file:///p/!$&'()*+,-.:=@_~"},
        {"/p/Caf\xc3\xa9.jpg", "file:///p/Caf%C3%A9.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(ThumbnailCache::fileURI(c.path), c.uri);
    // The freedesktop specification's own example.
    EXPECT_EQ(ThumbnailCache::md5Hex("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697");
}

// Gives each test a 600 x 300 picture in the temporary home and a cache of its own. The base class
// is constructed before the members, so the home is set up by it ahead of the cache.
class ThumbnailCacheTest : public TempHomeTest {
protected:
    void SetUp() override {
        picture = homePath() / "Pictures" / "big.png";
        // The write helper only opens the file, so the folder has to exist beforehand.
        fs::create_directories(picture.parent_path());
        testpictures::write(picture, *platform::ImageCodec::encodePng(testpictures::quadrants(600, 300)));
    }

    // Gives the time in whole seconds as decimal text, the form in which Thumb::MTime is stored.
    // Fractions of a second are lost, so two writes within one second look alike.
    static std::string mtimeOf(const fs::path& file) {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return std::to_string(status.st_mtime);
    }

    // A file manager's thumbnail: a picture of one colour, with the entries that make it valid.
    void storeForeignThumbnail(const std::string& mtime) {
        std::string error;
        // The 8 x 4 size could not result from scaling the 2:1 fixture picture down to the cache's
        // 256 pixels, so a width of 8 proves that this file was used.
        auto png = platform::encodePng(testpictures::make(8, 4, [](int, int) { return testpictures::Rgba{9, 99, 199, 255}; }),
                                       error, {{"Thumb::URI", ThumbnailCache::fileURI(picture)}, {"Thumb::MTime", mtime}});
        fs::create_directories(cache.thumbnailPath(picture).parent_path());
        testpictures::write(cache.thumbnailPath(picture), *png);
    }

    ThumbnailCache cache;
    fs::path picture;
};

// The file name is the MD5 of the escaped URI, not of the plain path, so any difference in
// escaping would lead to another file.
TEST_F(ThumbnailCacheTest, LivesInTheSharedCacheUnderTheHome) {
    EXPECT_EQ(cache.thumbnailPath(picture),
              homePath() / "cache" / "thumbnails" / "large" /
                  (ThumbnailCache::md5Hex(ThumbnailCache::fileURI(picture)) + ".png"));
}

TEST_F(ThumbnailCacheTest, AMadeThumbnailIsStoredPrivatelyWithItsSourceAndReadBack) {
    auto made = cache.thumbnail(picture, false);
    ASSERT_FALSE(made.failed) << made.error;
    EXPECT_FALSE(made.fromCache);
    // The longer side is brought to 256 and the other follows: 300 * 256 / 600 = 128.
    EXPECT_EQ(made.image.width, 256);
    EXPECT_EQ(made.image.height, 128);
    // Both points lie well away from the quadrant borders at x = 128 and y = 64, where scaling
    // mixes colours.
    EXPECT_EQ(testpictures::at(made.image, 10, 10), (testpictures::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(testpictures::at(made.image, 250, 120), (testpictures::Rgba{255, 255, 255, 255}));

    const fs::path stored = cache.thumbnailPath(picture);
    // Only the owner may read or write the file, and only the owner may enter its folder.
    EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(stored.parent_path()).permissions(), fs::perms::owner_all);
    std::string error;
    const auto bytes = platform::ImageCodec::readFile(stored);
    const auto text = platform::readPngText(*bytes, error);
    ASSERT_TRUE(text) << error;
    EXPECT_NE(std::find(text->begin(), text->end(), std::pair<std::string, std::string>{"Thumb::URI", ThumbnailCache::fileURI(picture)}),
              text->end());
    EXPECT_NE(std::find(text->begin(), text->end(), std::pair<std::string, std::string>{"Thumb::MTime", mtimeOf(picture)}),
              text->end());
    // The stored thumbnail must be the folder's only entry once the call has returned.
    for (const auto& entry : fs::directory_iterator(stored.parent_path()))
        EXPECT_EQ(entry.path(), stored) << "a temporary file was left";

    auto again = cache.thumbnail(picture, false);
    EXPECT_TRUE(again.fromCache);
    // PNG is lossless, so the image read back must match the made one byte for byte.
    EXPECT_EQ(again.image.pixels, made.image.pixels);
}

// A valid thumbnail another program made is used as it is: the picture is not even decoded.
TEST_F(ThumbnailCacheTest, AFileManagersThumbnailIsUsedUntilThePictureChanges) {
    // The picture is overwritten before its time is read for the thumbnail; the other way round,
    // the stored time could be out of date.
    std::ofstream(picture, std::ios::trunc) << "no picture at all: decoding it would fail";
    storeForeignThumbnail(mtimeOf(picture));
    auto used = cache.thumbnail(picture, false);
    EXPECT_TRUE(used.fromCache);
    EXPECT_EQ(used.image.width, 8);

    testpictures::write(picture, *platform::ImageCodec::encodePng(testpictures::quadrants(40, 20)));
    // The time is moved on explicitly because a rewrite within the same second would leave the
    // whole-second value unchanged and the old thumbnail valid.
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::hours(2));
    EXPECT_FALSE(cache.cached(picture));
    auto remade = cache.thumbnail(picture, false);
    EXPECT_FALSE(remade.fromCache);
    // A 40 x 20 picture is already smaller than 256 and is not enlarged.
    EXPECT_EQ(remade.image.width, 40);
}

// The modification time is right and the file is in the right place, so the foreign URI alone must
// cause the refusal.
TEST_F(ThumbnailCacheTest, AThumbnailOfAnotherFileIsNoThumbnailOfThisOne) {
    std::string error;
    auto png = platform::encodePng(testpictures::quadrants(4, 4), error,
                                   {{"Thumb::URI", "file:///elsewhere.png"}, {"Thumb::MTime", mtimeOf(picture)}});
    fs::create_directories(cache.thumbnailPath(picture).parent_path());
    testpictures::write(cache.thumbnailPath(picture), *png);
    EXPECT_FALSE(cache.cached(picture));
}

TEST_F(ThumbnailCacheTest, AFileThatFailsIsMarkedAndNotTriedAgainUntilItChanges) {
    // The PNG signature is intact but no valid chunk follows, so the file is recognisable as a PNG
    // and still fails to decode.
    std::ofstream(picture, std::ios::trunc) << "\x89PNG\r\n\x1a\n broken";
    auto failed = cache.thumbnail(picture, false);
    EXPECT_TRUE(failed.failed);
    // The first failure comes from a real attempt. The second call below reports fromCache because
    // the failure mark answers it.
    EXPECT_FALSE(failed.fromCache);
    EXPECT_TRUE(failed.image.isEmpty());
    EXPECT_TRUE(fs::exists(cache.failurePath(picture)));
    // The folder name carries the program version, so marks left by one version are not found
    // under the name of another.
    EXPECT_EQ(cache.failurePath(picture).parent_path().filename(), "vantor-" VANTOR_VERSION);
    EXPECT_TRUE(cache.thumbnail(picture, false).fromCache);

    testpictures::write(picture, *platform::ImageCodec::encodePng(testpictures::quadrants(16, 16)));
    // Moving the time on makes the failure mark stale, just as it does for a stored thumbnail.
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::hours(1));
    auto mended = cache.thumbnail(picture, false);
    EXPECT_FALSE(mended.failed);
    EXPECT_EQ(mended.image.width, 16);
}

TEST(PngText, TextEntriesRoundTripAndDamagedPicturesStillGiveTheirText) {
    std::string error;
    const platform::PngText text{{"Thumb::URI", "file:///a%20b.png"}, {"Thumb::MTime", "1700000000"}};
    auto png = platform::encodePng(testpictures::quadrants(4, 4), error, text);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(platform::readPngText(*png, error), text);
    // The closing IEND chunk takes 12 of these 20 bytes and the other 8 come from what precedes
    // it. The text survives because it is read without decoding the pixels.
    png->resize(png->size() - 20); // the pixels cut short
    EXPECT_EQ(platform::readPngText(*png, error), text);
    // Three bytes cannot hold the signature, so the result is empty and the error says why. A PNG
    // that is merely cut short is not treated this way.
    EXPECT_FALSE(platform::readPngText(std::vector<std::uint8_t>{1, 2, 3}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
