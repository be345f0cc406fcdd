// Sound files from outside (the voice filters' and the music's WAV and AIFF): opened by their
// header, read through and sought as the filters do.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "capture/audio/WaveFile.h"

namespace {

constexpr std::size_t samplesPerRead = 4096;
constexpr int readsAtMost = 64;

// Counts are of samples of all channels together.
void readThrough(WaveFile& wave)
{
    std::vector<std::int16_t> samples(samplesPerRead);
    for (int read = 0; read < readsAtMost; ++read)
        if (wave_read(wave, samples.data(), samplesPerRead) == 0)
            break;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::writeScratchFile(data, size, "sound");
    WaveFormatDescription description{};
    WaveFilePtr wave = wave_open(path.c_str(), description);
    if (!wave)
        return 0;
    readThrough(*wave);
    if (wave_seek(*wave, description.frames / 2))
        readThrough(*wave);
    (void)wave_seek(*wave, description.frames + 1);
    return 0;
}
