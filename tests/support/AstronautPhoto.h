#pragma once

#include <filesystem>

// The portrait of the astronaut Eileen Collins that scikit-image ships (from NASA, in the public
// domain), installed by scripts/setup-deps with Debian's python3-skimage. Tests read it in place.
inline std::filesystem::path astronautPhoto() { return "/usr/lib/python3/dist-packages/skimage/data/astronaut.png"; }

inline constexpr const char* astronautPhotoMissing =
    "the astronaut photograph of Debian's python3-skimage is not installed (scripts/setup-deps installs it)";
