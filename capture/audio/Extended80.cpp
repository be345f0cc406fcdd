/*
 * Converts between double and the 10-byte format by handling sign, exponent and a 64-bit mantissa
 * held as two 32-bit halves. The file functions only add the transfer of those ten bytes.
 */
#include "capture/audio/Extended80.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kExponentBias = 16383;
constexpr int kInfiniteExponent = 32767;

std::uint32_t bigEndian32(const unsigned char* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

void putBigEndian32(std::uint32_t value, unsigned char* b) {
    b[0] = static_cast<unsigned char>(value >> 24);
    b[1] = static_cast<unsigned char>(value >> 16);
    b[2] = static_cast<unsigned char>(value >> 8);
    b[3] = static_cast<unsigned char>(value);
}

} // namespace

double double_from_extended80(const unsigned char bytes[10]) {
    const bool negative = bytes[0] & 0x80;
    // The low seven bits of the first byte and the whole second byte form the 15-bit biased
    // exponent.
    const int exponent = (bytes[0] & 0x7f) << 8 | bytes[1];
    const std::uint32_t high = bigEndian32(bytes + 2);
    const std::uint32_t low = bigEndian32(bytes + 6);
    double value = 0;
    // The mantissa stores its leading 1 explicitly, so the top bit of `high` weighs 2^31 and the
    // scale subtracts 31. For 44100 the exponent is 16398 and `high` is 0xAC440000; scaling by
    // 2^-16 gives 0xAC44, which is 44100. The largest exponent reads as infinity whatever the
    // mantissa holds, so NaN is not kept.
    if (exponent == 0 && high == 0 && low == 0)
        value = 0;
    else if (exponent == kInfiniteExponent)
        value = HUGE_VAL;
    else
        value = std::ldexp(double(high), exponent - kExponentBias - 31) +
                std::ldexp(double(low), exponent - kExponentBias - 63);
    return negative ? -value : value;
}

void extended80_from_double(double value, unsigned char bytes[10]) {
    int sign = 0;
    // signbit also catches negative zero, which a comparison with 0 would miss.
    if (std::signbit(value)) {
        sign = 0x8000;
        value = -value;
    }
    int exponent = 0;
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (value != 0) {
        int binaryExponent = 0;
        double mantissa = std::frexp(value, &binaryExponent); // value = mantissa * 2^e, mantissa in [0.5, 1)
        if (!std::isfinite(value) || binaryExponent > kExponentBias + 1) {
            exponent = kInfiniteExponent;
        } else {
            // frexp yields a mantissa in [0.5, 1) while the format counts from [1, 2), hence the 1
            // subtracted: 44100 is about 0.673 * 2^16, so 16 + 16383 - 1 = 16398.
            exponent = binaryExponent + kExponentBias - 1;
            if (exponent < 0) { // below the normal range: shift the mantissa into a denormal
                mantissa = std::ldexp(mantissa, exponent);
                exponent = 0;
            }
            // The first 32 mantissa bits go to `high` and the remainder, scaled again, to `low`. A
            // double has 53 significant bits, so a normal value loses nothing.
            mantissa = std::ldexp(mantissa, 32);
            const double highPart = std::floor(mantissa);
            high = std::uint32_t(highPart);
            mantissa = std::ldexp(mantissa - highPart, 32);
            low = std::uint32_t(std::floor(mantissa));
        }
    }
    exponent |= sign;
    bytes[0] = static_cast<unsigned char>(exponent >> 8);
    bytes[1] = static_cast<unsigned char>(exponent);
    putBigEndian32(high, bytes + 2);
    putBigEndian32(low, bytes + 6);
}

bool read_extended80(std::FILE* file, double& value) {
    unsigned char bytes[10];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    value = double_from_extended80(bytes);
    return true;
}

bool write_extended80(std::FILE* file, double value) {
    unsigned char bytes[10];
    extended80_from_double(value, bytes);
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}
