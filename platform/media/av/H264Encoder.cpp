/*
 * Fills a libx264 codec context from the settings and opens it. The options go on the context
 * before avcodec_open2, because the encoder takes them over while it opens. A caller gets either
 * an opened context, which it owns and releases with avcodec_free_context, or nullptr and a
 * message.
 */
#include "platform/media/av/H264Encoder.h"

#include "platform/media/av/FFmpegError.h"

#include <algorithm>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace platform {

int h264EncoderThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // A quarter of the cores, kept within 2 and 4: 4 cores give 1 and so 2, 15 give 3, 32 give 8
    // and so 4. hardware_concurrency may answer 0 when it cannot tell, which also ends at 2.
    return std::clamp(int(cores / 4), 2, 4);
}

AVCodecContext* openH264Encoder(const H264EncoderSettings& settings, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error = "H264Encoder: libx264 is not available";
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) {
        error = "H264Encoder: out of memory";
        return nullptr;
    }
    context->width = settings.width;
    context->height = settings.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, settings.timeBaseDenominator};
    context->framerate = AVRational{settings.nominalFrameRate, 1};
    context->bit_rate = std::int64_t(settings.averageBitRate);
    // At most two seconds between key frames at the nominal rate: 30 gives 60 frames.
    context->gop_size = settings.nominalFrameRate * 2;
    context->max_b_frames = 0;
    context->thread_count = h264EncoderThreadCount();
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_SMPTE170M;
    context->color_trc = AVCOL_TRC_SMPTE170M;
    if (settings.globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(context->priv_data, "preset", "veryfast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    int result = avcodec_open2(context, codec, nullptr);
    if (result < 0) {
        error = "H264Encoder: cannot open libx264 for " + std::to_string(settings.width) + "x" +
                std::to_string(settings.height) + ": " + ffmpegErrorText(result);
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

} // namespace platform
