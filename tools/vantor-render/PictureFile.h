#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "platform/media/Image.h"

// Reads a picture given on the command line. A damaged picture that decodes in part is used as far
// as it decodes, with one warning line on the error stream that names the file; a picture that does
// not decode at all gives nothing and the reason in `problem`.
std::optional<platform::Image> readPictureFile(const std::string& path, std::string& problem);

// The word that stands for the coordinate picture in place of a file.
inline constexpr const char* coordinatesName = "coordinates";

// Every picture in order, or the test card when none is given; nothing with the first problem. The
// word `coordinatesName` gives the coordinate picture at `coordinatesSize`.
std::optional<std::vector<platform::Image>> readPicturesOrTestCard(const std::vector<std::filesystem::path>& paths,
                                                                    std::string& problem,
                                                                    PixelSize coordinatesSize = {256, 256});

// Whether the file is a movie the movie source plays, by its extension.
bool isMovieFile(const std::filesystem::path& path);

// 640 x 360: a red ramp across, a green ramp down and a blue checkerboard, so that every change of
// colour, place or turn shows.
platform::Image testCard();

// A picture that tells where it is shown: red is the pixel's column and green its row counted from
// the bottom, each as a fraction of 256 (red = u, green = v of the texture coordinates, 256
// steps across and up), blue and alpha full, so that a pixel of a warped picture names the point of
// the picture it shows. At 256 x 256 each pixel has a value of its own.
platform::Image coordinatePicture(PixelSize size);
