#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// User-visible text, looked up with the English text as its key; the English text itself when the
// table has no translation.
std::string localized(std::string_view english);

// Replaces the translation table (English → translated). Thread-safe.
void setLocalizationTable(std::map<std::string, std::string, std::less<>> table);

} // namespace platform
