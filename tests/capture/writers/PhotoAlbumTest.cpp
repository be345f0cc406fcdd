/*
 * Checks a numbered photo album against real files in a temporary home. The tests plant files by
 * name, ask an album to list, number, delete or move files, and compare its answers with what lies
 * on disk. The folder is state shared by every album, while each album also keeps a counter of its
 * own; so it matters whether a test plants files before building the album, which then counts
 * them, or after, which leaves the counter behind the folder. Names come out as optionals, empty
 * once numbers run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

class PhotoAlbumTest : public TempHomeTest {
protected:
    // Asked of the album rather than spelled out, so the helpers follow wherever it keeps its
    // files; the first test pins where that is.
    fs::path folder() const { return PhotoAlbum::directory(); }

    // The stream is a temporary, so the file is flushed and closed before the next statement looks
    // at the folder. The default content is no decodable picture; tests that read a thumbnail back
    // use writeJpeg.
    void touch(const std::string& name, const std::string& contents = "x") const {
        std::ofstream(folder() / name) << contents;
    }

    // A small real JPEG, so that the album can decode it.
    void writeJpeg(const std::string& name, int width, int height) const {
        platform::Image image = platform::Image::blank(width, height);
        auto bytes = platform::ImageCodec::encodeJpeg(image, 0.8f);
        // A fatal assertion leaves only this helper, not the test that called it; the calling test
        // then runs on without the file and fails at its own checks.
        ASSERT_TRUE(bytes);
        std::ofstream(folder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    // Directory order is unspecified, so a caller that compares names has to sort them first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(PhotoAlbumTest, FolderIsTheApplicationsOwnDocuments) {
    EXPECT_EQ(PhotoAlbum::directory(), homePath() / "Documents");
}

TEST_F(PhotoAlbumTest, ListsPicturesAndMoviesOnlyAndResumesAfterTheHighestNumber) {
    // The widths 8, 4 and 5 used in this test differ, so a decoded width tells which file it came
    // from.
    writeJpeg("000000007.jpg", 8, 6);
    writeJpeg("thumb000000007.jpg", 4, 3);
    touch("000000009.mov");
    touch("notes.txt");
    touch("incoming-1-1.jpg.part");

    PhotoAlbum album;
    EXPECT_EQ(album.files(), (std::vector<std::string>{"000000007.jpg", "000000009.mov"}));
    EXPECT_EQ(album.count(), 2);
    EXPECT_EQ(album.maxFile(), "000000009.mov");
    // A movie is no picture: without its thumbnail there is nothing to show.
    EXPECT_EQ(album.lastImageThumbnail(), nullptr);

    // Written after the album was built and after a lookup that found nothing: the missing
    // thumbnail must not have been remembered.
    writeJpeg("thumb000000009.jpg", 5, 4);
    auto thumbnail = album.lastImageThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->width, 5);

    // The highest number belongs to the movie, 9, so the next picture is 10 although the highest
    // picture is 7.
    EXPECT_EQ(album.nextFileName(), folder() / "000000010.jpg");
}

TEST_F(PhotoAlbumTest, SortsByTheLeadingNumberNotByText) {
    // The unpadded 9 is what tells the two orders apart: as text "9.jpg" would come after
    // "000000010.mov", by number it comes before.
    touch("000000010.mov");
    touch("9.jpg");
    touch("000000002.jpg");
    PhotoAlbum album;
    EXPECT_EQ(album.files(), (std::vector<std::string>{"000000002.jpg", "9.jpg", "000000010.mov"}));
}

TEST_F(PhotoAlbumTest, EmptyAlbumStartsAtOneAndHasNoLastThumbnail) {
    PhotoAlbum album;
    EXPECT_FALSE(PhotoAlbum::hasFiles());
    EXPECT_EQ(album.lastImageThumbnail(), nullptr);
    // Taking the value of an empty optional throws, which fails the test instead of comparing a
    // bogus path.
    fs::path first = album.nextFileName().value();
    EXPECT_EQ(first, folder() / "000000001.jpg");
    EXPECT_EQ(album.thumbnailPathForFile(first), folder() / "thumb000000001.jpg");
}

TEST_F(PhotoAlbumTest, PicturesAndMoviesShareOneCounter) {
    PhotoAlbum album;
    // Asking for a name uses its number up even though no file is created here, so the three
    // requests give 1, 2 and 3 whatever their extension.
    EXPECT_EQ(album.nextFileName().value().filename(), "000000001.jpg");
    EXPECT_EQ(album.nextMovieURL().value().filename(), "000000002.mov");
    EXPECT_EQ(album.nextFileName().value().filename(), "000000003.jpg");
}

TEST_F(PhotoAlbumTest, ThumbnailPathIgnoresTheFolderOfItsArgument) {
    PhotoAlbum album;
    struct Case {
        fs::path file;
        std::string thumbnail;
    };
    // The stem is kept as it stands, so 9 is not padded to nine digits, and the extension becomes
    // .jpg for a movie too. The file and URL forms must agree.
    for (const Case& c : {Case{"/some/other/place/000000005.mov", "thumb000000005.jpg"},
                          Case{"000000012.jpg", "thumb000000012.jpg"}, Case{"relative/9.jpg", "thumb9.jpg"}}) {
        EXPECT_EQ(album.thumbnailPathForFile(c.file), folder() / c.thumbnail) << c.file;
        EXPECT_EQ(album.thumbnailPathForURL(c.file), folder() / c.thumbnail) << c.file;
    }
}

TEST_F(PhotoAlbumTest, ThumbnailFallsBackToThePictureButNeverToAMovie) {
    writeJpeg("000000003.jpg", 6, 2);
    touch("000000004.mov");
    PhotoAlbum album;
    auto picture = album.thumbnailForFile("000000003.jpg");
    ASSERT_NE(picture, nullptr);
    // No thumbnail was written, so a width of 6 can only come from the picture itself.
    EXPECT_EQ(picture->width, 6);
    EXPECT_EQ(album.thumbnailForFile("000000004.mov"), nullptr);
    EXPECT_TRUE(PhotoAlbum::isMovieForFile("000000004.mov"));
    EXPECT_FALSE(PhotoAlbum::isMovieForFile("000000003.jpg"));
}

TEST_F(PhotoAlbumTest, DeleteFileRemovesTheFileAndItsThumbnail) {
    touch("000000003.jpg");
    touch("thumb000000003.jpg");
    touch("000000004.jpg");
    // A folder with something in it under an album name cannot be removed, for root too.
    fs::create_directories(folder() / "000000005.jpg" / "inside");
    PhotoAlbum album;
    EXPECT_TRUE(album.deleteFile("000000003.jpg"));
    EXPECT_TRUE(album.deleteFile("000000099.jpg")) << "a missing file is gone already";
    EXPECT_FALSE(album.deleteFile("000000005.jpg")) << "a file that stays is reported";
    auto left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"000000004.jpg", "000000005.jpg"}));
}

TEST_F(PhotoAlbumTest, DeleteAllEmptiesTheFolderPostsOnceAndRestartsAtTwo) {
    touch("000000007.jpg");
    touch("thumb000000007.jpg");
    touch("notes.txt");
    fs::path outside = homePath() / "outside.jpg";
    std::ofstream(outside) << "keep";
    // The link carries an album name but leads outside the folder, so following it while deleting
    // would cost the file beside the folder.
    fs::create_symlink(outside, folder() / "000000008.jpg");

    PhotoAlbum album;
    int posts = 0;
    // The count is read as soon as deleteAll returns, so the notification has to be delivered
    // within that call and not queued for later.
    auto token = platform::NotificationCenter::defaultCenter().observe(
        PhotoAlbum::albumEmptyNotification, [&](const platform::Notification& n) {
            ++posts;
            EXPECT_EQ(n.sender, nullptr);
        });
    EXPECT_TRUE(album.deleteAll());
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(fs::exists(outside)) << "a link is removed, never what it points to";
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(album.maxFile(), std::nullopt);
    // After a deleteAll the first number is 2, unlike a new album on an empty folder, which starts
    // at 1. The picture after it gets 3, so the shared counter goes on from there.
    EXPECT_EQ(album.nextMovieURL().value().filename(), "000000002.mov");
    EXPECT_EQ(album.nextFileName().value().filename(), "000000003.jpg");
}

TEST_F(PhotoAlbumTest, UnreadableFolderListsNothingAndDeleteAllRefuses) {
    // A plain file in the folder's place cannot be listed by any user, while withdrawn permissions
    // would not stop root.
    fs::remove_all(homePath() / "Documents");
    std::ofstream(homePath() / "Documents") << "not a folder";
    PhotoAlbum album;
    int posts = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(PhotoAlbum::albumEmptyNotification,
                                                                       [&](const platform::Notification&) { ++posts; });
    EXPECT_TRUE(album.files().empty());
    EXPECT_EQ(album.count(), 0);
    EXPECT_FALSE(album.deleteAll());
    EXPECT_FALSE(PhotoAlbum::hasFiles());
    // The notification stands for an emptied album, so a refused deleteAll must not send it.
    EXPECT_EQ(posts, 0);
}

TEST_F(PhotoAlbumTest, MovingIntoTheAlbumSkipsNumbersTakenMeanwhile) {
    PhotoAlbum album;
    // Another instance wrote 1 and 2 after this album counted the folder.
    touch("000000001.jpg", "theirs");
    touch("000000002.mov", "theirs");
    // Only the file name goes to touch, so the test relies on the temporary path lying directly in
    // the album folder.
    fs::path temporary = album.temporaryPath("jpg");
    touch(temporary.filename().string(), "mine");
    // Both files written after construction are listed, so the list comes from the folder and not
    // from the album's older count.
    EXPECT_EQ(album.files().size(), 2u) << "a temporary file is not an album file";

    // The counter still stands before 1. Number 1 is held by a picture and 2 by a movie, which
    // blocks it despite the other extension, so the file lands on 3.
    auto placed = album.moveIntoAlbum(temporary, "jpg");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->filename(), "000000003.jpg");
    EXPECT_FALSE(fs::exists(temporary));
    std::ifstream in(folder() / "000000001.jpg");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "theirs");
}

// What a folder already holds is never replaced, and numbering never wraps: past the last
// number a file is refused, with the temporary file left for its writer.
TEST_F(PhotoAlbumTest, NumberingSkipsTakenNamesAndRefusesWhenNoNumberIsLeft) {
    struct Case {
        std::vector<std::string> held;
        // The names two pictures moved in one after the other get; "" for a refusal.
        std::string first, second;
    };
    // The first two rows cross the largest 32-bit signed number, where names simply grow longer.
    // The later ones reach the largest 64-bit one, 9223372036854775807: it is given out once, then
    // refused. A held name beyond that range also leaves no number.
    const Case cases[] = {
        {{"2147483647.jpg"}, "2147483648.jpg", "2147483649.jpg"},
        {{"2147483646.jpg"}, "2147483647.jpg", "2147483648.jpg"},
        // A leftover thumbnail or a movie holds its number as well.
        {{"000000003.jpg", "thumb000000004.jpg", "000000005.mov"}, "000000006.jpg", "000000007.jpg"},
        {{"9223372036854775806.jpg"}, "9223372036854775807.jpg", ""},
        {{"9223372036854775807.mov"}, "", ""},
        {{"99999999999999999999.jpg"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.front());
        // An ofstream creates no directories, so planting the held files next relies on folder()
        // bringing the directory back.
        fs::remove_all(folder());
        for (const std::string& name : c.held) touch(name, "theirs " + name);
        // Built after the held files are planted, so each row starts from a count that includes
        // them.
        PhotoAlbum album;
        for (const std::string& expected : {c.first, c.second}) {
            const fs::path temporary = album.temporaryPath("jpg");
            touch(temporary.filename().string(), "mine");
            std::string why;
            const auto placed = album.moveIntoAlbum(temporary, "jpg", &why);
            if (expected.empty()) {
                EXPECT_FALSE(placed);
                EXPECT_EQ(why, "no file number is left");
                EXPECT_TRUE(fs::exists(temporary));
                EXPECT_EQ(album.nextFileName(), std::nullopt);
            } else {
                ASSERT_TRUE(placed) << why;
                EXPECT_EQ(placed->filename(), expected);
            }
        }
        // Each held file contains its own name, so both an overwritten file and one swapped with
        // another would show. The line has a space in it, hence getline.
        for (const std::string& name : c.held) {
            std::ifstream in(folder() / name);
            std::string kept;
            std::getline(in, kept);
            EXPECT_EQ(kept, "theirs " + name);
        }
    }
}

TEST_F(PhotoAlbumTest, NextNamesSkipWhatTheFolderHolds) {
    PhotoAlbum album;
    touch("000000001.jpg");
    touch("thumb000000002.jpg");
    // The album was built on an empty folder. Number 1 is held by the picture and 2 by a thumbnail
    // without a picture, so the movie gets 3 and the next picture 4.
    EXPECT_EQ(album.nextMovieURL().value().filename(), "000000003.mov");
    EXPECT_EQ(album.nextFileName().value().filename(), "000000004.jpg");
}

TEST_F(PhotoAlbumTest, MovingAMissingFileFailsWithoutTakingEveryNumber) {
    PhotoAlbum album;
    EXPECT_FALSE(album.moveIntoAlbum(folder() / "gone.jpg.part", "jpg"));
    // If every failed move were taken for an occupied name, the search would run on through the
    // numbers. The bound allows a few used numbers without fixing how many.
    EXPECT_LT(album.maxFileNumber(), 5);
}

TEST_F(PhotoAlbumTest, ConcurrentNamesAreUnique) {
    PhotoAlbum album;
    // Each thread fills its own vector, so the album is the only thing the two share and the test
    // needs no lock.
    std::vector<fs::path> pictures(200), movies(200);
    std::thread a([&] {
        for (auto& p : pictures) p = album.nextFileName().value();
    });
    std::thread b([&] {
        for (auto& m : movies) m = album.nextMovieURL().value();
    });
    a.join();
    b.join();
    std::set<std::string> numbers;
    // Stems drop the extension, so a picture and a movie with the same number would collapse into
    // one entry and leave fewer than 400.
    for (const auto& p : pictures) numbers.insert(p.stem().string());
    for (const auto& m : movies) numbers.insert(m.stem().string());
    EXPECT_EQ(numbers.size(), 400u);
}

} // namespace
