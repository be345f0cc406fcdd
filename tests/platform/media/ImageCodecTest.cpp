/*
 * Checks the picture codec by encoding small generated pictures, decoding the bytes again and
 * comparing pixels, sizes, orientation and messages. Damaged input is made from healthy bytes: the
 * PNG helpers take the chunks apart and rebuild them with chosen checksums, and the JPEG helper
 * cuts the file inside its scan. Lossless PNG results are compared exactly, JPEG results within a
 * tolerance. Input that cannot be decoded must give an error text, while input that is only
 * damaged must give a picture and a warning, which also has to reach the debug log.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

#include <png.h>

#include "platform/media/ImageCodec.h"
#include "platform/services/CrashReporter.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TempHome.h"

using platform::DecodeOptions;
using platform::Image;
using platform::ImageCodec;
using platform::ImageFormat;
using platform::ImageOrientation;
using testpictures::Rgba;

namespace {

// Compares channel by channel, so a failure names the channel that is off. JPEG is lossy and needs
// the tolerance.
void expectColourNear(Rgba actual, Rgba expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// The CRC-32 that PNG chunks carry (ISO 3309), bit by bit: the chunks here are small.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size)
{
    // The register starts as all ones and is inverted at the end, as this CRC demands; leaving out
    // either step gives checksums a PNG decoder rejects.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG chunk with its CRC; `corruptCrc` spoils the CRC.
std::vector<std::uint8_t> pngChunk(const char* type, const std::vector<std::uint8_t>& data, bool corruptCrc)
{
    std::vector<std::uint8_t> chunk;
    const auto length = static_cast<std::uint32_t>(data.size());
    // PNG numbers are stored highest byte first: a length of 10 becomes 0, 0, 0, 10.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(length >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the 4 bytes left out at the
    // front.
    std::uint32_t crc = crc32Of(chunk.data() + 4, chunk.size() - 4);
    // Flipping a single bit is enough to make the stored CRC differ from the computed one.
    if (corruptCrc)
        crc ^= 1;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    return chunk;
}

// The PNG with an extra chunk after its header (signature 8 bytes, IHDR 25).
std::vector<std::uint8_t> withChunkAfterHeader(std::vector<std::uint8_t> png, const std::vector<std::uint8_t>& chunk)
{
    // 8 + 25 = 33, so the new chunk stands directly behind IHDR, which must stay the first chunk
    // of a PNG. The picture must hold at least 33 bytes.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// The PNG with its image data's zlib checksum spoilt (the IDAT chunk's own CRC made right again).
std::vector<std::uint8_t> withBadDataChecksum(const std::vector<std::uint8_t>& png)
{
    // Walks the chunks from behind the signature, copying each through pngChunk.
    std::size_t at = 8;
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    // 12 bytes is the smallest chunk: 4 of length, 4 of type, 4 of CRC and no data. The loop ends
    // once less than that is left.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
                                     std::uint32_t(png[at + 2]) << 8 | png[at + 3];
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        std::vector<std::uint8_t> data(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                       png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        // A zlib stream ends with its 4-byte checksum, so in a picture with a single IDAT chunk
        // the last data byte belongs to it, and the compressed pixels before it stay intact. The
        // chunk must not be empty, as back() needs a byte.
        if (type == "IDAT")
            data.back() ^= 0xFF;
        // Recomputing the CRC over the changed data lets the chunk pass its own check, so that the
        // decoder gets as far as the zlib checksum.
        const auto chunk = pngChunk(type.c_str(), data, false);
        out.insert(out.end(), chunk.begin(), chunk.end());
        at += 12 + length;
    }
    return out;
}

// The JPEG cut off halfway through its picture data, as an interrupted download leaves it.
std::vector<std::uint8_t> cutHalfwayThroughTheScan(const std::vector<std::uint8_t>& jpeg)
{
    // The search starts behind the 2-byte start marker and stops at FF DA, which opens the scan.
    std::size_t sos = 2;
    while (sos + 1 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA))
        ++sos;
    // Keeps everything before the scan and half of what follows: with the marker at 600 in 1000
    // bytes, 600 + 400 / 2 = 800 bytes remain.
    return std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(sos + (jpeg.size() - sos) / 2));
}

TEST(ImageCodec, PngKeepsEveryByteIncludingAlpha)
{
    // Alpha runs from 255 down to 95 while green reaches 200, so some colours are larger than
    // their alpha. Premultiplied storage could not hold those, and the comparison of all bytes
    // would fail.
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
    // libpng hands over its output in pieces; each one is appended to the vector passed as the io
    // pointer.
    png_set_write_fn(png, &bytes, [](png_structp p, png_bytep data, png_size_t length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
    }, nullptr);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A gamma of 1.0 declares linear samples. A decoder converting them to sRGB would turn the 64
    // into about 137, so the exact values expected below show that nothing was converted.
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
    // The four points lie well inside their 16 x 8 quadrants, away from the edges where JPEG lets
    // neighbouring colours bleed into each other.
    expectColourNear(testpictures::at(*decoded, 4, 4), {255, 0, 0, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 28, 4), {0, 255, 0, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 4, 12), {0, 0, 255, 255}, 12);
    expectColourNear(testpictures::at(*decoded, 28, 12), {255, 255, 255, 255}, 12);
}

TEST(ImageCodec, JpegCarriesEveryExifOrientation)
{
    // EXIF numbers the orientations 1 to 8, and the cast relies on the enum using the same
    // numbers.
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
        // The values 5 to 8 include a quarter turn. The stored width stays 8 for them, but the
        // upright width is the stored height, 4.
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
    // 400 * 300 = 120000 pixels are over the 20000 allowed, and with 0 as the first option nothing
    // is scaled down beforehand.
    EXPECT_FALSE(ImageCodec::decode(*jpeg, DecodeOptions{0, 20000}, &error));
    EXPECT_EQ(error, "ImageCodec: JPEG of 400 x 300 pixels exceeds the limit of 20000 pixels");

    // A quarter of the size is 100 x 75 = 7500 pixels, which is under the limit that refused the
    // full picture. The coded size still reports 400 x 300.
    const auto scaled = ImageCodec::decode(*jpeg, DecodeOptions{100, 20000}, &error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_EQ(scaled->width, 100);
    EXPECT_EQ(scaled->height, 75);
    EXPECT_EQ(scaled->codedWidth, 400);
    EXPECT_EQ(scaled->codedHeight, 300);

    // Never below what the fitted picture needs: 3000 wide shown at 2048 needs 6/8, not 4/8.
    const auto wide = ImageCodec::encodeJpeg(testpictures::quadrants(3000, 160), 0.5f);
    ASSERT_TRUE(wide);
    // 3000 * 5/8 = 1875 would fall short of 2048, so 6/8 is the smallest step that is enough: 2250
    // x 120.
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
    // The 20 PNG bytes hold the 8-byte signature but end inside the 25-byte IHDR, and the 4 JPEG
    // bytes end just as the second marker begins. Both are enough to recognise the format, so the
    // message must name it instead of calling the data unknown.
    const Case cases[] = {
        {"empty", {}, "ImageCodec: not a JPEG, PNG or GIF picture"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "ImageCodec: not a JPEG, PNG or GIF picture"},
        {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), "ImageCodec: cannot decode PNG"},
        {"jpeg header only", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 4), "ImageCodec: cannot decode JPEG"},
        {"gif header only", {'G', 'I', 'F', '8', '9', 'a', 1}, "ImageCodec: cannot decode GIF"},
        {"png with a bad data checksum", withBadDataChecksum(png), "ImageCodec: cannot decode PNG: IDAT: incorrect data check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.bytes, {}, &error));
        // rfind with position 0 can match only at the very start, so this tests for a prefix. The
        // rest of the text may come from the decoding library.
        EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error;
    }
}

// The mean difference of the colour channels over the rows [top, bottom) of two pictures of one size.
double meanDifference(const Image& a, const Image& b, int top, int bottom)
{
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
                ++count;
            }
    // An empty range of rows gives 0 instead of a division by zero. The second picture must be at
    // least as wide as the first, and both must have the rows up to bottom.
    return count ? sum / count : 0;
}

// Legitimate progressive pictures decode; one whose scans go on and on is refused before the
// decoder has spent its time on them.
TEST(ImageCodec, ProgressiveJpegWithEndlessScansIsRefused)
{
    const Image picture = testpictures::quadrants(32, 32);
    const auto progressive = testpictures::encodeProgressiveJpeg(picture, 0.9f);
    struct Case {
        int copies; // of the last scan, after the ten scans of the picture
        bool decodes;
    };
    // 10 + 90 = 100 scans are just allowed and 10 + 91 = 101 are the first too many. The 20000
    // copies stand for input that would keep a decoder busy for long.
    for (const Case c : {Case{0, true}, Case{90, true}, Case{91, false}, Case{20000, false}}) {
        SCOPED_TRACE(c.copies);
        std::string error;
        const auto decoded = ImageCodec::decode(testpictures::withLastScanRepeated(progressive, c.copies), {}, &error);
        ASSERT_EQ(decoded.has_value(), c.decodes) << error;
        if (decoded)
            EXPECT_LT(meanDifference(*decoded, picture, 0, picture.height), 8.0);
        else
            EXPECT_EQ(error, "ImageCodec: cannot decode JPEG: more than 100 progressive scans");
    }
}

std::string contentsOf(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, so a missing log makes the search for
    // the warning fail.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ImageCodecDamage : public TempHomeTest {};

// Damaged pictures are shown as far as they decode, as viewers show them, but never in silence:
// the caller gets a warning naming the file and the debug log has it.
TEST_F(ImageCodecDamage, DamagedPicturesDecodeWithAWarning)
{
    // Started before anything is decoded, because the last check in the loop reads this reporter's
    // log file.
    platform::CrashReporter::shared().start();
    const Image picture = testpictures::quadrants(64, 64);
    const auto jpeg = *ImageCodec::encodeJpeg(picture, 0.9f);
    const auto png = *ImageCodec::encodePng(picture);
    // The data of a tEXt chunk: a keyword, a zero byte that ends it, then the text.
    const std::vector<std::uint8_t> note = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* warningStart; // "" for none
        int rowsAsInput;          // the top rows that still match the input
    };
    // The cut JPEG has lost the lower part of its data, so just its top 16 of 64 rows are
    // compared. The PNG's bad chunk holds nothing but text, so all 64 rows must still match.
    const Case cases[] = {
        {"healthy.jpg", jpeg, "", 64},
        {"healthy.png", png, "", 64},
        {"truncated.jpg", cutHalfwayThroughTheScan(jpeg),
         "ImageCodec: damaged JPEG, shown as far as it decodes: Premature end of JPEG file", 16},
        {"bad-text-crc.png", withChunkAfterHeader(png, pngChunk("tEXt", note, true)),
         "ImageCodec: damaged PNG, shown as far as it decodes: tEXt: CRC error", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = homePath() / c.name;
        testpictures::write(path, c.bytes);
        std::string error, warning;
        const auto decoded = ImageCodec::decodeFile(path, {}, &error, &warning);
        ASSERT_TRUE(decoded) << error;
        ASSERT_EQ(decoded->width, picture.width);
        EXPECT_LT(meanDifference(*decoded, picture, 0, c.rowsAsInput), 8.0);
        // Healthy pictures must leave the warning empty; the checks below are for damaged ones.
        if (*c.warningStart == '\0') {
            EXPECT_EQ(warning, "");
            continue;
        }
        EXPECT_EQ(warning.rfind(c.warningStart, 0), 0u) << warning;
        EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
        EXPECT_NE(contentsOf(platform::CrashReporter::shared().logFile()).find("debug: " + warning), std::string::npos);
    }
}

// The decoder follows the bytes: a PNG stored under a ".gif" or ".jpg" name is still a PNG.
TEST(ImageCodec, DecoderIsChosenByContentNotName)
{
    const ScratchFolder folder("vantor-codec");
    const auto& dir = folder.path();
    const Image picture = testpictures::quadrants(4, 4);
    testpictures::write(dir / "thumb.gif", *ImageCodec::encodePng(picture));
    testpictures::write(dir / "picture.png", *ImageCodec::encodeJpeg(picture, 0.9f));
    const auto fromGifName = ImageCodec::decodeFile(dir / "thumb.gif");
    ASSERT_TRUE(fromGifName);
    // Equal pixels show that the PNG data was read as such in spite of the name. The JPEG below is
    // lossy, so there it is enough that it decodes.
    EXPECT_EQ(fromGifName->pixels, picture.pixels);
    EXPECT_TRUE(ImageCodec::decodeFile(dir / "picture.png"));
    std::string error;
    EXPECT_FALSE(ImageCodec::decodeFile(dir / "missing.png", {}, &error));
    EXPECT_EQ(error.rfind("ImageCodec: cannot read ", 0), 0u) << error;
}

} // namespace
