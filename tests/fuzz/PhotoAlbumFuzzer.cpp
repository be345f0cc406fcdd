// The album folder as another program or an old version may have left it: any names at all,
// numbers past what fits, thumbnails without pictures. The input is one file name per line; the
// album is made over that folder, listed and asked for its next names, as at launch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzFile.h"
#include "capture/writers/PhotoAlbum.h"

namespace {

constexpr int namesAtMost = 64;

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() < 200;
}

void fillFolder(const std::filesystem::path& folder, const std::string& names)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    std::istringstream lines(names);
    std::string name;
    for (int count = 0; count < namesAtMost && std::getline(lines, name); ++count)
        if (isPlainName(name))
            std::ofstream(folder / name) << name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const auto home = fuzzing::emptyScratchFolder("home");
    setenv("VANTOR_HOME", home.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fillFolder(PhotoAlbum::directory(), std::string(reinterpret_cast<const char*>(data), size));
    PhotoAlbum album;
    for (const std::string& name : album.files())
        (void)album.thumbnailPathForURL(PhotoAlbum::directory() / name);
    (void)album.count();
    (void)album.nextFileName();
    (void)album.nextMovieURL();
    return 0;
}
