/*
 * Takes pictures through the view and checks what reaches the disk and the user: pixels, EXIF,
 * thumbnail, library copy, notifications and alerts. The fixture's factory hands the view a
 * PictureWriter that the test keeps, and the writer's answer lands in fixture fields. A screen
 * picture needs its steps in order: the shutter request, a GL pass, then turns of the main run
 * loop and the picture queue until the answer comes. Failures are provoked by blocking a folder or
 * by asking for a huge picture. Some tests skip the view and call the sound loader or the
 * file-writing function directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "capture/audio/ShortSoundPlayer.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureSizing.h"
#include "capture/writers/PictureWriter.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ExifReader.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/capture/writers/RecordingTestSupport.h"

namespace fs = std::filesystem;

namespace {

namespace K = platform::ImagePropertyKey;

// A still-picture source: its pictures are never capped.
class ImageTestSource : public TestSource {
public:
    bool isImage() const override { return true; }
};

class HighResolutionScene : public RecordingScene {
public:
    bool supportsHighResolution() const override { return true; }
};

// The top half of the picture red, the bottom half blue: the pass draws the picture's top row at
// GL row 0.
void drawHalves() {
    // The halves follow the viewport, so the same drawing fits whatever size the pass asks for. A
    // 64 x 48 picture gets rows 0 to 23 red and rows 24 to 47 blue.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, viewport[2], viewport[3] / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The second height is the remainder rather than another half, so an odd viewport height
    // leaves no row undrawn: 49 rows split into 24 and 25.
    glScissor(0, viewport[3] / 2, viewport[2], viewport[3] - viewport[3] / 2);
    // The half-transparent alpha is deliberate: if it were multiplied into the colour, blue would
    // come out near 128 and fall outside the tests' tolerances.
    glClearColor(0, 0, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Scissoring is state of the whole context; left on, it would clip later clears and draws to
    // the bottom half.
    glDisable(GL_SCISSOR_TEST);
}

class PictureWriterTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        PhotoAlbum::resetForTesting();
        // The writer is made only when the view asks for one, and the fixture keeps a second
        // reference so that a test can question it after the picture is done.
        ZizivEzereView::setPictureWriterFactory([this] {
            writer = std::make_shared<PictureWriter>();
            // A failed picture answers too, with an empty `file`. Counting the answers lets
            // settle() stop waiting and lets the tests demand exactly one.
            writer->setWrittenHandler([this](const PictureWriter::PictureFiles& files) {
                ++answers;
                written = files.file;
                answer = files;
            });
            return writer;
        });
        CameraAlertPresenter::install(alerts);
        source->setSize(64, 48);
        scene->onDraw = drawHalves;
        // The names are stored in the order they are posted, so comparing the whole vector checks
        // the sequence as well as the absence of extra notifications.
        for (const char* name : {"photoSaving", "photoDoneSaving", "photoNotSaved"})
            tokens.push_back(platform::NotificationCenter::defaultCenter().observe(
                name, [this](const platform::Notification& n) { posted.push_back(n.name); }));
    }

    void TearDown() override {
        tokens.clear();
        CameraAlertPresenter::install(nullptr);
        PhotoAlbum::resetForTesting();
        GLViewTest::TearDown();
    }

    // The screen picture from the shutter to the writer's answer: the pass, the main thread, the queue.
    void takeScreenPicture() {
        // takePicture() only records the request; the picture itself is made by the next pass,
        // which is why the state is checked in between. A failed ASSERT leaves this helper alone,
        // and the calling test goes on to its own checks.
        view->takePicture();
        ASSERT_EQ(view->pictureState(), ZizivEzereView::screenPictureRequested);
        ASSERT_TRUE(pass());
        settle();
    }

    // Work passes from the main thread to the queue and back, so each turn runs the main loop on
    // both sides of the drain. Three turns bound the wait: a writer that never answers makes the
    // test fail on `answers` instead of looping forever.
    void settle() {
        for (int turn = 0; turn < 3 && answers == 0; ++turn) {
            platform::RunLoop::main().runOnce();
            PictureWriter::pictureTakingQueue().drain();
            platform::RunLoop::main().runOnce();
        }
        platform::RunLoop::main().runOnce(); // the alerts, handed to the main thread by the queue
    }

    // The error_code overloads turn a missing or blocked album folder into an empty list instead
    // of an exception. Directory order is unspecified, hence the sort; digits sort before letters,
    // so "000000001.jpg" comes before "thumb000000001.jpg".
    std::vector<std::string> albumEntries() const {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(PhotoAlbum::directory(), error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What a failed picture must leave behind: one answer without a file, the failure notification
    // in place of the success one, and a view that is idle and can take frames again.
    void expectIdleWithoutSuccess() {
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(written);
        EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
        EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoNotSaved"}));
        EXPECT_TRUE(view->readyForFrame());
    }

    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<PictureWriter> writer;
    int answers = 0;
    // Stays empty until a picture is saved, and is empty after a failure as well.
    std::optional<fs::path> written;
    PictureWriter::PictureFiles answer;
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
};

TEST_F(PictureWriterTest, ScreenPictureReachesTheAlbumWithItsPixelsExifThumbnailAndLibraryCopy) {
    // The play count is shared by the whole process, so earlier tests may have raised it; only the
    // difference means something.
    const int shutterBefore = ShortSoundPlayer::totalPlayCount();
    takeScreenPicture();
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, PhotoAlbum::directory() / "000000001.jpg");
    EXPECT_EQ(albumEntries(), (std::vector<std::string>{"000000001.jpg", "thumb000000001.jpg"}));
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
    EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoDoneSaving"}));
    EXPECT_TRUE(alerts->alerts.empty());
    EXPECT_EQ(ShortSoundPlayer::totalPlayCount(), shutterBefore + 1) << "a screen picture plays the shutter";
    EXPECT_FALSE(writer->fbCreated());

    auto bytes = platform::ImageCodec::readFile(*written);
    ASSERT_TRUE(bytes);
    auto picture = platform::ImageCodec::decode(*bytes);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 48);
    // JPEG at quality 0.9: each channel within 16 of the drawn colour, away from the seam.
    for (int x : {2, 32, 61}) {
        // The seam lies at row 24, so rows 8 and 40 are both 16 rows away from it, where JPEG
        // blurring of the edge does not reach.
        const std::uint8_t* top = picture->pixel(x, 8);
        const std::uint8_t* bottom = picture->pixel(x, 40);
        EXPECT_NEAR(top[0], 255, 16);
        EXPECT_NEAR(top[1], 0, 16);
        EXPECT_NEAR(top[2], 0, 16);
        EXPECT_NEAR(bottom[0], 0, 16);
        EXPECT_NEAR(bottom[2], 255, 16) << "a scene's alpha does not darken the picture";
    }

    // A source without metadata: the EXIF dictionary alone.
    platform::ImageProperties properties = platform::readImageProperties(*bytes);
    // The five entries are the user comment, the two pixel dimensions and the two times read
    // below.
    EXPECT_EQ(properties.size(), 5u);
    for (const auto& [key, value] : properties) EXPECT_TRUE(platform::isExifProperty(key)) << key;
    EXPECT_EQ(properties[K::exifUserComment], "Created with Vantor");
    EXPECT_EQ(properties[K::exifPixelXDimension], "64");
    EXPECT_EQ(properties[K::exifPixelYDimension], "48");
    const std::regex timeFormat(R"(\d{4}:\d{2}:\d{2} \d{2}:\d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(properties[K::exifDateTimeOriginal], timeFormat)) << properties[K::exifDateTimeOriginal];
    // Both times must be the same text, so they have to come from one reading of the clock or from
    // one reading copied.
    EXPECT_EQ(properties[K::exifDateTimeDigitized], properties[K::exifDateTimeOriginal]);

    auto thumbnail = platform::ImageCodec::decodeFile(PhotoAlbum::directory() / "thumb000000001.jpg");
    ASSERT_TRUE(thumbnail);
    // A picture this small is not enlarged for its thumbnail; compare the 1200 x 800 picture
    // below, which is reduced to 438 x 292.
    EXPECT_EQ(thumbnail->width, 64);
    EXPECT_EQ(thumbnail->height, 48);
    EXPECT_NEAR(thumbnail->pixel(32, 8)[0], 255, 24);
    EXPECT_NEAR(thumbnail->pixel(32, 40)[2], 255, 24) << "the thumbnail is opaque too";

    const fs::path copy = platform::Directories::photoLibrary() / "000000001.jpg";
    // This has to stop the test, because file_size throws for a missing file.
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::file_size(copy), fs::file_size(*written)) << "the library gets a copy of the same file";
}

TEST_F(PictureWriterTest, DontCopyToCameraRollKeepsTheLibraryEmptyButFillsTheAlbum) {
    platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", true);
    takeScreenPicture();
    ASSERT_TRUE(written);
    EXPECT_EQ(albumEntries(), (std::vector<std::string>{"000000001.jpg", "thumb000000001.jpg"}));
    // is_empty throws on a missing path, so this line also needs the library folder to exist.
    EXPECT_TRUE(fs::is_empty(platform::Directories::photoLibrary()));
}

TEST_F(PictureWriterTest, SourceMetadataIsKeptWithoutItsOrientation) {
    class MetadataSource : public TestSource {
    public:
        Metadata metadata() const override { return {{K::orientation, "6"}, {K::tiffMake, "Synthetic"}}; }
    };
    auto tagged = std::make_shared<MetadataSource>();
    tagged->setSize(64, 48);
    // The size passed in, 10 x 20, differs from the source's 64 x 48, which shows that the EXIF
    // dimensions come from the arguments. A kept orientation of 6 would make viewers turn pixels
    // that are already upright.
    platform::ImageProperties made = PictureWriter::pictureMetadata(tagged->metadata(), 10, 20);
    EXPECT_EQ(made.count(K::orientation), 0u);
    EXPECT_EQ(made[K::tiffMake], "Synthetic");
    EXPECT_EQ(made[K::exifPixelXDimension], "10");
    EXPECT_EQ(made[K::exifPixelYDimension], "20");
}

TEST_F(PictureWriterTest, AnUnwritableAlbumFailsThePictureSaysWhyAndLeavesNothing) {
    blockFolder(home.path(), "Documents");
    takeScreenPicture();
    expectIdleWithoutSuccess();
    // `reason` is the bare system text, `error` is a longer message containing it, and the alert
    // shows the reason with a full stop added.
    EXPECT_EQ(answer.reason, "Not a directory");
    EXPECT_NE(answer.error.find("Not a directory"), std::string::npos) << answer.error;
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Couldn't save picture.");
    EXPECT_EQ(alerts->alerts[0].message, "Not a directory.");
    EXPECT_TRUE(fs::is_empty(platform::Directories::photoLibrary()));
}

TEST_F(PictureWriterTest, AFailedLibraryCopyKeepsTheAlbumPictureAndSaysTheCopyFailed) {
    // Only the library is blocked here, so the album write succeeds first. The picture therefore
    // counts as saved, with the success notification, and the copy's failure is reported
    // separately through `libraryCopyError` and its own alert.
    blockFolder(home.path(), "Pictures");
    takeScreenPicture();
    ASSERT_TRUE(written);
    EXPECT_EQ(albumEntries(), (std::vector<std::string>{"000000001.jpg", "thumb000000001.jpg"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoDoneSaving"}));
    EXPECT_EQ(answer.libraryCopyError, std::errc::not_a_directory);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Couldn't save picture to camera roll.");
    EXPECT_EQ(alerts->alerts[0].message, "Not a directory.");
}

TEST_F(PictureWriterTest, AFramebufferThatCannotBeMadeFailsThePicture) {
    // An uncapped image source and a high-resolution scene together let the full 60000 x 45000
    // size through. At four bytes a pixel that is 10.8 GB, more than a framebuffer can be made
    // for.
    auto huge = std::make_shared<ImageTestSource>();
    huge->setSize(60000, 45000);
    SourceHandler::theHandler()->setMainSource(huge);
    huge->setView(view);
    auto highResolution = std::make_shared<HighResolutionScene>();
    view->setScene(highResolution);
    takeScreenPicture();
    expectIdleWithoutSuccess();
    EXPECT_TRUE(albumEntries().empty());
    huge->setView(nullptr);
}

TEST_F(PictureWriterTest, ANumberTakenMeanwhileIsSkippedNotReplaced) {
    // Called for its effect: the album folder must exist before the stream below can create a file
    // in it, since ofstream makes no folders.
    PhotoAlbum::thePhotoAlbum();
    // The temporary stream closes at the end of this statement, so number 1 is taken on disk
    // before the shutter is pressed.
    std::ofstream(PhotoAlbum::directory() / "000000001.jpg") << "another instance";
    takeScreenPicture();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->filename(), "000000002.jpg");
    std::ifstream kept(PhotoAlbum::directory() / "000000001.jpg");
    std::string text;
    std::getline(kept, text);
    // The text surviving proves that the writer moved on to number 2 without opening the existing
    // file for writing.
    EXPECT_EQ(text, "another instance");
}

TEST(PictureWriterSounds, BundledShortSoundsAreReadableAiff) {
    for (const char* name : {"shutter", "beep-8"}) {
        std::string error;
        auto sound = ShortSoundPlayer::load(name, "aif", &error);
        ASSERT_NE(sound, nullptr) << error;
        EXPECT_GT(sound->duration(), 0.05) << name;
        EXPECT_LT(sound->duration(), 0.6) << name;
    }
    // A missing sound gives a null pointer and a message naming the file, not an exception.
    std::string error;
    EXPECT_EQ(ShortSoundPlayer::load("no-such-sound", "aif", &error), nullptr);
    EXPECT_EQ(error, "ShortSoundPlayer: cannot read no-such-sound.aif");
}

} // namespace

namespace {

TEST(PictureWriterFiles, ThumbnailOfALargePictureKeepsItsColoursAndSize) {
    TempHome home;
    PhotoAlbum album;
    // Left half red, right half blue, and an alpha a scene might have left.
    platform::Image picture = platform::Image::blank(1200, 800);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Columns 0 to 599 get full red in channel 0 and the rest full blue in channel 2. The
            // alpha of 100 must not darken the result.
            p[x < 600 ? 0 : 2] = 255;
            p[3] = 100;
        }
    // The shorter side is brought to 292 and the longer one follows: 292 / 800 = 0.365, and 1200 x
    // 0.365 = 438. The 292 x 292 box is covered, not fitted into.
    const platform::Size size = thumbnailSizeForImageSize({1200, 800}, {292, 292});
    auto files = PictureWriter::writePictureFiles(picture, {}, size, album, false);
    ASSERT_TRUE(files.file) << files.error;
    auto thumbnail = platform::ImageCodec::decodeFile(album.thumbnailPathForFile(*files.file));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 438);
    EXPECT_EQ(thumbnail->height, 292);
    // The colours meet at column 219 of 438, so columns 40 and 400 lie well inside their halves.
    EXPECT_NEAR(thumbnail->pixel(40, 146)[0], 255, 24);
    EXPECT_NEAR(thumbnail->pixel(400, 146)[2], 255, 24);
    EXPECT_NEAR(thumbnail->pixel(400, 146)[0], 0, 24);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PhotoAlbum::directory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000000001.jpg", "thumb000000001.jpg"})) << "no temporary file stays";
}

} // namespace
