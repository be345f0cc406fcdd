#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Reading uncompressed PCM sound files (RIFF/WAVE, AIFF and uncompressed AIFF-C) as signed 16-bit
// samples. Problems are told through report_message; a file that cannot be read safely answers nothing.

// What an open found out about a file (and what a header writer writes).
struct WaveFormatDescription {
    std::int64_t rate = 0;     // samples per second
    int bits = 0;              // bits per sample
    int channels = 0;
    std::uint64_t frames = 0;  // samples of all channels together
    int format = 0;            // index into wave_formats
};

enum class WaveMode { Read = 0, Write = 1 };

// An open sound file. Closing the file is the destructor's job.
struct WaveFile {
    std::FILE* file = nullptr;
    int bits = 0;
    int channels = 0;
    bool bigEndian = false;
    std::uint16_t offset = 0;  // subtracted from every sample (unsigned 8-bit RIFF samples)
    std::uint64_t frames = 0;
    std::uint64_t position = 0;
    WaveMode mode = WaveMode::Read;
    int format = 0;
    std::int64_t dataStart = 0;

    WaveFile() = default;
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;
};

using WaveFilePtr = std::unique_ptr<WaveFile>;

// One file format: its open answers nothing when the file is not of that format or is damaged.
struct WaveFormatHandler {
    const char* name;
    WaveFilePtr (*open)(std::FILE* file, WaveFormatDescription& description);
    WaveFilePtr (*writeHeader)(std::FILE* file, const WaveFormatDescription& description);
    bool (*finish)(WaveFile& file);
};

inline constexpr int kWaveFormatCount = 2;
// Tried in order by wave_open: AIFF, then RIFF.
extern const WaveFormatHandler wave_formats[kWaveFormatCount];

// Opens a sound file for reading and fills the description; nullptr when it cannot be read.
WaveFilePtr wave_open(const char* path, WaveFormatDescription& description);
// Delivers up to `count` samples; 0 at the end of the file or when the sample width is not 8 or 16.
std::size_t wave_read(WaveFile& file, std::int16_t* destination, std::size_t count);
// Positions at a sample index (0 ... frames); false for an index beyond the file or a file being written.
bool wave_seek(WaveFile& file, std::uint64_t index);

// Bytes one sample takes for a bit width: (bits + 7) / 8.
int wave_bytes_per_sample(int bits);
