#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard alphabet with padding.
std::string base64Encode(const std::vector<std::uint8_t>& bytes);
// Nothing when the text is not valid padded base64 (whitespace is not accepted).
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace platform
