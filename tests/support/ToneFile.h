#pragma once

#include <filesystem>
#include <string>

// A mono 16-bit WAV tone of `seconds` at 8000 Hz, with an INFO list naming its title and artist
// when given (the folders are made).
void writeToneFile(const std::filesystem::path& path, double seconds, const std::string& title = {},
                   const std::string& artist = {});
