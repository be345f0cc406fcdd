#pragma once

#include <string>

namespace platform {

// FFmpeg's text for one of its error codes ("No space left on device" for AVERROR(ENOSPC)).
std::string ffmpegErrorText(int code);

// The POSIX errno an FFmpeg code stands for, or 0 when it is one of FFmpeg's own codes.
int errnoFromFFmpegError(int code);

// FFmpeg prints encoder statistics and per-packet warnings by default; the media layer reports its
// own failures (a broken import is an answer, not a log line), so only fatal messages are kept. Safe to call from any thread, any number of times.
void limitFFmpegLogging();

} // namespace platform
