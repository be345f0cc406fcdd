/*
 * Turns an image file into a Raster of straight RGBA. readPicture loads the whole file and lets
 * its leading bytes choose the decoder, so the file extension plays no part. The PNG and JPEG
 * decoders work from that buffer, while the GIF one opens the path again through giflib.
 */
#include "ImageReaders.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

Raster readPng(const std::vector<unsigned char>& bytes, const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error("ImageReaders: cannot read " + path.string());
    // Set between the two read calls, so that libpng converts grey, palette or 16-bit files to the
    // four bytes per pixel that Raster holds.
    image.format = PNG_FORMAT_RGBA;
    Raster out(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        throw std::runtime_error("ImageReaders: cannot decode " + path.string());
    return out;
}

Raster readJpeg(const std::vector<unsigned char>& bytes)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Must come after the header read, which sets a default, and before the start, which fixes the
    // choice. This libjpeg-turbo format fills the fourth byte with 255, so the picture comes out
    // opaque.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    Raster out(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    // Each read call advances output_scanline, which therefore serves as both the row index and
    // the end test.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.at(0, static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// The first frame, with its transparent colour cleared.
Raster readGif(const std::filesystem::path& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        if (gif) DGifCloseFile(gif, &error);
        throw std::runtime_error("ImageReaders: cannot decode " + path.string());
    }
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own palette wins over the shared one. Both can be absent, which leaves map null.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock gcb{};
    // Stays in force when the frame has no control block; it matches no index, so the pixels drawn
    // are opaque.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);
    // Sized to the whole logical screen. The frame may cover just part of it, hence the Left and
    // Top offsets below.
    Raster out(gif->SWidth, gif->SHeight);
    for (int y = 0; y < frame.ImageDesc.Height; ++y)
        for (int x = 0; x < frame.ImageDesc.Width; ++x) {
            const int index = frame.RasterBits[y * frame.ImageDesc.Width + x];
            const int ox = x + frame.ImageDesc.Left, oy = y + frame.ImageDesc.Top;
            // Drops pixels without a palette entry or beyond the screen: on a screen 100 wide,
            // Left = 90 and x = 10 give ox = 100, one past the last column.
            if (!map || index >= map->ColorCount || ox >= out.width || oy >= out.height) continue;
            std::uint8_t* p = out.at(ox, oy);
            p[0] = map->Colors[index].Red;
            p[1] = map->Colors[index].Green;
            p[2] = map->Colors[index].Blue;
            p[3] = index == gcb.TransparentColor ? 0 : 255;
        }
    DGifCloseFile(gif, &error);
    return out;
}

} // namespace

Raster readPicture(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("ImageReaders: cannot open " + path.string());
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size tests come first to keep the indexing in range. An empty file fails all three and
    // reaches the throw.
    if (bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return readJpeg(bytes);
    if (bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P') return readPng(bytes, path);
    if (bytes.size() > 6 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return readGif(path);
    throw std::runtime_error("ImageReaders: not a PNG, JPEG or GIF picture: " + path.string());
}

} // namespace art
