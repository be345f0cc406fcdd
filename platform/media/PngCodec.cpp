/*
 * Decodes PNG bytes into 8-bit RGBA, encodes such pictures back, and reads the text entries ahead
 * of the pixels, all in memory through libpng. Each public function owns the buffers and passes
 * pointers to them in a job struct to a run function, which holds the libpng calls and the setjmp.
 * A fatal libpng error jumps back into that run function, which frees the libpng structs, fills in
 * the error and returns false. The split matters: objects with destructors stay in the outer
 * frame, which the jump does not cross.
 */
#include "platform/media/PngCodec.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

#include "platform/media/ImageCodec.h"

namespace platform {
namespace {

// libpng reports fatal errors through a handler that must not return: it jumps back to the
// frame that called setjmp. Results go to the caller's frame through pointers, so only plain C
// data lives in the jumping frames.
struct ErrorState {
    // Valid while the function that called setjmp is still running, which is why the whole struct
    // is a local of that function.
    std::jmp_buf jump;
    char message[256];
    // The first warning: damage that libpng reads past.
    char warning[256];
};

// Copies the message before jumping, as the text may not outlive the libpng call that raised it.
// The jump makes setjmp return a second time, now with 1.
void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message != nullptr ? message : "unknown error", sizeof state->message - 1);
    // strncpy adds no terminator when the message fills the space, so the last byte is set by
    // hand.
    state->message[sizeof state->message - 1] = '\0';
    std::longjmp(state->jump, 1);
}

// Returns normally, which lets libpng carry on. An empty buffer means no warning yet, so the state
// must start zeroed.
void keepFirstWarning(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    if (state->warning[0] != '\0')
        return;
    std::strncpy(state->warning, message != nullptr ? message : "unknown warning", sizeof state->warning - 1);
    state->warning[sizeof state->warning - 1] = '\0';
}

// For reading text and encoding, which have no way to report a warning. Passing no handler would
// make libpng print to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

// `offset` never passes `size`; the length check in readFromMemory depends on it.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compared with what is left rather than by adding, which could overflow. With 100 bytes,
    // offset 90 and length 20, 20 exceeds 10 and the read fails. png_error does not return, so the
    // copy is not reached.
    if (length > reader->size - reader->offset)
        png_error(png, "file is truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Points to objects in decodePng's frame. They survive a jump and are released there in the usual
// way.
struct DecodeJob {
    MemoryReader reader;
    std::size_t pixelLimit;
    Image* image;
    std::vector<png_bytep>* rows;
    std::string* error;
    std::string* warning;
};

// The order is fixed: header, size check, transforms, png_read_update_info, then the rows. Each
// way out destroys the read struct.
bool runDecode(DecodeJob* job)
{
    ErrorState errors{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onError, keepFirstWarning);
    if (png == nullptr) {
        *job->error = "ImageCodec: cannot decode PNG: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // On the first pass setjmp gives 0 and the block is skipped; a later libpng error lands here
    // again with 1. `png` and `info` are not reassigned before the last call that can fail, so
    // both still hold their values after the jump.
    if (info == nullptr || setjmp(errors.jump)) {
        *job->error = std::string("ImageCodec: cannot decode PNG: ") + errors.message;
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &job->reader, readFromMemory);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Multiplied as size_t and checked before the pixel buffer is allocated, so a small file whose
    // header claims 50000 x 40000 is judged by its 2,000,000,000 pixels before memory is spent on
    // them.
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (pixels == 0 || pixels > job->pixelLimit) {
        *job->error = "ImageCodec: PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels exceeds the limit of " + std::to_string(job->pixelLimit) + " pixels";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // Everything to 8-bit RGBA. No gamma or colour-profile transform: the stored values are
    // the values shown, as the rest of the system expects.
    const int colorType = png_get_color_type(png, info);
    // Turns palettes into RGB, low-bit grey into 8 bits and a transparency chunk into real alpha.
    // The steps after it bring 16-bit samples down to 8, grey to three channels, and fill in
    // opaque alpha where there is none.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image put an interlaced picture together from its passes.
    png_set_interlace_handling(png);
    // Applies the transforms to the row layout. From here a row is width * 4 bytes, which the row
    // pointers below rely on.
    png_read_update_info(png, info);

    Image& image = *job->image;
    image.width = image.codedWidth = static_cast<int>(width);
    image.height = image.codedHeight = static_cast<int>(height);
    // The row pointers aim into this buffer, so it must not be resized until the read is over.
    image.pixels.assign(image.byteCount(), 0);
    job->rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*job->rows)[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, job->rows->data());
    // Reads on to the end chunk. A file cut off after its pixels therefore still fails, while a
    // lesser fault there can raise a warning.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (errors.warning[0] != '\0')
        *job->warning = std::string("ImageCodec: damaged PNG, shown as far as it decodes: ") + errors.warning;
    return true;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to flush in memory, but libpng needs the function: without one it falls back to flushing
// a C file, which the output pointer is not.
void flushMemory(png_structp) {}

struct EncodeJob {
    const Image* image;
    std::vector<std::uint8_t>* output;
    std::vector<png_bytep>* rows;
    std::vector<png_text>* text;
    std::string* error;
};

// Made before encoding, outside the frames libpng may jump over; the chunks point into `text`.
std::vector<png_text> textChunks(const PngText& text)
{
    // Starts with zeroed entries, so the fields not set here are empty. `text` must stay alive and
    // unchanged for as long as the chunks are used.
    std::vector<png_text> chunks(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<png_charp>(text[i].first.c_str());
        chunks[i].text = const_cast<png_charp>(text[i].second.c_str());
        chunks[i].text_length = text[i].second.size();
    }
    return chunks;
}

struct TextJob {
    MemoryReader reader;
    PngText* text;
    std::string* error;
};

// Stops after png_read_info, which returns at the first pixel data; text stored behind the pixels
// is not seen.
bool runReadText(TextJob* job)
{
    ErrorState errors{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onError, ignoreWarning);
    if (png == nullptr) {
        *job->error = "ImageCodec: cannot read PNG text: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(errors.jump)) {
        *job->error = std::string("ImageCodec: cannot read PNG text: ") + errors.message;
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return false;
    }
    // Only the chunks ahead of the pixels are wanted, so a damaged picture's text still reads.
    png_set_read_fn(png, &job->reader, readFromMemory);
    png_read_info(png, info);
    png_textp chunks = nullptr;
    // The chunks belong to `info`, so their strings are copied out before it is destroyed.
    const int count = png_get_text(png, info, &chunks, nullptr);
    for (int i = 0; i < count; ++i) {
        const char* text = chunks[i].text != nullptr ? chunks[i].text : "";
        // libpng keeps the length of iTXt entries in a field of its own; tEXt and zTXt use
        // text_length.
        const std::size_t length = chunks[i].compression == PNG_ITXT_COMPRESSION_NONE ||
                                           chunks[i].compression == PNG_ITXT_COMPRESSION_zTXt
                                       ? chunks[i].itxt_length
                                       : chunks[i].text_length;
        // Entries keep libpng's order, and a repeated keyword gives repeated entries.
        job->text->emplace_back(chunks[i].key != nullptr ? chunks[i].key : "", std::string(text, length));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool runEncode(EncodeJob* job)
{
    ErrorState errors{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onError, ignoreWarning);
    if (png == nullptr) {
        *job->error = "ImageCodec: cannot encode PNG: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(errors.jump)) {
        *job->error = std::string("ImageCodec: cannot encode PNG: ") + errors.message;
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    const Image& image = *job->image;
    png_set_write_fn(png, job->output, writeToMemory, flushMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has to precede png_write_info, which writes the text out ahead of the pixels.
    if (!job->text->empty())
        png_set_text(png, info, job->text->data(), static_cast<int>(job->text->size()));
    png_write_info(png, info);
    job->rows->resize(static_cast<std::size_t>(image.height));
    // The cast is there for libpng's row type; writing does not change the pixels.
    for (int y = 0; y < image.height; ++y)
        (*job->rows)[y] = const_cast<png_bytep>(image.pixel(0, y));
    png_write_image(png, job->rows->data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// A failed decode drops the partly filled picture and sets `error`. `warning` is set on success
// alone, when libpng complained but went on.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string& error,
                               std::string& warning)
{
    Image image;
    std::vector<png_bytep> rows;
    DecodeJob job{{bytes.data(), bytes.size(), 0}, options.pixelLimit, &image, &rows, &error, &warning};
    if (!runDecode(&job))
        return std::nullopt;
    return image;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, std::string& error, const PngText& text)
{
    // The row pointers are built from the height without further checks, so a buffer shorter than
    // the stated size would be read past its end.
    if (image.isEmpty() || image.pixels.size() < image.byteCount()) {
        error = "ImageCodec: cannot encode an empty picture as PNG";
        return std::nullopt;
    }
    std::vector<std::uint8_t> output;
    std::vector<png_bytep> rows;
    std::vector<png_text> chunks = textChunks(text);
    EncodeJob job{&image, &output, &rows, &chunks, &error};
    if (!runEncode(&job))
        return std::nullopt;
    return output;
}

// All or nothing: entries gathered before a failure are not returned.
std::optional<PngText> readPngText(std::span<const std::uint8_t> bytes, std::string& error)
{
    PngText text;
    TextJob job{{bytes.data(), bytes.size(), 0}, &text, &error};
    if (!runReadText(&job))
        return std::nullopt;
    return text;
}

} // namespace platform
