#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Opens a web page in the desktop's browser. Only https links are opened; anything else is
// refused. Unless an opener is installed, the shared DesktopLauncher starts the browser; the
// answer says whether it could be started.
using URLOpener = std::function<bool(std::string_view url)>;

bool openURL(std::string_view url);
// Installs the opener (nullptr: back to xdg-open); answers the one it replaced. Thread-safe.
URLOpener setURLOpener(URLOpener opener);

} // namespace platform
