#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The local file a movie or sound reference names: a plain path or a "file:" URL (percent-escapes
// decoded). Any other scheme (http:, rtsp:, concat:, pipe:, …) is refused, as is anything that is not
// an existing regular file; `why` then says what was wrong.
std::optional<std::filesystem::path> localMediaPath(const std::string& pathOrUrl, std::string& why);

} // namespace platform
