#pragma once

#include <cstdint>

namespace platform {

// A rational time: value / timescale seconds. A timescale of 0 marks an invalid time.
struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;

    bool isValid() const { return timescale > 0; }
    double seconds() const { return isValid() ? double(value) / double(timescale) : 0.0; }
    static MediaTime make(std::int64_t value, std::int32_t timescale) { return {value, timescale}; }

    friend bool operator==(const MediaTime&, const MediaTime&) = default;
};

} // namespace platform
