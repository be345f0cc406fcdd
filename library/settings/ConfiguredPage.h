#pragma once

// Web pages the settings open, configured in the standard user defaults (empty by default).
inline constexpr const char* ratingPageKey = "ratingPageURL";
inline constexpr const char* socialPageKey = "socialPageURL";

// Opens the https page stored under `key` in the desktop's browser; answers false, opening nothing,
// when the key is empty, not https or the browser cannot be started.
bool openConfiguredPage(const char* key);
