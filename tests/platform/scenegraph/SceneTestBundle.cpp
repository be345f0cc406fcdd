/*
 * Builds a small, known set of scene files on disk for the scene graph tests. The constructor
 * points the bundle lookup at its own scratch folder, paints two sheets in memory and saves each
 * as a PNG beside the text file that describes it; the destructor takes the lookup away again. The
 * text builders are static and hold no state, so a test can make its own variant with frameList or
 * map and save it through write. Pixel positions in the constructor and numbers in the text
 * builders describe the same pictures and must change together.
 */
#include "tests/platform/scenegraph/SceneTestBundle.h"

#include <cstdlib>
#include <fstream>

#include "platform/media/BundleResources.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTexture.h"

namespace {

// Covers x0 up to but not including x0 + w, and likewise for y. Nothing here clips to the image,
// so the caller keeps the rectangle inside it.
void paint(platform::Image& image, int x0, int y0, int w, int h, Rgba colour)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(colour.r);
            p[1] = static_cast<std::uint8_t>(colour.g);
            p[2] = static_cast<std::uint8_t>(colour.b);
            p[3] = static_cast<std::uint8_t>(colour.a);
        }
}

void writePng(const std::filesystem::path& path, const platform::Image& image)
{
    const auto png = platform::ImageCodec::encodePng(image);
    // A failed ASSERT returns from this function only: the test is marked as failed, but the
    // constructor carries on without that file.
    ASSERT_TRUE(png.has_value());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                static_cast<std::streamsize>(png->size()));
}

} // namespace

SceneTestBundle::SceneTestBundle()
{
    platform::BundleResources::setFolderForTesting(folder());

    platform::Image atlas = platform::Image::blank(16, 8);
    paint(atlas, 0, 0, 8, 8, red);
    // The 8 x 4 picture turned a quarter clockwise: its left half lands on top.
    paint(atlas, 8, 0, 4, 4, green);
    // Source pixel (x, y) of the picture is stored at (11 - y, x): its top left (0, 0), green,
    // goes to (11, 0), and its top right (7, 0), blue, to (11, 7).
    paint(atlas, 8, 4, 4, 4, blue);
    writePng(folder() / "atlas.png", atlas);
    write("atlas.plist", standardFrameList());

    platform::Image tiles = platform::Image::blank(20, 10);
    paint(tiles, 0, 0, 20, 10, magenta);
    // With margin 1 and spacing 2 the second tile starts at 1 + 8 + 2 = 11. The magenta left
    // around both shows up when sampling strays outside a tile.
    paint(tiles, 1, 1, 8, 8, blue);
    paint(tiles, 11, 1, 8, 8, yellow);
    writePng(folder() / "tiles.png", tiles);
    write("map.tmx", standardMap());
}

SceneTestBundle::~SceneTestBundle()
{
    // folder_ is destroyed after this body, so the lookup lets go of the folder first.
    platform::BundleResources::setFolderForTesting({});
}

void SceneTestBundle::emptyCaches()
{
    platform::SceneSpriteFrames::shared().removeSpriteFrames();
    platform::SceneTexture::removeAllCachedTextures();
}

void SceneTestBundle::write(const std::string& name, const std::string& text) const
{
    std::ofstream(folder() / name, std::ios::binary) << text;
}

// Both arguments are pasted in unescaped as plist key and value pairs, so they must already be
// well-formed XML.
std::string SceneTestBundle::frameList(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>frames</key><dict>" + frames + "</dict>\n<key>metadata</key><dict>" + metadata +
           "</dict>\n</dict></plist>\n";
}

std::string SceneTestBundle::standardFrameList()
{
    // The frame of the rotated picture gives its upright size, 8 x 4, although it covers 4 x 8
    // pixels of the sheet. The two frames are also spelled with and without spaces, so a reader
    // has to take both.
    return frameList("<key>red.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                     "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceSize</key><string>{8,8}</string></dict>"
                     "<key>split.png</key><dict><key>frame</key><string>{{8, 0}, {8, 4}}</string>"
                     "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                     "<key>sourceSize</key><string>{8,4}</string></dict>",
                     "<key>textureFileName</key><string>atlas.png</string><key>size</key><string>{16,8}</string>");
}

std::string SceneTestBundle::standardTileset()
{
    // The source names an art directory, while the constructor saves tiles.png at the top of the
    // folder; finding it takes a lookup by bare file name.
    return "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"8\" tileheight=\"8\" spacing=\"2\" margin=\"1\">"
           "<image source=\"art/tiles.png\" width=\"20\" height=\"10\"/></tileset>";
}

// The layer data must bring its own data element, with six tile ids for the fixed 3 x 2 size.
std::string SceneTestBundle::map(const std::string& layerData, const std::string& tileset)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" "
           "tileheight=\"8\">\n" + tileset + "\n<layer name=\"Ground\" width=\"3\" height=\"2\">" + layerData +
           "</layer>\n<objectgroup name=\"Objects\"><object name=\"Spawn\" x=\"8\" y=\"0\" width=\"8\" height=\"8\">"
           "<properties><property name=\"x\" value=\"3\"/></properties></object></objectgroup>\n</map>\n";
}

std::string SceneTestBundle::standardMap()
{
    // Ids count from firstgid 1, so 1 and 2 are the two tiles and 0 is an empty cell.
    return map("<data encoding=\"csv\">\n1,0,2,\n0,2,1\n</data>", standardTileset());
}
