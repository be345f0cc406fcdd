#include "effects/games/physics/PinballTable.h"

#include <box2d/box2d.h>

#include <vector>

namespace {

constexpr float bumperRadius = 3.5f;

struct Box {
    b2Vec2 position;
    float halfWidth, halfHeight;
};

struct Polygon {
    b2Vec2 position;
    std::vector<b2Vec2> vertices;
};

const Box boxes[] = {
    {{0, 24.642857f}, 1, 24.642857f},     // left wall
    {{40, 24.642857f}, 1, 24.642857f},    // right wall
    {{20, 0}, 20, 1},                     // top wall
    {{36.5f, 30.80357f}, 0.5f, 18.482143f}, // plunger lane wall
    {{38, 49.285713f}, 2, 0.5f},          // plunger floor
};

const Polygon polygons[] = {
    {{0, 49.285713f}, {{0.5f, -0.866025f}, {10.397433f, 4.84826f}, {9.897433f, 5.714286f}, {0, 0}}}, // left slope
    {{37, 49.285713f}, {{0, 0}, {-9.897433f, 5.714286f}, {-10.397433f, 4.84826f}, {-0.5f, -0.866025f}}}, // right slope
    {{1, 1}, {{0, 0}, {8.378572f, 0}, {0, 8.378572f}}},                                   // top-left corner
    {{39, 1}, {{0, 0}, {0, 8.378572f}, {-10.378572f, 0}}},                                // top-right corner
    {{1, 17.25f}, {{0, 0}, {6, 4.928571f}, {6, 9.857142f}, {0, 14.785713f}}},             // left side block
    {{4, 47.285713f}, {{0, -4.928571f}, {8, 5.421429f}, {0, 0}}},                         // left inlane guide
    {{33, 47.285713f}, {{-8, 5.421429f}, {0, -4.928571f}, {0, 0}}},                       // right inlane guide
    {{36, 12.321426f}, {{0, 0}, {0, 17.25f}, {-6, 17.25f}, {-8, 15.25f}, {-8, 12.321428f}}}, // right side block
};

const b2Vec2 bumpers[] = {{14.2f, 8.392857f}, {25, 11.35f}, {17, 18.25f}};

b2Body& staticBody(b2World& world, b2Vec2 position) { return createBody(world, b2_staticBody, position); }

} // namespace

void buildPinballTable(b2World& world) {
    for (const Box& piece : boxes) {
        b2PolygonShape box;
        box.SetAsBox(piece.halfWidth, piece.halfHeight);
        addFixture(staticBody(world, piece.position), box, pinballMaterial);
    }
    for (const Polygon& piece : polygons) {
        b2PolygonShape polygon;
        // Builds the convex hull, which may start elsewhere: drawing reads the vertices back.
        polygon.Set(piece.vertices.data(), int(piece.vertices.size()));
        addFixture(staticBody(world, piece.position), polygon, pinballMaterial);
    }
    for (const b2Vec2& at : bumpers) {
        addCircle(staticBody(world, at), bumperRadius, pinballMaterial);
    }
}
