/*
 * Runs a photo library over two temporary folders, Pictures and Videos, whose items have known
 * kinds and dates. The first tests call it directly for albums, identifiers and access rights. The
 * request tests hand it callbacks: the work runs on the library's queue and the answer arrives
 * through the main run loop, so they call finish before looking at results. LibraryQueueHold
 * blocks that queue where a test needs to see what happens while a scan is still waiting.
 */
#include "platform/media/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/foundation/Directories.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/RunLoop.h"
#include "tests/platform/media/LibraryQueueHold.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using platform::PhotoAsset;
using platform::PhotoLibrary;
using platform::PhotoMediaType;

namespace {

using Clock = std::chrono::system_clock;

void setFileTime(const fs::path& file, Clock::time_point when) {
    // The file clock may count from another epoch than the system clock, so the time has to be
    // converted.
    fs::last_write_time(file, fs::file_time_type::clock::from_sys(when));
}

// A home holding a JPEG taken (EXIF) long before it was last written, a PNG and a GIF of known file
// times, a recorded movie, and things a scan must leave alone.
class PhotoLibraryTest : public TempHomeTest {
protected:
    fs::path pictures() const { return homePath() / "Pictures"; }
    fs::path videos() const { return homePath() / "Videos"; }

    // Gives the items an order that file times alone would get wrong. By the time taken it is
    // clip.mov (now), shape.png (a day ago), moving.gif (two days ago) and taken.jpg (2001). By
    // file time taken.jpg would lead and clip.mov, set back a year, would come last.
    void SetUp() override {
        fs::create_directories(pictures() / "Trip");
        fs::create_directories(videos());
        const auto picture = testpictures::quadrants(32, 24);
        platform::ImageProperties taken{{platform::ImagePropertyKey::exifDateTimeOriginal, "2001:02:03 04:05:06"}};
        ASSERT_TRUE(platform::writeJpegWithProperties(picture, taken, 0.9f, pictures() / "Trip" / "taken.jpg"));
        setFileTime(pictures() / "Trip" / "taken.jpg", Clock::now());
        testpictures::write(pictures() / "shape.png", *platform::ImageCodec::encodePng(picture));
        setFileTime(pictures() / "shape.png", Clock::now() - std::chrono::hours(24));
        testpictures::write(pictures() / "moving.gif", testpictures::encodeGif(2, 2, {0, 0, 0, 255, 255, 255}, {{0, 0, 2, 2, 0.1, 0, -1, {0, 1, 1, 0}}}));
        setFileTime(pictures() / "moving.gif", Clock::now() - std::chrono::hours(48));
        platform::AssetWriter writer(videos() / "clip.mov", {64, 48, 64 * 11.4 * 48, platform::VideoFrame::Format::BGRA, 30},
                                     std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(writer, {3, 30, 48000, 2})) << writer.error();
        // The recording's own time (now) counts, not the file's.
        setFileTime(videos() / "clip.mov", Clock::now() - std::chrono::hours(24 * 365));
        std::ofstream(pictures() / "notes.txt") << "not a picture";
    }

    // Keeps the order of the assets, so one comparison checks both what is listed and how it is
    // sorted. An identifier is the root's name followed by the path below that root.
    static std::vector<std::string> identifiers(const std::vector<std::shared_ptr<const PhotoAsset>>& assets) {
        std::vector<std::string> names;
        for (const auto& asset : assets) names.push_back(asset->localIdentifier);
        return names;
    }

    // Constructed before SetUp makes the folders, so the tests depend on the library reading them
    // when asked and not in its constructor.
    PhotoLibrary library{{{"Pictures", homePath() / "Pictures"}, {"Videos", homePath() / "Videos"}}};
};

TEST_F(PhotoLibraryTest, AllListsEveryItemNewestFirstByWhenItWasTaken) {
    const auto albums = library.albums();
    ASSERT_FALSE(albums.empty());
    EXPECT_EQ(albums[0].localizedTitle, "All");
    EXPECT_EQ(identifiers(PhotoLibrary::fetchAssets(albums[0], PhotoMediaType::Unknown)),
              (std::vector<std::string>{"Videos/clip.mov", "Pictures/shape.png", "Pictures/moving.gif",
                                        "Pictures/Trip/taken.jpg"}));
}

TEST_F(PhotoLibraryTest, ItemsKnowTheirKindByTheirBytes) {
    // The PNG now carries a JPEG's name and must still be reported as public.png.
    fs::rename(pictures() / "shape.png", pictures() / "shape.jpg");
    const struct {
        const char* identifier;
        PhotoMediaType type;
        const char* typeIdentifier;
    } cases[] = {
        {"Pictures/Trip/taken.jpg", PhotoMediaType::Image, "public.jpeg"},
        {"Pictures/shape.jpg", PhotoMediaType::Image, "public.png"},
        {"Pictures/moving.gif", PhotoMediaType::Image, "com.compuserve.gif"},
        {"Videos/clip.mov", PhotoMediaType::Video, "com.apple.quicktime-movie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const auto asset = library.assetForIdentifier(c.identifier);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->mediaType, c.type);
        EXPECT_EQ(asset->typeIdentifier, c.typeIdentifier);
    }
    EXPECT_FALSE(library.assetForIdentifier("Pictures/notes.txt"));
}

TEST_F(PhotoLibraryTest, AlbumsAreTheFoldersWithItemsAndFilterByMediaType) {
    fs::create_directories(pictures() / "Empty");
    const auto albums = library.albums();
    std::vector<std::string> titles;
    for (const auto& album : albums) titles.push_back(album.localizedTitle);
    // "All" comes first, then the two roots, then the folder inside one of them. The empty folder
    // gets no album.
    EXPECT_EQ(titles, (std::vector<std::string>{"All", "Pictures", "Videos", "Trip"}));
    // The three pictures are shape.png, moving.gif and taken.jpg.
    EXPECT_EQ(PhotoLibrary::fetchAssets(albums[0], PhotoMediaType::Image).size(), 3u);
    EXPECT_EQ(identifiers(PhotoLibrary::fetchAssets(albums[0], PhotoMediaType::Video)),
              (std::vector<std::string>{"Videos/clip.mov"}));
    // Album 3 is Trip, which holds just a JPEG, so filtering it for videos leaves nothing.
    EXPECT_TRUE(PhotoLibrary::fetchAssets(albums[3], PhotoMediaType::Video).empty());
}

// Our copies under Pictures/Vantor and Videos/Vantor are one album, as peers show them.
TEST_F(PhotoLibraryTest, OurPictureAndMovieCopiesAreOneAlbum) {
    fs::create_directories(pictures() / "Vantor");
    fs::create_directories(videos() / "Vantor");
    fs::copy_file(pictures() / "shape.png", pictures() / "Vantor" / "000000001.png");
    fs::copy_file(videos() / "clip.mov", videos() / "Vantor" / "000000002.mov");
    for (const auto& album : library.albums())
        if (album.localizedTitle == "Vantor") {
            // One item from each root. Had the folders stayed separate, the first Vantor album
            // found would hold a single item.
            EXPECT_EQ(album.assets.size(), 2u);
            return;
        }
    // Reached only when the loop found no album of that name; without it the test would pass
    // having checked nothing.
    ADD_FAILURE() << "no Vantor album";
}

TEST_F(PhotoLibraryTest, AScanSkipsHiddenEntriesLinksAndDeepFolders) {
    fs::create_directories(pictures() / ".cache");
    fs::copy_file(pictures() / "shape.png", pictures() / ".cache" / "hidden.png");
    fs::copy_file(pictures() / "shape.png", pictures() / ".hidden.png");
    // Followed, this link would list taken.jpg a second time under another identifier.
    fs::create_directory_symlink(pictures() / "Trip", pictures() / "Again");
    fs::create_symlink(pictures() / "shape.png", pictures() / "linked.png");
    fs::path deep = pictures();
    // Builds d0/d1/... with kMaxDepth folders. A file in the last one is out of reach, while one
    // in its parent, kMaxDepth - 1 folders down, is still listed.
    for (int level = 0; level < PhotoLibrary::kMaxDepth; ++level) deep /= "d" + std::to_string(level);
    fs::create_directories(deep);
    fs::copy_file(pictures() / "shape.png", deep / "too-deep.png");
    fs::copy_file(pictures() / "shape.png", deep.parent_path() / "deep-enough.png");
    const auto all = identifiers(library.albums()[0].assets);
    // The four items from SetUp and deep-enough.png.
    EXPECT_EQ(all.size(), 5u);
    EXPECT_NE(std::find(all.begin(), all.end(), "Pictures/d0/d1/d2/d3/d4/deep-enough.png"), all.end());
}

TEST_F(PhotoLibraryTest, IdentifiersResolveOnlyInsideTheRoots) {
    // Both links sit inside a root but lead out of it, so comparing the text of the path with the
    // root's would not be enough to refuse them.
    fs::create_symlink("/etc", pictures() / "system");
    fs::create_symlink("/etc/passwd", pictures() / "passwd.jpg");
    // Covers absolute paths, climbing with "..", links to a folder and to a file, an unknown root,
    // a bare root, a folder and an empty identifier. "Pictures/./shape.png" names a file that
    // exists, but not in the one spelling the library itself gives out.
    const char* refused[] = {"/etc/passwd",           "Pictures/../../../etc/passwd", "Pictures/system/passwd",
                             "Pictures/passwd.jpg",   "Music/song.mp3",               "Pictures",
                             "Pictures/Trip",         "Pictures/./shape.png",         ""};
    for (const char* identifier : refused) {
        SCOPED_TRACE(identifier);
        EXPECT_FALSE(library.pathForIdentifier(identifier));
    }
    EXPECT_EQ(library.pathForIdentifier("Pictures/Trip/taken.jpg"), pictures() / "Trip" / "taken.jpg");
}

// A root that cannot be listed (here a file in a folder's place, which refuses root too).
TEST_F(PhotoLibraryTest, DeniedOnlyWhenNoExistingRootCanBeListed) {
    EXPECT_EQ(library.authorizationStatus(), platform::PhotoAuthorizationStatus::Authorized);
    fs::remove_all(videos());
    // A plain file in the folder's place exists but cannot be listed. Pictures still can, and one
    // listable root is enough to stay authorized.
    std::ofstream(videos()) << "";
    EXPECT_EQ(library.authorizationStatus(), platform::PhotoAuthorizationStatus::Authorized);
    fs::remove_all(pictures());
    std::ofstream(pictures()) << "";
    // Now both roots exist and neither can be listed.
    EXPECT_EQ(library.authorizationStatus(), platform::PhotoAuthorizationStatus::Denied);
}

TEST_F(PhotoLibraryTest, NoFoldersAtAllIsAnEmptyLibraryNotADeniedOne) {
    PhotoLibrary none{{{"Pictures", homePath() / "none"}}};
    EXPECT_EQ(none.authorizationStatus(), platform::PhotoAuthorizationStatus::Authorized);
    // The "All" album is there even when it has nothing to show, so callers can rely on the first
    // entry.
    ASSERT_EQ(none.albums().size(), 1u);
    EXPECT_TRUE(none.albums()[0].assets.empty());
}

// Answers come on the main thread, after the work on the library's queue.
class PhotoLibraryRequests : public PhotoLibraryTest {
protected:
    // The order matters: the first call lets the queue finish, so the answers are already waiting
    // when the main loop turns once to deliver them. Turned round, the loop could run before there
    // was anything to deliver. Callbacks here capture locals by reference, so this has to run
    // before those go out of scope.
    void finish() {
        library.waitForRequests();
        platform::RunLoop::main().runOnce();
    }
};

TEST_F(PhotoLibraryRequests, DataComesWithItsTypeAndFullImagesAfterTheirCachedPreview) {
    const auto gif = library.assetForIdentifier("Pictures/moving.gif");
    std::optional<std::vector<std::uint8_t>> data;
    std::string type;
    library.requestImageData(gif, [&](auto bytes, std::string identifier) {
        EXPECT_TRUE(platform::isMainThread());
        data = std::move(bytes);
        type = std::move(identifier);
    });
    finish();
    ASSERT_TRUE(data);
    // The bytes must be those of the file itself, not a picture decoded and encoded again.
    EXPECT_EQ(*data, *platform::ImageCodec::readFile(pictures() / "moving.gif"));
    EXPECT_EQ(type, "com.compuserve.gif");

    const auto jpeg = library.assetForIdentifier("Pictures/Trip/taken.jpg");
    // Puts a preview into the cache, which the request for the full image below then finds.
    library.requestThumbnail(jpeg, [](auto image, bool) { EXPECT_TRUE(image); });
    finish();
    std::vector<std::pair<int, bool>> answers;
    library.requestImage(jpeg, 0, [&](std::shared_ptr<platform::Image> image, bool degraded) {
        ASSERT_TRUE(image);
        answers.emplace_back(image->width, degraded);
    });
    finish();
    // The cached preview answers first, marked degraded, and the full image follows. Both are 32
    // wide because the picture is so small, so only the flag tells them apart.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{32, true}, {32, false}}));
}

TEST_F(PhotoLibraryRequests, ABrokenItemAnswersNothingRatherThanFailingToAnswer) {
    const auto jpeg = library.assetForIdentifier("Pictures/Trip/taken.jpg");
    // The asset was fetched while the file was whole. The three bytes left still begin like a
    // JPEG, so the failure comes in decoding.
    std::ofstream(pictures() / "Trip" / "taken.jpg", std::ios::trunc) << "\xff\xd8\xff";
    const auto movie = library.assetForIdentifier("Videos/clip.mov");
    fs::remove(videos() / "clip.mov");
    int answered = 0;
    library.requestImage(jpeg, 100, [&](auto image, bool degraded) {
        EXPECT_FALSE(image);
        // Not degraded means the answer is final, so a caller does not go on waiting for a better
        // picture.
        EXPECT_FALSE(degraded);
        ++answered;
    });
    library.requestMovie(movie, [&](auto path) {
        EXPECT_FALSE(path);
        ++answered;
    });
    finish();
    // One answer from each request: a caller that was never answered could wait for ever.
    EXPECT_EQ(answered, 2);
}

// The albums a picker shows are read on the library's queue; the main thread only takes the answer.
class PhotoLibraryAlbumRequests : public PhotoLibraryRequests {
protected:
    // Keeps the albums, and through them shared ownership of their assets. Assets of an earlier
    // answer therefore stay alive, and comparing their addresses with later ones is meaningful.
    struct Answer {
        int request;
        std::vector<platform::PhotoCollection> albums;
    };

    // Files the answer under the number of its request, so the order of arrival can be checked.
    // The callback refers to this fixture, so a test has to call finish before it ends.
    void ask(int request, PhotoMediaType type = PhotoMediaType::Unknown) {
        library.requestAlbums(type, [this, request](std::vector<platform::PhotoCollection> albums) {
            EXPECT_TRUE(platform::isMainThread());
            answers.push_back({request, std::move(albums)});
        });
    }
    // The newest item of "All" in an answer, to tell one scan's items from another's.
    const PhotoAsset* newest(std::size_t answer) const { return answers.at(answer).albums.at(0).assets.at(0).get(); }

    std::vector<Answer> answers;
};

TEST_F(PhotoLibraryAlbumRequests, TheMainLoopTurnsWhileTheFoldersAreReadAndTheAnswerComesAfter) {
    // From here the library's queue stands still, and the request below waits behind the hold.
    LibraryQueueHold slowFolders(library);
    ask(1);
    // Made after the request returned, seen by its scan: the folders were not read on this thread.
    testpictures::write(pictures() / "later.png", *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8)));
    // These turns must return at once although the queue is blocked, and there can be no answer
    // yet.
    for (int turn = 0; turn < 3; ++turn) platform::RunLoop::main().runOnce();
    EXPECT_TRUE(answers.empty());
    // Has to come before finish, which waits for the queue and would otherwise never return.
    slowFolders.release();
    finish();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(identifiers(answers[0].albums[0].assets).front(), "Pictures/later.png") << "newest first";
    // The four items from SetUp and later.png.
    EXPECT_EQ(answers[0].albums[0].assets.size(), 5u);
}

TEST_F(PhotoLibraryAlbumRequests, OneScanServesTheOpensWhileItIsDueAndTheNextOpenReadsAgain) {
    {
        // The hold lives only in this block, so both requests are queued before either is served,
        // and the queue is free again when finish is called.
        LibraryQueueHold slowFolders(library);
        library.reload();
        ask(1);
        // The second reload arrives while the first scan is still waiting, so it must not cause
        // another one.
        library.reload();
        ask(2, PhotoMediaType::Video);
    }
    finish();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].request, 1);
    EXPECT_EQ(answers[1].request, 2);
    // The media type is applied to each answer separately, even though both come from the same
    // scan.
    EXPECT_EQ(identifiers(answers[1].albums[0].assets), (std::vector<std::string>{"Videos/clip.mov"}));
    // clip.mov is the newest item in both answers, filtered or not. The same address means the
    // same object, and so the same scan.
    EXPECT_EQ(newest(0), newest(1)) << "both from one scan";

    // There is no reload before this request, so the stored albums are handed out again.
    ask(3);
    finish();
    EXPECT_EQ(newest(2), newest(0)) << "nothing asked for a fresh look: the last scan's albums";

    std::ofstream(pictures() / "notes.txt") << "still not a picture";
    fs::copy_file(pictures() / "shape.png", pictures() / "Trip" / "copy.png");
    library.reload();
    ask(4);
    finish();
    ASSERT_EQ(answers.size(), 4u);
    // The first answer still holds its assets, so a newly read item cannot have the same address
    // by chance.
    EXPECT_NE(newest(3), newest(0));
    // copy.png makes it five; the rewritten text file still does not count.
    EXPECT_EQ(answers[3].albums[0].assets.size(), 5u) << "the changed folder is seen";
}

} // namespace
