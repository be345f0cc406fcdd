#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole text of a bundle file of at most maxBytes; nullopt with the reason ("cannot be read
// (…)", "is too large", …) in `reason`. Maps and frame lists are read this way.
std::optional<std::string> readSceneBundleText(std::string_view bundleName, std::size_t maxBytes, std::string& reason);

} // namespace platform
