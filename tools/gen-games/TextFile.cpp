/*
 * Loads source files as filtered lines and saves text by way of a temporary file, throwing an
 * exception that names the path when a stream fails.
 */
#include "TextFile.h"

#include <fstream>
#include <stdexcept>

std::vector<std::string> sourceLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The space after '#' matters: a maze row starting "##" is kept.
        if (line.empty() || line.rfind("# ", 0) == 0)
            continue;
        lines.push_back(line);
    }
    return lines;
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    // Runs after the inner block has closed the stream, replacing the target in one step.
    std::filesystem::rename(temporary, path);
}
