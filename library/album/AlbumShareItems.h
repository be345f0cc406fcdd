#pragma once

#include <string>
#include <vector>

#include "platform/ui/ShareActivity.h"

// What sharing album items hands the share menu: each album file, and for a picture its decoded
// picture too (a movie is its file alone). A picture that does not decode is left out, as is a
// name whose file is gone. Reads files: callers keep it off the main thread where they can.
std::vector<platform::ActivityItem> albumShareItems(const std::vector<std::string>& names);
