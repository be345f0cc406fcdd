#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Image.h"

// Reading the generated bundle files in tests: where they are, what the manifest says about them
// and what their containers hold beyond the pixels.
namespace resources_test {

struct ManifestRow {
    std::string name;
    std::string family;
    std::string format;  // png, jpeg, gif
    int width = 0;
    int height = 0;
    std::string channels;
    std::string wrap;
};

std::filesystem::path folder();
std::vector<ManifestRow> manifest();
std::vector<ManifestRow> manifestFamily(const std::string& family);
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path);
// The decoded picture (first frame for a GIF); fails the calling test when it does not decode.
platform::Image picture(const std::string& name);

// The chunk types of a PNG in file order; empty when the signature is wrong.
std::vector<std::string> pngChunkTypes(const std::vector<std::uint8_t>& bytes);
int pngColourType(const std::vector<std::uint8_t>& bytes);

struct JpegFrame {
    int components = 0;
    std::vector<int> samplingFactors;  // horizontal * 16 + vertical per component
};
std::optional<JpegFrame> jpegFrame(const std::vector<std::uint8_t>& bytes);

// Mean absolute difference of the colour channels across the wrap seams (last column against the
// first, last row against the first) and between interior neighbours.
struct SeamMeasure {
    double seam = 0;
    double interior = 0;
};
SeamMeasure measureSeams(const platform::Image& image);

} // namespace resources_test
