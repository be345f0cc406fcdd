#pragma once

#include "capture/audio/WaveFile.h"

// RIFF/WAVE files: little-endian PCM in a "fmt " and a "data" chunk.

WaveFilePtr riff_open(std::FILE* file, WaveFormatDescription& description);
// Writes a 44-byte header with placeholder sizes; riff_finish puts in the real sizes.
WaveFilePtr riff_write_header(std::FILE* file, const WaveFormatDescription& description);
bool riff_finish(WaveFile& file);
