// The maze's map: three CSV tile layers and the spawn objects, over a tileset whose wall pieces are
// picked by which neighbours are walls too.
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

// The maze's size in cells and a cell's size in pixels; the map covers 448 by 496 pixels.
constexpr int columns = 28, rows = 31, tile = 16;
// Tile indices in the tileset: 0 to 15 wall pieces by neighbour mask, 16 the filler outside the
// corridors, 26 the dot, 27 the pill (gids one more).
constexpr int fillerIndex = 16, dotIndex = 26, pillIndex = 27, tileCount = 28;
// Margin and spacing leave a ring of one pixel around each tile, which tileset fills with copies
// of the tile's edge.
constexpr int tilesetColumns = 7, tileMargin = 1, tileSpacing = 2;
// A set bit means a wall on that side; the sum is the tile index. Walls above and to the left give
// 1 + 8 = 9.
constexpr int upBit = 1, rightBit = 2, downBit = 4, leftBit = 8;

// A named starting cell, counted from 0 at the top left of the maze.
struct Spawn {
    std::string name;
    int column, row;
};

// The parsed source. cells is indexed by row, then column, and holds '#' for a wall, 'x' for
// filler, '.' for a dot, 'o' for a pill and a space for an empty corridor. at relies on the 31 by
// 28 size that readMaze enforces.
struct Maze {
    std::vector<std::string> cells;
    std::vector<Spawn> spawns;

    // Anything outside the maze reads as a wall, so callers can look at neighbours without
    // checking bounds, and walls on the border get no rim towards the outside.
    char at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= columns || y >= rows)
            return '#';
        return cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    // Filler counts as a wall, so a wall piece beside it shows no rim on that side.
    bool isWall(int x, int y) const { return at(x, y) == '#' || at(x, y) == 'x'; }
    bool isOpen(int x, int y) const { return !isWall(x, y); }
};

Maze readMaze(const std::filesystem::path& path)
{
    Maze maze;
    for (const std::string& line : sourceLines(path)) {
        // Spawn lines may stand anywhere between the rows. They can't be mistaken for a row, since
        // 's' is no cell character.
        if (line.rfind("spawn ", 0) == 0) {
            std::istringstream in(line.substr(6));
            Spawn spawn;
            if (!(in >> spawn.name >> spawn.column >> spawn.row))
                throw std::runtime_error(path.string() + ": malformed spawn line \"" + line + "\"");
            maze.spawns.push_back(spawn);
        } else {
            maze.cells.push_back(line);
        }
    }
    if (maze.cells.size() != rows)
        throw std::runtime_error(path.string() + ": the maze has " + std::to_string(maze.cells.size()) +
                                 " rows, not 31");
    // These checks are what makes the unchecked indexing in at valid, so they must pass before the
    // maze is used. Rows are numbered from 0 in the messages.
    for (std::size_t y = 0; y < maze.cells.size(); ++y) {
        if (maze.cells[y].size() != columns)
            throw std::runtime_error(path.string() + ": row " + std::to_string(y) + " is not 28 columns wide");
        if (maze.cells[y].find_first_not_of("#x.o ") != std::string::npos)
            throw std::runtime_error(path.string() + ": row " + std::to_string(y) + " holds an unknown cell");
    }
    return maze;
}

// The open neighbours of a cell; the edge columns of a row reach each other (the side tunnels).
int openNeighbours(const Maze& maze, int x, int y)
{
    // Only columns wrap. Above the first row and below the last, at answers with a wall.
    const int left = x == 0 ? columns - 1 : x - 1, right = x == columns - 1 ? 0 : x + 1;
    return maze.isOpen(left, y) + maze.isOpen(right, y) + maze.isOpen(x, y - 1) + maze.isOpen(x, y + 1);
}

// Always throws, so checkMaze stops at the first broken rule and code after a call may rely on the
// rule.
void fail(const std::string& rule) { throw std::runtime_error("PacMan.txt: " + rule); }

// The rules the game's fixed coordinates presume; the first one broken is named.
void checkMaze(const Maze& maze)
{
    // An open cell needs a way in and another way out. The wrap lets a tunnel's end cell count the
    // opposite edge as one of the two.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (maze.isOpen(x, y) && openNeighbours(maze, x, y) < 2)
                fail("dead end at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    // Every open cell reachable from the first one.
    std::vector<char> seen(columns * rows, 0);
    // A flood fill with its own stack. Cells are marked when pushed, not when popped, so none is
    // pushed twice and reached counts each one once.
    std::vector<std::pair<int, int>> stack;
    // Counts the open cells; the first one found, while the count is still 0, becomes the start of
    // the fill.
    int open = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (maze.isOpen(x, y) && open++ == 0)
                stack.push_back({x, y}), seen[static_cast<std::size_t>(y * columns + x)] = 1;
    int reached = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        // The same neighbours as in openNeighbours, wrap included, so that a region joined only
        // through a side tunnel still counts as connected.
        const int next[4][2] = {{x == 0 ? columns - 1 : x - 1, y}, {x == columns - 1 ? 0 : x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            // isOpen has to be asked first: it is false for rows -1 and 31, whose index would lie
            // outside seen.
            if (!maze.isOpen(n[0], n[1]) || seen[static_cast<std::size_t>(n[1] * columns + n[0])])
                continue;
            seen[static_cast<std::size_t>(n[1] * columns + n[0])] = 1;
            stack.push_back({n[0], n[1]});
        }
    }
    if (reached != open)
        fail("not every corridor is connected (" + std::to_string(open - reached) + " open cells cut off)");
    // The ghost house: 10 to 17 by 12 to 16, walled, its door in the top row, open inside.
    for (int x = 10; x <= 17; ++x)
        for (int y = 12; y <= 16; ++y) {
            // The house is 8 by 5 cells. Its rim must be wall except for the door at columns 13
            // and 14 of row 12; the door and the 6 by 3 cells inside must be open.
            const bool edge = x == 10 || x == 17 || y == 12 || y == 16;
            const bool door = y == 12 && (x == 13 || x == 14);
            if (edge && !door && maze.isOpen(x, y))
                fail("the ghost house's wall is open at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            if ((!edge || door) && maze.isWall(x, y))
                fail("the ghost house is closed at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    // This cell lies directly above the right half of the door.
    if (maze.isWall(14, 11))
        fail("the house exit (14, 11) is a wall");
    // The four cells diagonally inside the outer border, at columns 1 and 26 and rows 1 and 29.
    for (const auto& corner : {std::pair{1, 1}, std::pair{26, 1}, std::pair{26, 29}, std::pair{1, 29}})
        if (maze.isWall(corner.first, corner.second))
            fail("the corner (" + std::to_string(corner.first) + ", " + std::to_string(corner.second) + ") is a wall");
    // Both ends must be open in the same row, since stepping off one edge lands on the other edge
    // of that row.
    bool tunnel = false;
    for (int y = 0; y < rows; ++y)
        tunnel = tunnel || (maze.isOpen(0, y) && maze.isOpen(columns - 1, y));
    if (!tunnel)
        fail("no row has a tunnel through columns 0 and 27");
    int pills = 0;
    for (const std::string& row : maze.cells)
        for (char c : row)
            pills += c == 'o';
    if (pills != 4)
        fail("the maze has " + std::to_string(pills) + " pills, not 4");
    // Each of these names needs a spawn, and if a name occurs twice both are tested. A spawn
    // outside the maze is refused too, because at reads a wall there. Spawns with other names
    // aren't checked but still reach the map.
    for (const char* name : {"PacMan", "Inky", "Pinky", "Blinky", "Clyde"}) {
        bool found = false;
        for (const Spawn& s : maze.spawns)
            if (s.name == name) {
                found = true;
                if (maze.isWall(s.column, s.row))
                    fail(std::string("the spawn of ") + name + " is in a wall");
            }
        if (!found)
            fail(std::string("no spawn for ") + name);
    }
}

// Picks the tile for a cell that is known to be a wall. A piece with walls only to its left and
// right gets 8 + 2 = 10, which drawTile gives a rim above and below.
int wallIndex(const Maze& maze, int x, int y)
{
    if (maze.at(x, y) == 'x')
        return fillerIndex;
    return (maze.isWall(x, y - 1) ? upBit : 0) | (maze.isWall(x + 1, y) ? rightBit : 0) |
           (maze.isWall(x, y + 1) ? downBit : 0) | (maze.isWall(x - 1, y) ? leftBit : 0);
}

// One tile drawn at (ox, oy), its edge pixels copied one pixel outwards so that linear filtering
// at a tile's border never reads the next tile.
void drawTile(cairo_t* cr, int index, double ox, double oy)
{
    // The translation lets every branch draw in coordinates from 0 to 16, with (8, 8) as the
    // tile's centre.
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // Indices 17 to 25 match none of the branches, so nothing is drawn in their places.
    if (index == dotIndex) {
        cairo_set_source_rgb(cr, 1, 0.85, 0.7);
        cairo_arc(cr, 8, 8, 2, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (index == pillIndex) {
        cairo_set_source_rgb(cr, 1, 0.85, 0.7);
        cairo_arc(cr, 8, 8, 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (index == fillerIndex) {
        cairo_set_source_rgb(cr, 0.02, 0.02, 0.1);
        cairo_rectangle(cr, 0, 0, tile, tile);
        cairo_fill(cr);
    } else if (index < 16) {
        // A wall: a dark block with a blue rim on every side that faces a corridor.
        cairo_set_source_rgb(cr, 0.03, 0.03, 0.25);
        cairo_rectangle(cr, 0, 0, tile, tile);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.35, 1.0);
        cairo_set_line_width(cr, 2);
        // A clear bit means a corridor on that side. The line is 2 pixels wide and centred 1 pixel
        // in, so it covers exactly the two outermost pixel rows or columns. Index 15 adds no line
        // at all.
        if (!(index & upBit)) cairo_move_to(cr, 0, 1), cairo_line_to(cr, tile, 1);
        if (!(index & downBit)) cairo_move_to(cr, 0, tile - 1), cairo_line_to(cr, tile, tile - 1);
        if (!(index & leftBit)) cairo_move_to(cr, 1, 0), cairo_line_to(cr, 1, tile);
        if (!(index & rightBit)) cairo_move_to(cr, tile - 1, 0), cairo_line_to(cr, tile - 1, tile);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Works in two passes: all tiles are drawn on the canvas, then the ring around each is filled in
// the finished raster.
art::Raster tileset()
{
    // Rounds up to whole rows: (28 + 6) / 7 = 4. The picture is then 2 + 7 * 16 + 6 * 2 = 126
    // pixels wide and 2 + 4 * 16 + 3 * 2 = 72 high.
    const int tilesetRows = (tileCount + tilesetColumns - 1) / tilesetColumns;
    const int width = 2 * tileMargin + tilesetColumns * tile + (tilesetColumns - 1) * tileSpacing;
    const int height = 2 * tileMargin + tilesetRows * tile + (tilesetRows - 1) * tileSpacing;
    art::Canvas canvas(width, height);
    for (int i = 0; i < tileCount; ++i) {
        // Tiles start 18 pixels apart; index 16 is column 2 of row 2 and starts at (37, 37).
        const int ox = tileMargin + (i % tilesetColumns) * (tile + tileSpacing);
        const int oy = tileMargin + (i / tilesetColumns) * (tile + tileSpacing);
        drawTile(canvas.cr(), i, ox, oy);
    }
    // Taken only after the last tile is drawn, because the copies below read finished edge pixels.
    art::Raster image = canvas.raster();
    for (int i = 0; i < tileCount; ++i) {
        const int ox = tileMargin + (i % tilesetColumns) * (tile + tileSpacing);
        const int oy = tileMargin + (i / tilesetColumns) * (tile + tileSpacing);
        for (int k = 0; k < tile; ++k) {
            // Copies the four channels of one pixel from (sx, sy) to (tx, ty).
            auto copy = [&](int tx, int ty, int sx, int sy) {
                for (int c = 0; c < 4; ++c) image.at(tx, ty)[c] = image.at(sx, sy)[c];
            };
            // Reads come from inside the tile and writes go to its own ring, so the order doesn't
            // matter. Rings don't overlap: tile 0 ends at pixel 16 and owns 17, while tile 1 owns
            // 18 and starts at 19.
            copy(ox - 1, oy + k, ox, oy + k);
            copy(ox + tile, oy + k, ox + tile - 1, oy + k);
            copy(ox + k, oy - 1, ox + k, oy);
            copy(ox + k, oy + tile, ox + k, oy + tile - 1);
        }
        // The loop over the sides leaves out the ring's four corners; each takes the nearest
        // corner pixel of the tile.
        for (int c = 0; c < 4; ++c) {
            image.at(ox - 1, oy - 1)[c] = image.at(ox, oy)[c];
            image.at(ox + tile, oy - 1)[c] = image.at(ox + tile - 1, oy)[c];
            image.at(ox - 1, oy + tile)[c] = image.at(ox, oy + tile - 1)[c];
            image.at(ox + tile, oy + tile)[c] = image.at(ox + tile - 1, oy + tile - 1)[c];
        }
    }
    return image;
}

// Writes the gids row by row from the top. gids must hold one entry per cell.
std::string layerText(const std::string& name, const std::vector<int>& gids)
{
    std::string text = " <layer name=\"" + name + "\" width=\"28\" height=\"31\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            text += std::to_string(gids[static_cast<std::size_t>(y * columns + x)]);
            // A comma follows each number but the very last, also at line ends, giving 867 commas
            // for 868 numbers.
            if (x + 1 < columns || y + 1 < rows)
                text += ',';
        }
        text += '\n';
    }
    return text + "  </data>\n </layer>\n";
}

std::string mapText(const Maze& maze, int imageWidth, int imageHeight)
{
    // Gid 0 stands for an empty cell in a TMX map. A cell holds one character, so it is filled in
    // at most one of the three layers.
    std::vector<int> walls(columns * rows, 0), dots(columns * rows, 0), pills(columns * rows, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // Gids are tile indices plus one because the tileset's firstgid is 1: wall piece 10
            // becomes 11, the filler 17, a dot 27 and a pill 28.
            const std::size_t i = static_cast<std::size_t>(y * columns + x);
            if (maze.isWall(x, y))
                walls[i] = wallIndex(maze, x, y) + 1;
            if (maze.at(x, y) == '.')
                dots[i] = dotIndex + 1;
            if (maze.at(x, y) == 'o')
                pills[i] = pillIndex + 1;
        }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"28\" "
                       "height=\"31\" tilewidth=\"16\" tileheight=\"16\">\n";
    text += " <tileset firstgid=\"1\" name=\"PacManTiles\" tilewidth=\"16\" tileheight=\"16\" spacing=\"" +
            std::to_string(tileSpacing) + "\" margin=\"" + std::to_string(tileMargin) + "\" tilecount=\"" +
            std::to_string(tileCount) + "\" columns=\"" + std::to_string(tilesetColumns) + "\">\n";
    text += "  <image source=\"PacManTiles.png\" width=\"" + std::to_string(imageWidth) + "\" height=\"" +
            std::to_string(imageHeight) + "\"/>\n </tileset>\n";
    text += layerText("Walls", walls) + layerText("Collectables", dots) + layerText("Pills", pills);
    text += " <objectgroup name=\"Objects\">\n";
    int id = 1;
    for (const Spawn& s : maze.spawns) {
        // TMX counts y downwards, so the object takes top, while its y property is measured from
        // the map's bottom to the cell's lower edge. Row 23 gives top = 368 and yUp = (31 - 23 -
        // 1) * 16 = 112; the bottom row gives yUp = 0.
        const int x = s.column * tile, top = s.row * tile, yUp = (rows - s.row - 1) * tile;
        text += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + s.name + "SpawnPoint\" x=\"" +
                std::to_string(x) + "\" y=\"" + std::to_string(top) + "\" width=\"16\" height=\"16\">\n";
        text += "   <properties>\n    <property name=\"x\" type=\"int\" value=\"" + std::to_string(x) +
                "\"/>\n    <property name=\"y\" type=\"int\" value=\"" + std::to_string(yUp) +
                "\"/>\n   </properties>\n  </object>\n";
    }
    return text + " </objectgroup>\n</map>\n";
}

} // namespace

// Reads and checks the whole maze before writing, so a broken source leaves both outputs
// untouched. The tileset comes before the map, which records its size.
void writeMaze(const std::filesystem::path& source, const std::filesystem::path& folder)
{
    const Maze maze = readMaze(source);
    checkMaze(maze);
    const art::Raster tiles = tileset();
    art::writePng(folder / "PacManTiles.png", tiles);
    writeText(folder / "PacMan.tmx", mapText(maze, tiles.width, tiles.height));
}
