/*
 * Assembles and splits 16- and 32-bit values byte by byte with shifts, so the result does not
 * depend on the byte order of the machine. The public functions differ only in which byte gets
 * which shift; two templates do the stdio transfer and treat a partial one as failure.
 */
#include "capture/audio/ByteOrder.h"

namespace {

// The array reference lets the compiler deduce the byte count, so it cannot disagree with the
// buffer.
template <int Bytes>
bool readBytes(std::FILE* file, unsigned char (&bytes)[Bytes]) {
    return std::fread(bytes, 1, Bytes, file) == std::size_t(Bytes);
}

template <int Bytes>
bool writeBytes(std::FILE* file, const unsigned char (&bytes)[Bytes]) {
    return std::fwrite(bytes, 1, Bytes, file) == std::size_t(Bytes);
}

} // namespace

bool read_be16(std::FILE* file, std::uint16_t& value) {
    unsigned char b[2];
    // A short read returns before the assignment, which is what leaves the caller's value alone,
    // though the bytes read are still consumed.
    if (!readBytes(file, b))
        return false;
    value = std::uint16_t(b[0] << 8 | b[1]);
    return true;
}

bool read_le16(std::FILE* file, std::uint16_t& value) {
    unsigned char b[2];
    if (!readBytes(file, b))
        return false;
    value = std::uint16_t(b[1] << 8 | b[0]);
    return true;
}

bool read_be32(std::FILE* file, std::uint32_t& value) {
    unsigned char b[4];
    if (!readBytes(file, b))
        return false;
    // Each byte is widened before shifting, because a first byte of 0x80 or more would not fit a
    // signed int after a shift by 24. Bytes 12 34 56 78 give 0x12345678.
    value = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return true;
}

bool read_le32(std::FILE* file, std::uint32_t& value) {
    unsigned char b[4];
    if (!readBytes(file, b))
        return false;
    value = std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
    return true;
}

bool write_be16(std::FILE* file, std::uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return writeBytes(file, b);
}

bool write_le16(std::FILE* file, std::uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    return writeBytes(file, b);
}

bool write_be32(std::FILE* file, std::uint32_t value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return writeBytes(file, b);
}

bool write_le32(std::FILE* file, std::uint32_t value) {
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return writeBytes(file, b);
}
