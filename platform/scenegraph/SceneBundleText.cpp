/*
 * Loads a bundle file into a string in steps that can each refuse: resolve the name, ask for the
 * size, then read. `reason` is written only on failure.
 */
#include "platform/scenegraph/SceneBundleText.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/media/BundleResources.h"

namespace platform {

std::optional<std::string> readSceneBundleText(std::string_view bundleName, std::size_t maxBytes, std::string& reason)
{
    const std::filesystem::path path = BundleResources::pathFor(bundleName);
    if (path.empty()) {
        reason = "is not a bundle name";
        return std::nullopt;
    }
    std::error_code code;
    // The error_code overload reports a missing file through `code` instead of throwing.
    const auto bytes = std::filesystem::file_size(path, code);
    if (code) {
        reason = "cannot be read (" + code.message() + ")";
        return std::nullopt;
    }
    // A file of exactly maxBytes still passes.
    if (bytes > maxBytes) {
        reason = "is too large";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit and ends up here.
    if (!file.good() && !file.eof()) {
        reason = "cannot be read";
        return std::nullopt;
    }
    return text;
}

} // namespace platform
