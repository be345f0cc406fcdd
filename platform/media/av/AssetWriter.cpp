/*
 * Writes a QuickTime movie with H.264 pictures and optional AAC sound, encoding on one worker
 * thread while callers append from theirs. prepare opens the encoders and the colour converter
 * once; startWriting calls it, creates the file with its header and starts the worker. Appended
 * frames and sound are checked against the session's start and the track's position, counted
 * against a queue limit and pushed as jobs, which the worker encodes and muxes in queue order.
 * finishWriting queues a last job that drains the encoders and closes the file, whereas
 * cancelWriting stops the worker and removes an unfinished file. The shared state lives in Engine,
 * where separate locks cover status and queue, preparation, and pixel conversion.
 */
#include "platform/media/av/AssetWriter.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "platform/media/av/FFmpegError.h"
#include "platform/media/av/H264Encoder.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/av/VideoFramePool.h"
#include "platform/runloop/SerialQueue.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Ticks per second of video time; a frame at 30 frames per second spans 3000 of them.
constexpr int kVideoTimeScale = 90000;
// Bounds the memory held by waiting sound; the count includes the job the worker is encoding, as
// it falls only after the encode.
constexpr int kMaxPendingAudioJobs = 64;
constexpr int kMaxSide = 8192;
// Sound times from a capture clock jitter a little; within this many frames a buffer simply follows
// the previous one.
constexpr std::int64_t kAudioJitterFrames = 2048;
// The longest silence put in to bridge a gap: 1,323,000 frames at 44100 Hz. It bounds what one
// stray time can make appendAudio allocate.
constexpr double kMaxAudioGapSeconds = 30.0;

// A frame converted to YUV, or one handed over that the worker converts first (its YUV frame made
// only then, so a full queue holds the handed-over pixels and nothing more).
struct VideoJob {
    // A raw pointer that no destructor frees: the worker frees it after encoding, and release()
    // frees those still in the queue.
    AVFrame* frame;
    std::shared_ptr<const VideoFrame> handedOver;
    std::int64_t tick = 0;
};
// Holds any silence put in before the sound too, so the worker can append the samples to its
// backlog without looking at times.
struct AudioJob {
    std::vector<std::int16_t> samples; // interleaved, track layout, 44100 Hz
};
// Travels through the same queue as the media, so what was queued before it is encoded first.
struct FinishJob {
    std::function<void()> completion;
    std::shared_ptr<SerialQueue> queue;
};
using Job = std::variant<VideoJob, AudioJob, FinishJob>;

// YUV 4:2:0 stores one chroma sample for two pixels each way, so the encoded sides must be even:
// 1081 becomes 1080, and 1080 stays.
int evenFloor(int value) { return value & ~1; }

// Only the regular file (or the link) the writer wrote through is removed, never a device behind it.
void removeWrittenFile(const std::filesystem::path& path) {
    // Errors are swallowed because removal is a best-effort cleanup; a path that cannot be
    // examined matches neither kind below and is left alone.
    std::error_code ignored;
    // symlink_status looks at the link itself, where status would follow it and report the kind of
    // its target.
    auto kind = std::filesystem::symlink_status(path, ignored).type();
    if (kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::symlink)
        std::filesystem::remove(path, ignored);
}

// The movie's creation time as the QuickTime muxer reads it: UTC, ISO 8601.
std::string creationTimeText(std::chrono::system_clock::time_point time) {
    // Whole seconds are all that time_t keeps, hence the fixed zero fraction in the text.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted before printing.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000000Z", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Six decimals resolve a microsecond, finer than one video tick of about 11 microseconds, so two
// refused times can be told apart in a message.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

} // namespace

// The state shared by the calling threads and the worker. The encoders, muxer and backlog have no
// lock of their own: startWriting sets them up before the thread exists, and cancelWriting joins
// the thread before releasing them.
struct AssetWriter::Engine {
    // Guarded by mutex: the status, the messages, the timing bookkeeping and the job queue.
    mutable std::mutex mutex;
    // Tells the worker that a job was queued or that it should stop.
    std::condition_variable wake;
    std::condition_variable progressed; // a job finished or the status changed
    Status status = Status::Unknown;
    std::string error;
    int errorCode = 0;
    // Why the latest append or start was turned down. Kept apart from error, since a refusal
    // leaves the writer usable.
    std::string refusal;
    bool sessionStarted = false;
    double sessionStart = 0;
    // The tick of the last admitted frame. It starts at the lowest value so that a first frame at
    // tick 0 counts as later.
    std::int64_t lastVideoTick = std::numeric_limits<std::int64_t>::min();
    std::int64_t appendedVideo = 0;
    // Starts at minus infinity, so the first sound may even begin before the session; appendAudio
    // then trims the early part.
    double lastAudioTime = -std::numeric_limits<double>::infinity();
    // The sound track's length so far in sample frames, inserted silence included; it is where the
    // next buffer is expected to start.
    std::int64_t audioFramesAccepted = 0;
    std::deque<Job> jobs;
    // Places taken in the video queue: frames admitted but still converting on a caller's thread,
    // those queued, and the one being encoded.
    int pendingVideo = 0;
    int pendingAudio = 0;
    bool stopWorker = false;
    bool finishQueued = false;

    // prepare()'s outcome once it ran: empty when the encoders are open, else what failed. Guarded
    // by prepareMutex, which is taken before any other lock of the engine.
    std::mutex prepareMutex;
    // Without a value the preparation has not run; an empty string means success. The three cases
    // let prepare() repeat its first answer without opening the encoders again.
    std::optional<std::string> preparation;

    // The video conversion, guarded by its own lock so a conversion never holds up status queries.
    std::mutex convertMutex;
    SwsContext* sws = nullptr;
    // The sound conversion, guarded by mutex.
    std::unique_ptr<PcmConverter> pcm;

    // Owned by the worker once writing has started.
    AVFormatContext* format = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* audioCodec = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;
    // Samples waiting to fill a whole encoder frame; interleaved, and touched by the worker alone
    // while it runs.
    std::vector<std::int16_t> audioBacklog;
    // Next presentation time for the sound encoder, counted in sample frames because its time base
    // is 1/44100 s.
    std::int64_t audioEncodedFrames = 0;
    std::int64_t previousVideoPts = AV_NOPTS_VALUE;
    std::int64_t videoInterval = kVideoTimeScale / 30;
    // Set once the output was opened, so that cancelling a writer which never got that far does
    // not delete a file it did not write.
    bool fileCreated = false;
    std::thread worker;

    int encodedWidth = 0;
    int encodedHeight = 0;

    ~Engine() { release(); }

    // Must not run beside the worker, which uses these objects without a lock. Repeating it is
    // harmless because each pointer is null afterwards; the destructor relies on that after a
    // cancel.
    void release() {
        for (Job& job : jobs)
            if (auto* video = std::get_if<VideoJob>(&job)) av_frame_free(&video->frame);
        jobs.clear();
        sws_freeContext(sws);
        sws = nullptr;
        avcodec_free_context(&videoCodec);
        avcodec_free_context(&audioCodec);
        av_packet_free(&packet);
        if (format) {
            // Freeing the format context does not close its file, so the file is closed first.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
    }

    // Called with mutex held.
    void failLocked(std::string text, int ffmpegCode) {
        // The first failure wins: later errors are often its consequences and would hide the
        // cause. A cancelled writer does not turn into a failed one.
        if (status == Status::Failed || status == Status::Cancelled) return;
        status = Status::Failed;
        // Wakes producers waiting for a free place, who would otherwise wait for progress that no
        // longer comes. They read the status after the caller's lock is released, when the fields
        // below are set too.
        progressed.notify_all();
        errorCode = errnoFromFFmpegError(ffmpegCode);
        error = "AssetWriter: " + text + (ffmpegCode ? ": " + ffmpegErrorText(ffmpegCode) : std::string());
    }
    void fail(std::string text, int ffmpegCode) {
        std::lock_guard lock(mutex);
        failLocked(std::move(text), ffmpegCode);
    }
    // True for every status but Writing. The worker asks this before each piece of work, so after
    // a failure it still empties the queue but no longer encodes.
    bool failed() const {
        std::lock_guard lock(mutex);
        return status != Status::Writing;
    }

    // The movie's last frame lasts as long as the frame before it; without a duration the track
    // would end where the last frame begins and players would leave it out.
    void giveFrameDuration(AVPacket* videoPacket) {
        // Works in encoder ticks, before the times are rescaled. With packets at 0, 3000 and 9000
        // and a starting interval of 3000, the durations become 3000, 3000 and 6000: each takes
        // the gap before it. A packet whose time does not advance keeps the last interval.
        if (videoPacket->duration > 0 || videoPacket->pts == AV_NOPTS_VALUE) return;
        if (previousVideoPts != AV_NOPTS_VALUE && videoPacket->pts > previousVideoPts)
            videoInterval = videoPacket->pts - previousVideoPts;
        previousVideoPts = videoPacket->pts;
        videoPacket->duration = videoInterval;
    }

    // Drains what the encoder has ready, as one frame sent may yield no packet or several. Returns
    // 0 or a negative FFmpeg error.
    int writePackets(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            int result = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input, EOF that a flush has handed out its last
            // packet; both are normal ends.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
            if (result < 0) return result;
            if (codec == videoCodec) giveFrameDuration(packet);
            // The muxer may replace the stream's time base when it writes the header, so times are
            // converted from the codec's units to whatever the stream now uses.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            // Output is buffered, so a failed disk write can show in the I/O context while the
            // call itself reports success.
            if (result >= 0 && format->pb && format->pb->error < 0) result = format->pb->error;
            if (result < 0) return result;
        }
    }

    // A null frame tells the encoder that no more input comes and makes it give up its delayed
    // packets; after that it takes no further frames.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, const char* what) {
        int result = avcodec_send_frame(codec, frame);
        if (result >= 0) result = writePackets(codec, stream);
        if (result < 0) {
            fail(std::string("cannot write the ") + what, result);
            return false;
        }
        return true;
    }

    // Cuts the backlog into encoder frames and keeps a short rest unless this is the last call.
    // With 2500 sample frames waiting and a frame size of 1024, two frames go out and 452 stay; a
    // final call pads those with 572 frames of silence.
    bool encodeAudioFrames(bool final) {
        const int channels = audioCodec->ch_layout.nb_channels;
        const int frameSize = audioCodec->frame_size > 0 ? audioCodec->frame_size : 1024;
        std::size_t offset = 0;
        bool ok = true;
        while (ok) {
            // Counted in sample frames, not single samples: 2048 stereo values are 1024 frames.
            std::size_t available = (audioBacklog.size() - offset) / std::size_t(channels);
            if (available == 0 || (available < std::size_t(frameSize) && !final)) break;
            int count = int(std::min<std::size_t>(available, std::size_t(frameSize)));
            AVFrame* frame = av_frame_alloc();
            frame->format = audioCodec->sample_fmt;
            frame->sample_rate = kAudioSampleRate;
            av_channel_layout_copy(&frame->ch_layout, &audioCodec->ch_layout);
            // The encoder takes whole frames; a short last one is padded with silence.
            frame->nb_samples = frameSize;
            if (av_frame_get_buffer(frame, 0) < 0) {
                av_frame_free(&frame);
                fail("out of memory for sound", 0);
                return false;
            }
            for (int c = 0; c < channels; ++c) {
                float* plane = reinterpret_cast<float*>(frame->data[c]);
                // The queue holds interleaved 16-bit samples while the encoder takes one float
                // plane per channel. Dividing by 32768 maps -32768 to -1.0 and 32767 to just under
                // 1.0.
                for (int i = 0; i < frameSize; ++i)
                    plane[i] = i < count ? float(audioBacklog[offset + std::size_t(i * channels + c)]) / 32768.0f : 0.0f;
            }
            frame->pts = audioEncodedFrames;
            audioEncodedFrames += frameSize;
            offset += std::size_t(count) * std::size_t(channels);
            ok = encode(audioCodec, audioStream, frame, "sound");
            av_frame_free(&frame);
        }
        // Erased once after the loop rather than per frame, which would shift the remaining
        // samples each time.
        audioBacklog.erase(audioBacklog.begin(), audioBacklog.begin() + std::ptrdiff_t(offset));
        return ok;
    }

    // The order matters: both encoders must give up their last packets before the trailer, which
    // indexes what was written. Only then is the file flushed and closed.
    bool finishFile() {
        if (!encode(videoCodec, videoStream, nullptr, "video")) return false;
        if (audioCodec) {
            if (!encodeAudioFrames(true) || !encode(audioCodec, audioStream, nullptr, "sound")) return false;
        }
        int result = av_write_trailer(format);
        if (result >= 0 && format->pb->error < 0) result = format->pb->error;
        if (result >= 0) {
            // Pushes buffered bytes out now so that a full disk is seen as an error here and not
            // reported as a finished movie.
            avio_flush(format->pb);
            result = format->pb->error;
        }
        // Closes even after an error and leaves the pointer null, so release() does not close the
        // file again. An earlier error takes precedence over one from closing.
        int closed = avio_closep(&format->pb);
        if (result >= 0) result = closed;
        if (result < 0) {
            fail("cannot finish the movie", result);
            return false;
        }
        return true;
    }

    // A YUV frame of the encoded size for the movie time `tick`, its pixels still to be filled.
    AVFrame* yuvFrame(std::int64_t tick) const {
        AVFrame* yuv = av_frame_alloc();
        if (!yuv) return nullptr;
        yuv->format = AV_PIX_FMT_YUV420P;
        yuv->width = encodedWidth;
        yuv->height = encodedHeight;
        // These tags must agree with the converter set up in openEncoders, which produces
        // video-range BT.601.
        yuv->color_range = AVCOL_RANGE_MPEG;
        yuv->colorspace = AVCOL_SPC_SMPTE170M;
        yuv->pts = tick;
        // Freeing also nulls the pointer, so a failed allocation returns nullptr just like the
        // early return above.
        if (av_frame_get_buffer(yuv, 0) < 0) av_frame_free(&yuv);
        return yuv;
    }

    // Reads the top-left area of the encoded size, so a source of 641x481 loses its last column
    // and row. Callers' threads and the worker share one converter, hence the lock; once it has
    // been released this returns false.
    bool convertToYuv(const VideoFrame& frame, AVFrame* yuv) {
        const std::uint8_t* source[1] = {frame.data()};
        const int stride[1] = {frame.bytesPerRow()};
        std::lock_guard lock(convertMutex);
        return sws && sws_scale(sws, source, stride, 0, encodedHeight, yuv->data, yuv->linesize) == encodedHeight;
    }

    // The worker's loop. It ends after a finish job or when told to stop; a stop comes before
    // waiting jobs, which stay in the queue for release() to free.
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopWorker || !jobs.empty(); });
                if (stopWorker) return;
                // Taken out under the lock but processed without it, so appends and status queries
                // do not wait for an encode.
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            if (auto* video = std::get_if<VideoJob>(&job)) {
                if (video->handedOver && !failed()) {
                    video->frame = yuvFrame(video->tick);
                    if (!video->frame || !convertToYuv(*video->handedOver, video->frame))
                        fail("cannot convert a frame to YUV", 0);
                }
                video->handedOver.reset(); // back to its pool
                // A handed-over frame that was skipped or failed to convert is null here, which
                // the encoder would take as the end of the video. The status check prevents that,
                // as it no longer reads Writing in those cases.
                if (!failed()) encode(videoCodec, videoStream, video->frame, "video");
                av_frame_free(&video->frame);
                std::lock_guard lock(mutex);
                // Given back after the encode and also after a skipped one, so the count returns
                // to its true value and waiting producers move on.
                --pendingVideo;
                progressed.notify_all();
            } else if (auto* audio = std::get_if<AudioJob>(&job)) {
                if (!failed()) {
                    audioBacklog.insert(audioBacklog.end(), audio->samples.begin(), audio->samples.end());
                    encodeAudioFrames(false);
                }
                std::lock_guard lock(mutex);
                --pendingAudio;
                progressed.notify_all();
            } else {
                // Moved into a local so that the completion does not depend on the job or the
                // engine.
                FinishJob finish = std::move(std::get<FinishJob>(job));
                bool ok = !failed() && finishFile();
                {
                    std::lock_guard lock(mutex);
                    // Checked again under the lock, as the status may have changed while the file
                    // was being finished; a failure recorded meanwhile stands.
                    if (ok && status == Status::Writing) status = Status::Completed;
                }
                // The completion may destroy the writer: nothing of the engine is touched after it.
                if (finish.completion) {
                    if (finish.queue) finish.queue->async(std::move(finish.completion));
                    else finish.completion();
                }
                return;
            }
        }
    }

    // Lets the job under way end and joins the thread; jobs still queued are not run. Must be
    // called without the mutex, which it takes itself and the worker needs to finish its job.
    void stopAndJoin() {
        {
            std::lock_guard lock(mutex);
            stopWorker = true;
        }
        wake.notify_all();
        if (!worker.joinable()) return;
        // A thread cannot join itself, which happens when a completion run by the worker calls
        // back into the writer.
        if (worker.get_id() == std::this_thread::get_id()) worker.detach();
        else worker.join();
    }
};

// Opens no encoder and creates no file; the size is checked later in openEncoders, so an unusable
// one surfaces from prepare or startWriting.
AssetWriter::AssetWriter(std::filesystem::path path, VideoSettings video, std::optional<AudioSettings> audio)
    : path_(std::move(path)), video_(video), audio_(audio),
      // Room for a full queue of handed-over frames, so none is freed and made again while recording;
      // made here, as the preparation and the passes take frames from different threads.
      pool_(std::make_unique<VideoFramePool>(video_.width, video_.height, video_.sourceFormat,
                                             kMaxPendingVideoFrames + 2)),
      engine_(std::make_unique<Engine>()) {
    limitFFmpegLogging();
    engine_->encodedWidth = evenFloor(video_.width);
    engine_->encodedHeight = evenFloor(video_.height);
}

AssetWriter::~AssetWriter() {
    bool finishing = false;
    {
        std::lock_guard lock(engine_->mutex);
        // Read under the lock but acted on after it, because status() and cancelWriting() below
        // lock the same mutex, which is not recursive.
        finishing = engine_->finishQueued;
    }
    if (!finishing) {
        // A writer dropped in the middle of writing leaves no partial movie behind, as cancelling
        // removes the file.
        if (status() == Status::Writing) cancelWriting();
        else engine_->stopAndJoin();
        return;
    }
    // A queued finish completes before the engine goes; a completion that drops the writer on the
    // writer's own thread leaves that thread to end by itself.
    if (!engine_->worker.joinable()) return;
    if (engine_->worker.get_id() == std::this_thread::get_id()) engine_->worker.detach();
    else engine_->worker.join();
}

int AssetWriter::encodedWidth() const { return engine_->encodedWidth; }
int AssetWriter::encodedHeight() const { return engine_->encodedHeight; }

VideoFramePool& AssetWriter::pixelBufferPool() { return *pool_; }

// May run ahead of startWriting on another thread. Whoever comes second waits at the lock and gets
// the stored outcome, so the encoders are opened once.
bool AssetWriter::prepare() {
    Engine& e = *engine_;
    {
        std::lock_guard prepareLock(e.prepareMutex);
        {
            std::lock_guard lock(e.mutex);
            // cancelWriting sets this status before it takes prepareMutex. So either the status is
            // seen here and nothing is opened, or the cancel waits and releases what was opened.
            if (e.status == Status::Cancelled) return false;
        }
        if (e.preparation) return e.preparation->empty();
        e.preparation = openEncoders();
        if (!e.preparation->empty()) return false;
    }
    // Outside the preparation's lock, which a start waits for: the start needs the encoders, not
    // these frames. Touched now, the passes that fill them later meet no fresh pages.
    pixelBufferPool().fill(kPreparedVideoFrames);
    return true;
}

// The encoders and the colour converter; what failed, or nothing.
std::string AssetWriter::openEncoders() {
    Engine& e = *engine_;
    if (video_.width < 2 || video_.height < 2 || video_.width > kMaxSide || video_.height > kMaxSide)
        return "unusable movie size " + std::to_string(video_.width) + "x" + std::to_string(video_.height);
    if (audio_ && audio_->channels != 1 && audio_->channels != 2)
        return "sound must have one or two channels, not " + std::to_string(audio_->channels);

    std::string text;
    H264EncoderSettings h264;
    h264.width = e.encodedWidth;
    h264.height = e.encodedHeight;
    h264.averageBitRate = video_.averageBitRate;
    // A missing rate counts as 30, which also keeps the division for videoInterval below away from
    // zero.
    h264.nominalFrameRate = video_.nominalFrameRate > 0 ? video_.nominalFrameRate : 30;
    h264.timeBaseDenominator = kVideoTimeScale;
    e.videoCodec = openH264Encoder(h264, text);
    if (!e.videoCodec) return "cannot open the H.264 encoder (" + text + ")";
    // The duration for the first packet, which has no predecessor to measure from: 1500 ticks at
    // 60 frames per second.
    e.videoInterval = kVideoTimeScale / h264.nominalFrameRate;

    if (audio_) {
        const AVCodec* aac = avcodec_find_encoder_by_name("aac");
        if (!aac) return "the AAC encoder is not available";
        e.audioCodec = avcodec_alloc_context3(aac);
        e.audioCodec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        e.audioCodec->sample_rate = kAudioSampleRate;
        e.audioCodec->bit_rate = kAudioBitRate;
        e.audioCodec->time_base = AVRational{1, kAudioSampleRate};
        av_channel_layout_default(&e.audioCodec->ch_layout, audio_->channels);
        // QuickTime keeps the decoder's setup data in the file header rather than in the stream,
        // so the encoder must supply it separately.
        e.audioCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int result = avcodec_open2(e.audioCodec, aac, nullptr);
        if (result < 0) return "cannot open the AAC encoder: " + ffmpegErrorText(result);
        // Converts whatever layout appendAudio receives to the track's own rate and channel count.
        e.pcm = std::make_unique<PcmConverter>(kAudioSampleRate, audio_->channels);
    }

    std::lock_guard convertLock(e.convertMutex);
    e.sws = sws_getContext(e.encodedWidth, e.encodedHeight,
                           video_.sourceFormat == VideoFrame::Format::BGRA ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA,
                           e.encodedWidth, e.encodedHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                           nullptr);
    if (!e.sws) return "cannot make the colour converter";
    // Full-range RGB in, BT.601 video range out, matching the colour tags of the track.
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The 1 and the 0 after the tables mark full-range input and video-range output. The last
    // three values are brightness, contrast and saturation, where 1 << 16 stands for 1.0 and
    // changes nothing.
    sws_setColorspaceDetails(e.sws, bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16);
    return {};
}

// Sets up everything the worker needs before the thread starts. The status stays Unknown until the
// last step, so frames appended earlier are refused.
bool AssetWriter::startWriting() {
    Engine& e = *engine_;
    {
        std::lock_guard lock(e.mutex);
        if (e.status != Status::Unknown) {
            e.refusal = "AssetWriter: startWriting called twice";
            return false;
        }
    }
    auto failStart = [&](std::string text, int code) {
        std::lock_guard lock(e.mutex);
        e.failLocked(std::move(text), code);
        return false;
    };
    if (!prepare()) {
        // Taken before failStart locks the engine's mutex, which keeps the engine's lock order.
        // Without a stored outcome the preparation never ran because the writer had been
        // cancelled.
        std::lock_guard prepareLock(e.prepareMutex);
        return failStart(e.preparation ? *e.preparation : "the writer was cancelled", 0);
    }

    int result = avformat_alloc_output_context2(&e.format, nullptr, "mov", nullptr);
    if (result < 0 || !e.format) return failStart("cannot make a QuickTime muxer", result);
    e.videoStream = avformat_new_stream(e.format, nullptr);
    avcodec_parameters_from_context(e.videoStream->codecpar, e.videoCodec);
    e.videoStream->time_base = e.videoCodec->time_base;
    if (e.audioCodec) {
        e.audioStream = avformat_new_stream(e.format, nullptr);
        avcodec_parameters_from_context(e.audioStream->codecpar, e.audioCodec);
        e.audioStream->time_base = e.audioCodec->time_base;
    }
    // Without it the movie's creation time is zero, which readers show as 0000:00:00.
    av_dict_set(&e.format->metadata, "creation_time", creationTimeText(std::chrono::system_clock::now()).c_str(), 0);
    // "file:" keeps a colon in the path from being read as another protocol.
    result = avio_open(&e.format->pb, ("file:" + path_.string()).c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return failStart("cannot create " + path_.string(), result);
    e.fileCreated = true;
    // Comes after the streams and metadata are complete, since the muxer fixes its tracks and time
    // bases here.
    result = avformat_write_header(e.format, nullptr);
    if (result >= 0 && e.format->pb->error < 0) result = e.format->pb->error;
    if (result < 0) {
        failStart("cannot write the movie header", result);
        // Closed before the removal, and left null so that release() does not close it a second
        // time.
        avio_closep(&e.format->pb);
        removeWrittenFile(path_);
        return false;
    }
    e.packet = av_packet_alloc();

    // Status and thread are set under one lock: the worker cannot look at the queue before the
    // status reads Writing.
    std::lock_guard lock(e.mutex);
    e.status = Status::Writing;
    e.worker = std::thread([&e] { e.run(); });
    return true;
}

// The given time becomes zero of the movie. The first call counts; a later one is ignored, also
// when a video frame has already started the session.
void AssetWriter::startSession(double sourceTime) {
    std::lock_guard lock(engine_->mutex);
    if (engine_->sessionStarted) return;
    engine_->sessionStarted = true;
    engine_->sessionStart = sourceTime;
}

bool AssetWriter::sessionStarted() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->sessionStarted;
}

bool AssetWriter::isReadyForMoreVideoData() const {
    std::lock_guard lock(engine_->mutex);
    // A hint, not a reservation: with several producers the place may be gone by the time of the
    // append, which then refuses.
    return engine_->status == Status::Writing && !engine_->finishQueued &&
           engine_->pendingVideo < kMaxPendingVideoFrames;
}

bool AssetWriter::isReadyForMoreAudioData() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->status == Status::Writing && !engine_->finishQueued && engine_->audioCodec &&
           engine_->pendingAudio < kMaxPendingAudioJobs;
}

// Blocks until a place is free or none will come, and returns false in the second case. Before
// startWriting it returns false at once.
bool AssetWriter::waitUntilReadyForMoreVideoData() {
    std::unique_lock lock(engine_->mutex);
    engine_->progressed.wait(lock, [&] {
        return engine_->status != Status::Writing || engine_->finishQueued ||
               engine_->pendingVideo < kMaxPendingVideoFrames;
    });
    return engine_->status == Status::Writing && !engine_->finishQueued;
}

bool AssetWriter::waitUntilReadyForMoreAudioData() {
    std::unique_lock lock(engine_->mutex);
    engine_->progressed.wait(lock, [&] {
        return engine_->status != Status::Writing || engine_->finishQueued ||
               engine_->pendingAudio < kMaxPendingAudioJobs;
    });
    // Without a sound track nothing is ever pending, so the wait ends at once and this makes the
    // answer false.
    return engine_->status == Status::Writing && !engine_->finishQueued && engine_->audioCodec;
}

AssetWriter::AppendResult AssetWriter::appendPixelBuffer(const VideoFrame& frame, MediaTime presentationTime) {
    if (!presentationTime.isValid()) {
        std::lock_guard lock(engine_->mutex);
        engine_->refusal = "AssetWriter: refused a frame with an invalid time";
        return AppendResult::Refused;
    }
    return appendPixelBuffer(frame, presentationTime.seconds());
}

// Converts on the calling thread, so the caller may reuse its pixels as soon as this returns. The
// place is reserved first, and a frame the queue cannot take costs no conversion.
AssetWriter::AppendResult AssetWriter::appendPixelBuffer(const VideoFrame& frame, double presentationTime) {
    std::int64_t tick = 0;
    if (AppendResult refused = admitVideoFrame(frame, presentationTime, tick); refused != AppendResult::Appended)
        return refused;
    Engine& e = *engine_;
    AVFrame* yuv = e.yuvFrame(tick);
    if (!yuv || !e.convertToYuv(frame, yuv)) {
        av_frame_free(&yuv);
        return giveBackVideoPlace(true);
    }
    return queueVideoFrame(yuv, nullptr, tick);
}

// Leaves the conversion to the worker, so the call is short, but the pixels must stay unchanged
// until the worker has dropped its reference.
AssetWriter::AppendResult AssetWriter::appendHandedOverPixelBuffer(std::shared_ptr<const VideoFrame> frame,
                                                                   MediaTime presentationTime) {
    if (!frame || !presentationTime.isValid()) {
        std::lock_guard lock(engine_->mutex);
        engine_->refusal = frame ? "AssetWriter: refused a frame with an invalid time" : "AssetWriter: refused no frame";
        return AppendResult::Refused;
    }
    std::int64_t tick = 0;
    if (AppendResult refused = admitVideoFrame(*frame, presentationTime.seconds(), tick);
        refused != AppendResult::Appended)
        return refused;
    return queueVideoFrame(nullptr, std::move(frame), tick);
}

// Checks a frame before any work is spent on it and reserves its place in the queue.
AssetWriter::AppendResult AssetWriter::admitVideoFrame(const VideoFrame& frame, double presentationTime,
                                                       std::int64_t& tick) {
    Engine& e = *engine_;
    std::lock_guard lock(e.mutex);
    auto refuse = [&](std::string why) {
        e.refusal = "AssetWriter: refused a frame: " + why;
        return AppendResult::Refused;
    };
    // Failed is told apart from Refused so that a caller can stop instead of trying the next
    // frame.
    if (e.status == Status::Failed) return AppendResult::Failed;
    if (e.status != Status::Writing || e.finishQueued) return refuse("the writer is not writing");
    if (frame.width() != video_.width || frame.height() != video_.height || frame.format() != video_.sourceFormat)
        return refuse("its size or pixel format is not the movie's");
    if (!std::isfinite(presentationTime)) return refuse("its time is not a number");
    // Without an explicit startSession the first frame with a finite time defines zero, so it
    // lands on tick 0.
    if (!e.sessionStarted) {
        e.sessionStarted = true;
        e.sessionStart = presentationTime;
    }
    // With a session start of 10.0 a frame at 10.5 gets tick 45000. Times are compared after
    // rounding, so two that fall on the same tick count as equal and the second is refused.
    tick = std::llround((presentationTime - e.sessionStart) * kVideoTimeScale);
    if (tick < 0) return refuse("time " + secondsText(presentationTime) + " is before the session start");
    if (tick <= e.lastVideoTick)
        return refuse("time " + secondsText(presentationTime) + " is not later than the previous frame's");
    if (e.pendingVideo >= kMaxPendingVideoFrames) return refuse("the encoder is behind");
    e.lastVideoTick = tick;
    // Reserved under the same lock as the check, so two threads cannot both take the last place.
    // From here the frame must be queued or given back through giveBackVideoPlace.
    ++e.pendingVideo;
    return AppendResult::Appended;
}

// An admitted frame's place given back: it failed to convert, or the writer stopped meanwhile.
AssetWriter::AppendResult AssetWriter::giveBackVideoPlace(bool conversionFailed) {
    Engine& e = *engine_;
    std::lock_guard lock(e.mutex);
    --e.pendingVideo;
    e.progressed.notify_all();
    if (conversionFailed) e.failLocked("cannot convert a frame to YUV", 0);
    return e.status == Status::Failed ? AppendResult::Failed : AppendResult::Refused;
}

AssetWriter::AppendResult AssetWriter::queueVideoFrame(AVFrame* converted, std::shared_ptr<const VideoFrame> handedOver,
                                                       std::int64_t tick) {
    Engine& e = *engine_;
    {
        std::lock_guard lock(e.mutex);
        // Asked again because the caller's conversion ran without the lock, and the writer may
        // have failed or been cancelled in that time.
        if (e.status == Status::Writing) {
            e.jobs.push_back(VideoJob{converted, std::move(handedOver), tick});
            ++e.appendedVideo;
            e.wake.notify_one();
            return AppendResult::Appended;
        }
    }
    // Ownership passed to the queue only on success; for a handed-over frame the pointer is null
    // and this does nothing.
    av_frame_free(&converted);
    return giveBackVideoPlace(false);
}

// Places a buffer on the track by its time: near the expected position it simply follows, after a
// gap silence goes in first, and an overlap is cut from its front. The lock is held throughout
// because the converter and the position belong together.
AssetWriter::AppendResult AssetWriter::appendAudio(const std::int16_t* samples, int frames, int sampleRate,
                                                   int channels, double presentationTime) {
    Engine& e = *engine_;
    std::unique_lock lock(e.mutex);
    auto refuse = [&](std::string why) {
        e.refusal = "AssetWriter: refused sound: " + why;
        return AppendResult::Refused;
    };
    if (e.status == Status::Failed) return AppendResult::Failed;
    if (e.status != Status::Writing || e.finishQueued) return refuse("the writer is not writing");
    if (!e.audioCodec) return refuse("the movie has no sound track");
    // Unlike a video frame, sound does not start the session, so the zero point comes from
    // startSession or the first picture.
    if (!e.sessionStarted) return refuse("the session has not started");
    if (!std::isfinite(presentationTime)) return refuse("its time is not a number");
    if (frames <= 0 || !samples) return refuse("it holds no samples");
    const double time = presentationTime - e.sessionStart;
    if (time <= e.lastAudioTime)
        return refuse("time " + secondsText(presentationTime) + " is not later than the previous sound's");
    if (e.pendingAudio >= kMaxPendingAudioJobs) return refuse("the encoder is behind");

    std::vector<std::int16_t> converted;
    if (!e.pcm->convert(samples, frames, sampleRate, channels, converted))
        return refuse("unusable layout " + std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
                      " channels");
    e.lastAudioTime = time;
    const std::size_t trackChannels = std::size_t(audio_->channels);
    const std::int64_t start = std::llround(time * kAudioSampleRate);
    const std::int64_t expected = e.audioFramesAccepted;
    // At time 0.5 with nothing accepted yet, start is 22050 and expected is 0, so 22050 frames of
    // silence go in, which is 44100 values in stereo.
    if (start > expected + kAudioJitterFrames) {
        std::int64_t gap = start - expected;
        if (gap > std::int64_t(kMaxAudioGapSeconds * kAudioSampleRate))
            return refuse("time " + secondsText(presentationTime) + " jumps too far ahead");
        converted.insert(converted.begin(), std::size_t(gap) * trackChannels, 0);
    } else if (start < expected - kAudioJitterFrames) {
        // With 44100 frames accepted and a buffer at 0.9 s, start is 39690, so its first 4410
        // frames are dropped. Sound from before the session has a negative start and loses its
        // early part the same way.
        std::size_t overlap = std::size_t(expected - start) * trackChannels;
        if (overlap >= converted.size()) return refuse("it lies wholly within sound already written");
        converted.erase(converted.begin(), converted.begin() + std::ptrdiff_t(overlap));
    }
    if (converted.empty()) return AppendResult::Appended;
    // Advances by what is really queued, silence included and overlap excluded, so rounding and
    // jitter in the times do not add up.
    e.audioFramesAccepted += std::int64_t(converted.size() / trackChannels);
    e.jobs.push_back(AudioJob{std::move(converted)});
    ++e.pendingAudio;
    e.wake.notify_one();
    return AppendResult::Appended;
}

// Returns at once; the completion runs later on the given queue, or on the worker thread without
// one. It is called on failure too, so it must look at the status.
void AssetWriter::finishWriting(std::function<void()> completion, std::shared_ptr<SerialQueue> queue) {
    Engine& e = *engine_;
    std::unique_lock lock(e.mutex);
    if (e.status != Status::Writing || e.finishQueued) {
        if (e.status == Status::Writing || e.status == Status::Unknown)
            e.failLocked(e.status == Status::Unknown ? "finishWriting before startWriting" : "finishWriting called twice",
                         0);
        // Unlocked first, since a completion run right here may call back into the writer and
        // would block on the mutex.
        lock.unlock();
        if (completion) {
            if (queue) queue->async(std::move(completion));
            else completion();
        }
        return;
    }
    e.finishQueued = true;
    e.jobs.push_back(FinishJob{std::move(completion), std::move(queue)});
    e.wake.notify_one();
    // Producers waiting for a place wake up and get false, as the writer takes no more.
    e.progressed.notify_all();
}

void AssetWriter::cancelWriting() {
    Engine& e = *engine_;
    // Joined before anything is released, so the worker is not using the encoders or the file when
    // they go.
    e.stopAndJoin();
    bool removeFile = false;
    {
        std::lock_guard lock(e.mutex);
        // A finished movie stays finished, and its file is kept.
        if (e.status == Status::Completed) return;
        e.status = Status::Cancelled;
        e.progressed.notify_all();
        removeFile = e.fileCreated;
    }
    {
        // A preparation under way on another thread finishes before what it opened is released.
        std::lock_guard prepareLock(e.prepareMutex);
        std::lock_guard convertLock(e.convertMutex);
        e.release();
    }
    // Comes after release() has closed the file.
    if (removeFile) removeWrittenFile(path_);
}

AssetWriter::Status AssetWriter::status() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->status;
}

std::string AssetWriter::error() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->error;
}

int AssetWriter::errorCode() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->errorCode;
}

std::string AssetWriter::failureReason() const {
    int code = errorCode();
    // The code is an errno value, so strerror can word it; zero means that there is none to
    // describe.
    return code ? std::string(std::strerror(code)) : std::string();
}

std::string AssetWriter::lastRefusal() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->refusal;
}

std::int64_t AssetWriter::appendedVideoFrames() const {
    std::lock_guard lock(engine_->mutex);
    // Counts frames that reached the queue, which may be more than have been encoded so far.
    return engine_->appendedVideo;
}

} // namespace platform
