#pragma once

#include <filesystem>
#include <istream>
#include <string_view>

namespace platform {

// The folder that a user-dirs.dirs file names for `variable` (as XDG_PICTURES_DIR="$HOME/Pictures"):
// "$HOME/..." is taken under `home`, other values only when absolute. Empty when the file does not
// name it.
std::filesystem::path userDirFromConfig(std::istream& config, std::string_view variable,
                                        const std::filesystem::path& home);

} // namespace platform
