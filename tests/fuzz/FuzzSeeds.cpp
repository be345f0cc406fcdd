// vantor-fuzz-seeds <folder>: writes the starting corpus of every fuzz target into
// <folder>/<target>/, made with the project's own writers from small pictures, movies, sounds
// and archives. Seeds that need no writer are kept in tests/fuzz/seeds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/audio/Extended80.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/av/AssetWriter.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    testpictures::write(folder / name, bytes);
}

// Appends the lowest bytes of the value, least significant first: 0x0102 in 2 bytes gives 02 01.
void putLittle(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends the same low bytes with the most significant first: 0x0102 in 2 bytes gives 01 02.
void putBig(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, so a shorter chunk name must be padded, as "fmt " is.
void putText(Bytes& out, const char* text) { out.insert(out.end(), text, text + 4); }

// Makes interleaved samples, one per channel for each frame. The second channel runs at twice the
// frequency of the first, so swapped or mixed channels differ; the peak of 8000 fits 16 bits.
std::vector<std::int16_t> tone(int frames, int channels)
{
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<std::int16_t>(8000 * std::sin(frame * 0.05 * (channel + 1))));
    return samples;
}

// Builds a little-endian PCM WAV with a 44-byte header. Bits must be 8 or 16, because any other
// value would be written as 16-bit samples under a header that says otherwise.
Bytes wave(int rate, int bits, int channels, int frames)
{
    const auto samples = tone(frames, channels);
    // The samples already count all channels: 300 stereo frames are 600 samples, or 1200 bytes at
    // 16 bits.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * (bits / 8);
    Bytes out;
    putText(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    putLittle(out, 36 + dataBytes, 4);
    putText(out, "WAVE");
    putText(out, "fmt ");
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);
    putLittle(out, channels, 2);
    putLittle(out, rate, 4);
    // Bytes per second: 22050 frames of 2 channels at 16 bits give 88200.
    putLittle(out, rate * channels * bits / 8, 4);
    putLittle(out, channels * bits / 8, 2);
    putLittle(out, bits, 2);
    putText(out, "data");
    putLittle(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        // 8-bit WAV samples are unsigned with silence at 128, so the high byte is shifted up: 8000
        // becomes 31, then 159.
        if (bits == 8)
            out.push_back(static_cast<std::uint8_t>((sample >> 8) + 128));
        else
            putLittle(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

// Builds a big-endian 16-bit AIFF, the counterpart of the WAV above.
Bytes aiff(double rate, int channels, int frames)
{
    const auto samples = tone(frames, channels);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * 2;
    Bytes out;
    putText(out, "FORM");
    // The FORM size is 4 for "AIFF", 26 for the COMM chunk with its header, and 16 for the SSND
    // header, offset and block size, then the samples. 300 mono frames give 646.
    putBig(out, 4 + 26 + 16 + dataBytes, 4);
    putText(out, "AIFF");
    putText(out, "COMM");
    // 2 bytes of channels, 4 of frames, 2 of bits and 10 of sample rate.
    putBig(out, 18, 4);
    putBig(out, channels, 2);
    putBig(out, frames, 4);
    putBig(out, 16, 2);
    // AIFF stores the sample rate as an 80-bit extended float.
    unsigned char extended[10];
    extended80_from_double(rate, extended);
    out.insert(out.end(), extended, extended + 10);
    putText(out, "SSND");
    // The offset and block size, both zero here, count towards the chunk's size.
    putBig(out, 8 + dataBytes, 4);
    putBig(out, 0, 4);
    putBig(out, 0, 4);
    for (std::int16_t sample : samples)
        putBig(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

void writePictures(const fs::path& root)
{
    platform::Image picture = testpictures::quadrants(24, 16);
    const Bytes plain = *platform::ImageCodec::encodeJpeg(picture, 0.8f);
    picture.orientation = platform::ImageOrientation::Right;
    const Bytes turned = *platform::ImageCodec::encodeJpeg(picture, 0.8f);
    const Bytes progressive = testpictures::encodeProgressiveJpeg(testpictures::quadrants(16, 16), 0.8f);
    testpictures::GifFrame first{0, 0, 4, 4, 0.1, 0, -1, std::vector<std::uint8_t>(16, 1)};
    // A 2 by 2 frame placed inside the 4 by 4 picture; its four pixels use each of the four
    // palette entries once.
    testpictures::GifFrame second{1, 1, 2, 2, 0.25, 2, 0, {0, 1, 2, 3}};
    const Bytes gif = testpictures::encodeGif(4, 4, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {first, second});

    put(root / "image_codec", "plain.jpg", plain);
    put(root / "image_codec", "turned.jpg", turned);
    put(root / "image_codec", "progressive.jpg", progressive);
    // The scan bomb: a progressive picture whose last scan repeats past the decoder's limit.
    put(root / "image_codec", "scan-bomb.jpg", testpictures::withLastScanRepeated(progressive, 120));
    put(root / "image_codec", "quadrants.png", *platform::ImageCodec::encodePng(testpictures::quadrants(6, 4)));
    put(root / "image_codec", "two-frames.gif", gif);
    put(root / "exif_reader", "turned.jpg", turned);
    put(root / "exif_reader", "plain.jpg", plain);

    // The MJPEG target takes its first byte as the stream mode, and 0 picks the 64 by 48
    // video-range one. This JPEG is 24 by 16, so it disagrees with the stream's size, while the
    // webcam seed below matches it.
    Bytes small{0};
    small.insert(small.end(), plain.begin(), plain.end());
    const Bytes camera = *platform::ImageCodec::encodeJpeg(testpictures::quadrants(64, 48), 0.7f);
    Bytes webcam{0};
    webcam.insert(webcam.end(), camera.begin(), camera.end());
    put(root / "mjpeg_to_nv12", "webcam-64x48.mjpeg", webcam);
    put(root / "mjpeg_to_nv12", "other-size.mjpeg", small);
}

void writeSounds(const fs::path& root)
{
    put(root / "sound_file", "stereo16.wav", wave(22050, 16, 2, 300));
    put(root / "sound_file", "mono8.wav", wave(8000, 8, 1, 200));
    put(root / "sound_file", "mono16.aiff", aiff(44100, 1, 300));
    put(root / "asset_reader", "tone.wav", wave(44100, 16, 1, 2000));
}

bool writeMovie(const fs::path& root)
{
    // The movie writer is given a path and does not go through put(), so the folder is made here
    // first.
    fs::create_directories(root / "asset_reader");
    const fs::path path = root / "asset_reader" / "quadrants.mov";
    platform::AssetWriter writer(path, {32, 24, 32 * 24 * 11.4, platform::VideoFrame::Format::BGRA, 30},
                                 platform::AssetWriter::AudioSettings{1});
    return moviesamples::writeMovie(writer, {4, 30, 44100, 1});
}

// Stores values of many kinds in one archive, and a second archive inside it, so that the
// unarchiver target starts with an input that reaches its recursion.
void writeArchives(const fs::path& root)
{
    platform::KeyedArchiver nested;
    nested.encodeString("ColorMapEffect", "name");
    nested.encodeFloatArray({0.25f, 0.5f}, "sliders");
    platform::KeyedArchiver archive;
    archive.encodeInt32(3, "aspectRatioSetting");
    archive.encodeBool(true, "scaleToFillView");
    archive.encodeDouble(120.5, "MenuScrollViewX");
    archive.encodeStringArray({"a", "b"}, "names");
    archive.encodeRect({{1, 2}, {3, 4}}, "frame");
    archive.encodeAffineTransform(platform::AffineTransform::makeRotation(0.5), "transform");
    archive.encodeArchive(nested, "stateDictionary");
    put(root / "keyed_unarchiver", "state.archive", archive.toData());
}

} // namespace

// Exits with 2 for wrong arguments and 1 when the movie fails. The movie comes last, so the other
// seeds are already on disk by then.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-fuzz-seeds <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    writePictures(root);
    writeSounds(root);
    writeArchives(root);
    if (!writeMovie(root)) {
        std::fprintf(stderr, "vantor-fuzz-seeds: the movie seed could not be written\n");
        return 1;
    }
    return 0;
}
