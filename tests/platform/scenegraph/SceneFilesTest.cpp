/*
 * Loads sprite frame lists, pictures and tile maps from a test bundle and checks both what good
 * files give and how bad ones are refused. The failure tests share one pattern: a table pairs
 * broken content with a piece of the expected message, and each case is written to the bundle,
 * loaded and compared. A refused load returns null or false and fills the error string with the
 * kind of loader, the file name and the reason. The last test checks that sprites from one texture
 * are drawn together by a batch.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneSpriteBatch.h"
#include "platform/scenegraph/SceneSpriteFrame.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTexture.h"
#include "platform/scenegraph/SceneTileLayer.h"
#include "platform/scenegraph/SceneTileMap.h"
#include "platform/scenegraph/SceneVertex.h"
#include "tests/platform/scenegraph/SceneTestBundle.h"

using namespace platform;

namespace {

// Adds nothing to the fixture it inherits; it only gives these tests a suite name of their own.
class SceneFilesTest : public SceneGLTest {};

// Builds one entry for the frames dictionary of a property list: the name as key, then a dict with
// the rectangle and the rotated flag. Entries can be joined with + to make a longer list. The name
// is not escaped, so it must not contain XML markup.
std::string frame(const std::string& name, const std::string& rect, bool rotated = false)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "</dict>";
}

// The smallest metadata the loader accepts: just the texture's file name. Cases below reuse it
// where the fault lies elsewhere, so that the missing texture name is not what gets reported.
const std::string atlasMetadata = "<key>textureFileName</key><string>atlas.png</string>";

TEST_F(SceneFilesTest, AFrameListGivesNamedFramesOfItsTexture)
{
    std::string error;
    ASSERT_TRUE(SceneSpriteFrames::shared().addSpriteFramesWithFile("atlas.plist", &error)) << error;
    const auto split = SceneSpriteFrames::shared().spriteFrameByName("split.png");
    const auto red = SceneSpriteFrames::shared().spriteFrameByName("red.png");
    ASSERT_TRUE(split && red);
    // The rectangle keeps the unturned size of 8 x 4 although the frame is stored turned, when it
    // covers 4 x 8 pixels of the texture.
    EXPECT_EQ(split->rect(), Rect::make(8, 0, 8, 4));
    EXPECT_TRUE(split->isRotated());
    EXPECT_EQ(split->originalSize(), (Size{8, 4}));
    EXPECT_FALSE(red->isRotated());
    // Compares pointers, not contents: frames of one list share a single texture object, which is
    // what lets a batch draw them together.
    EXPECT_EQ(split->texture(), red->texture());
    EXPECT_EQ(split->texture(), SceneTexture::cachedTexture("atlas.png")) << "the texture comes from the file cache";
    EXPECT_EQ(SceneSpriteFrames::shared().spriteFrameByName("blue.png"), nullptr);

    const auto sprite = SceneSprite::withSpriteFrameName("split.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), (Size{8, 4}));
    EXPECT_EQ(SceneSprite::withSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(SceneFilesTest, APictureThatIsMissingOrBrokenGivesNoSpriteAndSaysWhy)
{
    // Starts with the first four bytes of a PNG signature and then goes wrong, so the file exists
    // but its content has to be rejected. The hex escape ends before the P, which is not a hex
    // digit.
    bundle.write("broken.png", "\x89PNG not really");
    // The first two reasons are prefixes that must be followed by the actual cause. The third name
    // climbs out of the bundle with "..", so it is turned down as a name.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"absent.png", "SceneTexture: \"absent.png\": "}, {"broken.png", "SceneTexture: \"broken.png\": "},
                 {"../atlas.png", "is not a bundle name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(SceneSprite::withFile(c.name, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Strictly greater, so a message that stops after the quoted file name fails.
        EXPECT_GT(error.size(), std::string(c.reason).size()) << "a reason follows the name";
    }
    const auto sprite = SceneSprite::withFile("atlas.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), (Size{16, 8}));
}

TEST_F(SceneFilesTest, BrokenFrameListsAddNothingAndSayWhy)
{
    // Each list has one fault. Frame b.png spans y = 2 to 10 in a texture 8 high, and the good
    // a.png beside it must be dropped as well. Frame c.png would fit upright, from x = 10 to 14,
    // but turned it is 8 wide and reaches 18, past the width of 16.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not XML", "<plist><dict><key>frames</key>", "is not XML"},
        {"not a plist", "<dict/>", "is not a property list"},
        {"no frames", "<plist><dict><key>metadata</key><dict>" + atlasMetadata + "</dict></dict></plist>",
         "has no frames"},
        {"no texture", SceneTestBundle::frameList(frame("a.png", "{{0,0},{8,8}}"), ""), "names no texture file"},
        {"malformed rectangle", SceneTestBundle::frameList(frame("a.png", "{{0,0},{8}}"), atlasMetadata),
         "frame \"a.png\" has no usable rectangle"},
        {"frame below its texture",
         SceneTestBundle::frameList(frame("a.png", "{{0,0},{8,8}}") + frame("b.png", "{{0,2},{8,8}}"), atlasMetadata),
         "frame \"b.png\" lies outside its texture (16 x 8)"},
        {"turned frame across the edge", SceneTestBundle::frameList(frame("c.png", "{{10,0},{4,8}}", true), atlasMetadata),
         "frame \"c.png\" lies outside its texture"},
        {"missing picture",
         SceneTestBundle::frameList(frame("a.png", "{{0,0},{8,8}}"),
                                    "<key>textureFileName</key><string>missing.png</string>"),
         "its texture cannot be loaded: SceneTexture: \"missing.png\""},
        {"wrong texture size",
         SceneTestBundle::frameList(frame("a.png", "{{0,0},{8,8}}"), atlasMetadata + "<key>size</key><string>{32,8}</string>"),
         "its texture is 16 x 8 but the list gives another size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases overwrite the same file, so each load has to read the text just written and
        // not remember an earlier one.
        bundle.write("broken.plist", c.text);
        std::string error;
        EXPECT_FALSE(SceneSpriteFrames::shared().addSpriteFramesWithFile("broken.plist", &error));
        EXPECT_EQ(error.rfind("SceneSpriteFrames: \"broken.plist\": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Checked after each case, so a single frame left behind by one list would also fail the
        // cases after it.
        EXPECT_EQ(SceneSpriteFrames::shared().count(), 0u) << "a list is taken whole or not at all";
    }
    std::string error;
    EXPECT_FALSE(SceneSpriteFrames::shared().addSpriteFramesWithFile("absent.plist", &error));
    EXPECT_NE(error.find("\"absent.plist\": cannot be read"), std::string::npos) << error;
}

TEST_F(SceneFilesTest, AMapGivesItsLayersObjectsAndSizes)
{
    std::string error;
    const auto map = SceneTileMap::withTMXFile("map.tmx", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->mapSize(), (Size{3, 2}));
    EXPECT_EQ(map->tileSize(), (Size{8, 8}));
    // 3 tiles of 8 across and 2 down give 24 x 16.
    EXPECT_EQ(map->contentSize(), (Size{24, 16}));
    const auto ground = map->layerNamed("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(map->layerNamed("Walls"), nullptr);
    // Indexed by row first, so the lookup is expected[y][x] while tileGIDAt takes x first. Row 0
    // is the top row and 0 marks an empty cell.
    const std::uint32_t expected[2][3] = {{1, 0, 2}, {0, 2, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(ground->tileGIDAt(x, y), expected[y][x]) << x << ", " << y;
    // Cells outside the map read as 0, the same as empty ones, so callers cannot tell the two
    // apart by the id.
    EXPECT_EQ(ground->tileGIDAt(-1, 0), 0u);
    EXPECT_EQ(ground->tileGIDAt(3, 0), 0u);
    EXPECT_EQ(ground->tileGIDAt(0, 2), 0u);
    EXPECT_EQ(ground->positionAt(0, 0), (Point{0, 8})) << "row 0 is the top row";
    // Counts filled cells only: four of the six. Of the three removals below just the first hits a
    // tile, which leaves 3.
    EXPECT_EQ(ground->tileCount(), 4);
    ground->removeTileAt(2, 0);
    ground->removeTileAt(1, 0); // already empty
    ground->removeTileAt(9, 9); // outside
    EXPECT_EQ(ground->tileGIDAt(2, 0), 0u);
    EXPECT_EQ(ground->tileCount(), 3);

    const SceneObjectGroup* objects = map->objectGroupNamed("Objects");
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(map->objectGroupNamed("Others"), nullptr);
    const SceneTileObject* spawn = objects->objectNamed("Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->x, 8);
    EXPECT_EQ(spawn->y, 8) << "the lower left corner, counted upwards";
    // Custom properties are separate from the object's own fields: the property x is 3 while the
    // field x is 8, and asking for y gives no value although the field y is 8.
    EXPECT_EQ(spawn->intProperty("x"), 3);
    EXPECT_EQ(spawn->intProperty("y"), std::nullopt);
    EXPECT_EQ(objects->objectNamed("Other"), nullptr);
}

TEST_F(SceneFilesTest, BrokenMapsGiveNothingAndSayWhy)
{
    const std::string tileset = SceneTestBundle::standardTileset();
    const std::string csv = "<data encoding=\"csv\">1,0,2,0,2,1</data>";
    // Each variant is the working map with one change. The counts 10, 8 and 9 are the lengths of
    // the text being replaced or skipped, so they must change along with it. If the searched text
    // were absent, replace would throw.
    std::string isometric = SceneTestBundle::standardMap();
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    std::string noLayer = SceneTestBundle::standardMap();
    noLayer.erase(noLayer.find("<layer"), noLayer.find("</layer>") + 8 - noLayer.find("<layer"));
    std::string missingPicture = tileset;
    missingPicture.replace(missingPicture.find("tiles.png"), 9, "other.png");
    // The map has 3 x 2 = 6 cells, so three ids are too few and seven too many. The tileset offers
    // ids 1 and 2, which makes 3 the first id out of range; 0 is allowed because it means no tile.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not XML", "<map orientation=\"orthogonal\"", "is not XML"},
        {"not a map", "<tileset/>", "is not a TMX map"},
        {"not orthogonal", isometric, "is not an orthogonal map"},
        {"no tileset", SceneTestBundle::map(csv, ""), "has no tileset"},
        {"missing tileset picture", SceneTestBundle::map(csv, missingPicture),
         "its tileset picture cannot be loaded: SceneTexture: \"other.png\""},
        {"no layer", noLayer, "has no tile layer"},
        {"too few tiles", SceneTestBundle::map("<data encoding=\"csv\">1,0,2</data>", tileset),
         "layer \"Ground\" has 3 tiles where the map has 6 cells"},
        {"too many tiles", SceneTestBundle::map("<data encoding=\"csv\">1,0,2,0,2,1,1</data>", tileset),
         "layer \"Ground\" has more tiles than the map has cells"},
        {"not numbers", SceneTestBundle::map("<data encoding=\"csv\">1,0,x,0,2,1</data>", tileset),
         "not a list of tile ids"},
        {"id past the tileset", SceneTestBundle::map("<data encoding=\"csv\">1,0,3,0,2,1</data>", tileset),
         "layer \"Ground\" uses tile id 3, past its tileset's 1 to 2"},
        {"base64", SceneTestBundle::map("<data encoding=\"base64\">AQAAAA==</data>", tileset), "base64 data"},
        {"compressed", SceneTestBundle::map("<data encoding=\"base64\" compression=\"zlib\">eJw=</data>", tileset),
         "compressed data"},
        {"XML tiles", SceneTestBundle::map("<data><tile gid=\"1\"/></data>", tileset), "data that is not CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bundle.write("broken.tmx", c.text);
        std::string error;
        EXPECT_EQ(SceneTileMap::withTMXFile("broken.tmx", &error), nullptr);
        EXPECT_EQ(error.rfind("SceneTileMap: \"broken.tmx\": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(SceneTileMap::withTMXFile("absent.tmx", &error), nullptr);
    EXPECT_NE(error.find("\"absent.tmx\": cannot be read"), std::string::npos) << error;
}

TEST_F(SceneFilesTest, ABatchDrawsAllItsSpritesInOneDrawAndRefusesOtherTextures)
{
    ASSERT_TRUE(SceneSpriteFrames::shared().addSpriteFramesWithFile("atlas.plist"));
    const auto batch = SceneSpriteBatch::withFile("atlas.png");
    ASSERT_TRUE(batch);
    // Both frames come from atlas.png, the batch's own texture. Each sprite gets its child after
    // joining the batch, so the single draw has to cover 100 sprites on two levels.
    for (int i = 0; i < 50; ++i) {
        auto sprite = SceneSprite::withSpriteFrameName(i % 2 ? "red.png" : "split.png");
        sprite->setPosition({static_cast<float>(i), 0});
        batch->addChild(sprite);
        sprite->addChild(SceneSprite::withSpriteFrameName("red.png"));
    }
    // This sprite has another texture, so the batch leaves it out and the count of direct children
    // stays at 50.
    batch->addChild(SceneSprite::withFile("tiles.png"));
    EXPECT_EQ(batch->children().size(), 50u);

    RenderTarget target(8, 8);
    // The counter keeps running across draws, so only the difference around the visit means
    // anything.
    const std::uint64_t before = sceneDrawCallCount();
    batch->visit();
    EXPECT_EQ(sceneDrawCallCount() - before, 1u);
}

} // namespace
