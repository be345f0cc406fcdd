#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The lines of a source file without its comments (lines starting with "# ") and empty lines;
// throws when it cannot be read.
std::vector<std::string> sourceLines(const std::filesystem::path& path);
// Writes text to a temporary name beside the file and renames it.
void writeText(const std::filesystem::path& path, const std::string& text);
