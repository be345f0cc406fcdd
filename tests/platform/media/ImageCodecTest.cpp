#include <gtest/gtest.h>

#include <cstdlib>

#include <png.h>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"

using platform::DecodeOptions;
using platform::Image;
using platform::ImageCodec;
using platform::ImageFormat;
using platform::ImageOrientation;
using testpictures::Rgba;

namespace {

void expectColourNear(Rgba actual, Rgba expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ImageCodec, PngKeepsEveryByteIncludingAlpha)
{
    const Image picture = testpictures::make(5, 3, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                    static_cast<std::uint8_t>(255 - x * 40)};
    });
    const auto bytes = ImageCodec::encodePng(picture);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ImageCodec::detectFormat(*bytes), ImageFormat::Png);
    const auto decoded = ImageCodec::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

// A PNG that declares a gamma keeps its stored values: nothing here manages colour.
TEST(ImageCodec, PngGammaIsNotApplied)
{
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, [](png_structp p, png_bytep data, png_size_t length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
    }, nullptr);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA(png, info, 1.0);
    png_write_info(png, info);
    png_byte row[2] = {64, 200};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    const auto decoded = ImageCodec::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(testpictures::at(*decoded, 0, 0), (Rgba{64, 64, 64, 255}));
    EXPECT_EQ(testpictures::at(*decoded, 1, 0), (Rgba{200, 200, 200, 255}));
}

TEST(ImageCodec, JpegRoundTripKeepsTheColours)
{
    const Image picture = testpictures::quadrants(32, 16);
    const auto bytes = ImageCodec::encodeJpeg(picture, 0.95f);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ImageCodec::detectFormat(*bytes), ImageFormat::Jpeg);
    const auto decoded = ImageCodec::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 32);
    EXPECT_EQ(decoded->height, 16);
    EXPECT_EQ(decoded->orientation, ImageOrientation::Up);
    expectColourNear(testpictures::at(*decoded, 4, 4), {255, 0, 0, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 28, 4), {0, 255, 0, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 4, 12), {0, 0, 255, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 28, 12), {255, 255, 255, 255}, 12);
}

TEST(ImageCodec, JpegCarriesEveryExifOrientation)
{
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        Image picture = testpictures::quadrants(8, 4);
        picture.orientation = static_cast<ImageOrientation>(value);
        const auto bytes = ImageCodec::encodeJpeg(picture, 0.9f);
        ASSERT_TRUE(bytes);
        const auto decoded = ImageCodec::decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->orientation, picture.orientation);
        EXPECT_EQ(decoded->width, 8);
        const bool quarterTurn = value >= 5;
        EXPECT_EQ(decoded->uprightWidth(), quarterTurn ? 4 : 8);
    }
}

// Large camera pictures load because they are decoded at a reduced scale first; only what is
// still too large after that is refused.
TEST(ImageCodec, PixelLimitCountsAfterScaledDecoding)
{
    const auto jpeg = ImageCodec::encodeJpeg(testpictures::quadrants(400, 300), 0.8f);
    ASSERT_TRUE(jpeg);

    std::string error;
    EXPECT_FALSE(ImageCodec::decode(*jpeg, DecodeOptions{0, 20000}, &error));
    EXPECT_EQ(error, "ImageCodec: JPEG of 400 x 300 pixels exceeds the limit of 20000 pixels");

    const auto scaled = ImageCodec::decode(*jpeg, DecodeOptions{100, 20000}, &error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_EQ(scaled->width, 100);
    EXPECT_EQ(scaled->height, 75);
    EXPECT_EQ(scaled->codedWidth, 400);
    EXPECT_EQ(scaled->codedHeight, 300);

    // Never below what the fitted picture needs: 3000 wide shown at 2048 needs 6/8, not 4/8.
    const auto wide = ImageCodec::encodeJpeg(testpictures::quadrants(3000, 160), 0.5f);
    ASSERT_TRUE(wide);
    const auto fitted = ImageCodec::decode(*wide, DecodeOptions{2048, platform::defaultImagePixelLimit});
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->width, 2250);
    EXPECT_EQ(fitted->height, 120);

    const auto png = ImageCodec::encodePng(testpictures::quadrants(100, 100));
    ASSERT_TRUE(png);
    EXPECT_FALSE(ImageCodec::decode(*png, DecodeOptions{0, 5000}, &error));
    EXPECT_EQ(error, "ImageCodec: PNG of 100 x 100 pixels exceeds the limit of 5000 pixels");
}

TEST(ImageCodec, BrokenDataGivesAClearError)
{
    const auto png = *ImageCodec::encodePng(testpictures::quadrants(16, 16));
    const auto jpeg = *ImageCodec::encodeJpeg(testpictures::quadrants(16, 16), 0.8f);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* messageStart;
    };
    const Case cases[] = {
        {"empty", {}, "ImageCodec: not a JPEG, PNG or GIF picture"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "ImageCodec: not a JPEG, PNG or GIF picture"},
        {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), "ImageCodec: cannot decode PNG"},
        {"jpeg header only", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 4), "ImageCodec: cannot decode JPEG"},
        {"gif header only", {'G', 'I', 'F', '8', '9', 'a', 1}, "ImageCodec: cannot decode GIF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.bytes, {}, &error));
        EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error;
    }
}

// The decoder follows the bytes: a PNG stored under a ".gif" or ".jpg" name is still a PNG.
TEST(ImageCodec, DecoderIsChosenByContentNotName)
{
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-codec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Image picture = testpictures::quadrants(4, 4);
    testpictures::write(dir / "thumb.gif", *ImageCodec::encodePng(picture));
    testpictures::write(dir / "picture.png", *ImageCodec::encodeJpeg(picture, 0.9f));
    const auto fromGifName = ImageCodec::decodeFile(dir / "thumb.gif");
    ASSERT_TRUE(fromGifName);
    EXPECT_EQ(fromGifName->pixels, picture.pixels);
    EXPECT_TRUE(ImageCodec::decodeFile(dir / "picture.png"));
    std::string error;
    EXPECT_FALSE(ImageCodec::decodeFile(dir / "missing.png", {}, &error));
    EXPECT_EQ(error.rfind("ImageCodec: cannot read ", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

} // namespace
