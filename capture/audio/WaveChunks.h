#pragma once

#include <cstdint>
#include <cstdio>

// The chunk walk that RIFF and AIFF files share: a 4-byte identifier, a 32-bit size, the body and a pad
// byte after an odd-sized body.

struct WaveChunk {
    char id[4] = {};
    std::uint32_t size = 0;
    std::int64_t bodyStart = 0; // file offset just after the chunk's header

    bool is(const char (&name)[5]) const;
    // Where the next chunk begins: after the body and its pad byte.
    std::int64_t nextOffset() const { return bodyStart + std::int64_t(size) + (size & 1); }
    std::int64_t bodyEnd() const { return bodyStart + std::int64_t(size); }
};

// Size of the whole file; -1 when it cannot be told. Leaves the position at the start.
std::int64_t wave_file_length(std::FILE* file);

bool wave_seek_to(std::FILE* file, std::int64_t offset);
std::int64_t wave_tell(std::FILE* file);

// Reads the 4-byte magic at the current position and compares it.
bool wave_read_magic(std::FILE* file, const char (&magic)[5]);

// Reads the chunk header at `offset`. On failure reports, after `origin`, that a chunk was expected
// where the file ended or could not be read, and answers false.
bool wave_read_chunk(std::FILE* file, std::int64_t offset, bool bigEndian, const char* origin, WaveChunk& chunk);
