// Movies and music from outside (the album's movies, the music library): opened as the players
// and the movie maker open them, their properties read, and the first pictures and sound decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "platform/media/av/AssetReader.h"

namespace {

constexpr int picturesRead = 4;
constexpr int soundBuffersRead = 8;

void readProperties(const platform::AssetReader& reader)
{
    (void)reader.duration();
    (void)reader.videoTrackCount();
    (void)reader.audioTrackCount();
    (void)reader.naturalWidth();
    (void)reader.naturalHeight();
    (void)reader.preferredTransform();
    (void)reader.rotationDegrees();
    (void)reader.nominalFrameRate();
    (void)reader.containerName();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::writeScratchFile(data, size, "movie.mov");
    std::string error;
    auto reader = platform::AssetReader::open(path.string(), error);
    if (!reader)
        return 0;
    readProperties(*reader);
    const bool pictures = reader->videoTrackCount() > 0 && reader->addVideoOutput();
    const bool sound = reader->audioTrackCount() > 0 && reader->addAudioOutput(2);
    if ((!pictures && !sound) || !reader->startReading())
        return 0;
    for (int index = 0; pictures && index < picturesRead; ++index)
        if (!reader->copyNextVideoFrame())
            break;
    for (int index = 0; sound && index < soundBuffersRead; ++index)
        if (!reader->copyNextAudioBuffer())
            break;
    reader->cancelReading();
    return 0;
}
