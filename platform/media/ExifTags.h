#pragma once
// Which image properties go into which EXIF tag: the one table that the writer and the reader share.

#include <libexif/exif-ifd.h>
#include <libexif/exif-tag.h>

#include <span>

namespace platform {

enum class ExifValueKind { Text, Short, Long, Comment };

struct ExifTagInfo {
    const char* key;  // an ImagePropertyKey
    ExifIfd ifd;
    ExifTag tag;
    ExifValueKind kind;
};

std::span<const ExifTagInfo> exifTagTable();

// The 8-byte character-code prefix that an ASCII user comment starts with.
inline constexpr char exifAsciiCommentPrefix[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};

} // namespace platform
