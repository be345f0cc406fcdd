/*
 * Builds the triangles of one picture panel and draws lots for its embedded effect. A decoded
 * shape code takes one of two paths: for a rectangle the grouper gives texture quad and half
 * sizes, any other kind goes to the renderer as a shape of radius 1. Both paths only queue
 * triangles, which are drawn when the renderer flushes.
 */
#include "effects/shape/panels/PanelPieces.h"

#include "effects/shape/panels/PanelGrouper.h"
#include "effects/shape/panels/ShapeCode.h"
#include "effects/shape/panels/ShapeRenderer.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"

void panelRectangle(float x, float y, float z, float sx, float sy, const float quad[8], float vertices[18],
                    float tcoords[12]) {
    const float corners[4][3] = {{x - sx, y + sy, z}, {x + sx, y + sy, z}, {x - sx, y - sy, z}, {x + sx, y - sy, z}};
    // Top left, bottom left, top right; bottom left, top right, bottom right.
    const int order[6] = {0, 2, 1, 2, 1, 3};
    // One index picks both position and picture corner: at k = 1 it is 2, so floats 3 to 5 take
    // the bottom left and tcoords 2 and 3 take quad[4] and quad[5].
    for (int k = 0; k < 6; ++k) {
        for (int c = 0; c < 3; ++c) vertices[k * 3 + c] = corners[order[k]][c];
        tcoords[k * 2] = quad[order[k] * 2];
        tcoords[k * 2 + 1] = quad[order[k] * 2 + 1];
    }
}

void addPanelRectangle(ShapeRenderer& renderer, float x, float y, float z, float sx, float sy, const float quad[8]) {
    float vertices[18], tcoords[12];
    panelRectangle(x, y, z, sx, sy, quad, vertices, tcoords);
    renderer.addTriangles(vertices, tcoords, 2);
}

platform::Size addPanel(ShapeRenderer& renderer, PanelGrouper& grouper, int shapeCode, const Vec3& p, float angle) {
    const ShapeCode code = ShapeCode::decode(shapeCode);
    float quad[8];
    if (code.kind == ShapeCode::Kind::Rectangle) {
        float info[3];
        grouper.getTextureCoords(quad, info);
        addPanelRectangle(renderer, p[0], p[1], -p[2], info[0], info[1], quad);
        return {info[0], info[1]};
    }
    grouper.getTextureCoords(quad, 1.0f);
    renderer.drawShape(code, p[0], p[1], 1, 1, angle, quad, -p[2]);
    return {1, 1};
}

std::shared_ptr<StandardEffect> randomEmbeddedEffect(const std::vector<std::shared_ptr<Effect>>& embeddable) {
    if (!(randomFloat() > 0.7f) || embeddable.empty()) return nullptr;
    // The unsigned cast comes before the remainder, so a negative random number still gives a
    // valid index. An entry that is no StandardEffect becomes null.
    const auto index = static_cast<std::size_t>(randomNext()) % embeddable.size();
    return std::dynamic_pointer_cast<StandardEffect>(embeddable[index]);
}
