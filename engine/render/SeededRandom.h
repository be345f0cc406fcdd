#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The random()/srandom() sequence with state of its own, so that a look made from a seed neither
// depends on nor disturbs what the rest of the process draws from the shared generator.
class SeededRandom {
public:
    explicit SeededRandom(unsigned seed) {
        std::memset(&data_, 0, sizeof data_);
        initstate_r(seed, state_.data(), state_.size(), &data_);
    }
    // 0 .. 2^31 - 1.
    std::int32_t next() {
        std::int32_t value = 0;
        random_r(&data_, &value);
        return value;
    }
    // [0, 1).
    float nextFloat() { return static_cast<float>(next()) * 0x1p-31f; }

private:
    std::array<char, 128> state_{};
    random_data data_;
};
