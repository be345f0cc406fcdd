/*
 * Finds a font file for a name, measures a line of UTF-8 text and draws it as 8-bit coverage into
 * a caller's buffer. A name is split into family and style, then resolved to a bundled file or to
 * fontconfig's match, and FreeType opens that file as a face. Files and faces are remembered in
 * one shared state. The public calls hold its mutex throughout, because a face carries its size,
 * transform and latest glyph from one call to the next. measure and draw load glyphs without
 * hinting and add up the same advances, so their widths agree.
 */
#include "platform/media/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/media/BundleResources.h"

namespace platform {
namespace {

struct FontRequest {
    std::string family;
    bool bold = false;
    bool italic = false;
};

// "Helvetica-Bold" names a family and a style; "Helvetica Neue" only a family.
FontRequest parseFontName(std::string_view name)
{
    FontRequest request;
    std::string_view family = name;
    // The part after the last dash counts as a style just when it holds a known word.
    // "Helvetica-BoldOblique" gives Helvetica with both flags, while "Foo-Light" stays whole as a
    // family name.
    if (const auto dash = name.rfind('-'); dash != std::string_view::npos) {
        const std::string_view style = name.substr(dash + 1);
        request.bold = style.find("Bold") != std::string_view::npos;
        request.italic = style.find("Oblique") != std::string_view::npos || style.find("Italic") != std::string_view::npos;
        if (request.bold || request.italic)
            family = name.substr(0, dash);
    }
    request.family = std::string(family);
    return request;
}

// A prefix test, so "Helvetica Neue" and "Helvetica" both count.
bool isSystemFamily(const FontRequest& request) { return request.family.rfind("Helvetica", 0) == 0; }

// The interface's own sans, in the bundle, so that its look does not depend on the fonts a machine
// happens to have (DejaVu Sans, from fonts-dejavu-core).
std::string_view bundledFileFor(const FontRequest& request)
{
    if (request.bold)
        return request.italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf";
    return request.italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf";
}

// An empty path means no bundled font serves the request, either because the family is another one
// or because the file is missing; resolve() then asks fontconfig.
std::filesystem::path bundledFont(const FontRequest& request)
{
    if (!isSystemFamily(request))
        return {};
    std::filesystem::path file = BundleResources::pathFor(bundledFileFor(request));
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path();
}

// Families are added in order of preference: the name asked for, plain Helvetica for its
// relatives, then any sans-serif. The result is empty when fontconfig finds no file.
std::filesystem::path installedFont(const FontRequest& request)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    if (isSystemFamily(request))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Helvetica"));
    // Whatever else is installed, a Helvetica stands in as a sans-serif, never a serif.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch: the first applies the configured aliases,
    // the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::filesystem::path file;
    FcChar8* path = nullptr;
    // `path` points into `match`, so it is copied before the pattern is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Malformed input never stops the decoding; it yields U+FFFD and the loop moves on by one byte.
// Good input such as C3 A9 takes 3 from the lead byte and 0x29 from the next, giving 0xE9.
std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell the length. 0 stands for a byte that cannot start a
        // character, such as a stray continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : 0xFFFD);
        // Skipping one byte rather than the claimed length saves the characters behind a broken
        // lead: E2 41 42 becomes U+FFFD, "A", "B".
        i += valid ? length : 1;
    }
    return out;
}

} // namespace

// resolve() and face() do not lock; the caller must hold `mutex`, and keep it for as long as it
// uses the returned face.
struct TextRasterizer::State {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, std::filesystem::path> files;  // bundle folder and font name -> file
    // Owned here and freed by the rasterizer's destructor. Font names that resolve to the same
    // file share a face.
    std::map<std::string, FT_Face> faces;                 // file -> face

    // The bundled font of a name, else fontconfig's best installed match. Remembered by bundle
    // folder as well as by name, since tests move the bundle.
    std::filesystem::path resolve(std::string_view fontName)
    {
        const std::string key = BundleResources::folder().string() + '\n' + std::string(fontName);
        if (auto found = files.find(key); found != files.end())
            return found->second;
        const FontRequest request = parseFontName(fontName);
        std::filesystem::path file = bundledFont(request);
        if (file.empty())
            file = installedFont(request);
        // An empty result is remembered too, so a name without a font is not searched for again.
        files[key] = file;
        return file;
    }

    FT_Face face(std::string_view fontName, float size)
    {
        if (library == nullptr)
            return nullptr;
        const std::filesystem::path file = resolve(fontName);
        if (file.empty())
            return nullptr;
        // A reference into the map, so opening the face stores it there. A failed open leaves
        // null, and the next call tries again.
        FT_Face& face = faces[file.string()];
        if (face == nullptr && FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            face = nullptr;
            return nullptr;
        }
        // Set on every call, since the shared face may have been left at another size. FreeType
        // takes 64ths of a point, so 12.5 becomes 800, and at 72 dpi a point is one pixel.
        if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72) != 0)
            return nullptr;
        return face;
    }
};

TextRasterizer& TextRasterizer::shared()
{
    static TextRasterizer rasterizer;
    return rasterizer;
}

TextRasterizer::TextRasterizer() : state_(std::make_unique<State>())
{
    FcInit();
    // Without the library face() returns null, so measuring gives an empty size and drawing does
    // nothing.
    if (FT_Init_FreeType(&state_->library) != 0)
        state_->library = nullptr;
}

TextRasterizer::~TextRasterizer()
{
    // Faces go before the library, because closing the library would free them as well and leave
    // these pointers dangling.
    for (auto& [file, face] : state_->faces) {
        if (face != nullptr)
            FT_Done_Face(face);
    }
    if (state_->library != nullptr)
        FT_Done_FreeType(state_->library);
}

std::filesystem::path TextRasterizer::fontFile(std::string_view fontName)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->resolve(fontName);
}

namespace {

// Line box metrics from the design units, so they scale exactly with the size.
float ascenderOf(FT_Face face, float size)
{
    // With an ascender of 1900 in 2048 units, size 16 gives 14.84 pixels.
    return static_cast<float>(face->ascender) * size / static_cast<float>(face->units_per_EM);
}

float lineHeightOf(FT_Face face, float size)
{
    // The descender is negative below the baseline, so subtracting it adds its depth: 1900 and
    // -500 make 2400 units, or 18.75 pixels at size 16 in a 2048-unit font.
    return static_cast<float>(face->ascender - face->descender) * size / static_cast<float>(face->units_per_EM);
}

} // namespace

// Treats the text as a single line; a line break is loaded like any other character. The height
// comes from the font alone, whatever the text holds.
Size TextRasterizer::measure(std::string_view utf8, std::string_view fontName, float size)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    FT_Face face = state_->face(fontName, size);
    if (face == nullptr || utf8.empty() || size <= 0)
        return {};
    FT_Set_Transform(face, nullptr, nullptr);
    float width = 0;
    for (const char32_t code : decodeUtf8(utf8)) {
        // A character that fails to load adds no width, just as draw skips it without moving the
        // pen.
        if (FT_Load_Char(face, code, FT_LOAD_NO_HINTING) == 0)
            width += static_cast<float>(face->glyph->advance.x) / 64.0f;
    }
    return {width, lineHeightOf(face, size)};
}

// `x` and `y` give the top left of the line box, and the buffer holds one byte per pixel. Text may
// start or end outside the buffer; the parts outside are clipped.
void TextRasterizer::draw(std::string_view utf8, std::string_view fontName, float size, std::uint8_t* buffer,
                          int width, int height, int rowBytes, float x, float y, bool bottomRowFirst)
{
    if (buffer == nullptr || width <= 0 || height <= 0 || utf8.empty() || size <= 0)
        return;
    std::lock_guard<std::mutex> lock(state_->mutex);
    FT_Face face = state_->face(fontName, size);
    if (face == nullptr)
        return;
    const float baseline = y + ascenderOf(face, size);
    float penX = x;
    for (const char32_t code : decodeUtf8(utf8)) {
        // The fraction of the pen position goes into the outline, so glyphs sit where their
        // advances put them and the string is as wide as measure() says.
        const float whole = std::floor(penX);
        // In 64ths of a pixel: a pen at 10.25 gives a whole part of 10 and a shift of 16. Since
        // floor rounds down, a pen at -0.25 gives -1 and 48, so the shift is not negative.
        FT_Vector shift{static_cast<FT_Pos>(std::lround((penX - whole) * 64.0f)), 0};
        FT_Set_Transform(face, nullptr, &shift);
        if (FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(whole) + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction. The baseline is rounded to a whole row; just the horizontal position keeps
        // its fraction.
        const int top = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const int py = top + static_cast<int>(row);
            if (py < 0 || py >= height)
                continue;
            // With the bottom row first, row 0 of a 10-row buffer is found at index 9.
            std::uint8_t* out = buffer + static_cast<std::size_t>(bottomRowFirst ? height - 1 - py : py) * rowBytes;
            const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                const int px = left + static_cast<int>(column);
                if (px < 0 || px >= width)
                    continue;
                const unsigned int coverage = in[column];
                // Adds coverage to the part still uncovered, so overlapping glyphs build up
                // without passing 255: 128 over 128 adds 63 and gives 191.
                out[px] = static_cast<std::uint8_t>(out[px] + coverage * (255u - out[px]) / 255u);
            }
        }
        penX += static_cast<float>(glyph->advance.x) / 64.0f;
    }
    // The face is shared, so the last glyph's shift must not linger for its next user.
    FT_Set_Transform(face, nullptr, nullptr);
}

} // namespace platform
