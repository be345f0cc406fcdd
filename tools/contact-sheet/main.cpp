// Lays out pictures of the resource folder on one sheet for review:
//   contact-sheet OUT.png [--background white|black|grey|checker] [--cell N] [--columns N] FILE...
// A "X-rgb.jpg" is shown with its "X-alpha.jpg" as its transparency, as the application merges them.
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ImageReaders.h"
#include "ImageWriters.h"

namespace {

// Defaults hold for whatever the command line leaves out. The cell is the side in pixels of the
// square a picture is fitted into, without its label.
struct Options {
    std::filesystem::path out;
    std::string background = "white";
    int cell = 180;
    int columns = 8;
    std::vector<std::filesystem::path> files;
};

// Zero is refused along with negative numbers because columns is used as a divisor and cell as a
// size.
int parseInt(const std::string& text)
{
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that doesn't fit, so the end pointer is checked too:
    // "12px" parses as 12 but leaves "px" over and is refused. Empty and overflowing text come
    // back as an error code.
    if (ec != std::errc() || p != text.data() + text.size() || v <= 0)
        throw std::runtime_error("not a positive number: " + text);
    return v;
}

// Options and files may be mixed in any order after the output path. The files keep their order,
// which becomes their order on the sheet.
Options parse(int argc, char** argv)
{
    if (argc < 3) throw std::runtime_error("usage: contact-sheet OUT.png [--background B] [--cell N] [--columns N] FILE...");
    Options o;
    o.out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--background" || a == "--cell" || a == "--columns") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--background") o.background = v;
            else if (a == "--cell") o.cell = parseInt(v);
            else o.columns = parseInt(v);
        } else {
            o.files.push_back(a);
        }
    }
    return o;
}

// Merging writes the mask into the fourth channel of the colour picture. A picture without a mask
// beside it is returned as it was read.
art::Raster load(const std::filesystem::path& file)
{
    art::Raster image = art::readPicture(file);
    const std::string name = file.filename().string();
    const std::string suffix = "-rgb.jpg";
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        // "top-hat-rgb.jpg" looks for "top-hat-alpha.jpg" in the same folder.
        const auto alphaFile = file.parent_path() / (name.substr(0, name.size() - suffix.size()) + "-alpha.jpg");
        if (std::filesystem::exists(alphaFile)) {
            const art::Raster alpha = art::readPicture(alphaFile);
            // The mask may have another size: each pixel takes the nearest mask pixel by
            // proportion, so x = 99 of 100 reads column 49 of a mask 50 wide. The mask is grey, so
            // its first channel is enough.
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    image.at(x, y)[3] = alpha.at(x * alpha.width / image.width, y * alpha.height / image.height)[0];
        }
    }
    return image;
}

void paintBackground(cairo_t* cr, const std::string& kind, double x, double y, double w, double h)
{
    if (kind == "checker") {
        // Squares are 12 wide and cut at the far edges; in a cell of 100 the ninth starts at 96
        // and is only 4 wide.
        for (int j = 0; j * 12 < h; ++j)
            for (int i = 0; i * 12 < w; ++i) {
                const double v = (i + j) % 2 ? 0.75 : 0.9;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_rectangle(cr, x + i * 12, y + j * 12, std::min(12.0, w - i * 12), std::min(12.0, h - j * 12));
                cairo_fill(cr);
            }
        return;
    }
    // A name that isn't known falls through to white.
    const double v = kind == "black" ? 0.0 : kind == "grey" ? 0.45 : 1.0;
    cairo_set_source_rgb(cr, v, v, v);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

int run(const Options& o)
{
    const int labelHeight = 16, gap = 6;
    // Fewer files than columns narrow the sheet to fit. The lower bound of 1 keeps the division
    // below from dividing by zero when there are no files.
    const int columns = std::min<int>(o.columns, std::max<std::size_t>(1, o.files.size()));
    // Rounds up, so 10 files in 8 columns make (10 + 7) / 8 = 2 rows.
    const int rows = static_cast<int>((o.files.size() + columns - 1) / columns);
    // The distance from one cell to the next, label and gap included. With a cell of 180 that is
    // 186 across and 202 down.
    const int cellW = o.cell + gap, cellH = o.cell + labelHeight + gap;
    art::Canvas sheet(columns * cellW + gap, rows * cellH + gap);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_paint(cr);
    for (std::size_t i = 0; i < o.files.size(); ++i) {
        const double x = gap + static_cast<double>(i % columns) * cellW;
        const double y = gap + static_cast<double>(i / columns) * cellH;
        // The ground goes down first so that it shows through the transparent parts of the
        // picture.
        paintBackground(cr, o.background, x, y, o.cell, o.cell);
        const art::Raster image = load(o.files[i]);
        // The smaller ratio makes the whole picture fit and keeps its shape; small pictures are
        // enlarged. One of 360 x 90 in a cell of 180 is drawn 180 x 45, with 67.5 above it.
        const double scale = std::min(static_cast<double>(o.cell) / image.width, static_cast<double>(o.cell) / image.height);
        const double w = image.width * scale, h = image.height * scale;
        sheet.paintRaster(image, x + (o.cell - w) / 2, y + (o.cell - h) / 2, w, h);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, x + 2, y + o.cell + 12);
        // The clip keeps a long file name inside its own cell. Clips in cairo only ever shrink, so
        // without the restore the later cells would be cut away.
        cairo_save(cr);
        cairo_rectangle(cr, x, y + o.cell, o.cell, labelHeight);
        cairo_clip(cr);
        cairo_show_text(cr, o.files[i].filename().c_str());
        cairo_restore(cr);
    }
    // Written once at the end, so an exception on the way leaves no half-made sheet.
    art::writePng(o.out, sheet.raster());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact-sheet: %s\n", e.what());
        return 1;
    }
}
