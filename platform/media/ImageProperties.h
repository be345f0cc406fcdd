#pragma once
// The metadata of a picture as flat text entries. Keys without braces are the picture's own
// properties ("Orientation"); "{TIFF}" and "{Exif}" prefix the entries of those dictionaries
// ("{Exif}DateTimeOriginal"). Numbers are written in the C locale.

#include <map>
#include <string>

namespace platform {

using ImageProperties = std::map<std::string, std::string>;

namespace ImagePropertyKey {
inline constexpr const char* orientation = "Orientation";
inline constexpr const char* tiffOrientation = "{TIFF}Orientation";
inline constexpr const char* tiffMake = "{TIFF}Make";
inline constexpr const char* tiffModel = "{TIFF}Model";
inline constexpr const char* tiffSoftware = "{TIFF}Software";
inline constexpr const char* tiffDateTime = "{TIFF}DateTime";
inline constexpr const char* exifUserComment = "{Exif}UserComment";
inline constexpr const char* exifDateTimeOriginal = "{Exif}DateTimeOriginal";
inline constexpr const char* exifDateTimeDigitized = "{Exif}DateTimeDigitized";
inline constexpr const char* exifPixelXDimension = "{Exif}PixelXDimension";
inline constexpr const char* exifPixelYDimension = "{Exif}PixelYDimension";
} // namespace ImagePropertyKey

// True when the key names an entry of the EXIF dictionary.
inline bool isExifProperty(const std::string& key) { return key.rfind("{Exif}", 0) == 0; }

} // namespace platform
