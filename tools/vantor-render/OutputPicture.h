#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
struct Image;
}

// The pictures the tool writes take their format from the file's extension, so that a ".jpg" holds
// JPEG and never PNG bytes under the wrong name.
enum class OutputFormat { Png, Jpeg };

// PNG for ".png", JPEG for ".jpg" and ".jpeg" (in any case); nothing for any other extension.
std::optional<OutputFormat> outputFormatFor(const std::filesystem::path& path);

// Writes the picture in the format of its extension, through a temporary file in the same folder.
// False with the reason in `problem`.
bool writeOutputPicture(const platform::Image& picture, const std::filesystem::path& path, std::string& problem);
