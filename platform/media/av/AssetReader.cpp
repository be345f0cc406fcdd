/*
 * Reads a local movie or sound file through FFmpeg and hands out BGRA pictures and PCM sound, cut
 * to a time range. After open(), outputs are added and the range set, then startReading() allows
 * the copyNext calls. Each of these pulls: it asks its decoder for a frame, feeds it packets when
 * it has none, and queues packets met on the way that belong to the other output. Both outputs
 * share one file position, so a seek moves both. The mutex guards only status and error; the rest
 * has no lock, so reading and seeking must not overlap.
 */
#include "platform/media/av/AssetReader.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/media/av/FFmpegError.h"
#include "platform/media/av/LocalMediaPath.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/av/VideoFramePool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/parseutils.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Demuxer names as FFmpeg gives them; "mov" stands for mov/mp4/m4a, "matroska" for matroska/webm,
// "aiff" for AIFF and AIFF-C (the sounds the application writes itself).
constexpr const char* kAllowedContainers = "mov,mp3,wav,aiff,aac,matroska,ogg,flac";
// These are names of decoders, not of formats: FFmpeg picks one per codec depending on how it was
// built, so one format can need several names, such as "libdav1d" and "av1".
constexpr const char* kAllowedVideoDecoders[] = {"h264", "hevc", "mpeg4", "mpeg2video", "mpeg1video", "h263",
                                                 "vp8", "vp9", "libdav1d", "av1", "mjpeg", "prores", "theora"};
constexpr const char* kAllowedAudioDecoders[] = {"aac", "aac_fixed", "aac_latm", "mp3float", "mp3", "mp2float",
                                                 "mp2", "flac", "vorbis", "libvorbis", "opus", "libopus", "alac",
                                                 "ac3", "ac3_fixed", "eac3"};
// Applied to the size the track declares and again to each decoded frame that is converted.
constexpr int kMaxSide = 8192;
// Limit for each output's queue; beyond it readPacket() drops the oldest packet.
constexpr std::size_t kMaxQueuedPackets = 2048;
// Counts errors in a row, since a success resets the counters; the 65th ends the reading.
constexpr int kMaxConsecutiveErrors = 64;
// Timestamps closer than this to the running sound clock are ignored in its favour.
constexpr double kAudioResyncSeconds = 0.1;

// Raw PCM is accepted by its prefix, as in "pcm_s16le", because it has many variants; other names
// must match in full. A null name matches nothing.
template <std::size_t N>
bool allowedDecoder(const char* name, const char* const (&list)[N]) {
    std::string text = name ? name : "";
    if (text.rfind("pcm_", 0) == 0) return true;
    for (const char* allowed : list)
        if (text == allowed) return true;
    return false;
}

// Cover art in a sound file is also a video stream to FFmpeg; without the disposition test such a
// file would seem to hold a movie track.
bool isPictureTrack(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

} // namespace

// The working state behind AssetReader. It owns the FFmpeg objects and the queued packets, and a
// null codec in an Output means that this output was not added.
struct AssetReader::Demuxer {
    struct Output {
        int stream = -1;
        AVCodecContext* codec = nullptr;
        // Owned packets in file order, read while the other output was being served.
        std::deque<AVPacket*> packets;
        // The decoder has been told that no more packets come; it may still give out frames it
        // holds.
        bool inputEnded = false;
        // Nothing more is to come from this output, because the decoder is drained or the range
        // end was reached. A seek clears it.
        bool done = false;
        int errors = 0;
    };

    mutable std::mutex mutex; // guards status and error
    Status status = Status::Unknown;
    std::string error;

    AVFormatContext* format = nullptr;
    // One scratch packet and one frame serve both outputs, so their contents must be moved out or
    // released before the next use.
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    Output video, audio;
    int videoTracks = 0;
    int audioTracks = 0;
    int firstVideoStream = -1;
    int firstAudioStream = -1;
    // The container's start time in seconds. It is subtracted from timestamps and added back when
    // seeking, so callers see times that begin at 0.
    double startOffset = 0;
    bool demuxEnded = false;
    int readErrors = 0;

    TimeRange range;
    // Target of the last seek or the range start; what ends before it is decoded but not handed
    // out.
    double skipUntil = 0;
    double lastVideoTime = -1;

    SwsContext* sws = nullptr;
    std::unique_ptr<VideoFramePool> pool;
    std::unique_ptr<PcmConverter> pcm;
    // False until a timestamp has set audioNextTime, which then advances by the length of each
    // buffer.
    bool audioTimeKnown = false;
    double audioNextTime = 0;
    bool audioFlushed = false;

    // FFmpeg's free functions accept null, so this also works for a reader that open() gives up
    // halfway.
    ~Demuxer() {
        clearQueues();
        avcodec_free_context(&video.codec);
        avcodec_free_context(&audio.codec);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&format);
    }

    void clearQueues() {
        for (Output* output : {&video, &audio}) {
            // av_packet_free clears only the loop's copy of the pointer; the clear() that follows
            // removes the stale ones from the queue.
            for (AVPacket* queued : output->packets) av_packet_free(&queued);
            output->packets.clear();
        }
    }

    // Asked again between decoding steps, so a cancel from another thread takes effect at the next
    // check.
    bool reading() const {
        std::lock_guard lock(mutex);
        return status == Status::Reading;
    }
    void fail(std::string text) {
        std::lock_guard lock(mutex);
        // The first failure keeps its text, and a cancelled reader stays cancelled.
        if (status == Status::Failed || status == Status::Cancelled) return;
        status = Status::Failed;
        error = "AssetReader: " + std::move(text);
    }
    // Records a reason without changing status, for calls that report failure through their return
    // value and leave the reader usable.
    void noteError(std::string text) {
        std::lock_guard lock(mutex);
        error = "AssetReader: " + std::move(text);
    }
    void updateCompletion() {
        // An output that was not added counts as done. When both were added, both must be read to
        // their end before the status becomes Completed.
        bool videoDone = !video.codec || video.done;
        bool audioDone = !audio.codec || audio.done;
        std::lock_guard lock(mutex);
        if (status == Status::Reading && videoDone && audioDone) status = Status::Completed;
    }

    double rangeEnd() const { return range.start + range.duration; }
    // With a time base of 1/90000 and an offset of 0.5, timestamp 90000 becomes 1.0 - 0.5 = 0.5 s.
    double seconds(std::int64_t timestamp, AVRational base) const { return double(timestamp) * av_q2d(base) - startOffset; }

    // Null for tracks without an output, whose packets readPacket() then throws away.
    Output* outputFor(int streamIndex) {
        if (video.codec && streamIndex == video.stream) return &video;
        if (audio.codec && streamIndex == audio.stream) return &audio;
        return nullptr;
    }

    // The next packet for `want`, keeping packets of the other output for later; nullptr at the end.
    AVPacket* readPacket(Output& want) {
        // Queued packets were read from the file earlier than anything av_read_frame would return
        // now, so they go first to keep decoding order.
        if (!want.packets.empty()) {
            AVPacket* next = want.packets.front();
            want.packets.pop_front();
            return next;
        }
        while (!demuxEnded) {
            int result = av_read_frame(format, packet);
            if (result == AVERROR_EOF) {
                demuxEnded = true;
                break;
            }
            if (result < 0) {
                if (++readErrors > kMaxConsecutiveErrors) {
                    fail("cannot read the file: " + ffmpegErrorText(result));
                    return nullptr;
                }
                continue;
            }
            readErrors = 0;
            Output* owner = outputFor(packet->stream_index);
            if (owner == &want) {
                AVPacket* taken = av_packet_alloc();
                // Moves the data into a packet the caller owns and must free, and leaves the
                // scratch packet blank for the next read.
                av_packet_move_ref(taken, packet);
                return taken;
            }
            if (owner) {
                // The other output is not being read: keep a bounded backlog of its packets.
                if (owner->packets.size() >= kMaxQueuedPackets) {
                    // The oldest packet goes, so an output left unread for long loses its earliest
                    // data while memory stays bounded.
                    av_packet_free(&owner->packets.front());
                    owner->packets.pop_front();
                }
                AVPacket* kept = av_packet_alloc();
                av_packet_move_ref(kept, packet);
                owner->packets.push_back(kept);
            } else {
                av_packet_unref(packet);
            }
        }
        // Null also follows from fail() above, so callers check reading() to tell a failure from
        // the end.
        return nullptr;
    }

    // Decodes the next frame of `output` into `frame`; false at its end or on failure.
    bool decodeNext(Output& output) {
        for (;;) {
            if (!reading()) return false;
            // Receiving comes before sending because one packet can yield several frames; only
            // EAGAIN means that the decoder needs more input.
            int result = avcodec_receive_frame(output.codec, frame);
            if (result >= 0) {
                output.errors = 0;
                return true;
            }
            // Once input has ended, a result without a frame cannot be cured by another packet, so
            // the output is finished.
            if (result == AVERROR_EOF || output.inputEnded) {
                output.done = true;
                return false;
            }
            if (result != AVERROR(EAGAIN)) {
                fail("cannot decode: " + ffmpegErrorText(result));
                return false;
            }
            AVPacket* next = readPacket(output);
            // Reading may have failed, or a cancel arrived, during readPacket(); the packet is
            // freed here since no decoder will take it.
            if (!reading()) {
                av_packet_free(&next);
                return false;
            }
            // Sending a null packet starts draining, which brings out the frames the decoder kept
            // back for reordering.
            if (!next) output.inputEnded = true;
            result = avcodec_send_packet(output.codec, next);
            av_packet_free(&next);
            if (result == AVERROR(EOF)) output.inputEnded = true;
            if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
                // A damaged packet is skipped; a stream of nothing but damage ends the reading.
                if (++output.errors > kMaxConsecutiveErrors) {
                    fail("cannot decode: " + ffmpegErrorText(result));
                    return false;
                }
                if (output.inputEnded) {
                    output.done = true;
                    return false;
                }
            }
        }
    }

    // Returns a context the caller owns, or null with the reason noted. Status is left alone, so a
    // track that cannot be decoded does not stop the other output from being added.
    AVCodecContext* openDecoder(int streamIndex, bool picture) {
        AVStream* stream = format->streams[streamIndex];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            noteError("no decoder for the " + std::string(picture ? "picture" : "sound") + " track");
            return nullptr;
        }
        bool allowed = picture ? allowedDecoder(codec->name, kAllowedVideoDecoders)
                               : allowedDecoder(codec->name, kAllowedAudioDecoders);
        if (!allowed) {
            noteError(std::string("the codec ") + codec->name + " is not read");
            return nullptr;
        }
        AVCodecContext* context = avcodec_alloc_context3(codec);
        int result = avcodec_parameters_to_context(context, stream->codecpar);
        // Tells the decoder the unit of the packet timestamps, which the codec parameters do not
        // carry.
        context->pkt_timebase = stream->time_base;
        // Zero lets FFmpeg choose the number of threads; sound keeps the default.
        if (picture) context->thread_count = 0;
        if (result >= 0) result = avcodec_open2(context, codec, nullptr);
        if (result < 0) {
            noteError("cannot open the decoder: " + ffmpegErrorText(result));
            // Freeing also sets context to null, which makes the return below report the failure.
            avcodec_free_context(&context);
        }
        return context;
    }

    std::shared_ptr<VideoFrame> convertFrame(double time) {
        // The size is checked per frame because a stream can change it midway, whatever the track
        // declared.
        if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide || frame->height > kMaxSide) {
            fail("a frame of unusable size");
            return nullptr;
        }
        // The scaler is reused while size and pixel format stay the same and rebuilt when they
        // change. Its target is the pool's size, so a 1280 x 720 frame in a track declared as 1920
        // x 1080 is scaled up and callers get one constant size.
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), pool->width(),
                                   pool->height(), AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            fail("cannot convert the frames to BGRA");
            return nullptr;
        }
        auto out = pool->frame();
        // BGRA is a single plane, so one pointer and one stride are enough.
        std::uint8_t* destination[1] = {out->data()};
        int stride[1] = {out->bytesPerRow()};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, destination, stride);
        out->setPresentationTime(time);
        return out;
    }

    // The packet's own duration is preferred, then the average rate: 25 frames a second gives 0.04
    // s. Zero means unknown.
    double frameDuration(const AVStream* stream) const {
        if (frame->pkt_duration > 0) return double(frame->pkt_duration) * av_q2d(stream->time_base);
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) return 1.0 / av_q2d(stream->avg_frame_rate);
        return 0;
    }

    std::shared_ptr<VideoFrame> nextVideoFrame() {
        const AVStream* stream = format->streams[video.stream];
        while (decodeNext(video)) {
            std::int64_t timestamp = frame->best_effort_timestamp;
            // A frame without a timestamp is placed one frame length after the last one handed
            // out.
            double time = timestamp == AV_NOPTS_VALUE ? lastVideoTime + frameDuration(stream)
                                                      : seconds(timestamp, stream->time_base);
            double length = frameDuration(stream);
            // Frames leave the decoder in display order, so the first one at or past the range end
            // finishes the output even though the decoder has more.
            if (time >= rangeEnd()) {
                video.done = true;
                av_frame_unref(frame);
                break;
            }
            // Seeking lands on an earlier key frame, so frames that end by skipUntil are dropped.
            // With skipUntil 2.0 and length 0.04, the frame at 1.96 goes and the one at 1.98
            // stays, since it is still showing at 2.0, and keeps its own time. The 1e-9 absorbs
            // rounding. With an unknown length, a frame exactly at 2.0 is kept by the last
            // condition.
            if (time + (length > 0 ? length : 0) <= skipUntil + 1e-9 && !(length <= 0 && time >= skipUntil)) {
                av_frame_unref(frame);
                continue;
            }
            lastVideoTime = time;
            auto converted = convertFrame(time);
            av_frame_unref(frame);
            return converted;
        }
        // Also reached after a failure or a cancel, where it changes nothing because the status is
        // no longer Reading.
        updateCompletion();
        return nullptr;
    }

    // Cuts `buffer` to [skipUntil, range end); false when nothing is left.
    bool trimAudio(PcmBuffer& buffer) {
        const int channels = buffer.channels;
        double start = buffer.presentationTime;
        double end = start + buffer.duration();
        // Wholly before the start: audio.done stays false, so the caller goes on to decode the
        // next buffer.
        if (end <= skipUntil) return false;
        if (start < skipUntil) {
            // Rounded to whole sample frames before multiplying by the channels, as samples are
            // interleaved and a partial frame would swap left and right. At 48000 Hz, 0.01 s of
            // stereo would be 480 frames or 960 samples.
            std::size_t drop = std::size_t(std::llround((skipUntil - start) * kAudioSampleRate)) * std::size_t(channels);
            drop = std::min(drop, buffer.samples.size());
            buffer.samples.erase(buffer.samples.begin(), buffer.samples.begin() + std::ptrdiff_t(drop));
            // Advanced by what was really removed, not set to skipUntil, so the time still fits
            // the first remaining sample.
            buffer.presentationTime += double(drop / std::size_t(channels)) / kAudioSampleRate;
        }
        if (buffer.presentationTime >= rangeEnd()) {
            audio.done = true;
            return false;
        }
        // `end` still holds after the cut above, which moved the start and shortened the length by
        // the same amount.
        if (end > rangeEnd()) {
            std::size_t keep = std::size_t(std::llround((rangeEnd() - buffer.presentationTime) * kAudioSampleRate)) *
                               std::size_t(channels);
            if (keep < buffer.samples.size()) buffer.samples.resize(keep);
            audio.done = true;
        }
        // Rounding can remove every sample, and an empty buffer is not handed out.
        return !buffer.samples.empty();
    }

    // Loops until a buffer survives trimming or the track ends. Times come from a running clock
    // rather than from each timestamp, so small rounding in the file's timestamps does not open
    // gaps between buffers.
    std::optional<PcmBuffer> nextAudioBuffer() {
        const AVStream* stream = format->streams[audio.stream];
        for (;;) {
            PcmBuffer buffer;
            buffer.sampleRate = kAudioSampleRate;
            buffer.channels = pcm->outputChannels();
            if (!audio.done && decodeNext(audio)) {
                std::int64_t timestamp = frame->best_effort_timestamp;
                if (timestamp != AV_NOPTS_VALUE) {
                    double time = seconds(timestamp, stream->time_base);
                    // With the clock at 5.000, a timestamp of 5.021 is ignored, while 5.300 is a
                    // real gap and moves the clock there.
                    if (!audioTimeKnown || std::fabs(time - audioNextTime) > kAudioResyncSeconds) audioNextTime = time;
                    audioTimeKnown = true;
                }
                bool ok = pcm->convertPlanes(frame->extended_data, frame->nb_samples, frame->sample_rate,
                                             frame->ch_layout.nb_channels, frame->format, buffer.samples);
                av_frame_unref(frame);
                if (!ok) {
                    fail("cannot convert the sound");
                    break;
                }
            } else {
                // The end of the track: what the resampler still holds is the last buffer.
                if (!reading() || audioFlushed) break;
                // Set before the tail is trimmed: if nothing of it is left, the next pass leaves
                // the loop instead of flushing again.
                audioFlushed = true;
                audio.done = true;
                pcm->flush(buffer.samples);
                if (buffer.samples.empty()) break;
            }
            buffer.presentationTime = audioNextTime;
            // Advances by the untrimmed length, so cutting this buffer does not shift the ones
            // after it.
            audioNextTime += buffer.duration();
            if (trimAudio(buffer)) return buffer;
        }
        updateCompletion();
        return std::nullopt;
    }

    bool seekTo(double target) {
        // Stream -1 takes microseconds of container time: a target of 2.5 with an offset of 0.5
        // asks for 3000000.
        std::int64_t timestamp = std::int64_t((target + startOffset) * AV_TIME_BASE);
        int result = av_seek_frame(format, -1, timestamp, AVSEEK_FLAG_BACKWARD);
        // The second try accepts positions that are not key frames, for files where the first
        // finds none.
        if (result < 0) result = av_seek_frame(format, -1, timestamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        if (result < 0) {
            noteError("cannot seek to " + std::to_string(target) + " s: " + ffmpegErrorText(result));
            return false;
        }
        // Reset only after the seek succeeded. Queued packets and the decoders' reference frames
        // belong to the old position and would mix with the new one.
        clearQueues();
        for (Output* output : {&video, &audio}) {
            // Flushing also ends draining, so a reader that reached its end can decode again after
            // a seek.
            if (output->codec) avcodec_flush_buffers(output->codec);
            output->inputEnded = false;
            output->done = false;
            output->errors = 0;
        }
        demuxEnded = false;
        if (pcm) pcm->reset();
        audioTimeKnown = false;
        audioFlushed = false;
        // Frames without a timestamp right after the seek are counted from the target.
        lastVideoTime = target;
        skipUntil = target;
        return true;
    }
};

AssetReader::AssetReader() : demuxer_(std::make_unique<Demuxer>()) {}
AssetReader::~AssetReader() = default;

// Failures are told through `error`, as no reader is returned to ask. The checks run from path to
// container to tracks, and the unique_ptr releases whatever was opened when one of them fails.
std::unique_ptr<AssetReader> AssetReader::open(const std::string& pathOrUrl, std::string& error) {
    limitFFmpegLogging();
    std::string why;
    auto path = localMediaPath(pathOrUrl, why);
    if (!path) {
        error = "AssetReader: cannot open " + pathOrUrl + ": " + why;
        return nullptr;
    }
    std::unique_ptr<AssetReader> reader(new AssetReader());
    Demuxer& d = *reader->demuxer_;
    AVDictionary* options = nullptr;
    // Holds FFmpeg to local files, also for anything the container itself refers to by URL.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kAllowedContainers, 0);
    // The "file:" prefix keeps a path with a colon, such as "a:b.mp4", from being taken for a
    // protocol.
    int result = avformat_open_input(&d.format, ("file:" + path->string()).c_str(), nullptr, &options);
    // What remains in the dictionary are options FFmpeg did not use; they are still ours to free.
    av_dict_free(&options);
    if (result < 0) {
        // FFmpeg answers EINVAL for a container outside the whitelist, hence the plainer text.
        error = "AssetReader: cannot open " + path->string() + ": " +
                (result == AVERROR(EINVAL) ? std::string("not a movie or sound file that is read") : ffmpegErrorText(result));
        return nullptr;
    }
    // The demuxer's name can itself be a list, such as "mov,mp4,m4a", and one name in common is
    // enough.
    if (av_match_list(d.format->iformat->name, kAllowedContainers, ',') <= 0) {
        error = "AssetReader: cannot open " + path->string() + ": the " + d.format->iformat->name + " format is not read";
        return nullptr;
    }
    // Decodes a little of the file if needed, to fill in sizes and rates that the headers leave
    // out.
    result = avformat_find_stream_info(d.format, nullptr);
    if (result < 0) {
        error = "AssetReader: cannot read " + path->string() + ": " + ffmpegErrorText(result);
        return nullptr;
    }
    for (unsigned i = 0; i < d.format->nb_streams; ++i) {
        const AVStream* stream = d.format->streams[i];
        if (isPictureTrack(stream)) {
            // All tracks are counted, but only the first of each kind can be read.
            if (d.videoTracks++ == 0) d.firstVideoStream = int(i);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (d.audioTracks++ == 0) d.firstAudioStream = int(i);
        }
    }
    if (d.videoTracks == 0 && d.audioTracks == 0) {
        error = "AssetReader: " + path->string() + " holds neither pictures nor sound";
        return nullptr;
    }
    if (d.format->start_time != AV_NOPTS_VALUE) d.startOffset = double(d.format->start_time) / AV_TIME_BASE;
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    return reader;
}

// The container's own figure, else the longest track's, else 0 when no duration is known.
double AssetReader::duration() const {
    const Demuxer& d = *demuxer_;
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) return double(d.format->duration) / AV_TIME_BASE;
    double longest = 0;
    for (unsigned i = 0; i < d.format->nb_streams; ++i) {
        const AVStream* stream = d.format->streams[i];
        if (stream->duration != AV_NOPTS_VALUE) longest = std::max(longest, double(stream->duration) * av_q2d(stream->time_base));
    }
    return longest;
}

int AssetReader::videoTrackCount() const { return demuxer_->videoTracks; }
int AssetReader::audioTrackCount() const { return demuxer_->audioTracks; }

// Size as stored, before preferredTransform() is applied; 0 without a picture track.
int AssetReader::naturalWidth() const {
    const Demuxer& d = *demuxer_;
    return d.firstVideoStream < 0 ? 0 : d.format->streams[d.firstVideoStream]->codecpar->width;
}

int AssetReader::naturalHeight() const {
    const Demuxer& d = *demuxer_;
    return d.firstVideoStream < 0 ? 0 : d.format->streams[d.firstVideoStream]->codecpar->height;
}

AffineTransform AssetReader::preferredTransform() const {
    const Demuxer& d = *demuxer_;
    if (d.firstVideoStream < 0) return {};
    std::size_t size = 0;
    const std::uint8_t* data =
        av_stream_get_side_data(d.format->streams[d.firstVideoStream], AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(std::int32_t)) return {};
    std::int32_t matrix[9];
    // Copied out because side data is a plain byte array without a promise of alignment.
    std::memcpy(matrix, data, sizeof matrix);
    // The QuickTime track matrix: a b u / c d v / tx ty w, the first two columns in 16.16.
    auto fixed = [](std::int32_t value) { return float(double(value) / 65536.0); };
    // In 16.16, 65536 is 1.0. Elements 2, 5 and 8 are the u v w column, which an affine transform
    // has no place for.
    return {fixed(matrix[0]), fixed(matrix[1]), fixed(matrix[3]), fixed(matrix[4]), fixed(matrix[6]), fixed(matrix[7])};
}

// The angle of the transformed x axis, from -180 to 180: a = 0, b = 1 gives 90.
double AssetReader::rotationDegrees() const {
    AffineTransform t = preferredTransform();
    return std::atan2(double(t.b), double(t.a)) * 180.0 / M_PI;
}

double AssetReader::nominalFrameRate() const {
    const Demuxer& d = *demuxer_;
    if (d.firstVideoStream < 0) return 0;
    AVRational rate = d.format->streams[d.firstVideoStream]->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

std::string AssetReader::containerName() const { return demuxer_->format->iformat->name; }

std::optional<std::chrono::system_clock::time_point> AssetReader::creationTime() const {
    const AVDictionaryEntry* entry = av_dict_get(demuxer_->format->metadata, "creation_time", nullptr, 0);
    std::int64_t microseconds = 0;
    if (!entry || !entry->value || av_parse_time(&microseconds, entry->value, 0) < 0) return std::nullopt;
    // QuickTime writes zero (1904 or 1970) for "not recorded".
    if (microseconds <= 0) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::microseconds(microseconds));
}

bool AssetReader::addVideoOutput() {
    Demuxer& d = *demuxer_;
    // Outputs can be added once each and only before startReading(). Without a picture track this
    // returns false and leaves no error text.
    if (d.status != Status::Unknown || d.video.codec || d.firstVideoStream < 0) return false;
    int width = naturalWidth(), height = naturalHeight();
    // Checked before the pool is made, whose frames take this declared size.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        d.noteError("unusable picture size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    d.video.codec = d.openDecoder(d.firstVideoStream, true);
    if (!d.video.codec) return false;
    d.video.stream = d.firstVideoStream;
    d.pool = std::make_unique<VideoFramePool>(width, height, VideoFrame::Format::BGRA);
    return true;
}

bool AssetReader::addAudioOutput(int channels) {
    Demuxer& d = *demuxer_;
    if (d.status != Status::Unknown || d.audio.codec || d.firstAudioStream < 0) return false;
    if (channels != 1 && channels != 2) return false;
    d.audio.codec = d.openDecoder(d.firstAudioStream, false);
    if (!d.audio.codec) return false;
    d.audio.stream = d.firstAudioStream;
    d.pcm = std::make_unique<PcmConverter>(kAudioSampleRate, channels);
    return true;
}

void AssetReader::setTimeRange(TimeRange range) {
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(range.start >= 0)) range.start = 0;
    if (!(range.duration >= 0)) range.duration = 0;
    demuxer_->range = range;
}

bool AssetReader::startReading() {
    Demuxer& d = *demuxer_;
    {
        std::lock_guard lock(d.mutex);
        // A reader starts only once; afterwards seek() is the way to move.
        if (d.status != Status::Unknown) return false;
        if (!d.video.codec && !d.audio.codec) {
            d.status = Status::Failed;
            d.error = "AssetReader: nothing to read (no output added)";
            return false;
        }
        d.status = Status::Reading;
    }
    d.skipUntil = d.range.start;
    // Outside the locked block, because fail() takes the same mutex and std::mutex cannot be
    // locked twice by one thread. A start of 0 needs no seek, as the file is already at its
    // beginning.
    if (d.range.start > 0 && !d.seekTo(d.range.start)) {
        d.fail("cannot start at " + std::to_string(d.range.start) + " s");
        return false;
    }
    return true;
}

std::shared_ptr<VideoFrame> AssetReader::copyNextVideoFrame() {
    Demuxer& d = *demuxer_;
    // Null can mean the end, a failure or a cancel; status() tells which.
    if (!d.video.codec || !d.reading()) return nullptr;
    if (d.video.done) {
        d.updateCompletion();
        return nullptr;
    }
    return d.nextVideoFrame();
}

std::optional<PcmBuffer> AssetReader::copyNextAudioBuffer() {
    Demuxer& d = *demuxer_;
    if (!d.audio.codec || !d.reading()) return std::nullopt;
    if (d.audio.done) {
        d.updateCompletion();
        return std::nullopt;
    }
    return d.nextAudioBuffer();
}

bool AssetReader::seek(double seconds) {
    Demuxer& d = *demuxer_;
    {
        std::lock_guard lock(d.mutex);
        // Completed is accepted, so a finished reader can be rewound; a failed or cancelled one
        // cannot. The range end stays in force, but the target may lie before the range start.
        if (d.status != Status::Reading && d.status != Status::Completed) return false;
        d.status = Status::Reading;
    }
    // NaN, infinite and negative targets go to the beginning.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (!d.seekTo(seconds)) {
        d.fail("cannot seek");
        return false;
    }
    return true;
}

// Only marks the status: the decoding loop stops at its next check, and a finished or failed
// reader keeps its state.
void AssetReader::cancelReading() {
    std::lock_guard lock(demuxer_->mutex);
    if (demuxer_->status == Status::Unknown || demuxer_->status == Status::Reading) demuxer_->status = Status::Cancelled;
}

AssetReader::Status AssetReader::status() const {
    std::lock_guard lock(demuxer_->mutex);
    return demuxer_->status;
}

std::string AssetReader::error() const {
    std::lock_guard lock(demuxer_->mutex);
    return demuxer_->error;
}

} // namespace platform
