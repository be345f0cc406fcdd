#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/VideoFrame.h"

// Synthetic pictures and sound for the movie tests, and a look at written files through libavformat
// directly, independent of the reader under test.
namespace moviesamples {

struct Rgb {
    int r, g, b;
};
// Red, green, blue and white quadrants (top left, top right, bottom left, bottom right).
inline constexpr Rgb kQuadrants[4] = {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {235, 235, 235}};

void fillQuadrants(platform::VideoFrame& frame);
Rgb quadrantColour(int x, int y, int width, int height);
Rgb pixelAt(const platform::VideoFrame& frame, int x, int y);

// Interleaved 16-bit sine of `frequency` Hz, the same in every channel.
std::vector<std::int16_t> sine(double frequency, int rate, int channels, int frames, int startFrame = 0);
// Crossings of zero going up, per second, over the first channel.
double measuredFrequency(const std::vector<std::int16_t>& samples, int rate, int channels);

struct WrittenMovie {
    int frames = 10;
    double frameRate = 30;
    int audioRate = 48000;
    int audioChannelsIn = 2;
};
// Starts a writer, appends the frames (and 1/3 s of sound per 10 frames when the writer has a
// sound track), finishes and waits for the completion. Answers false with the writer's error.
bool writeMovie(platform::AssetWriter& writer, const WrittenMovie& movie = {});
bool finishAndWait(platform::AssetWriter& writer);

// A movie whose frame i is a flat grey of numberedLevel(i), so that every picture a player shows
// tells which frame it is; 30 frames a second, with a sine as its sound when asked.
inline constexpr int kNumberedWidth = 64, kNumberedHeight = 48;
int numberedLevel(int index);
bool writeNumberedMovie(const std::filesystem::path& path, int frames, bool withSound);
// The frame number a picture of such a movie shows (its middle pixel, in BGRA or RGBA).
int numberedFrameIndex(const std::uint8_t* middlePixel);
// The frame numbers a movie of numbered greys shows, picture by picture as the movie reader decodes
// them; empty when it cannot be read.
std::vector<int> numberedFramesShown(const std::filesystem::path& movie);

struct Track {
    std::string codec;
    int width = 0, height = 0;
    std::string pixelFormat;
    int sampleRate = 0, channels = 0;
    std::vector<double> packetTimes; // presentation times in file order
};
struct Probe {
    bool opened = false;
    std::string container;
    // The movie's creation time as libavformat reads it ("creation_time"), in seconds since 1970;
    // 0 when the file has none (or a zero one).
    std::int64_t creationTime = 0;
    std::vector<Track> video, audio;
};
Probe probe(const std::filesystem::path& path);

} // namespace moviesamples
