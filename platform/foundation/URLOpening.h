#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Opens a web page in the desktop's browser. Only https links are opened; anything else is
// refused. Until the application installs its desktop launcher, xdg-open is started directly
// (never through a shell).
using URLOpener = std::function<bool(std::string_view url)>;

bool openURL(std::string_view url);
// Installs the opener (nullptr: back to xdg-open); answers the one it replaced. Thread-safe.
URLOpener setURLOpener(URLOpener opener);

} // namespace platform
