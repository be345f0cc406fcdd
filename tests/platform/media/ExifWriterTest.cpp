/*
 * Writes small JPEG files with properties into a temporary home and checks what comes back. The
 * round trip runs through writeJpegWithProperties(), ImageCodec::readFile() and
 * readImageProperties(), with ImageCodec::decode() added where the pixels matter. The other tests
 * cover a block with nothing to store, the message and errno of a failed write, and input the
 * reader must turn down.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/media/ExifReader.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"

namespace {

namespace K = platform::ImagePropertyKey;

class ExifWriterTest : public TempHomeTest {
protected:
    std::filesystem::path file(const char* name) const { return homePath() / name; }

    // The left half is (220, 40, 30) and the right half (20, 40, 200). Red and blue differ so much
    // between the halves that a mirrored picture or swapped channels would show in spite of JPEG
    // losses.
    static platform::Image twoColours(int width, int height) {
        platform::Image image = platform::Image::blank(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = x < width / 2 ? 220 : 20;
                p[1] = 40;
                p[2] = x < width / 2 ? 30 : 200;
                p[3] = 255;
            }
        return image;
    }
};

TEST_F(ExifWriterTest, PropertiesWithTagsReadBackAndOthersAreLeftOut) {
    const platform::ImageProperties written = {
        {K::exifUserComment, "Created with Vantor"},
        {K::exifDateTimeOriginal, "2024:02:29 23:59:58"},
        {K::exifDateTimeDigitized, "2024:02:29 23:59:58"},
        {K::exifPixelXDimension, "32"},
        {K::exifPixelYDimension, "16.0"},
        {K::tiffMake, "Synthetic"},
        {"{GPS}Latitude", "1.5"},
    };
    ASSERT_TRUE(platform::writeJpegWithProperties(twoColours(32, 16), written, 0.9f, file("a.jpg")));
    auto bytes = platform::ImageCodec::readFile(file("a.jpg"));
    ASSERT_TRUE(bytes);
    platform::ImageProperties read = platform::readImageProperties(*bytes);
    platform::ImageProperties expected = written;
    // What is read differs from what was written in two places: the GPS entry is not stored, and
    // "16.0" comes back as the whole number "16".
    expected.erase("{GPS}Latitude");
    expected[K::exifPixelYDimension] = "16";
    EXPECT_EQ(read, expected);

    auto image = platform::ImageCodec::decode(*bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 16);
    // The colours meet at x = 16, a boundary of JPEG's 8 pixel blocks, and the samples at x = 4
    // and x = 28 lie 12 pixels away from it. The tolerance of 12 is for the lossy compression.
    const std::uint8_t* left = image->pixel(4, 8);
    const std::uint8_t* right = image->pixel(28, 8);
    EXPECT_NEAR(left[0], 220, 12);
    EXPECT_NEAR(left[2], 30, 12);
    EXPECT_NEAR(right[0], 20, 12);
    EXPECT_NEAR(right[2], 200, 12);
}

TEST_F(ExifWriterTest, PictureOrientationStandsForTheTiffOne) {
    // Only one orientation key is written, yet the same value must be read back under both.
    ASSERT_TRUE(platform::writeJpegWithProperties(twoColours(8, 8), {{K::orientation, "6"}}, 0.8f, file("o.jpg")));
    auto bytes = platform::ImageCodec::readFile(file("o.jpg"));
    ASSERT_TRUE(bytes);
    platform::ImageProperties read = platform::readImageProperties(*bytes);
    EXPECT_EQ(read[K::orientation], "6");
    EXPECT_EQ(read[K::tiffOrientation], "6");
}

TEST_F(ExifWriterTest, WithoutPropertiesThereIsNoExifBlock) {
    EXPECT_TRUE(platform::makeExifBlock({}).empty());
    // Having properties is not enough: when none of them has a tag, the block must be empty too.
    EXPECT_TRUE(platform::makeExifBlock({{"{GPS}Latitude", "1"}}).empty());
    ASSERT_TRUE(platform::writeJpegWithProperties(twoColours(8, 8), {}, 0.8f, file("plain.jpg")));
    auto bytes = platform::ImageCodec::readFile(file("plain.jpg"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(platform::readImageProperties(*bytes).empty());
}

TEST_F(ExifWriterTest, FailuresAreReportedWithTheSystemsReasonAndLeaveNoFile) {
    // The link is removed by the clean-up, never the device behind it.
    std::filesystem::create_symlink("/dev/full", file("full.jpg"));
    // The three cases fail at different points: before there is anything to write, when the file
    // is created, and when data is written. On Linux /dev/full can be opened, but writes to it
    // fail with ENOSPC. message holds just the start of the expected text.
    const struct {
        const char* name;
        platform::Image picture;
        std::filesystem::path path;
        const char* message;
        int code; // errno afterwards
    } cases[] = {
        {"empty picture", platform::Image{}, file("empty.jpg"), "ExifWriter: cannot write an empty picture", 0},
        {"missing folder", twoColours(8, 8), homePath() / "no" / "such.jpg", "ExifWriter: cannot create", ENOENT},
        {"full disk", twoColours(64, 64), file("full.jpg"), "ExifWriter: cannot write", ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(platform::writeJpegWithProperties(c.picture, {}, 0.9f, c.path, &error));
        // Read before the file system calls below, which may change errno.
        EXPECT_EQ(errno, c.code);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // symlink_status() looks at the link itself and not at its target, so for the full disk it
        // is the link that must be gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c.path)));
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_F(ExifWriterTest, BrokenOrForeignBytesGiveNoProperties) {
    // The letters of an Exif header are there, but the data stops soon after them, so the reader
    // has to give up at the end of the input. The empty vector is the extreme case of the same
    // rule.
    const std::vector<std::uint8_t> junk = {0xff, 0xd8, 0xff, 0xe1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    EXPECT_TRUE(platform::readImageProperties(junk).empty());
    EXPECT_TRUE(platform::readImageProperties({}).empty());
}

} // namespace
