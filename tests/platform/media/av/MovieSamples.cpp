/*
 * Makes test movies with known content and reads movies back for checking. Pictures are either
 * four coloured quadrants or one flat level that encodes the frame's number, and sound is a sine
 * wave whose pitch can be measured again. The two movie makers start the writer, open a session,
 * append picture and sound in step and block until the finish. Reading back goes two ways: the
 * probe lists streams and packet times through libavformat without decoding, while the numbered
 * frames are decoded with the asset reader.
 */
#include "MovieSamples.h"

#include <cmath>

#include "platform/media/av/AssetReader.h"
#include "platform/media/av/VideoFramePool.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace moviesamples {

Rgb quadrantColour(int x, int y, int width, int height) {
    // Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right: in 64x48, the point (32,
    // 23) gives 1 + 0 = 1. With an odd size the right and lower parts are one pixel larger.
    int index = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
    return kQuadrants[index];
}

void fillQuadrants(platform::VideoFrame& frame) {
    // Only red and blue trade places between the two layouts; green is at byte 1 and the opaque
    // alpha at byte 3 in both.
    const bool bgra = frame.format() == platform::VideoFrame::Format::BGRA;
    for (int y = 0; y < frame.height(); ++y) {
        std::uint8_t* row = frame.row(y);
        for (int x = 0; x < frame.width(); ++x) {
            Rgb c = quadrantColour(x, y, frame.width(), frame.height());
            row[x * 4 + 0] = std::uint8_t(bgra ? c.b : c.r);
            row[x * 4 + 1] = std::uint8_t(c.g);
            row[x * 4 + 2] = std::uint8_t(bgra ? c.r : c.b);
            row[x * 4 + 3] = 255;
        }
    }
}

// Undoes the byte order of fillQuadrants, so the result can be compared with quadrantColour in
// either format.
Rgb pixelAt(const platform::VideoFrame& frame, int x, int y) {
    const std::uint8_t* p = frame.row(y) + x * 4;
    if (frame.format() == platform::VideoFrame::Format::BGRA) return {p[2], p[1], p[0]};
    return {p[0], p[1], p[2]};
}

std::vector<std::int16_t> sine(double frequency, int rate, int channels, int frames, int startFrame) {
    std::vector<std::int16_t> out(std::size_t(frames) * std::size_t(channels));
    for (int i = 0; i < frames; ++i) {
        // The phase counts from startFrame, so blocks made one after another join into one
        // unbroken wave. The peak of 12000 is well inside the 16-bit range, and every channel gets
        // the same value.
        double value = 12000.0 * std::sin(2 * M_PI * frequency * double(startFrame + i) / rate);
        for (int c = 0; c < channels; ++c) out[std::size_t(i * channels + c)] = std::int16_t(std::lround(value));
    }
    return out;
}

double measuredFrequency(const std::vector<std::int16_t>& samples, int rate, int channels) {
    // Upward crossings with hysteresis, so codec noise around silence does not count.
    constexpr int kThreshold = 2000;
    std::size_t frames = samples.size() / std::size_t(channels);
    int crossings = 0;
    std::size_t first = 0, last = 0;
    bool below = false;
    for (std::size_t i = 0; i < frames; ++i) {
        // Only the first channel is measured.
        int value = samples[i * std::size_t(channels)];
        if (value < -kThreshold) below = true;
        if (below && value > kThreshold) {
            below = false;
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing does not bound a whole period, and the distance below would be zero.
    if (crossings < 2) return 0;
    // The crossings enclose one period fewer than their count: five crossings over 401 frames at
    // 44100 Hz give 4 * 44100 / 401, about 439.9 Hz.
    return double(crossings - 1) * rate / double(last - first);
}

bool finishAndWait(platform::AssetWriter& writer) {
    auto queue = std::make_shared<platform::SerialQueue>("test.movie.finish");
    platform::Semaphore done(0);
    // The completion runs on its own queue, so this thread can block until it has come and only
    // then read the status.
    writer.finishWriting([&] { done.signal(); }, queue);
    done.wait();
    return writer.status() == platform::AssetWriter::Status::Completed;
}

bool writeMovie(platform::AssetWriter& writer, const WrittenMovie& movie) {
    if (!writer.startWriting()) return false;
    // A start other than zero lets tests see that the movie's times count from the session start.
    writer.startSession(5.0);
    auto frame = writer.pixelBufferPool().frame();
    fillQuadrants(*frame);
    // The fraction is cut off: 44100 / 30 gives 1470 exactly, but 44100 / 24 would give 1837 and
    // leave half a sample out per picture.
    const int audioPerFrame = int(movie.audioRate / movie.frameRate);
    for (int i = 0; i < movie.frames; ++i) {
        double time = 5.0 + i / movie.frameRate;
        // Waiting first means a refusal below is not just the encoder being behind, so any result
        // but Appended ends the movie as a failure.
        if (!writer.waitUntilReadyForMoreVideoData()) return false;
        if (writer.appendPixelBuffer(*frame, time) != platform::AssetWriter::AppendResult::Appended) return false;
        if (writer.hasAudio()) {
            auto pcm = sine(440, movie.audioRate, movie.audioChannelsIn, audioPerFrame, i * audioPerFrame);
            if (writer.appendAudio(pcm.data(), audioPerFrame, movie.audioRate, movie.audioChannelsIn, time) !=
                platform::AssetWriter::AppendResult::Appended)
                return false;
        }
    }
    return finishAndWait(writer);
}

// Indexes 0 to 15 give 20 to 245. From 16 on the level no longer fits the byte it is written to.
int numberedLevel(int index) { return 20 + 15 * index; }

bool writeNumberedMovie(const std::filesystem::path& path, int frames, bool withSound) {
    constexpr double rate = 30;
    std::optional<platform::AssetWriter::AudioSettings> audio;
    if (withSound) audio = platform::AssetWriter::AudioSettings{1};
    platform::AssetWriter writer(
        path, {kNumberedWidth, kNumberedHeight, kNumberedWidth * kNumberedHeight * 11.4, platform::VideoFrame::Format::BGRA, 30},
        audio);
    if (!writer.startWriting()) return false;
    writer.startSession(0);
    const int soundPerFrame = int(44100 / rate);
    for (int i = 0; i < frames; ++i) {
        // A frame is taken from the pool for each picture and goes back at the end of the round.
        auto frame = writer.pixelBufferPool().frame();
        // Every byte gets the level, alpha included, so the picture is grey in either channel
        // order.
        std::fill(frame->data(), frame->data() + frame->bytesPerRow() * kNumberedHeight, std::uint8_t(numberedLevel(i)));
        if (!writer.waitUntilReadyForMoreVideoData()) return false;
        if (writer.appendPixelBuffer(*frame, i / rate) != platform::AssetWriter::AppendResult::Appended) return false;
        if (withSound) {
            auto pcm = sine(440, 44100, 1, soundPerFrame, i * soundPerFrame);
            writer.appendAudio(pcm.data(), soundPerFrame, 44100, 1, i / rate);
        }
    }
    return finishAndWait(writer);
}

// Reads green, which is byte 1 in both BGRA and RGBA. Rounding forgives a codec error of up to 7
// levels: picture 3 is 65, and a decoded 72 gives 52 / 15 = 3.47, still 3.
int numberedFrameIndex(const std::uint8_t* middlePixel) { return int(std::lround((int(middlePixel[1]) - 20) / 15.0)); }

std::vector<int> numberedFramesShown(const std::filesystem::path& movie) {
    std::vector<int> shown;
    std::string error;
    auto reader = platform::AssetReader::open(movie.string(), error);
    // The video output has to be added before reading starts. If any step fails the list is empty,
    // which a comparison with the expected numbers reveals.
    if (!reader || !reader->addVideoOutput() || !reader->startReading()) return shown;
    while (auto frame = reader->copyNextVideoFrame())
        shown.push_back(numberedFrameIndex(frame->row(frame->height() / 2) + 4 * (frame->width() / 2)));
    return shown;
}

Probe probe(const std::filesystem::path& path) {
    Probe result;
    AVFormatContext* format = nullptr;
    // On failure libavformat frees the context itself, so only the later exits close it. The
    // result then still has opened unset.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return result;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return result;
    }
    result.opened = true;
    // The demuxer's name can be a comma-separated list of formats, so look for a part of it
    // instead of comparing the whole.
    result.container = format->iformat->name;
    if (const AVDictionaryEntry* created = av_dict_get(format->metadata, "creation_time", nullptr, 0)) {
        std::int64_t microseconds = 0;
        // The parser gives microseconds since 1970, which are cut to whole seconds.
        if (av_parse_time(&microseconds, created->value, 0) == 0) result.creationTime = microseconds / 1000000;
    }
    // Streams that are neither video nor sound keep a null entry, and their packets are passed
    // over below.
    std::vector<Track*> byStream(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        Track track;
        track.codec = avcodec_get_name(p->codec_id);
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            track.width = p->width;
            track.height = p->height;
            const char* name = av_get_pix_fmt_name(AVPixelFormat(p->format));
            track.pixelFormat = name ? name : "";
            result.video.push_back(track);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            track.sampleRate = p->sample_rate;
            track.channels = p->ch_layout.nb_channels;
            result.audio.push_back(track);
        }
    }
    // Pointers only after both vectors stopped growing.
    for (unsigned i = 0, v = 0, a = 0; i < format->nb_streams; ++i) {
        auto type = format->streams[i]->codecpar->codec_type;
        // The two counters follow the order in which the first loop filled the vectors, so each
        // stream finds its own track.
        if (type == AVMEDIA_TYPE_VIDEO) byStream[i] = &result.video[v++];
        else if (type == AVMEDIA_TYPE_AUDIO) byStream[i] = &result.audio[a++];
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        Track* track = byStream[std::size_t(packet->stream_index)];
        // Packets without a presentation time are left out. The others are scaled by their
        // stream's time base: 512 units of 1/15360 s are 1/30 s.
        if (track && packet->pts != AV_NOPTS_VALUE)
            track->packetTimes.push_back(double(packet->pts) * av_q2d(format->streams[packet->stream_index]->time_base));
        // The same packet is reused, so its data must be released before the next read.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return result;
}

} // namespace moviesamples
