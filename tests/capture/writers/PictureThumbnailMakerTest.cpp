/*
 * Checks that thumbnails made on a maker's own thread match their pictures, through the picture
 * writer and on the maker directly. Asking for a thumbnail gives a job; waiting on it tells
 * whether the file was written, and the waiter makes the thumbnail itself if the thread has not
 * begun it. Each picture has a colour derived from its index, so a file can be traced back to the
 * picture it came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <vector>

#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureSizing.h"
#include "capture/writers/PictureThumbnail.h"
#include "capture/writers/PictureWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// A picture of one colour, told apart from its neighbours in a row by its red and blue.
platform::Image solidPicture(int width, int height, int index) {
    platform::Image picture = platform::Image::blank(width, height);
    // Fits a byte for indexes up to 12; the highest used here, 11, gives red 220 and blue 35.
    const std::uint8_t red = std::uint8_t(20 * index), blue = std::uint8_t(255 - 20 * index);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = red;
        picture.pixels[i + 1] = 128;
        picture.pixels[i + 2] = blue;
        picture.pixels[i + 3] = 255;
    }
    return picture;
}

// The thumbnail file's size and its middle pixel's colour match the picture it was made of.
void expectThumbnailOf(const fs::path& file, int index, platform::Size size) {
    auto thumbnail = platform::ImageCodec::decodeFile(file);
    ASSERT_TRUE(thumbnail) << file;
    EXPECT_EQ(thumbnail->width, int(size.width)) << file;
    EXPECT_EQ(thumbnail->height, int(size.height)) << file;
    const std::uint8_t* middle = thumbnail->pixel(thumbnail->width / 2, thumbnail->height / 2);
    // JPEG is lossy, so a few steps of difference are allowed. Neighbouring pictures are 20 apart
    // in red and blue, so a tolerance of 6 cannot mistake one for the next.
    EXPECT_NEAR(middle[0], 20 * index, 6) << file;
    EXPECT_NEAR(middle[1], 128, 6) << file;
    EXPECT_NEAR(middle[2], 255 - 20 * index, 6) << file;
}

TEST(PictureThumbnailMaker, ManyPicturesInARowEachGetTheirOwnThumbnail) {
    TempHome home;
    PhotoAlbum album;
    // The shorter side is fitted to the box: 360 becomes 292 and 640 becomes 519.
    const platform::Size size = thumbnailSizeForImageSize({640, 360}, {292, 292});
    for (int index = 0; index < 12; ++index) {
        const platform::Image picture = solidPicture(640, 360, index);
        auto files = PictureWriter::writePictureFiles(picture, {}, size, album, false);
        ASSERT_TRUE(files.file) << files.error;
        expectThumbnailOf(album.thumbnailPathForFile(*files.file), index, size);
    }
    int thumbnails = 0, pictures = 0;
    // Whatever does not start with "thumb" counts as a picture, so a leftover temporary file would
    // raise that count above 12.
    for (const auto& entry : fs::directory_iterator(PhotoAlbum::directory()))
        ++(entry.path().filename().string().starts_with("thumb") ? thumbnails : pictures);
    EXPECT_EQ(pictures, 12);
    EXPECT_EQ(thumbnails, 12) << "one thumbnail a picture, and no temporary file left";
}

TEST(PictureThumbnailMaker, GoingAwayFinishesTheThumbnailsAskedOfItFirst) {
    TempHome home;
    const platform::Size size{96, 54};
    // Pictures and jobs are declared outside the block so that they outlive the maker, whose
    // thread may still be working on them while it is being destroyed.
    std::vector<platform::Image> pictures;
    for (int index = 0; index < 6; ++index) pictures.push_back(solidPicture(320, 180, index));
    std::vector<PictureThumbnailMaker::Job> jobs;
    {
        PictureThumbnailMaker maker;
        for (int index = 0; index < 6; ++index)
            jobs.push_back(maker.make(pictures[std::size_t(index)], size, home.path() / (std::to_string(index) + ".jpg")));
    }
    for (int index = 0; index < 6; ++index) {
        EXPECT_TRUE(jobs[std::size_t(index)].wait());
        EXPECT_FALSE(jobs[std::size_t(index)].madeByWaiter()) << "the maker's thread made it before it ended";
        expectThumbnailOf(home.path() / (std::to_string(index) + ".jpg"), index, size);
    }
}

TEST(PictureThumbnailMaker, AThumbnailTheBusyThreadHasNotBegunIsMadeByTheWaiter) {
    TempHome home;
    PictureThumbnailMaker maker;
    std::promise<void> release;
    // Holds the maker's thread until the promise is kept, so the job made below stays queued
    // behind it.
    maker.queue().async([gate = release.get_future().share()] { gate.wait(); });
    const fs::path file = home.path() / "thumbnail.jpg";
    {
        const platform::Image picture = solidPicture(320, 180, 3);
        PictureThumbnailMaker::Job job = maker.make(picture, {96, 54}, file);
        // The gate is still shut here, so a wait that depended on the thread would hang; it
        // returns because the calling thread does the work.
        EXPECT_TRUE(job.wait());
        EXPECT_TRUE(job.madeByWaiter());
    }
    // The picture is gone; the thread, let go, must leave the taken thumbnail alone.
    release.set_value();
    // The gate has to open before this, or draining would block for good. Once drained, the thread
    // has passed the queued job, so the check below sees the file after any late write.
    maker.queue().drain();
    expectThumbnailOf(file, 3, {96, 54});
}

TEST(PictureThumbnailMaker, AnEmptyPictureOrSizeWritesNothing) {
    TempHome home;
    PictureThumbnailMaker maker;
    const platform::Image empty;
    const platform::Image picture = solidPicture(64, 36, 1);
    EXPECT_FALSE(maker.make(empty, {32, 18}, home.path() / "a.jpg").wait());
    // One zero side is enough to refuse, and the refusal comes back through wait as false.
    EXPECT_FALSE(maker.make(picture, {0, 18}, home.path() / "b.jpg").wait());
    EXPECT_FALSE(fs::exists(home.path() / "a.jpg"));
    EXPECT_FALSE(fs::exists(home.path() / "b.jpg"));
}

} // namespace
