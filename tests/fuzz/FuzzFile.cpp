/*
 * Gives the process one scratch folder, made on first use and removed at normal exit, and writes
 * input files into it.
 */
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzzing {
namespace {

std::filesystem::path makeScratchFolder()
{
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = makeScratchFolder();
        // The exit handler cannot capture, and the outer static is destroyed before it runs; this
        // copy is built before the handler is registered, so it outlives it.
        static const std::filesystem::path removed = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return made;
    }();
    return folder;
}

} // namespace

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    // An empty input skips fwrite and leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

std::filesystem::path writeScratchFile(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    const std::filesystem::path path = scratchFolder() / name;
    writeFile(path, data, size);
    return path;
}

std::filesystem::path emptyScratchFolder(const std::string& name)
{
    const std::filesystem::path folder = scratchFolder() / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace fuzzing
