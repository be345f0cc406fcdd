#include "platform/media/av/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace platform {

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

int errnoFromFFmpegError(int code) {
    // AVERROR(e) is -e for POSIX codes; FFmpeg's own codes are large FourCC-based negatives.
    if (code < 0 && code > -4096) return -code;
    return 0;
}

void limitFFmpegLogging() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace platform
