/*
 * Opens a sound file by offering it to each format handler in turn, then delivers its samples as
 * 16-bit values. wave_open() joins what the handler found to the file; wave_read() and wave_seek()
 * then work from that alone. The `position` field and the file's own position have to move
 * together, so the file must not be moved behind their back.
 */
#include "capture/audio/WaveFile.h"

#include "capture/audio/AiffFormat.h"
#include "capture/audio/AudioMessages.h"
#include "capture/audio/RiffFormat.h"
#include "capture/audio/WaveChunks.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

const WaveFormatHandler wave_formats[kWaveFormatCount] = {
    {"AIFF", aiff_open, aiff_write_header, aiff_finish},
    {"RIFF", riff_open, riff_write_header, riff_finish},
};

WaveFile::~WaveFile() {
    if (file)
        std::fclose(file);
}

int wave_bytes_per_sample(int bits) {
    // Rounds up to whole bytes, so 12 bits take 2; zero or a negative width gives 0.
    return bits > 0 ? (bits + 7) / 8 : 0;
}

WaveFilePtr wave_open(const char* path, WaveFormatDescription& description) {
    std::FILE* file = checked_fopen(path, "rb");
    if (!file)
        return nullptr;
    WaveFilePtr wave;
    for (int index = 0; index < kWaveFormatCount && !wave; ++index) {
        if (!wave_formats[index].open)
            continue;
        description.format = index;
        wave = wave_formats[index].open(file, description);
        // A handler that declined may have read some way in; the next one expects its magic at the
        // start.
        if (!wave)
            wave_seek_to(file, 0);
    }
    if (!wave) {
        std::fclose(file);
        report_message("wave_open %s: unknown format", path);
        return nullptr;
    }
    // From here the WaveFile's destructor closes the file; until now a failure had to close it by
    // hand.
    wave->file = file;
    wave->bits = description.bits;
    wave->channels = description.channels;
    wave->frames = description.frames;
    wave->position = 0;
    wave->mode = WaveMode::Read;
    wave->format = description.format;
    // The handler must leave the file at the first sample, because every later seek is counted
    // from here.
    wave->dataStart = wave_tell(file);
    return wave;
}

namespace {

constexpr std::size_t kChunkBytes = 4096;

std::int16_t decodeSample(const unsigned char* bytes, const WaveFile& wave) {
    if (wave.bits <= 8)
        return std::int16_t(std::int8_t(std::uint8_t(bytes[0] - wave.offset)));
    const unsigned value = wave.bigEndian ? unsigned(bytes[0]) << 8 | bytes[1] : unsigned(bytes[1]) << 8 | bytes[0];
    return std::int16_t(std::uint16_t(value - wave.offset));
}

} // namespace

std::size_t wave_read(WaveFile& wave, std::int16_t* destination, std::size_t count) {
    if (wave.mode != WaveMode::Read || !destination || wave.position >= wave.frames)
        return 0;
    if (wave.bits != 8 && wave.bits != 16) {
        report_message("wave_read: only 8-bit and 16-bit audio supported");
        return 0;
    }
    const auto bytesPerSample = std::size_t(wave_bytes_per_sample(wave.bits));
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, wave.frames - wave.position));
    unsigned char bytes[kChunkBytes];
    std::size_t delivered = 0;
    while (delivered < wanted) {
        // One round is limited by the buffer: 4096 samples of 8 bits or 2048 of 16 bits.
        const std::size_t samples = std::min(wanted - delivered, kChunkBytes / bytesPerSample);
        errno = 0;
        const std::size_t got = std::fread(bytes, bytesPerSample, samples, wave.file);
        for (std::size_t i = 0; i < got; ++i)
            destination[delivered + i] = decodeSample(bytes + i * bytesPerSample, wave);
        delivered += got;
        if (got < samples) {
            if (std::ferror(wave.file))
                report_message("wave_read: read error: %s", std::generic_category().message(errno).c_str());
            break;
        }
    }
    // Advances by what arrived, so samples read before an error or an early end still count.
    wave.position += delivered;
    return delivered;
}

bool wave_seek(WaveFile& wave, std::uint64_t index) {
    if (wave.mode != WaveMode::Read) {
        report_message("wave_seek: seek only supported for files opened in read mode");
        return false;
    }
    if (index > wave.frames) {
        report_message("wave_seek: attempting to position out of file");
        return false;
    }
    // The index counts samples of all channels together, so channels play no part: index 1000 at
    // 16 bits lies 2000 bytes in.
    const auto offset = std::int64_t(index * std::uint64_t(wave_bytes_per_sample(wave.bits)));
    if (!wave_seek_to(wave.file, wave.dataStart + offset))
        return false;
    // A seek does not clear the error flag, and wave_read() would report an old error at its next
    // short read.
    std::clearerr(wave.file);
    wave.position = index;
    return true;
}
