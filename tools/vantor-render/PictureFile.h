#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Image.h"

// Reads a picture given on the command line. A damaged picture that decodes in part is used as far
// as it decodes, with one warning line on the error stream that names the file; a picture that does
// not decode at all gives nothing and the reason in `problem`.
std::optional<platform::Image> readPictureFile(const std::string& path, std::string& problem);

// Every picture in order, or the test card when none is given; nothing with the first problem.
std::optional<std::vector<platform::Image>> readPicturesOrTestCard(const std::vector<std::filesystem::path>& paths,
                                                                    std::string& problem);

// Whether the file is a movie the movie source plays, by its extension.
bool isMovieFile(const std::filesystem::path& path);

// 640 x 360: a red ramp across, a green ramp down and a blue checkerboard, so that every change of
// colour, place or turn shows.
platform::Image testCard();
