#pragma once

#include <cstdint>
#include <string>

// The bits of an effect's flags word by what their readers do with them ("warp", "game", "hidden"
// ...), separated by '|'; a bit that nothing reads shows as hex. "-" for none.
std::string effectFlagNames(std::int32_t flags);
