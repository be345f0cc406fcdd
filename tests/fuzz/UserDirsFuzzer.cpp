// The user's user-dirs.dirs, where the album and music folders are found.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/foundation/UserDirsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* variable : {"XDG_PICTURES_DIR", "XDG_MUSIC_DIR"}) {
        std::istringstream config(text);
        (void)platform::userDirFromConfig(config, variable, "/home/someone");
    }
    return 0;
}
