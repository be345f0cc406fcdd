/*
 * Moves through a chunked sound file by absolute offsets. A caller reads the header at one offset,
 * looks at the identifier and size it got, and uses nextOffset() for the following read. Failures
 * come back as false or -1; only the chunk read also reports a message.
 */
#include "capture/audio/WaveChunks.h"

#include "capture/audio/AudioMessages.h"
#include "capture/audio/ByteOrder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

bool WaveChunk::is(const char (&name)[5]) const {
    // Four bytes are compared because `id` has no terminator, while `name` carries one as its
    // fifth character.
    return std::memcmp(id, name, 4) == 0;
}

bool wave_seek_to(std::FILE* file, std::int64_t offset) {
    return offset >= 0 && fseeko(file, off_t(offset), SEEK_SET) == 0;
}

std::int64_t wave_tell(std::FILE* file) {
    return std::int64_t(ftello(file));
}

std::int64_t wave_file_length(std::FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t length = wave_tell(file);
    if (!wave_seek_to(file, 0))
        return -1;
    return length;
}

bool wave_read_magic(std::FILE* file, const char (&magic)[5]) {
    char bytes[4];
    return std::fread(bytes, 1, 4, file) == 4 && std::memcmp(bytes, magic, 4) == 0;
}

bool wave_read_chunk(std::FILE* file, std::int64_t offset, bool bigEndian, const char* origin, WaveChunk& chunk) {
    // Cleared so that an errno left by an earlier call is not named as the cause below.
    errno = 0;
    bool ok = wave_seek_to(file, offset) && std::fread(chunk.id, 1, 4, file) == 4;
    if (ok)
        ok = bigEndian ? read_be32(file, chunk.size) : read_le32(file, chunk.size);
    if (ok) {
        chunk.bodyStart = offset + 8;
        return true;
    }
    if (std::ferror(file) && errno != 0)
        report_message("%s: bad format: error encountered where chunk expected: %s", origin,
                       std::generic_category().message(errno).c_str());
    else
        report_message("%s: bad format: EOF encountered where chunk expected", origin);
    return false;
}
