/*
 * Reads and writes the headers of uncompressed AIFF files; the samples themselves are left to the
 * caller. aiff_open checks the FORM header, walks the chunks into an AiffContents, validates it as
 * a whole and leaves the file at the first sample. Writing takes two steps: aiff_write_header puts
 * placeholders where lengths are not yet known, and aiff_finish overwrites them once the samples
 * are written. Both rely on the same fixed header layout, so a field added to one moves the
 * offsets in the other.
 */
#include "capture/audio/AiffFormat.h"

#include "capture/audio/AudioMessages.h"
#include "capture/audio/ByteOrder.h"
#include "capture/audio/Extended80.h"
#include "capture/audio/WaveChunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kOrigin = "aiff_open";
// Channels 2, frames 4, bits 2 and the 80-bit rate 10 bytes make 18; AIFF-C adds a compression
// code of 4 bytes, which makes 22.
constexpr std::uint32_t kCommonChunkMinimum = 18;
constexpr std::uint32_t kCompressedCommonChunkMinimum = 22;
// The data offset and the block size, 4 bytes each, stand before the samples.
constexpr std::uint32_t kSoundChunkMinimum = 8;
// Stands in for the FORM size, the frame count and the sound chunk size until aiff_finish knows
// them.
constexpr std::uint32_t kPlaceholder = 0xdeadbeaf;
// Far above any real rate, and small enough that truncating it to an integer is defined.
constexpr double kLargestRate = 1e9;

// What the chunks said, collected before anything is judged, since COMM and SSND may come in
// either order. The compression starts as NONE, so a plain AIFF file, which has no such field,
// passes the same check as AIFF-C.
struct AiffContents {
    bool compressedKind = false; // AIFF-C
    bool hasCommon = false;
    bool hasSound = false;
    std::uint16_t channels = 0;
    std::uint32_t frames = 0;
    std::uint16_t bits = 0;
    double rate = 0;
    char compression[4] = {'N', 'O', 'N', 'E'};
    std::int64_t dataStart = 0;
    std::int64_t dataEnd = 0;
};

bool readCommonChunk(std::FILE* file, const WaveChunk& chunk, AiffContents& contents) {
    // compressedKind must already be set from the FORM header, because it decides how long the
    // chunk has to be.
    const std::uint32_t minimum = contents.compressedKind ? kCompressedCommonChunkMinimum : kCommonChunkMinimum;
    bool ok = chunk.size >= minimum && read_be16(file, contents.channels) && read_be32(file, contents.frames) &&
              read_be16(file, contents.bits) && read_extended80(file, contents.rate);
    if (ok && contents.compressedKind)
        ok = std::fread(contents.compression, 1, 4, file) == 4;
    if (!ok) {
        report_message("aiff_open: bad format: EOF encountered in common chunk");
        return false;
    }
    contents.hasCommon = true;
    return true;
}

bool readSoundChunk(std::FILE* file, const WaveChunk& chunk, std::int64_t fileLength, AiffContents& contents) {
    std::uint32_t offset = 0;
    std::uint32_t blockSize = 0;
    if (chunk.size < kSoundChunkMinimum || !read_be32(file, offset) || !read_be32(file, blockSize)) {
        report_message("aiff_open: bad format: EOF encountered in sound data chunk");
        return false;
    }
    contents.dataStart = chunk.bodyStart + kSoundChunkMinimum + offset;
    // A chunk may claim more than a truncated file holds; cutting it at the file's end lets
    // checkContents compare the frame count with bytes that exist.
    contents.dataEnd = std::min(chunk.bodyEnd(), fileLength);
    // Also keeps dataEnd - dataStart from going negative, which checkContents relies on when it
    // makes the difference unsigned.
    if (contents.dataStart > contents.dataEnd) {
        report_message("aiff_open: bad format: sound data offset beyond the chunk");
        return false;
    }
    contents.hasSound = true;
    return true;
}

// Starts at 12, past "FORM", its size and the kind. The first COMM and the first SSND count; later
// ones and unknown chunks are stepped over. A chunk header that cannot be read ends the walk
// without failing it, and checkContents then decides whether enough was found.
bool walkChunks(std::FILE* file, std::int64_t end, std::int64_t fileLength, AiffContents& contents) {
    for (std::int64_t offset = 12; offset < end;) {
        WaveChunk chunk;
        if (!wave_read_chunk(file, offset, true, kOrigin, chunk))
            break;
        if (chunk.is("COMM") && !contents.hasCommon && !readCommonChunk(file, chunk, contents))
            return false;
        if (chunk.is("SSND") && !contents.hasSound && !readSoundChunk(file, chunk, fileLength, contents))
            return false;
        offset = chunk.nextOffset();
    }
    return true;
}

bool checkContents(const AiffContents& contents) {
    // Tested separately, so that a file without either chunk gets both messages.
    if (!contents.hasCommon)
        report_message("aiff_open: bad format: did not find common chunk");
    if (!contents.hasSound)
        report_message("aiff_open: bad format: did not find sound data chunk");
    if (!contents.hasCommon || !contents.hasSound)
        return false;
    if (std::memcmp(contents.compression, "NONE", 4) != 0) {
        report_message("aiff_open: bad format: compressed AIFF-C files not supported");
        return false;
    }
    // The range is written as a negated condition so that a NaN rate, for which every comparison
    // is false, is refused too.
    if (contents.channels == 0 || contents.bits == 0 || !(contents.rate >= 1 && contents.rate <= kLargestRate)) {
        report_message("aiff_open: bad format: no channels, bits or rate");
        return false;
    }
    // 32 bits times 16 bits cannot overflow 64. Dividing the available bytes, rather than
    // multiplying the samples, keeps the other side in range as well. With 100 bytes of two-byte
    // stereo samples, 25 frames make 50 samples and pass; 26 make 52 and fail.
    const std::uint64_t samples = std::uint64_t(contents.frames) * contents.channels;
    const auto available = std::uint64_t(contents.dataEnd - contents.dataStart);
    if (samples > available / std::uint64_t(wave_bytes_per_sample(contents.bits))) {
        report_message("aiff_open: bad format: sound data shorter than the common chunk says");
        return false;
    }
    return true;
}

// Fails without a message of its own, so a file of another kind makes aiff_open answer nullptr
// quietly.
bool readFormHeader(std::FILE* file, std::uint32_t& formSize, bool& compressedKind) {
    if (!wave_read_magic(file, "FORM") || !read_be32(file, formSize))
        return false;
    char kind[4];
    if (std::fread(kind, 1, 4, file) != 4)
        return false;
    compressedKind = std::memcmp(kind, "AIFC", 4) == 0;
    return compressedKind || std::memcmp(kind, "AIFF", 4) == 0;
}

} // namespace

WaveFilePtr aiff_open(std::FILE* file, WaveFormatDescription& description) {
    const std::int64_t fileLength = wave_file_length(file);
    std::uint32_t formSize = 0;
    AiffContents contents;
    if (fileLength < 0 || !readFormHeader(file, formSize, contents.compressedKind))
        return nullptr;
    // The FORM size includes the 4 bytes of the kind, so below 5 there is no room for any chunk.
    if (formSize < 5) {
        report_message("aiff_open: bad format: did not find common chunk");
        report_message("aiff_open: bad format: did not find sound data chunk");
        return nullptr;
    }
    // The size leaves out the 8 bytes of "FORM" and the size field itself, hence the 8; a file
    // shorter than it claims ends the walk at its real end.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(formSize) + 8, fileLength);
    if (!walkChunks(file, end, fileLength, contents) || !checkContents(contents))
        return nullptr;
    if (!wave_seek_to(file, contents.dataStart))
        return nullptr;

    auto wave = std::make_unique<WaveFile>();
    wave->bigEndian = true;
    wave->offset = 0;
    // Drops any fraction: 44100.5 becomes 44100. checkContents has already limited the rate to
    // what the conversion can hold.
    description.rate = std::int64_t(contents.rate);
    description.bits = contents.bits;
    description.channels = contents.channels;
    // Counted over all channels, as for RIFF files, so that reading and seeking see every sample.
    description.frames = std::uint64_t(contents.frames) * contents.channels;
    return wave;
}

// The fields fall at fixed offsets from the start of the file: FORM size at 4, frame count at 22,
// sound chunk size at 42, samples from 54. The file must therefore be at its beginning on entry.
// The first failed write stops the chain and answers nullptr.
WaveFilePtr aiff_write_header(std::FILE* file, const WaveFormatDescription& description) {
    const bool ok = std::fwrite("FORM", 1, 4, file) == 4 && write_be32(file, kPlaceholder) &&
                    std::fwrite("AIFFCOMM", 1, 8, file) == 8 && write_be32(file, 18) &&
                    write_be16(file, std::uint16_t(description.channels)) && write_be32(file, kPlaceholder) &&
                    write_be16(file, std::uint16_t(description.bits)) &&
                    write_extended80(file, double(description.rate)) && std::fwrite("SSND", 1, 4, file) == 4 &&
                    write_be32(file, kPlaceholder) && write_be32(file, 0) && write_be32(file, 0);
    if (!ok)
        return nullptr;
    auto wave = std::make_unique<WaveFile>();
    wave->file = file;
    wave->bits = description.bits;
    wave->channels = description.channels;
    wave->bigEndian = true;
    wave->mode = WaveMode::Write;
    wave->format = description.format;
    wave->dataStart = wave_tell(file);
    return wave;
}

bool aiff_finish(WaveFile& file) {
    if (file.mode != WaveMode::Write)
        return false;
    const std::uint64_t dataBytes = file.frames * std::uint64_t(wave_bytes_per_sample(file.bits));
    // file.frames counts samples over all channels, while the common chunk wants them per channel:
    // 88200 stereo samples are written as 44100.
    const std::uint64_t sampleFrames = file.channels > 0 ? file.frames / std::uint64_t(file.channels) : 0;
    bool ok = true;
    // IFF chunks are padded to an even length, so odd data gets one zero byte after it, which the
    // sound chunk's own size does not count.
    if (dataBytes & 1)
        ok = wave_seek_to(file.file, file.dataStart + std::int64_t(dataBytes)) && std::fputc(0, file.file) != EOF;
    // The 54 header bytes less the 8 that FORM does not count give 46, and the sound chunk adds
    // its 8 bytes of offset and block size. With 400 data bytes the sizes are 446 and 408.
    // Flushing last brings a delayed write error into the result.
    return ok && wave_seek_to(file.file, 4) && write_be32(file.file, std::uint32_t(dataBytes + 46)) &&
           wave_seek_to(file.file, 22) && write_be32(file.file, std::uint32_t(sampleFrames)) &&
           wave_seek_to(file.file, 42) && write_be32(file.file, std::uint32_t(dataBytes + 8)) &&
           std::fflush(file.file) == 0;
}
