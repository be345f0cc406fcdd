// The heads-up display's atlas: light line art that reads over the red heat picture, packed on
// shelves (tallest first, 2 pixels apart) into one picture with its frame list.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Games.h"
#include "ImageWriters.h"
#include "TextFile.h"

namespace {

// Two pixels separate neighbouring frames and border the picture, so a frame can be at most 512 -
// 2 * 2 = 508 pixels wide.
constexpr int padding = 2, atlasWidth = 512;

// One picture of an animation. The first five fields come from its source line; x and y, the top
// left pixel in the atlas, stay 0 until pack fills them in.
struct Frame {
    std::string name, kind;
    int step = 0, width = 0, height = 0;
    int x = 0, y = 0;
};

// Sets the colour and width for the next stroke only as cairo state, so each drawing function
// calls it before the cairo_stroke it is meant for.
void lightLine(cairo_t* cr, double alpha, double width)
{
    cairo_set_source_rgba(cr, 1, 0.95, 0.9, alpha);
    cairo_set_line_width(cr, width);
}

// A square grid with a bright sweep line that moves down a tenth per step.
void drawGrid(cairo_t* cr, const Frame& f)
{
    const double w = f.width, h = f.height;
    lightLine(cr, 0.85, 1.5);
    // Inset by one pixel so that the 1.5 pixel outline stays inside the frame's clip.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_stroke(cr);
    lightLine(cr, 0.45, 1);
    // Five lines each way cut the frame into six by six cells; in a frame 60 wide they stand at
    // 10, 20, 30, 40 and 50.
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, w * i / 6, 1), cairo_line_to(cr, w * i / 6, h - 1);
        cairo_move_to(cr, 1, h * i / 6), cairo_line_to(cr, w - 1, h * i / 6);
    }
    cairo_stroke(cr);
    lightLine(cr, 1, 3);
    // Steps 0 to 9 carry the line from 2 to h - 2. With h = 94, step 3 gives 2 + 90 * 3 / 9 = 32.
    const double sweep = 2 + (h - 4) * f.step / 9.0;
    cairo_move_to(cr, 1, sweep), cairo_line_to(cr, w - 1, sweep);
    cairo_stroke(cr);
}

// A compass rose whose needle turns a ninth of a circle per step.
void drawCompass(cairo_t* cr, const Frame& f)
{
    // Centre and radius both come from the width alone, so the rose is laid out for a square
    // frame. The 3 pixels leave room for half the ring's line width.
    const double c = f.width / 2.0, r = f.width / 2.0 - 3;
    lightLine(cr, 0.9, 2);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    lightLine(cr, 0.6, 1);
    cairo_arc(cr, c, c, r * 0.6, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int k = 0; k < 36; ++k) {
        // A tick every 10 degrees; each ninth one (0, 90, 180 and 270 degrees) starts further in
        // and so is longer.
        const double a = k * M_PI / 18, inner = k % 9 == 0 ? r * 0.75 : r * 0.9;
        cairo_move_to(cr, c + inner * std::cos(a), c + inner * std::sin(a));
        cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    cairo_stroke(cr);
    // Angle 0 points right in cairo and y grows downwards, so the quarter turn taken off makes
    // step 0 point up and later steps go clockwise. Step 9 would look like step 0.
    const double a = f.step * 2 * M_PI / 9 - M_PI / 2;
    lightLine(cr, 1, 3);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + r * 0.85 * std::cos(a), c + r * 0.85 * std::sin(a));
    cairo_stroke(cr);
}

// A cursor box that fills a little more each step.
void drawBox(cairo_t* cr, const Frame& f)
{
    lightLine(cr, 1, 1.5);
    cairo_rectangle(cr, 1.5, 1.5, f.width - 3, f.height - 3);
    cairo_stroke(cr);
    // Step 0 gives an inset of 7.5 and an alpha of 0.4, step 5 an inset of 3 and an alpha of 1:
    // the filling grows and brightens together.
    const double inset = 3 + (5 - f.step) * 0.9;
    cairo_set_source_rgba(cr, 1, 0.95, 0.9, 0.4 + 0.12 * f.step);
    cairo_rectangle(cr, inset, inset, f.width - 2 * inset, f.height - 2 * inset);
    cairo_fill(cr);
}

// Keeps the frames in the order of the source file, which is also their order in the frame list.
// Text after the fifth field of a line is ignored.
std::vector<Frame> readFrames(const std::filesystem::path& path)
{
    std::vector<Frame> frames;
    for (const std::string& line : sourceLines(path)) {
        std::istringstream in(line);
        Frame f;
        // The width limit guarantees pack that each frame fits on an empty shelf, and the check of
        // the kind lets writeHudAtlas draw whatever is neither grid nor compass as a box.
        if (!(in >> f.name >> f.kind >> f.step >> f.width >> f.height) || f.width <= 0 || f.height <= 0 ||
            f.width > atlasWidth - 2 * padding || (f.kind != "grid" && f.kind != "compass" && f.kind != "box"))
            throw std::runtime_error(path.string() + ": malformed frame line \"" + line + "\"");
        frames.push_back(f);
    }
    if (frames.empty())
        throw std::runtime_error(path.string() + ": no frames");
    return frames;
}

// Shelves from the top, frames tallest first (names break ties, so the layout never varies).
int pack(std::vector<Frame>& frames)
{
    // Sorting pointers leaves the frames themselves in file order while their positions are
    // written in place. The vector must not grow while these pointers are in use.
    std::vector<Frame*> order;
    for (Frame& f : frames) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });
    int x = padding, y = padding, shelfHeight = 0;
    for (Frame* f : order) {
        // The first frame of a shelf passes even at the greatest width: 2 + 508 + 2 is 512, which
        // is not more than the atlas width.
        if (x + f->width + padding > atlasWidth) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        f->x = x, f->y = y;
        x += f->width + padding;
        shelfHeight = std::max(shelfHeight, f->height);
    }
    // The height is the smallest power of two that holds the last shelf and the padding below it.
    // One shelf of 60 pixels needs 2 + 60 + 2 = 64 and gets 64; one of 61 gets 128.
    int height = 1;
    while (height < y + shelfHeight + padding) height *= 2;
    return height;
}

// Needs the positions that pack has set. Since frames are neither trimmed nor turned, the offset
// is zero, rotated is false and sourceSize repeats the frame's size.
std::string frameList(const std::vector<Frame>& frames, int height)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n <key>frames</key>\n <dict>\n";
    for (const Frame& f : frames) {
        const std::string w = std::to_string(f.width), h = std::to_string(f.height);
        text += "  <key>" + f.name + "</key>\n  <dict>\n";
        text += "   <key>frame</key><string>{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + w + "," +
                h + "}}</string>\n";
        text += "   <key>offset</key><string>{0,0}</string>\n   <key>rotated</key><false/>\n";
        text += "   <key>sourceSize</key><string>{" + w + "," + h + "}</string>\n  </dict>\n";
    }
    text += " </dict>\n <key>metadata</key>\n <dict>\n  <key>format</key><integer>2</integer>\n";
    text += "  <key>size</key><string>{" + std::to_string(atlasWidth) + "," + std::to_string(height) + "}</string>\n";
    text += "  <key>textureFileName</key><string>terminatorAtlas.png</string>\n </dict>\n</dict>\n</plist>\n";
    return text;
}

} // namespace

void writeHudAtlas(const std::filesystem::path& source, const std::filesystem::path& folder)
{
    // A malformed source throws here, before either output is touched. Packing comes next because
    // the canvas needs its height and the drawing its positions.
    std::vector<Frame> frames = readFrames(source);
    const int height = pack(frames);
    art::Canvas canvas(atlasWidth, height);
    for (const Frame& f : frames) {
        cairo_t* cr = canvas.cr();
        // The clip is set in atlas coordinates, before the translation gives the drawing functions
        // a frame starting at (0, 0). A clip can only shrink, so without the restore the next
        // frame would be cut to this one.
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.width, f.height);
        cairo_clip(cr);
        cairo_translate(cr, f.x, f.y);
        if (f.kind == "grid") drawGrid(cr, f);
        else if (f.kind == "compass") drawCompass(cr, f);
        else drawBox(cr, f);
        cairo_restore(cr);
    }
    art::writePng(folder / "terminatorAtlas.png", canvas.raster());
    writeText(folder / "terminatorAtlas.plist", frameList(frames, height));
}
