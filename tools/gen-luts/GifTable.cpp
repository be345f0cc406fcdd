/*
 * Turns RGBA pixels into an indexed GIF without colour loss. One pass gives each distinct RGB
 * value the next palette index and notes it per pixel, ignoring alpha; then the palette and rows
 * go out through giflib. The data goes to a ".tmp" file beside the target, which is renamed over
 * it only once every write has succeeded.
 */
#include "GifTable.h"

#include <gif_lib.h>

#include <map>
#include <stdexcept>
#include <string>

namespace luts {

void writeGifTable(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::map<std::uint32_t, int> palette;
    std::vector<GifByteType> indices(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint32_t key = (std::uint32_t(rgba[4 * i]) << 16) | (std::uint32_t(rgba[4 * i + 1]) << 8) | rgba[4 * i + 2];
        // A colour seen before keeps its index; a new one takes the size before insertion, so
        // indices run 0, 1, 2. The size check must precede the byte cast, where index 256 would
        // wrap to 0.
        auto [it, added] = palette.emplace(key, static_cast<int>(palette.size()));
        if (palette.size() > 256) throw std::runtime_error(path.string() + ": more than 256 colours");
        indices[i] = static_cast<GifByteType>(it->second);
    }
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) throw std::runtime_error("cannot make a GIF palette");
    for (int i = 0; i < 256; ++i) map->Colors[i] = {0, 0, 0};
    for (const auto& [key, index] : palette)
        map->Colors[index] = {GifByteType(key >> 16), GifByteType((key >> 8) & 0xff), GifByteType(key & 0xff)};
    const std::filesystem::path temporary = path.string() + ".tmp";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(temporary.c_str(), false, &error);
    bool ok = gif && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
    // Closing finishes the file, so a failure here also prevents the rename.
    if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    if (!ok) throw std::runtime_error("cannot write " + path.string());
    std::filesystem::rename(temporary, path);
}

} // namespace luts
