/*
 * Holds the manifest and the bundle folder against each other. One test goes from each row to its
 * file and compares format, size, channels and wrapping; another looks only at the rows, for
 * repeated names and family sizes; the last goes the other way and walks the folder, so it also
 * reaches files that no row lists. Raw bytes serve the container checks and the decoded image
 * serves the pixel checks.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>

#include "platform/media/AnimatedImage.h"
#include "platform/media/ImageCodec.h"
#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// The words must match the manifest's format column exactly, since the two are compared as text.
const char* formatName(platform::ImageFormat f)
{
    switch (f) {
    case platform::ImageFormat::Jpeg: return "jpeg";
    case platform::ImageFormat::Png: return "png";
    case platform::ImageFormat::Gif: return "gif";
    default: return "unknown";
    }
}

// The sign is tested first because the cast would turn the lowest int into a single high bit. 512
// passes; 768, which is 512 + 256, does not.
bool isPowerOfTwo(int v) { return v > 0 && std::has_single_bit(static_cast<unsigned>(v)); }

// What the channels column promises, checked on the container and on the decoded pixels.
void expectChannels(const ManifestRow& row, const std::vector<std::uint8_t>& bytes)
{
    const std::string& c = row.channels;
    if (row.format == "png") {
        // In a PNG header colour type 0 is grey and 6 is RGB with alpha; -1 stands for a file too
        // short to tell.
        const int type = pngColourType(bytes);
        if (c == "rgba") {
            EXPECT_EQ(type, 6) << row.name;
        }
        else if (c == "grey") EXPECT_EQ(type, 0) << row.name;
        else ADD_FAILURE() << row.name << ": channels " << c << " for a PNG";
    } else if (row.format == "jpeg") {
        const auto frame = jpegFrame(bytes);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // check.
        ASSERT_TRUE(frame) << row.name;
        if (c == "grey") {
            EXPECT_EQ(frame->components, 1) << row.name;
        } else if (c == "rgb" || c == "rgb444") {
            EXPECT_EQ(frame->components, 3) << row.name;
            if (c == "rgb444") {
                // 0x11 is one horizontal and one vertical sample, so no component is stored at
                // reduced resolution. A component sampled 2 by 2 would read 0x22.
                for (int f : frame->samplingFactors) EXPECT_EQ(f, 0x11) << row.name << " is not 4:4:4";
            }
        } else {
            ADD_FAILURE() << row.name << ": channels " << c << " for a JPEG";
        }
    } else if (row.format == "gif") {
        auto gif = platform::AnimatedImage::decode(bytes, 1u << 26);
        ASSERT_TRUE(gif) << row.name;
        if (c == "grey-palette") {
            EXPECT_EQ(gif->frameCount(), 1u) << row.name;
            const auto first = gif->frame(0);
            ASSERT_TRUE(first);
            // Pixels are four bytes apart; red is compared with green and blue, and alpha is left
            // out.
            for (std::size_t i = 0; i < first->pixels.size(); i += 4) {
                ASSERT_EQ(first->pixels[i], first->pixels[i + 1]) << row.name << " is not grey";
                ASSERT_EQ(first->pixels[i], first->pixels[i + 2]) << row.name << " is not grey";
            }
        } else if (c == "animated") {
            EXPECT_GT(gif->frameCount(), 1u) << row.name;
        } else {
            ADD_FAILURE() << row.name << ": channels " << c << " for a GIF";
        }
    }
}

} // namespace

TEST(ResourceManifest, EveryFileExistsWithItsFormatSizeAndChannels)
{
    const auto rows = manifest();
    ASSERT_FALSE(rows.empty());
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = folder() / row.name;
        // Fatal, so the first missing file ends the whole test and later rows are not looked at.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "missing " << row.name;
        const auto bytes = bytesOf(path);
        EXPECT_STREQ(formatName(platform::ImageFormat(platform::ImageCodec::detectFormat(bytes))), row.format.c_str());
        const auto image = platform::ImageCodec::decode(bytes);
        // Must come before the size checks and measureSeams(), which dereference the result.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, row.width);
        EXPECT_EQ(image->height, row.height);
        expectChannels(row, bytes);
        if (row.wrap == "repeat") {
            EXPECT_TRUE(isPowerOfTwo(row.width) && isPowerOfTwo(row.height)) << "a repeating texture needs power-of-two sides";
        }
        if (row.wrap == "repeat" || row.wrap == "seamless") {
            // Across the wrap the picture changes no more than between interior neighbours.
            const SeamMeasure m = measureSeams(*image);
            EXPECT_LE(m.seam, 1.5 * m.interior + 1.0) << "seam " << m.seam << " against interior " << m.interior;
        }
    }
}

TEST(ResourceManifest, NamesAreUniqueAndFamiliesComplete)
{
    std::set<std::string> names;
    std::map<std::string, int> counts;
    for (const ManifestRow& row : manifest()) {
        // insert() reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice: " << row.name;
        ++counts[row.family];
    }
    const std::map<std::string, int> expected = {{"F2", 15}, {"F3", 15}, {"F4", 10}, {"F5", 272}, {"F6", 78}, {"F7", 81}, {"F8", 7}, {"app", 8}};
    // A family without rows is created here with a count of 0, so it fails like one of the wrong
    // size.
    for (const auto& [family, count] : expected) EXPECT_EQ(counts[family], count) << family;
}

TEST(ResourceManifest, NoPngCarriesGammaOrColourProfile)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        if (!entry.is_regular_file()) continue;
        const auto bytes = bytesOf(entry.path());
        const auto chunks = pngChunkTypes(bytes);
        // No chunk types means the file lacks the PNG signature, so JPEG and GIF files are passed
        // over.
        if (chunks.empty()) continue;
        ++checked;
        for (const std::string& type : chunks)
            EXPECT_TRUE(type != "gAMA" && type != "iCCP" && type != "sRGB" && type != "cHRM")
                << entry.path().filename() << " carries " << type;
    }
    // Without this the test would pass on a folder that holds no PNG at all.
    EXPECT_GT(checked, 0);
}
