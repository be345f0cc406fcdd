/*
 * Draws one grid of tiles as a single triangle list. The grid of ids is the source of truth, and
 * the vertices are a cache built from it in draw after the first use or a removal has marked them
 * dirty. Rows count down from the top in the grid and in the tileset picture, while layer space
 * has y going up, so positions are flipped and texture coordinates are not. The tileset is shared
 * and read-only here.
 */
#include "platform/scenegraph/SceneTileLayer.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneShaderProgram.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {

// The caller checks holds first, since gid - firstGid is unsigned and wraps for a smaller id. With
// firstGid 1, 4 columns, 32 pixel tiles, margin 1 and spacing 2, gid 6 is local tile 5, so column
// 1, row 1, and its corner lies at 1 + 1 * (32 + 2) = 35 both ways.
Rect SceneTileset::rectForGid(std::uint32_t gid) const
{
    const int local = static_cast<int>(gid - firstGid);
    const int column = columns > 0 ? local % columns : 0;
    const int row = columns > 0 ? local / columns : 0;
    return Rect::make(static_cast<float>(margin) + static_cast<float>(column) * (tileSize.width + static_cast<float>(spacing)),
                      static_cast<float>(margin) + static_cast<float>(row) * (tileSize.height + static_cast<float>(spacing)),
                      tileSize.width, tileSize.height);
}

// `gids` must hold columns * rows ids, row by row from the top, because later lookups check x and
// y against the grid and not against the vector. The tileset must not be null.
SceneTileLayer::SceneTileLayer(std::string name, int columns, int rows, Size mapTileSize,
                               std::vector<std::uint32_t> gids, std::shared_ptr<const SceneTileset> tileset)
    : name_(std::move(name)), columns_(columns), rows_(rows), mapTileSize_(mapTileSize), gids_(std::move(gids)),
      tileset_(std::move(tileset))
{
    tileCount_ = static_cast<int>(std::count_if(gids_.begin(), gids_.end(), [](std::uint32_t gid) { return gid != 0; }));
    setContentSize({static_cast<float>(columns_) * mapTileSize_.width, static_cast<float>(rows_) * mapTileSize_.height});
}

std::uint32_t SceneTileLayer::tileGIDAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_)
        return 0;
    return gids_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)];
}

void SceneTileLayer::removeTileAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_)
        return;
    std::uint32_t& gid =
        gids_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)];
    // An empty cell returns early, so removing the same tile twice lowers tileCount_ once.
    if (gid == 0)
        return;
    gid = 0;
    --tileCount_;
    // The rebuild waits for the next draw, so many removals in between cost one pass.
    verticesDirty_ = true;
}

Point SceneTileLayer::positionAt(int x, int y) const
{
    // With 10 rows of 32 pixels, row 0 sits at y = 9 * 32 = 288 and row 9 at y = 0.
    return {static_cast<float>(x) * mapTileSize_.width, static_cast<float>(rows_ - 1 - y) * mapTileSize_.height};
}

const std::shared_ptr<SceneTexture>& SceneTileLayer::texture() const { return tileset_->texture; }

void SceneTileLayer::rebuildVertices()
{
    vertices_.clear();
    vertices_.reserve(static_cast<std::size_t>(tileCount_) * 6);
    const SceneTileset& set = *tileset_;
    const float imageW = static_cast<float>(set.imageWidth), imageH = static_cast<float>(set.imageHeight);
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_; ++x) {
            const std::uint32_t gid = tileGIDAt(x, y);
            if (gid == 0 || !set.holds(gid))
                continue;
            const Rect source = set.rectForGid(gid);
            const Point p = positionAt(x, y);
            const float x2 = p.x + set.tileSize.width, y2 = p.y + set.tileSize.height;
            // Pixels become fractions of the picture: a tile at x = 35, 32 wide, in a picture 136
            // wide spans 35/136 to 67/136.
            const float left = source.origin.x / imageW, right = (source.origin.x + source.size.width) / imageW;
            const float top = source.origin.y / imageH, bottom = (source.origin.y + source.size.height) / imageH;
            // The lower corners take `bottom` and the upper ones `top`, because t grows downwards
            // while y grows upwards.
            const SceneVertex corners[4] = {{p.x, p.y, 255, 255, 255, 255, left, bottom},
                                            {x2, p.y, 255, 255, 255, 255, right, bottom},
                                            {p.x, y2, 255, 255, 255, 255, left, top},
                                            {x2, y2, 255, 255, 255, 255, right, top}};
            // Two triangles share the diagonal from lower right to upper left, giving six vertices
            // a tile, as reserved above.
            for (const int i : {0, 1, 2, 2, 1, 3})
                vertices_.push_back(corners[i]);
        }
    verticesDirty_ = false;
}

void SceneTileLayer::draw()
{
    if (!tileset_->texture)
        return;
    const auto program = SceneShaderProgram::tileProgram();
    if (!program)
        return;
    if (verticesDirty_)
        rebuildVertices();
    program->use();
    program->setUniformsForBuiltins();
    // Set after use(), since glUniform1f writes to the current program. Opacity travels as a
    // uniform, so fading a layer needs no new vertices.
    glUniform1f(program->uniformLocation("u_opacity"), static_cast<float>(opacity()) / 255.0f);
    SceneGLState::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sceneDrawTriangles(vertices_, *tileset_->texture, SceneGLState::position | SceneGLState::texCoord);
}

} // namespace platform
