/*
 * Reads and writes the RIFF/WAVE container around PCM samples. Opening walks the chunks, collects
 * format and data position in RiffContents, checks them and leaves the file at the first sample.
 * Writing emits a fixed header with provisional sizes, and riff_finish goes back to fill them in
 * once the frame count is known, so it has to come after the last sample. Failures come back as
 * nullptr or false.
 */
#include "capture/audio/RiffFormat.h"

#include "capture/audio/AudioMessages.h"
#include "capture/audio/ByteOrder.h"
#include "capture/audio/WaveChunks.h"

#include <algorithm>

namespace {

constexpr const char* kOrigin = "riff_open";
constexpr std::uint16_t kPcmTag = 1;
constexpr std::uint32_t kFormatChunkMinimum = 16;
constexpr std::uint32_t kPlaceholderSize = 0xdeadbeef;

// Gathered during the walk and judged only afterwards, so the format and data chunks may come in
// either order.
struct RiffContents {
    bool hasFormat = false;
    bool hasData = false;
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
    std::int64_t dataStart = 0;
};

bool readFormatChunk(std::FILE* file, const WaveChunk& chunk, RiffContents& contents) {
    if (chunk.size < kFormatChunkMinimum) {
        report_message("riff_open: bad format: format chunk too short");
        return false;
    }
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlignment = 0;
    bool ok = read_le16(file, contents.tag) && read_le16(file, contents.channels) && read_le32(file, contents.rate) &&
              read_le32(file, byteRate) && read_le16(file, blockAlignment);
    // Other tags leave bits at 0 and still count as a format chunk; checkContents then rejects
    // them with the message about PCM.
    if (ok && contents.tag == kPcmTag)
        ok = read_le16(file, contents.bits);
    if (!ok) {
        report_message("riff_open: bad format: EOF encountered in format chunk");
        return false;
    }
    contents.hasFormat = true;
    return true;
}

bool readDataChunk(const WaveChunk& chunk, std::int64_t fileLength, RiffContents& contents) {
    if (chunk.bodyEnd() > fileLength) {
        report_message("riff_open: bad format: data chunk larger than the file");
        return false;
    }
    contents.hasData = true;
    contents.dataSize = chunk.size;
    contents.dataStart = chunk.bodyStart;
    return true;
}

// Walks the chunks inside the RIFF container (and inside the file, whatever the container claims).
bool walkChunks(std::FILE* file, std::int64_t end, std::int64_t fileLength, RiffContents& contents) {
    // The first 12 bytes are "RIFF", the size and "WAVE". A chunk that cannot be read ends the
    // walk without failing it, since the chunks already found may be enough. For repeated format
    // or data chunks the first one counts.
    for (std::int64_t offset = 12; offset < end;) {
        WaveChunk chunk;
        if (!wave_read_chunk(file, offset, false, kOrigin, chunk))
            break;
        if (chunk.is("fmt ") && !contents.hasFormat && !readFormatChunk(file, chunk, contents))
            return false;
        if (chunk.is("data") && !contents.hasData && !readDataChunk(chunk, fileLength, contents))
            return false;
        offset = chunk.nextOffset();
    }
    return true;
}

// Tests both chunks before giving up, so a file lacking both gets both messages.
bool checkContents(const RiffContents& contents) {
    if (!contents.hasFormat)
        report_message("riff_open: bad format: format chunk not found");
    if (!contents.hasData)
        report_message("riff_open: bad format: data chunk not found");
    if (!contents.hasFormat || !contents.hasData)
        return false;
    if (contents.tag != kPcmTag) {
        report_message("riff_open: bad format: only PCM data is supported");
        return false;
    }
    if (contents.channels == 0 || contents.bits == 0 || contents.rate == 0) {
        report_message("riff_open: bad format: no channels, bits or rate");
        return false;
    }
    return true;
}

} // namespace

WaveFilePtr riff_open(std::FILE* file, WaveFormatDescription& description) {
    const std::int64_t fileLength = wave_file_length(file);
    std::uint32_t riffSize = 0;
    if (fileLength < 0 || !wave_read_magic(file, "RIFF") || !read_le32(file, riffSize) ||
        !wave_read_magic(file, "WAVE"))
        return nullptr;
    if (riffSize < 5) {
        report_message("riff_open: bad format: format chunk not found");
        report_message("riff_open: bad format: data chunk not found");
        return nullptr;
    }
    RiffContents contents;
    // The RIFF size leaves out its own 8 leading bytes. Widening to 64 bits before adding them
    // keeps a size near the 32-bit limit from wrapping around.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(riffSize) + 8, fileLength);
    if (!walkChunks(file, end, fileLength, contents) || !checkContents(contents))
        return nullptr;
    // The walk may have gone on past the data chunk, so the position has to be set back.
    if (!wave_seek_to(file, contents.dataStart))
        return nullptr;

    auto wave = std::make_unique<WaveFile>();
    wave->bigEndian = false;
    // WAVE stores samples of up to 8 bits unsigned, with silence at 128; wider ones are signed.
    wave->offset = contents.bits <= 8 ? 128 : 0;
    description.rate = contents.rate;
    description.bits = contents.bits;
    description.channels = contents.channels;
    // Counts samples over all channels, not per channel: 400 data bytes at two bytes per sample
    // give 200, in stereo as in mono.
    description.frames = contents.dataSize / std::uint64_t(wave_bytes_per_sample(contents.bits));
    return wave;
}

WaveFilePtr riff_write_header(std::FILE* file, const WaveFormatDescription& description) {
    const int bytesPerSample = wave_bytes_per_sample(description.bits);
    const auto channels = std::uint16_t(description.channels);
    const auto rate = std::uint32_t(description.rate);
    // The && chain keeps the fields in file order and stops at the first failed write. riff_finish
    // relies on this layout, with the sizes at bytes 4 and 40.
    const bool ok = std::fwrite("RIFF", 1, 4, file) == 4 && write_le32(file, kPlaceholderSize) &&
                    std::fwrite("WAVEfmt ", 1, 8, file) == 8 && write_le32(file, 16) && write_le16(file, kPcmTag) &&
                    write_le16(file, channels) && write_le32(file, rate) &&
                    write_le32(file, std::uint32_t(channels) * rate * std::uint32_t(bytesPerSample)) &&
                    write_le16(file, std::uint16_t(bytesPerSample * channels)) &&
                    write_le16(file, std::uint16_t(description.bits)) && std::fwrite("data", 1, 4, file) == 4 &&
                    write_le32(file, kPlaceholderSize);
    if (!ok)
        return nullptr;
    auto wave = std::make_unique<WaveFile>();
    wave->file = file;
    wave->bits = description.bits;
    wave->channels = description.channels;
    wave->offset = description.bits <= 8 ? 128 : 0;
    wave->mode = WaveMode::Write;
    wave->format = description.format;
    // The header has just been written, so the current position is where the samples begin.
    wave->dataStart = wave_tell(file);
    return wave;
}

bool riff_finish(WaveFile& file) {
    if (file.mode != WaveMode::Write)
        return false;
    // The RIFF size is the data plus the 44-byte header less the 8 bytes it leaves out: 1000 data
    // bytes give 1036. Afterwards the file stands at byte 44, not at its end.
    const auto dataBytes = std::uint32_t(file.frames * std::uint64_t(wave_bytes_per_sample(file.bits)));
    return wave_seek_to(file.file, 4) && write_le32(file.file, dataBytes + 36) && wave_seek_to(file.file, 40) &&
           write_le32(file.file, dataBytes) && std::fflush(file.file) == 0;
}
