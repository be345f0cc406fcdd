/*
 * Writes a throwaway resource folder, loads a scene from it and times drawing that scene against a
 * reference pass. BM_SceneGraphScene_1280x720 points the resource lookup at the folder before
 * setup, because createLayer loads the map and atlas by bare file name. createLayer fills the
 * layer, schedules its updates and records in complete whether everything loaded, which the
 * benchmark checks before it times anything. Each scene draw first advances the effect by a fixed
 * step. Both outcomes then share one cleanup, which drops the effect, the shared caches and the
 * folder.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "effects/games/scenegraph/SceneGraphEffect.h"
#include "platform/media/BundleResources.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneLayer.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneSpriteBatch.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTextLabel.h"
#include "platform/scenegraph/SceneTexture.h"
#include "platform/scenegraph/SceneTileMap.h"

// A game-sized scene through its effect host at 1280 x 720: a 28 x 31 tile map, 500 sprites of
// one atlas in a batch, moving every frame, and 40 labels, one of them retyped every frame.
// Each measured frame alternates with the plain textured-quad pass of the same size and both are
// finished before their clocks stop; the counter "ratio" is the median of the frames' time over
// their reference pass (target: at most 2).

namespace {

// The map's pixel size, 28 * 16 = 448 by 31 * 16 = 496, is written out as literals in the sprite
// wrap, the start positions and scaleScene, and the TMX text repeats 28, 31 and 16, so a change
// here must be carried to all of them.
constexpr int mapColumns = 28, mapRows = 31, tileSide = 16;
constexpr int spriteCount = 500, labelCount = 40;

void writePng(const std::filesystem::path& path, const platform::Image& image)
{
    // When encoding yields nothing, no file is created and no error is raised here.
    if (const auto png = platform::ImageCodec::encodePng(image))
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                    static_cast<std::streamsize>(png->size()));
}

// Colour depends on the column index alone, so neighbouring cells differ: cell 6 gets red 60 + 40
// * 1 = 100 and green 200 - 30 * 2 = 140.
platform::Image stripes(int width, int height, int cell)
{
    platform::Image image = platform::Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const int index = x / cell;
            p[0] = static_cast<std::uint8_t>(60 + 40 * (index % 5));
            p[1] = static_cast<std::uint8_t>(200 - 30 * (index % 4));
            // A diagonal two pixels wide crosses each cell, for example at (5, 12), where 17 % 16
            // = 1. The first row and column of a cell are transparent.
            p[2] = static_cast<std::uint8_t>((x + y) % cell < 2 ? 255 : 90);
            p[3] = (x % cell == 0 || y % cell == 0) ? 0 : 255;
        }
    return image;
}

// The bench's own bundle: an atlas of eight 16 x 16 frames and a map over a tileset of eight tiles.
std::filesystem::path writeBundle()
{
    // The string must be writable, since mkdtemp replaces the six X characters in place to give
    // every call its own folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-scene-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    writePng(folder / "benchAtlas.png", stripes(128, 16, 16));
    writePng(folder / "benchTiles.png", stripes(128, 16, 16));
    std::string frames;
    for (int i = 0; i < 8; ++i)
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(16 * i) +
                  ",0},{16,16}}</string><key>rotated</key><false/></dict>";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(folder / "benchAtlas.plist")
        << "<plist><dict><key>frames</key><dict>" << frames
        << "</dict><key>metadata</key><dict><key>textureFileName</key><string>benchAtlas.png</string>"
           "</dict></dict></plist>";
    std::string csv;
    for (int y = 0; y < mapRows; ++y)
        for (int x = 0; x < mapColumns; ++x) {
            // Walls are the outer border plus every third column on even rows. Tile ids start at
            // firstgid 1 and 0 leaves a cell empty: (3, 2) becomes 1 + 5 % 8 = 6, while (4, 2)
            // becomes 0.
            const bool wall = x == 0 || y == 0 || x == mapColumns - 1 || y == mapRows - 1 || (x % 3 == 0 && y % 2 == 0);
            csv += std::to_string(wall ? 1 + (x + y) % 8 : 0) + (x + 1 < mapColumns || y + 1 < mapRows ? "," : "");
        }
    std::ofstream(folder / "benchMap.tmx")
        << "<map orientation=\"orthogonal\" width=\"28\" height=\"31\" tilewidth=\"16\" tileheight=\"16\">"
           "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\"><image source=\"benchTiles.png\"/></tileset>"
           "<layer name=\"Walls\" width=\"28\" height=\"31\"><data encoding=\"csv\">"
        << csv << "</data></layer></map>";
    return folder;
}

class BenchLayer : public platform::SceneLayer {
public:
    void update(float dt) override
    {
        ++frame;
        // Odd sprites drift right and even ones left at 30 units a second, half a unit in a 1/60 s
        // step. Leaving one side re-enters at the other, so x = -0.5 becomes 447.5.
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            platform::Point p = sprites[i]->position();
            p.x += (i % 2 ? 30.0f : -30.0f) * dt;
            if (p.x < 0) p.x += 448;
            if (p.x > 448) p.x -= 448;
            sprites[i]->setPosition(p);
            sprites[i]->setRotation(sprites[i]->rotation() + 45 * dt);
        }
        // The counter makes the string differ at each update. retyped is dereferenced unchecked,
        // so it has to be set before updates run.
        retyped->setString("FRAME " + std::to_string(frame));
    }

    // The same sprite objects that the batch holds as children, so moving them here moves what is
    // drawn.
    std::vector<std::shared_ptr<platform::SceneSprite>> sprites;
    std::shared_ptr<platform::SceneTextLabel> retyped;
    int frame = 0;
};

class BenchSceneEffect : public SceneGraphEffect {
public:
    void createLayer() override
    {
        auto layer = std::make_shared<BenchLayer>();
        auto map = platform::SceneTileMap::withTMXFile("benchMap.tmx");
        if (map)
            layer->addChild(map, -1);
        // The frames must be registered before the loop below asks for sprites by frame name.
        platform::SceneSpriteFrames::shared().addSpriteFramesWithFile("benchAtlas.plist");
        auto batch = platform::SceneSpriteBatch::withFile("benchAtlas.png");
        for (int i = 0; batch && i < spriteCount; ++i) {
            auto sprite = platform::SceneSprite::withSpriteFrameName("f" + std::to_string(i % 8) + ".png");
            if (!sprite)
                break;
            // The multipliers share no factor with 448 and 496, which scatters the sprites without
            // a random source and repeats the layout in every run: sprite 13 starts at (33, 193).
            sprite->setPosition({static_cast<float>((i * 37) % 448), static_cast<float>((i * 53) % 496)});
            batch->addChild(sprite);
            layer->sprites.push_back(sprite);
        }
        if (batch)
            layer->addChild(batch, 1);
        for (int i = 0; i < labelCount; ++i) {
            auto label = platform::SceneTextLabel::make("SCAN MODE 03958", {150, 12}, platform::SceneTextAlignment::Left,
                                                        "Helvetica", 12);
            // Three columns with rows 36 apart; the last label, 39, lands at (80, 480), still
            // inside the 496 high scene.
            label->setPosition({static_cast<float>(80 + (i % 3) * 150), static_cast<float>(12 + (i / 3) * 36)});
            layer->addChild(label, 2);
            if (i == 0)
                layer->retyped = label;
        }
        sceneNode()->addChild(layer);
        layer->scheduleUpdate();
        // A sprite that could not be made ends the loop early, leaving fewer than 500 and complete
        // false.
        complete = map && batch && static_cast<int>(layer->sprites.size()) == spriteCount && layer->retyped;
    }
    void scaleScene() override { scaleSceneForSize(448, 496, false); }

    bool complete = false;
};

} // namespace

static void BM_SceneGraphScene_1280x720(benchmark::State& state)
{
    GLBenchScope gl(state);
    if (!gl)
        return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    const std::filesystem::path folder = writeBundle();
    platform::BundleResources::setFolderForTesting(folder);
    auto effect = std::make_shared<BenchSceneEffect>();
    effect->setSize({1280, 720});
    effect->setFullSize({1280, 720});
    effect->setStableSize({1280, 720});
    effect->setFullScreen(true);
    effect->createShader();
    effect->setup();
    if (!effect->complete) {
        // Skipping does not return, so the cleanup below still runs.
        state.SkipWithError("the bench scene cannot be built");
    } else {
        std::int64_t frame = 0;
        auto drawScene = [&] {
            reference.bindTarget();
            glClear(GL_COLOR_BUFFER_BIT);
            effect->advanceTime(1.0f / 60, ++frame);
            effect->draw();
        };
        // One untimed draw keeps first-use work out of the measured pairs.
        drawScene();
        const auto drawReference = [&] { reference.draw(); };
        PassPairs pairs;
        timePairs(state, pairs, drawScene, drawReference);
        reportPairs(state, pairs, 2);
    }
    effect.reset();
    // These caches are shared beyond this effect and would otherwise keep the bench's frames and
    // textures after its folder is gone.
    platform::SceneSpriteFrames::shared().removeSpriteFrames();
    platform::SceneTexture::removeAllCachedTextures();
    platform::BundleResources::setFolderForTesting({});
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing.
    std::filesystem::remove_all(folder, ignored);
    // Enabled attribute arrays are context state and would stay on for whatever draws next in the
    // same context.
    for (GLuint index = 0; index < 8; ++index)
        glDisableVertexAttribArray(index);
}
BENCHMARK(BM_SceneGraphScene_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
