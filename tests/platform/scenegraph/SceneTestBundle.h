#pragma once

#include <filesystem>
#include <string>

#include "platform/scenegraph/SceneGLState.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScratchFolder.h"

// A bundle folder of small scene files made for the test, pointed to for its lifetime; the
// framework's texture and frame caches are emptied at both ends.
//
//   "atlas.png" 16 x 8 with the frame list "atlas.plist": "red.png" an 8 x 8 red square at the
//   left; "split.png" an 8 x 4 picture, left half green and right half blue, stored turned a
//   quarter clockwise in the 4 x 8 pixels at x 8.
//   "tiles.png" 20 x 10, magenta round two 8 x 8 tiles (margin 1, spacing 2): id 1 blue, id 2
//   yellow. "map.tmx": 3 x 2 tiles of 8 x 8, layer "Ground" with rows "1,0,2" and "0,2,1"
//   (top row first) and the object "Spawn" at (8, 0) in group "Objects" with property x = 3.
class SceneTestBundle {
public:
    static constexpr Rgba red{255, 0, 0, 255};
    static constexpr Rgba green{0, 255, 0, 255};
    static constexpr Rgba blue{0, 0, 255, 255};
    static constexpr Rgba yellow{255, 255, 0, 255};
    static constexpr Rgba magenta{255, 0, 255, 255};

    SceneTestBundle();
    ~SceneTestBundle();
    SceneTestBundle(const SceneTestBundle&) = delete;
    SceneTestBundle& operator=(const SceneTestBundle&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }
    void write(const std::string& name, const std::string& text) const;

    static std::string frameList(const std::string& frames, const std::string& metadata);
    static std::string standardFrameList();
    static std::string map(const std::string& layerData, const std::string& tileset);
    static std::string standardMap();
    static std::string standardTileset();

    // Empties the framework's caches (needs the GL lock for the textures).
    static void emptyCaches();

private:
    ScratchFolder folder_{"vantor-scene"};
};

// A GL test with the scene bundle; the caches are emptied while the GL lock is still held.
class SceneGLTest : public HeadlessGLTest {
protected:
    void TearDown() override
    {
        platform::SceneGLState::resetVertexAttribs();
        SceneTestBundle::emptyCaches();
        HeadlessGLTest::TearDown();
    }

    SceneTestBundle bundle;
};
