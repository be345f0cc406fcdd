/*
 * Finds, reads and measures the resource files for the tests. The manifest comes from the source
 * tree, while the files it names come from folder(), which an environment variable can redirect.
 * Pictures are decoded through ImageCodec, but the PNG and JPEG helpers walk the raw bytes,
 * because the stored chunks and sampling factors do not survive decoding.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/media/ImageCodec.h"

namespace resources_test {

// An empty variable counts as unset and gives the build's folder.
std::filesystem::path folder()
{
    const char* env = std::getenv("VANTOR_RESOURCES");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(VANTOR_BUILD_RESOURCES);
}

namespace {

// Text that does not start with a number, or one too large for int, leaves 0; "12x" gives 12.
int toInt(const std::string& text)
{
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

// A file that cannot be opened gives no rows and no failure here, so callers check for an empty
// result.
std::vector<ManifestRow> manifest()
{
    std::ifstream in(std::filesystem::path(VANTOR_SOURCE_RESOURCES) / "manifest.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) fields.push_back(field);
        // A bad line fails the test but reading goes on. The last column may not be empty, as
        // getline yields no field after a final tab.
        if (fields.size() != 7) {
            ADD_FAILURE() << "manifest line without 7 fields: " << line;
            continue;
        }
        // The order must follow the members of ManifestRow.
        rows.push_back({fields[0], fields[1], fields[2], toInt(fields[3]), toInt(fields[4]), fields[5], fields[6]});
    }
    return rows;
}

std::vector<ManifestRow> manifestFamily(const std::string& family)
{
    std::vector<ManifestRow> out;
    for (ManifestRow& row : manifest())
        if (row.family == family) out.push_back(std::move(row));
    return out;
}

// Stream buffer iterators keep whitespace bytes; an unreadable file gives an empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

platform::Image picture(const std::string& name)
{
    std::string error;
    auto image = platform::ImageCodec::decodeFile(folder() / name, {}, &error);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The caller goes on with an empty image.
    EXPECT_TRUE(image) << name << ": " << error;
    return image ? *image : platform::Image{};
}

std::vector<std::string> pngChunkTypes(const std::vector<std::uint8_t>& bytes)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::string> types;
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return types;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (length > bytes.size() - at - 12) break;
        // Length, type and checksum take 12 bytes around the data. The header chunk at 8 with 13
        // data bytes puts the next at 33.
        at += 12 + length;
    }
    return types;
}

// 8 signature bytes, 8 of chunk length and type, 8 of width and height and 1 of bit depth come
// before it. The signature is not checked here.
int pngColourType(const std::vector<std::uint8_t>& bytes) { return bytes.size() > 25 ? bytes[25] : -1; }

std::optional<JpegFrame> jpegFrame(const std::vector<std::uint8_t>& bytes)
{
    // Skips the two-byte start marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const int marker = bytes[at + 1];
        const std::size_t length = (bytes[at + 2] << 8) | bytes[at + 3];
        if (marker >= 0xC0 && marker <= 0xC3) {
            if (at + 10 > bytes.size()) return std::nullopt;
            JpegFrame frame;
            // Marker, length, precision, height and width fill the first 9 bytes. Three bytes per
            // component follow, with the sampling factors in the second: at + 11, at + 14, at +
            // 17.
            frame.components = bytes[at + 9];
            for (int c = 0; c < frame.components && at + 12 + c * 3 < bytes.size(); ++c)
                frame.samplingFactors.push_back(bytes[at + 11 + c * 3]);
            return frame;
        }
        // The length counts its own two bytes but not the marker's.
        at += 2 + length;
    }
    return std::nullopt;
}

SeamMeasure measureSeams(const platform::Image& image)
{
    const int w = image.width, h = image.height;
    auto diff = [&](int x0, int y0, int x1, int y1) {
        const std::uint8_t* a = image.pixel(x0, y0);
        const std::uint8_t* b = image.pixel(x1, y1);
        return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
    };
    // Interior neighbours at several places, so that one lucky or unlucky line does not decide.
    double seam = 0, interior = 0;
    // For a width of 8 the interior pairs are columns 1-2, 3-4 and 5-6. Each weighs a third, so a
    // line adds as much to interior as to seam.
    for (int y = 0; y < h && w >= 4; ++y) {
        seam += diff(w - 1, y, 0, y);
        for (int k = 1; k <= 3; ++k) interior += diff(k * w / 4 - 1, y, k * w / 4, y) / 3;
    }
    for (int x = 0; x < w && h >= 4; ++x) {
        seam += diff(x, h - 1, x, 0);
        for (int k = 1; k <= 3; ++k) interior += diff(x, k * h / 4 - 1, x, k * h / 4) / 3;
    }
    // Counts just the directions measured: 8 by 4 pixels gives 12 lines.
    const int lines = (h >= 4 ? w : 0) + (w >= 4 ? h : 0);
    return {seam / lines, interior / lines};
}

} // namespace resources_test
