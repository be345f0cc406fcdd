#pragma once

#include <string>
#include <utility>

// Why a step of a recording failed: our own description ("AssetWriter: …"), the POSIX error behind it
// when there is one (ENOSPC for a full disk) and the reason the user is told: the system's words for
// that error, or words of our own where no system error lies behind it (a music file that cannot be
// used).
struct RecordingError {
    RecordingError() = default;
    RecordingError(std::string description, int underlyingCode = 0, std::string failureReason = {})
        : description(std::move(description)), underlyingCode(underlyingCode), failureReason(std::move(failureReason)) {}

    std::string description;
    int underlyingCode = 0;
    std::string failureReason;

    bool empty() const { return description.empty() && underlyingCode == 0; }
};
