#pragma once

#include <optional>
#include <string>

#include "platform/media/Image.h"

// Reads a picture given on the command line. A damaged picture that decodes in part is used as far
// as it decodes, with one warning line on the error stream that names the file; a picture that does
// not decode at all gives nothing and the reason in `problem`.
std::optional<platform::Image> readPictureFile(const std::string& path, std::string& problem);
