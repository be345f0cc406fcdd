/*
 * Encodes rasters as PNG, JPEG or GIF files. The public writers arrange pixels into the layout a
 * library wants, and the encoding goes to a temporary file that commit renames to the final name
 * once it has been closed, so a failed encoding does not replace an existing picture. File and
 * GifOut own the open handles: close() reports errors on the normal path, and the destructors
 * release the handle when an exception passes through.
 */
#include "ImageWriters.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace art {

namespace {

// The temporary sits in the same folder as the target, so the rename need not cross file systems:
// out/a.png is written as out/.a.png.tmp. The name depends on the path alone, so two writers must
// not work on one path at the same time.
std::filesystem::path temporaryFor(const std::filesystem::path& path)
{
    return path.parent_path() / ("." + path.filename().string() + ".tmp");
}

void commit(const std::filesystem::path& temporary, const std::filesystem::path& path)
{
    std::filesystem::rename(temporary, path);
}

struct File {
    std::FILE* f;
    explicit File(const std::filesystem::path& p) : f(std::fopen(p.c_str(), "wb"))
    {
        if (!f) throw std::runtime_error("ImageWriters: cannot create " + p.string());
    }
    ~File()
    {
        if (f) std::fclose(f);
    }
    // Buffered bytes may reach the disk only in fclose, so its result decides whether the file is
    // complete. Callers must close before commit; clearing f then keeps the destructor from
    // closing again.
    void close()
    {
        if (std::fclose(f) != 0) throw std::runtime_error("ImageWriters: cannot finish a file");
        f = nullptr;
    }
};

// Expects tightly packed 8-bit rows, and channels must agree with colourType: 4 for RGBA, 1 for
// grey.
void writePngRows(const std::filesystem::path& path, int width, int height, int colourType,
                  const std::uint8_t* pixels, int channels)
{
    const auto tmp = temporaryFor(path);
    {
        File file(tmp);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error in the calls below by jumping back here with a nonzero value,
        // which is turned into an exception.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            throw std::runtime_error("ImageWriters: libpng failed on " + path.string());
        }
        png_init_io(png, file.f);
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Widening to size_t before multiplying keeps the offset of large pictures from
        // overflowing int.
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width * channels));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        file.close();
    }
    commit(tmp, path);
}

void writeJpegRows(const std::filesystem::path& path, int width, int height, int components,
                   const std::uint8_t* rows, int rowStride, int quality)
{
    const auto tmp = temporaryFor(path);
    {
        File file(tmp);
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file.f);
        cinfo.image_width = static_cast<JDIMENSION>(width);
        cinfo.image_height = static_cast<JDIMENSION>(height);
        cinfo.input_components = components;
        // Must be set before jpeg_set_defaults, which derives the file's own colour space and
        // component settings from it.
        cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.write_JFIF_header = TRUE;
        cinfo.density_unit = 0;
        // The defaults store colour at half resolution for RGB input. Factors of 1 keep it at full
        // resolution, and must be set after the defaults, which would overwrite them.
        for (int c = 0; c < cinfo.num_components; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
        // Builds Huffman tables fitted to this picture, giving a smaller file for an extra pass
        // over the data.
        cinfo.optimize_coding = TRUE;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rows + static_cast<std::size_t>(cinfo.next_scanline) * rowStride);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        // Writes out the remaining data and the end marker through the open FILE, so it has to
        // precede file.close().
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        file.close();
    }
    commit(tmp, path);
}

struct GifOut {
    GifFileType* gif;
    explicit GifOut(const std::filesystem::path& p)
    {
        int error = 0;
        // The false argument lets giflib overwrite a temporary left from an earlier run.
        gif = EGifOpenFileName(p.c_str(), false, &error);
        if (!gif) throw std::runtime_error("ImageWriters: cannot create " + p.string());
    }
    // giflib signals failure by return value; this turns it into an exception that names the step,
    // and the destructor then closes the handle.
    void check(int result, const char* what) const
    {
        if (result == GIF_ERROR) throw std::runtime_error(std::string("ImageWriters: giflib failed at ") + what);
    }
    void close()
    {
        int error = 0;
        if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("ImageWriters: cannot finish a GIF");
        gif = nullptr;
    }
    ~GifOut()
    {
        if (gif) {
            int error = 0;
            EGifCloseFile(gif, &error);
        }
    }
};

} // namespace

void writePng(const std::filesystem::path& path, const Raster& image)
{
    writePngRows(path, image.width, image.height, PNG_COLOR_TYPE_RGBA, image.pixels.data(), 4);
}

void writePng(const std::filesystem::path& path, const GreyRaster& image)
{
    writePngRows(path, image.width, image.height, PNG_COLOR_TYPE_GRAY, image.pixels.data(), 1);
}

void writeJpeg(const std::filesystem::path& path, const Raster& image, int quality)
{
    // JPEG has no alpha, so the fourth byte is dropped without blending: a transparent pixel is
    // written with whatever colour it holds.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = image.pixels[i * 4 + c];
    writeJpegRows(path, image.width, image.height, 3, rgb.data(), image.width * 3, quality);
}

void writeJpeg(const std::filesystem::path& path, const GreyRaster& image, int quality)
{
    writeJpegRows(path, image.width, image.height, 1, image.pixels.data(), image.width, quality);
}

void writeGif(const std::filesystem::path& path, const GreyRaster& image)
{
    const auto tmp = temporaryFor(path);
    {
        GifOut out(tmp);
        GifColorType colours[256];
        // Entry i is the grey (i, i, i), so the raster's bytes serve directly as palette indices
        // and no grey level is lost.
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
        ColorMapObject* map = GifMakeMapObject(256, colours);
        out.check(EGifPutScreenDesc(out.gif, image.width, image.height, 8, 0, map), "screen");
        out.check(EGifPutImageDesc(out.gif, 0, 0, image.width, image.height, false, nullptr), "image");
        for (int y = 0; y < image.height; ++y)
            out.check(EGifPutLine(out.gif, const_cast<GifPixelType*>(&image.pixels[static_cast<std::size_t>(y) * image.width]),
                                  image.width),
                      "line");
        GifFreeMapObject(map);
        out.close();
    }
    commit(tmp, path);
}

// Writes frames that share one global palette and loop without end. Every frame must have the size
// of the first, since w and h from frame 0 index into all of them.
void writeAnimatedGif(const std::filesystem::path& path, const std::vector<GifFrame>& frames)
{
    if (frames.empty()) throw std::runtime_error("ImageWriters: an animated GIF needs frames");
    const int w = frames[0].image.width, h = frames[0].image.height;
    // Palette: exact colours when they fit, else a 6x7x6 cube. Entry 0 is transparent.
    std::map<std::uint32_t, int> exact;
    // Collects the distinct opaque colours of all frames and stops at the 256th, since that
    // already proves they cannot fit: entry 0 is reserved, leaving 255.
    for (const GifFrame& f : frames)
        for (int i = 0; i < w * h && exact.size() <= 255; ++i) {
            const std::uint8_t* p = &f.image.pixels[static_cast<std::size_t>(i) * 4];
            if (p[3] >= 128) exact.emplace((p[0] << 16) | (p[1] << 8) | p[2], 0);
        }
    const bool useCube = exact.size() > 255;
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    if (useCube) {
        // The cube has 6 * 7 * 6 = 252 colours in entries 1 to 252; the last three entries stay
        // black and indexOf does not return them. Green gets the extra level because the eye is
        // most sensitive to it.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    colours[1 + (r * 7 + g) * 6 + b] = {static_cast<GifByteType>(r * 51), static_cast<GifByteType>(g * 255 / 6),
                                                        static_cast<GifByteType>(b * 51)};
    } else {
        // Numbers the colours from 1 in the map's ascending order, so the same set of colours
        // gives the same palette whatever order the pixels came in.
        int next = 1;
        for (auto& [rgb, index] : exact) {
            index = next;
            colours[next++] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>((rgb >> 8) & 255),
                               static_cast<GifByteType>(rgb & 255)};
        }
    }
    auto indexOf = [&](const std::uint8_t* p) -> GifPixelType {
        // GIF has no partial transparency, so alpha is cut at the same threshold as in the
        // collecting loop. That match is what guarantees exact.at finds each colour below.
        if (p[3] < 128) return 0;
        if (!useCube) return static_cast<GifPixelType>(exact.at((p[0] << 16) | (p[1] << 8) | p[2]));
        // Rounds each channel to its nearest cube level. For (255, 128, 0) this gives r = 5, g =
        // 3, b = 0 and index 1 + (5 * 7 + 3) * 6 + 0 = 229, whose palette colour is (255, 127, 0).
        const int r = (p[0] * 5 + 127) / 255, g = (p[1] * 6 + 127) / 255, b = (p[2] * 5 + 127) / 255;
        return static_cast<GifPixelType>(1 + (r * 7 + g) * 6 + b);
    };

    const auto tmp = temporaryFor(path);
    {
        GifOut out(tmp);
        // Selects GIF89a, the version that defines the extension blocks written below, and must
        // precede the screen descriptor because the version opens the file.
        EGifSetGifVersion(out.gif, true);
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        out.check(EGifPutScreenDesc(out.gif, w, h, 8, 0, map), "screen");
        // The sub-block id 1, then the repeat count as two bytes, low byte first; a count of 0
        // means repeat forever.
        const unsigned char loop[3] = {1, 0, 0};
        out.check(EGifPutExtensionLeader(out.gif, APPLICATION_EXT_FUNC_CODE), "loop");
        out.check(EGifPutExtensionBlock(out.gif, 11, "NETSCAPE2.0"), "loop");
        out.check(EGifPutExtensionBlock(out.gif, 3, loop), "loop");
        out.check(EGifPutExtensionTrailer(out.gif), "loop");
        std::vector<GifPixelType> line(static_cast<std::size_t>(w));
        for (const GifFrame& f : frames) {
            GraphicsControlBlock gcb{};
            // Clears each frame before the next is drawn; otherwise the old picture would show
            // through the new one's transparent pixels.
            gcb.DisposalMode = DISPOSE_BACKGROUND;
            gcb.UserInputFlag = false;
            gcb.DelayTime = f.delayCentiseconds;
            gcb.TransparentColor = 0;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            // A control block applies to the image that follows it, so it is written before each
            // image descriptor.
            out.check(EGifPutExtension(out.gif, GRAPHICS_EXT_FUNC_CODE, 4, ext), "control");
            out.check(EGifPutImageDesc(out.gif, 0, 0, w, h, false, nullptr), "image");
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) line[x] = indexOf(f.image.at(x, y));
                out.check(EGifPutLine(out.gif, line.data(), w), "line");
            }
        }
        GifFreeMapObject(map);
        out.close();
    }
    commit(tmp, path);
}

} // namespace art
