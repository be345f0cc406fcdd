#pragma once

#include "capture/audio/WaveFile.h"

// AIFF and uncompressed AIFF-C files: big-endian PCM in a "COMM" and an "SSND" chunk.

WaveFilePtr aiff_open(std::FILE* file, WaveFormatDescription& description);
// Writes a header with placeholder sizes; aiff_finish puts in the real sizes.
WaveFilePtr aiff_write_header(std::FILE* file, const WaveFormatDescription& description);
bool aiff_finish(WaveFile& file);
