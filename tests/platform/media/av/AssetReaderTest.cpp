/*
 * Tests the movie reader on files that the tests make themselves, mostly with the project's own
 * writer, so colours, pitch, length and frame times are known in advance. A test opens a file,
 * adds the outputs it wants, starts reading and then pulls frames or sound buffers until none
 * comes. Since an empty result can mean the end or an error, the status is checked after the loop.
 * Other tests cover seeking, time ranges, the track's rotation, file URLs, and references that
 * must be refused or must at least end cleanly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "MovieSamples.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/av/AssetWriter.h"
#include "tests/support/TempHome.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

using platform::AssetReader;
using platform::AssetWriter;
namespace ms = moviesamples;

namespace {

constexpr int kColourTolerance = 24; // H.264 at the movie bit rate, BT.601 round trip

// Supplies a temporary home, a movie maker and an opener that records why opening failed.
class AssetReaderTest : public TempHomeTest {
protected:
    // Without channels the movie has no sound track. The channels value is what the file is
    // written with, while audioRate and audioChannels describe the sound fed to the writer, so the
    // two can differ and force a conversion.
    std::filesystem::path writeMovie(const char* name, int width, int height, std::optional<int> channels,
                                     int frames = 30, platform::VideoFrame::Format format = platform::VideoFrame::Format::BGRA,
                                     int audioRate = 48000, int audioChannels = 2) {
        auto path = homePath() / name;
        std::optional<AssetWriter::AudioSettings> audio;
        if (channels) audio = AssetWriter::AudioSettings{*channels};
        // The third setting grows with the picture's area: 160 x 120 gives 218,880.
        AssetWriter writer(path, {width, height, width * 11.4 * height, format, 30}, audio);
        EXPECT_TRUE(ms::writeMovie(writer, {frames, 30, audioRate, audioChannels})) << writer.error();
        return path;
    }
    // GoogleTest's fatal assertions only work in functions returning void, so a failure is
    // recorded here and a null pointer is returned to the caller.
    static std::unique_ptr<AssetReader> openOrFail(const std::filesystem::path& path) {
        std::string error;
        auto reader = AssetReader::open(path.string(), error);
        EXPECT_TRUE(reader) << error;
        return reader;
    }
};

// The parameter is the pixel format given to the writer. What the reader delivers must be BGRA in
// either case.
class AssetReaderColours : public AssetReaderTest, public ::testing::WithParamInterface<platform::VideoFrame::Format> {};

TEST_P(AssetReaderColours, DeliversBgraFramesWithTheirColoursAndTimes) {
    auto path = writeMovie("colours.mov", 160, 120, std::nullopt, 10, GetParam());
    auto reader = openOrFail(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->videoTrackCount(), 1);
    EXPECT_EQ(reader->audioTrackCount(), 0);
    EXPECT_EQ(reader->naturalWidth(), 160);
    EXPECT_EQ(reader->naturalHeight(), 120);
    EXPECT_TRUE(reader->preferredTransform().isIdentity());
    // Ten frames at 30 per second last about 0.333 s; the tolerance is one and a half frames.
    EXPECT_NEAR(reader->duration(), 10 / 30.0, 0.05);
    ASSERT_TRUE(reader->addVideoOutput());
    // A refused output must not spoil the reader: the video output added before it still has to
    // work.
    EXPECT_FALSE(reader->addAudioOutput(2)) << "no sound track";
    ASSERT_TRUE(reader->startReading());
    int count = 0;
    while (auto frame = reader->copyNextVideoFrame()) {
        ASSERT_EQ(frame->format(), platform::VideoFrame::Format::BGRA);
        ASSERT_EQ(frame->width(), 160);
        ASSERT_EQ(frame->height(), 120);
        // The count is raised at the end of the loop, so it is the index of the current frame: the
        // third frame is expected at 2 / 30 s.
        EXPECT_NEAR(frame->presentationTime(), count / 30.0, 1e-3);
        // Sample each quadrant away from the edges, where chroma subsampling blurs.
        for (auto [x, y] : {std::pair{40, 30}, {120, 30}, {40, 90}, {120, 90}}) {
            // The expected colour is computed from the same coordinates, so swapped channels or a
            // mirrored picture would show up as a wrong quadrant.
            ms::Rgb expected = ms::quadrantColour(x, y, 160, 120), got = ms::pixelAt(*frame, x, y);
            EXPECT_NEAR(got.r, expected.r, kColourTolerance) << x << "," << y;
            EXPECT_NEAR(got.g, expected.g, kColourTolerance) << x << "," << y;
            EXPECT_NEAR(got.b, expected.b, kColourTolerance) << x << "," << y;
        }
        ++count;
    }
    EXPECT_EQ(count, 10);
    // The loop also stops on an error, so only the status shows that the end of the file was
    // reached.
    EXPECT_EQ(reader->status(), AssetReader::Status::Completed) << reader->error();
}

INSTANTIATE_TEST_SUITE_P(SourceFormats, AssetReaderColours,
                         ::testing::Values(platform::VideoFrame::Format::BGRA, platform::VideoFrame::Format::RGBA));

TEST_F(AssetReaderTest, DeliversSoundAt44100HzInTheAskedChannels) {
    // 48 kHz stereo in, written as 44.1 kHz AAC, read back as 44.1 kHz mono and stereo.
    auto path = writeMovie("sound.mov", 64, 48, 2, 30);
    // The same file is opened afresh for each channel count, because a reader that has run to its
    // end has nothing more to deliver.
    for (int channels : {1, 2}) {
        auto reader = openOrFail(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->audioTrackCount(), 1);
        ASSERT_TRUE(reader->addAudioOutput(channels));
        ASSERT_TRUE(reader->startReading());
        std::vector<std::int16_t> all;
        // A negative value means that there is no earlier buffer to compare with.
        double expectedTime = -1;
        while (auto buffer = reader->copyNextAudioBuffer()) {
            EXPECT_EQ(buffer->sampleRate, 44100);
            EXPECT_EQ(buffer->channels, channels);
            if (expectedTime >= 0) {
                EXPECT_NEAR(buffer->presentationTime, expectedTime, 1e-3);
            }
            // Each buffer must begin where the one before it ended, so a gap or an overlap of more
            // than a millisecond fails.
            expectedTime = buffer->presentationTime + buffer->duration();
            all.insert(all.end(), buffer->samples.begin(), buffer->samples.end());
        }
        EXPECT_EQ(reader->status(), AssetReader::Status::Completed) << reader->error();
        // Samples are interleaved, so the total is divided by the channels first: 88,200 stereo
        // values are 44,100 per channel, or one second.
        double seconds = double(all.size()) / channels / 44100;
        // The tolerance is about 2,205 samples, room for two AAC frames of 1,024 samples of
        // padding or loss.
        EXPECT_NEAR(seconds, 1.0, 0.05);
        EXPECT_NEAR(ms::measuredFrequency(all, 44100, channels), 440, 5) << "the pitch survives resampling";
    }
}

// Draining one output completely before touching the other must lose nothing, although the file
// stores both tracks together. The reader has to keep the sound it passes while looking for
// pictures.
TEST_F(AssetReaderTest, ReadsPicturesAndSoundFromOneReader) {
    auto path = writeMovie("both.mov", 64, 48, 1, 30);
    auto reader = openOrFail(path);
    ASSERT_TRUE(reader->addVideoOutput());
    ASSERT_TRUE(reader->addAudioOutput(1));
    ASSERT_TRUE(reader->startReading());
    int frames = 0;
    std::size_t samples = 0;
    // Pictures first, then all the sound, which waits meanwhile.
    while (reader->copyNextVideoFrame()) ++frames;
    while (auto buffer = reader->copyNextAudioBuffer()) samples += buffer->samples.size();
    EXPECT_EQ(frames, 30);
    // With a single channel the number of values is also the number of sample times, so no
    // division by channels is needed.
    EXPECT_NEAR(double(samples) / 44100, 1.0, 0.05);
    EXPECT_EQ(reader->status(), AssetReader::Status::Completed);
}

TEST_F(AssetReaderTest, SeekAndTimeRangesLandNearTheAskedTime) {
    auto path = writeMovie("seek.mov", 64, 48, 2, 30);
    auto reader = openOrFail(path);
    ASSERT_TRUE(reader->addVideoOutput());
    ASSERT_TRUE(reader->startReading());
    // Seeking is done after reading has started, and again after a frame has been taken.
    ASSERT_TRUE(reader->seek(0.5));
    auto frame = reader->copyNextVideoFrame();
    ASSERT_TRUE(frame);
    // 0.5 s is exactly frame 15 at 30 per second. The tolerance also accepts the frame on either
    // side, plus a millisecond of rounding.
    EXPECT_NEAR(frame->presentationTime(), 0.5, 1.0 / 30 + 1e-3);
    ASSERT_TRUE(reader->seek(0.1)) << "backwards too";
    frame = reader->copyNextVideoFrame();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->presentationTime(), 0.1, 1.0 / 30 + 1e-3);

    auto ranged = openOrFail(path);
    ASSERT_TRUE(ranged->addVideoOutput());
    ASSERT_TRUE(ranged->addAudioOutput(2));
    // The two values are start and length, so this range runs from 0.3 to 0.6 s. It is set before
    // reading starts.
    ranged->setTimeRange({0.3, 0.3});
    ASSERT_TRUE(ranged->startReading());
    std::vector<double> times;
    while (auto f = ranged->copyNextVideoFrame()) times.push_back(f->presentationTime());
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.front(), 0.3, 1e-3);
    EXPECT_LT(times.back(), 0.6);
    // Frames 9 to 17 fall inside: 9 / 30 = 0.3 and 17 / 30 = 0.567. Frame 18 lies at 0.6, the
    // excluded end.
    EXPECT_EQ(times.size(), 9u);
    double soundStart = -1, soundEnd = 0;
    while (auto buffer = ranged->copyNextAudioBuffer()) {
        // The start is taken from the first buffer only, while the end is overwritten until the
        // last one.
        if (soundStart < 0) soundStart = buffer->presentationTime;
        soundEnd = buffer->presentationTime + buffer->duration();
    }
    EXPECT_NEAR(soundStart, 0.3, 1e-3);
    // An AAC frame of 1,024 samples lasts about 23 ms, so hitting both ends within a millisecond
    // requires cutting inside the decoded sound, not just dropping whole frames.
    EXPECT_NEAR(soundEnd, 0.6, 1e-3);
    EXPECT_EQ(ranged->status(), AssetReader::Status::Completed);
}

// The writer's settings offer no rotation here, so FFmpeg is used directly to copy the encoded
// packets into a second file with a display matrix. Nothing is decoded or encoded again.
TEST_F(AssetReaderTest, ReportsTheDisplayMatrixOfATurnedMovie) {
    auto plain = writeMovie("plain.mov", 64, 48, std::nullopt, 5);
    auto turned = homePath() / "turned.mov";
    // Copy the track into a new file whose track matrix turns it a quarter clockwise.
    AVFormatContext* in = nullptr;
    ASSERT_GE(avformat_open_input(&in, plain.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(in, nullptr), 0);
    AVFormatContext* out = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "mov", turned.c_str()), 0);
    AVStream* stream = avformat_new_stream(out, nullptr);
    avcodec_parameters_copy(stream->codecpar, in->streams[0]->codecpar);
    // This is only a request: the muxer may choose another time base when it writes the header.
    stream->time_base = in->streams[0]->time_base;
    // The side data belongs to the stream and is released with the output context. It has to be
    // filled before the header is written.
    auto* matrix = reinterpret_cast<std::int32_t*>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
    av_display_rotation_set(matrix, 90); // FFmpeg counts this turn the other way round
    ASSERT_GE(avio_open(&out->pb, turned.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(in, packet) >= 0) {
        // The rescaling reads the stream's time base after the header was written, when it has its
        // final value.
        av_packet_rescale_ts(packet, in->streams[0]->time_base, stream->time_base);
        // This call takes over the packet's data and leaves the packet blank, so the loop can
        // reuse it without releasing it.
        av_interleaved_write_frame(out, packet);
    }
    // The trailer writes the index that a MOV file needs to be opened, so it must come before the
    // output is closed.
    av_write_trailer(out);
    av_packet_free(&packet);
    // The context does not close an output that was opened separately, so this has to be done
    // before it is freed.
    avio_closep(&out->pb);
    avformat_free_context(out);
    avformat_close_input(&in);

    auto reader = openOrFail(turned);
    ASSERT_TRUE(reader);
    // With a = 0, b = 1, c = -1 and d = 0 the point (1, 0) goes to (0, 1). As y grows downwards,
    // that is a quarter turn clockwise.
    platform::AffineTransform t = reader->preferredTransform();
    EXPECT_NEAR(t.a, 0, 1e-4);
    EXPECT_NEAR(t.b, 1, 1e-4);
    EXPECT_NEAR(t.c, -1, 1e-4);
    EXPECT_NEAR(t.d, 0, 1e-4);
    EXPECT_NEAR(reader->rotationDegrees(), 90, 1e-3);
    EXPECT_EQ(reader->naturalWidth(), 64) << "the stored size, before the turn";
}

TEST_F(AssetReaderTest, OpensFileUrlsWithEscapes) {
    auto path = writeMovie("my movie.mov", 64, 48, std::nullopt, 3);
    std::string error;
    // The URL names the file with %20, so it opens only if the escape is decoded to the space in
    // the real name.
    EXPECT_TRUE(AssetReader::open("file://" + (homePath() / "my%20movie.mov").string(), error)) << error;
    // Here the space stands unescaped, and localhost counts as this machine, unlike the other host
    // name refused in the next test.
    EXPECT_TRUE(AssetReader::open("file://localhost" + path.string(), error)) << error;
}

// Two outcomes are accepted for damaged files: a refusal with a message, or a reader that comes to
// an end. References that are not local, not files or not of a listed format must be refused
// outright.
TEST_F(AssetReaderTest, RefusesWhatIsNotALocalFileOfAReadFormat) {
    auto movie = writeMovie("real.mov", 64, 48, 2, 10);
    // Returns the path so that the case table can create its files while it is being initialised.
    auto write = [&](const char* name, const std::string& bytes) {
        auto path = homePath() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    };
    std::string movieBytes;
    {
        std::ifstream file(movie, std::ios::binary);
        movieBytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    std::string garbage(4096, '\0');
    // The bytes follow a fixed formula rather than a random source, so each run tests the same
    // content.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919u) >> 3);
    // A tiny GIF: a well-formed picture, but not a container that is read.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                          "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                          43);
    struct Case {
        std::string what;
        std::string reference;
    };
    // The order matters: the last loop picks the first seven entries by index. The GIF is saved
    // with a movie's extension, so its name alone cannot get it refused.
    const Case cases[] = {
        {"a web URL", "http://example.com/movie.mov"},
        {"a streaming URL", "rtsp://example.com/live"},
        {"FFmpeg's concat protocol", "concat:" + movie.string() + "|" + movie.string()},
        {"a file on another host", "file://elsewhere" + movie.string()},
        {"a missing file", (homePath() / "missing.mov").string()},
        {"a folder", homePath().string()},
        {"a format outside the list", write("picture.mov", gif)},
        {"garbage", write("garbage.mov", garbage)},
        {"a truncated movie", write("truncated.mov", movieBytes.substr(0, movieBytes.size() / 2))},
        {"an empty file", write("empty.mp3", "")},
    };
    for (const Case& c : cases) {
        std::string error;
        auto reader = AssetReader::open(c.reference, error);
        if (reader) {
            // A damaged file may open; reading it must then end, with an error or without frames.
            reader->addVideoOutput();
            reader->addAudioOutput(1);
            if (reader->startReading()) {
                // One counter serves both loops. The source has 10 frames and a short sound track,
                // so reaching 1,000 means that reading does not end; the limits keep such a case
                // from hanging the test.
                int frames = 0;
                while (reader->copyNextVideoFrame() && frames < 1000) ++frames;
                while (reader->copyNextAudioBuffer() && frames < 100000) ++frames;
                EXPECT_LT(frames, 1000) << c.what;
            }
            // This also holds when startReading refuses: whatever happened, the reader must not
            // claim to be still at work.
            EXPECT_NE(reader->status(), AssetReader::Status::Reading) << c.what;
            continue;
        }
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the message begins with the prefix.
        EXPECT_EQ(error.rfind("AssetReader: ", 0), 0u) << c.what << ": " << error;
    }
    // The refusals that must not even open.
    for (int i : {0, 1, 2, 3, 4, 5, 6}) {
        // Garbage, the truncated movie and the empty file, at 7 to 9, are left out because the
        // loop above lets them open.
        std::string error;
        EXPECT_FALSE(AssetReader::open(cases[i].reference, error)) << cases[i].what;
    }
}

} // namespace
