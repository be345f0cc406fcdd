#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/Image.h"

// The pictures of a movie file as the application's own reader decodes them, in RGBA rows top
// first; at most `limit` of them. Empty with `error` when the movie cannot be read.
std::vector<platform::Image> readMovieFrames(const std::filesystem::path& movie, int limit, std::string& error);
