#pragma once

#include <cstdint>
#include <cstdio>

// Fixed-width unsigned values in a stated byte order, read from and written to a stdio file.
// Reads answer false at the end of the file or on an error (the value is then left alone).

bool read_be16(std::FILE* file, std::uint16_t& value);
bool read_le16(std::FILE* file, std::uint16_t& value);
bool read_be32(std::FILE* file, std::uint32_t& value);
bool read_le32(std::FILE* file, std::uint32_t& value);

bool write_be16(std::FILE* file, std::uint16_t value);
bool write_le16(std::FILE* file, std::uint16_t value);
bool write_be32(std::FILE* file, std::uint32_t value);
bool write_le32(std::FILE* file, std::uint32_t value);
