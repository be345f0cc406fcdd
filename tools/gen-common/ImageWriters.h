#pragma once

#include <filesystem>
#include <vector>

#include "Raster.h"

namespace art {

// Every writer writes to a temporary name next to the file and renames it, and throws
// std::runtime_error when it cannot. No file carries gamma, colour-profile, time or text
// metadata: the pictures are used as the numbers they hold.

void writePng(const std::filesystem::path& path, const Raster& image);
void writePng(const std::filesystem::path& path, const GreyRaster& image);
// Baseline JPEG with full-resolution chroma (4:4:4); quality 1 .. 100. Alpha is dropped.
void writeJpeg(const std::filesystem::path& path, const Raster& image, int quality);
void writeJpeg(const std::filesystem::path& path, const GreyRaster& image, int quality);
// A single-frame GIF with a 256-level grey palette.
void writeGif(const std::filesystem::path& path, const GreyRaster& image);

struct GifFrame {
    Raster image;     // alpha below 128 is transparent
    int delayCentiseconds = 8;
};
// A looping animated GIF; the palette is built from the frames' colours (at most 255 plus the
// transparent entry), with colours quantised to a 6x7x6 cube when there are more.
void writeAnimatedGif(const std::filesystem::path& path, const std::vector<GifFrame>& frames);

} // namespace art
