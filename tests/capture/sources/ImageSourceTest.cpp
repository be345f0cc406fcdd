/*
 * Exercises the source that shows a still or an animated GIF: sizing and placing the pixels, the
 * texture matrix, saving and reloading, frame timing, uploads and face detection. A picture comes
 * in as pixels, as GIF bytes or from the saved file, and display() then runs one pass of the frame
 * loop over it. The fixture ties the picture to the view and makes it the handler's main source,
 * which is how effects drawn during a pass reach it. Time moves only when a test advances the
 * clock, so passes can be counted against frame delays.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "capture/sources/ImageSource.h"
#include "capture/sources/RecordingAudioInterface.h"
#include "capture/writers/VideoWriterInterface.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "engine/effect/EffectEnvironment.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/AstronautPhoto.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/platform/media/TestPictures.h"

namespace {

namespace K = platform::ImagePropertyKey;

platform::Image solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    platform::Image image = platform::Image::blank(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        // Opaque on purpose: an alpha of 0 in the loaded data then means that nothing was drawn at
        // that spot.
        image.pixels[i + 3] = 255;
    }
    return image;
}

class ImageSourceTest : public GLViewTest {
protected:
    void SetUp() override {
        // The base comes first because it prepares the view handed to the picture on the next
        // line.
        GLViewTest::SetUp();
        picture->setView(view);
        SourceHandler::theHandler()->setMainSource(picture);
    }
    void TearDown() override {
        // The picture is stopped and let go of the view before the base takes its own setup down.
        picture->stop();
        picture->setView(nullptr);
        // The limit belongs to the class, not to one picture, so a value left here would reach the
        // tests that follow.
        ImageSource::setMaxTextureSizeForTesting(0);
        GLViewTest::TearDown();
    }

    std::shared_ptr<ImageSource> picture = std::make_shared<ImageSource>();
};

TEST_F(ImageSourceTest, LargePicturesShrinkToTheLargestTexture) {
    ImageSource::setMaxTextureSizeForTesting(4096);
    platform::Image big;
    big.width = 60;
    big.height = 40;  // pixels decoded at a reduced scale ...
    big.codedWidth = 6000;
    big.codedHeight = 4000;  // ... of a 6000 x 4000 file
    // The buffer holds only the 60 x 40 reduced pixels; the expected sizes below come from the
    // coded size instead.
    big.pixels.assign(big.byteCount(), 255);
    picture->loadDataForImage(big, platform::Rect::make(0, 0, 1, 1));
    EXPECT_EQ(picture->dataWidth(), 4096);
    // 4000 * 4096 / 6000 is 2730.67, and the fraction is dropped.
    EXPECT_EQ(picture->dataHeight(), 2730);
    EXPECT_EQ(picture->sourceWidth(), 4096);
    EXPECT_EQ(picture->sourceHeight(), 2730);
}

TEST_F(ImageSourceTest, RectangleWidensThePictureAndLeavesTheRestZeroed) {
    // Drawn 1.5 times as wide, starting a quarter of the width to the left: the middle shows.
    platform::Image image = solid(8, 4, 200, 100, 50);
    // On 8 columns this draws the picture 12 wide from column -2 to column 10, so the whole row is
    // covered.
    picture->loadDataForImage(image, platform::Rect::make(-0.25f, 0, 1.5f, 1));
    ASSERT_EQ(picture->dataWidth(), 8);
    const std::uint8_t* p = picture->sourceData();
    // Row 1, column 4, four bytes a pixel: byte 48 is that pixel's red.
    EXPECT_EQ(p[(1 * 8 + 4) * 4], 200);

    // Now only columns 4 to 7 are covered. Column 1 had been filled by the first load, so its zero
    // alpha also shows that a new load starts from an empty buffer.
    picture->loadDataForImage(image, platform::Rect::make(0.5f, 0, 0.5f, 1));
    // Fetched again, because the pointer from before the load need not point at the new pixels.
    p = picture->sourceData();
    EXPECT_EQ(p[(1 * 8 + 1) * 4 + 3], 0) << "left of the rectangle stays empty";
    EXPECT_EQ(p[(1 * 8 + 6) * 4], 200);
}

TEST_F(ImageSourceTest, TextureMatrixCropsToTheViewOrStretchesWithoutZoom) {
    picture->loadImage(solid(40, 30, 10, 20, 30), platform::Rect::make(0, 0, 1, 1));
    std::array<float, 9> m{};
    picture->loadMatrix(m, {9, 16});
    EXPECT_FLOAT_EQ(m[0], 27.0f / 64.0f);  // (9/16) / (4/3): a centred band of the width
    EXPECT_FLOAT_EQ(m[4], 1);
    // Entries 0 and 4 scale, 6 and 7 shift. Of the width 27/64, about 0.42, is shown, and half of
    // the remaining 0.58 lies to the left: 0.289.
    EXPECT_FLOAT_EQ(m[6], (1 - 27.0f / 64.0f) / 2);
    EXPECT_FLOAT_EQ(m[7], 0);
    EXPECT_FLOAT_EQ(m[8], 1);

    SourceHandler::theHandler()->setSuppressTextureZoom(true);
    // Cleared so that values left by the first call cannot satisfy the checks.
    m = {};
    picture->loadMatrix(m, {9, 16});
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[4], 1);
    EXPECT_FLOAT_EQ(m[6], 0);
    // The switch sits on the shared handler, not on the picture, so it is put back by hand.
    SourceHandler::theHandler()->setSuppressTextureZoom(false);
}

TEST_F(ImageSourceTest, MetadataLosesItsOrientationEntries) {
    // Both orientation entries go and the unrelated one stays.
    picture->setMetadata({{K::orientation, "6"}, {K::tiffOrientation, "6"}, {K::tiffMake, "Phone"}});
    EXPECT_EQ(picture->metadata(), (Source::Metadata{{K::tiffMake, "Phone"}}));
    picture->setMetadata({});
    EXPECT_TRUE(picture->metadata().empty());
    EXPECT_TRUE(picture->isImage());
    EXPECT_FALSE(picture->hasMotion());
}

TEST_F(ImageSourceTest, StillSurvivesARestartThroughItsFile) {
    // The orientation entry is dropped right here, which is why only the make is expected after
    // the restart.
    picture->setMetadata({{K::tiffMake, "Phone"}, {K::orientation, "3"}});
    picture->setOriginalAsset("library/42");
    ASSERT_TRUE(picture->writeImage(solid(32, 24, 250, 10, 10)));
    EXPECT_TRUE(std::filesystem::exists(ImageSource::directory() / "imageSource.jpg"));

    platform::KeyedArchiver archiver;
    picture->encodeWithCoder(archiver);
    auto restored = std::make_shared<ImageSource>();
    auto unarchiver = platform::KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_TRUE(unarchiver);
    // Decoding brings back the notes about the picture but not its pixels; those wait for load().
    ASSERT_TRUE(restored->initWithCoder(*unarchiver));
    EXPECT_EQ(restored->originalAsset(), "library/42");
    EXPECT_FALSE(restored->loaded());

    // The view is given before load(), which is expected to end with a texture as well as pixels.
    restored->setView(view);
    restored->load();
    EXPECT_TRUE(restored->loaded());
    EXPECT_EQ(restored->sourceWidth(), 32);
    EXPECT_EQ(restored->sourceHeight(), 24);
    EXPECT_NE(restored->textureName(), 0u);
    // The middle pixel, row 12 and column 16. JPEG is lossy, so red may be off by up to 12.
    EXPECT_NEAR(restored->sourceData()[(12 * 32 + 16) * 4], 250, 12);
    EXPECT_EQ(restored->metadata(), (Source::Metadata{{K::tiffMake, "Phone"}}));
    // The fixture detaches only its own picture, so this one has to be detached here.
    restored->setView(nullptr);
}

TEST_F(ImageSourceTest, MissingFileLeavesNoPicture) {
    picture->load();
    // Loaded means that loading was tried: with no file it still turns true, and the width of 0
    // tells that there is no picture.
    EXPECT_TRUE(picture->loaded());
    EXPECT_EQ(picture->sourceWidth(), 0);
    EXPECT_TRUE(picture->metadata().empty());
    platform::KeyedArchiver archiver;
    picture->encodeWithCoder(archiver);
    auto unarchiver = platform::KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_TRUE(unarchiver);
    // With nothing set, the key is left out rather than written with an empty value.
    EXPECT_FALSE(unarchiver->containsValueForKey("localIdentifier"));
}

TEST_F(ImageSourceTest, AnimatedFramesFollowTheirDelaysAndALongStallSkipsFrames) {
    // Twelve frames of 0.1 s, each frame a palette index of its own.
    std::vector<std::uint8_t> palette;
    // Sixteen entries whose reds go up in steps of 16, one for each possible index; the twelve
    // frames use the first twelve.
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {std::uint8_t(i * 16), 0, 0});
    std::vector<testpictures::GifFrame> frames;
    for (int i = 0; i < 12; ++i) {
        testpictures::GifFrame frame;
        frame.width = 4;
        frame.height = 4;
        frame.delay = 0.1;
        frame.indices.assign(16, std::uint8_t(i));
        frames.push_back(frame);
    }
    ASSERT_TRUE(picture->loadImageFromData(testpictures::encodeGif(4, 4, palette, frames)));
    EXPECT_TRUE(picture->hasMotion());
    EXPECT_EQ(picture->dataWidth(), 4);
    picture->start();

    std::vector<int> passesPerFrame;
    std::uint64_t shown = picture->currentFrameIndex();
    int passes = 0;
    for (int pass = 0; pass < 60; ++pass) {
        // Sixty passes of 1/60 s make one second, enough for about ten frames of 0.1 s.
        clock.advance(1.0 / 60);
        picture->display();
        ++passes;
        if (picture->currentFrameIndex() != shown) {
            passesPerFrame.push_back(passes);
            passes = 0;
            shown = picture->currentFrameIndex();
        }
    }
    ASSERT_GE(passesPerFrame.size(), 8u);
    // The first count is left out, as it runs from the start of the loop and not from a frame
    // change. A delay of 0.1 s is 6 passes; carrying the remainder or rounding can make it 7.
    for (std::size_t i = 1; i < passesPerFrame.size(); ++i) {
        EXPECT_GE(passesPerFrame[i], 6) << i;
        EXPECT_LE(passesPerFrame[i], 7) << i;
    }

    const std::uint64_t before = picture->currentFrameIndex();
    clock.advance(1.0);
    picture->display();
    // Adding 12 before subtracting keeps the unsigned value from going below zero when the
    // animation has wrapped: from frame 10 to frame 8 gives (8 + 12 - 10) % 12 = 10.
    const std::uint64_t skipped = (picture->currentFrameIndex() + 12 - before) % 12;
    // A second holds ten frames of 0.1 s; the remainder carried in and rounding allow one more or
    // less.
    EXPECT_GE(skipped, 9u);
    EXPECT_LE(skipped, 11u);
    // The stall is used up in that single pass: what stays behind is less than one delay, so the
    // passes after it do not race to catch up.
    EXPECT_LT(picture->accumulator(), 0.1);
}

// A pass within one frame's delay shows the frame already in the texture; only a new frame is drawn
// and uploaded, and a still is uploaded once.
TEST_F(ImageSourceTest, PicturesAreUploadedOnlyWhenTheirFrameChanges) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 4; ++i) palette.insert(palette.end(), {std::uint8_t(i * 64), 0, 0});
    std::vector<testpictures::GifFrame> frames(4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].width = frames[i].height = 4;
        // Four frames last 0.4 s, so the sixty passes below also take the animation past its end
        // and back to the first frame.
        frames[i].delay = 0.1;
        frames[i].indices.assign(16, std::uint8_t(i));
    }
    picture->start();
    picture->loadImage(solid(8, 8, 1, 2, 3), platform::Rect::make(0, 0, 1, 1));
    // Counted after the load, so the upload that the load itself needs is not held against the
    // passes.
    const std::uint64_t still = picture->textureUploads();
    for (int pass = 0; pass < 10; ++pass) {
        clock.advance(1.0 / 60);
        picture->display();
    }
    EXPECT_EQ(picture->textureUploads(), still);

    ASSERT_TRUE(picture->loadImageFromData(testpictures::encodeGif(4, 4, palette, frames)));
    // Loading has already put frame 0 in the texture, so a first pass that is due to show frame 0
    // must upload nothing.
    std::uint64_t shown = 0;
    std::uint64_t uploads = picture->textureUploads();
    for (int pass = 0; pass < 60; ++pass) {
        SCOPED_TRACE(pass);
        // Read before display(), because a pass draws the frame that is current when it begins; a
        // step made during the pass shows in the next one.
        const std::uint64_t due = picture->currentFrameIndex();
        clock.advance(1.0 / 60);
        picture->display();
        EXPECT_EQ(picture->textureUploads() - uploads, due != shown ? 1u : 0u);
        // Frame n is filled with palette entry n, whose red is n * 64: frame 3 gives 192.
        EXPECT_EQ(picture->getPixelAtX(0, 0)[0], due * 64) << "the pixels are those of the frame due";
        uploads = picture->textureUploads();
        shown = due;
    }
    // The count starts before the GIF was loaded, so it holds the load's upload besides about ten
    // frame changes in one second.
    EXPECT_LE(uploads - still, 12u) << "about one upload per 0.1 s frame, not one per pass";
}

// A movie writer whose pictures follow the music's clock.
class MusicClockWriter : public FakeVideoWriter, public RecordingAudioInterface {
public:
    // One object is both the movie writer and the sound interface, so the picture can find the
    // music's clock through the writer it is given.
    MusicClockWriter() : FakeVideoWriter(8, 8) {}
    bool hasAudioTime() const override { return true; }
    // An odd time with a timescale other than the default 600, so that both numbers show where the
    // time came from.
    platform::MediaTime audioTime() const override { return platform::MediaTime::make(1234, 44100); }
    bool needsAudio() const override { return false; }
    void processAudioSampleBuffer(const std::shared_ptr<platform::SampleBuffer>&) override {}
};

TEST_F(ImageSourceTest, PassesTakeTheMusicClockWhenTheMovieFollowsIt) {
    picture->loadImage(solid(8, 8, 1, 2, 3), platform::Rect::make(0, 0, 1, 1));
    picture->start();
    picture->display();
    EXPECT_EQ(picture->videoPresentationTime().value, 0) << "no writer: time zero";
    EXPECT_EQ(picture->videoPresentationTime().timescale, 600);

    picture->setVideoWriter(std::make_shared<MusicClockWriter>());
    picture->display();
    EXPECT_EQ(picture->videoPresentationTime().value, 1234);
    EXPECT_EQ(picture->videoPresentationTime().timescale, 44100);
    picture->setVideoWriter(nullptr);
}

TEST_F(ImageSourceTest, DataThatIsNoGifIsRefused) {
    // The signature is right but the data ends two bytes later, so recognising the first six bytes
    // is not enough to accept it.
    const std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2};
    EXPECT_FALSE(picture->loadImageFromData(junk));
    EXPECT_FALSE(picture->hasMotion());
}

// The detector looks only after a pass whose effects asked, at the picture turned upright (its rows
// are stored bottom first), once a picture, and the face comes back in the source's terms: y counts up.
TEST_F(ImageSourceTest, FacesAreLookedForOnceAPictureAfterAPassThatAsksAndComeBackCountedUp) {
    if (!std::filesystem::exists(astronautPhoto())) GTEST_SKIP() << astronautPhotoMissing;
    const auto photo = platform::ImageCodec::decodeFile(astronautPhoto());
    ASSERT_TRUE(photo);
    picture->loadImage(*photo, platform::Rect::make(0, 0, 1, 1));
    picture->start();
    // The rows below are turned round by subtracting from 512, which holds only if the photograph
    // was loaded at full height.
    ASSERT_EQ(picture->sourceHeight(), 512);

    picture->display();
    picture->finishFaceDetection();
    EXPECT_TRUE(picture->faceFeatures().empty()) << "nobody asked";

    // Asked from within the drawing, through the current environment, just as an effect would; the
    // hook stays in place for the later passes.
    scene->onDraw = [] { EffectEnvironment::current()->setNeedFaceDetection(true); };
    picture->display();
    picture->finishFaceDetection();
    const auto faces = picture->faceFeatures();
    ASSERT_EQ(faces.size(), 1u);
    // Her eyes at rows 101 and 102 from the top of the 512-row photograph.
    EXPECT_NEAR(faces[0].leftEye.x, 204, 8);
    // Row 101 from the top becomes 411 when counted from the bottom.
    EXPECT_NEAR(faces[0].leftEye.y, 512 - 101, 8);
    EXPECT_NEAR(faces[0].rightEye.x, 245, 8);
    EXPECT_LT(faces[0].bounds.origin.y, faces[0].leftEye.y) << "the face's bottom edge is below its eyes";

    // A still is looked at once, however many passes ask; a picture loaded anew is looked at again.
    picture->setFaceFeatures({});
    picture->display();
    picture->finishFaceDetection();
    EXPECT_TRUE(picture->faceFeatures().empty());
    picture->loadImage(*photo, platform::Rect::make(0, 0, 1, 1));
    picture->display();
    picture->finishFaceDetection();
    EXPECT_EQ(picture->faceFeatures().size(), 1u);
}

} // namespace
