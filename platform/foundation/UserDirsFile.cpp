/*
 * Scans a config stream line by line and returns the first usable folder given for one variable.
 */
#include "platform/foundation/UserDirsFile.h"

#include <string>

namespace platform {

std::filesystem::path userDirFromConfig(std::istream& config, std::string_view variable,
                                        const std::filesystem::path& home)
{
    const std::string prefix = std::string(variable) + "=\"";
    std::string line;
    while (std::getline(config, line)) {
        // The prefix itself ends in a quote, so the size test makes sure that the closing quote is
        // a second one.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // relative_path() drops the leading slash, as appending "/Pictures" would discard home:
        // "$HOME/Pictures" gives home/Pictures.
        if (value.rfind("$HOME", 0) == 0) return home / std::filesystem::path(value.substr(5)).relative_path();
        if (std::filesystem::path(value).is_absolute()) return value;
    }
    return {};
}

} // namespace platform
