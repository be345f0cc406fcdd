/*
 * Compares the mesh data that modelNamed returns with a table of expected values, reading the
 * arrays directly and drawing nothing. One loop measures each mesh's bounding box and vertex
 * average, then uses that average to judge which way the normals of convex meshes point. The
 * teapot is not convex, so a second test picks regions of its surface where the outward direction
 * is known from position alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/shape/objects/Model.h"

// The built-in meshes against their table: vertex count, extents, texture coordinates, the
// reflection scale, and normals that point out of the object.

namespace {

struct MeshRow {
    const char* name;
    int count;
    bool textured;
    float textureScale;
    float low[3], high[3];
    // Where this is false, a normal only needs a length above zero.
    bool unitNormals;
    bool convex;  // every face looks away from the middle
};

const MeshRow meshRows[] = {
    {"diamond", 714, false, 0, {-1, -0.618f, -1}, {1, 0.618f, 1}, false, true},
    {"teapot", 19200, false, 0, {-1, -0.49f, -0.622f}, {1, 0.49f, 0.622f}, true, false},
    {"dodecahedron", 108, true, 0, {-1, -1, -1}, {1, 1, 1}, false, true},
    {"icosahedron", 60, true, 0, {-1, -1, -1}, {1, 1, 1}, false, true},
    {"tetrahedron", 12, true, 0, {-1, -1, -0.707f}, {1, 1, 0.707f}, false, true},
    {"star", 60, true, 0, {-0.747f, -0.106f, -0.635f}, {0.747f, 0.106f, 0.786f}, false, false},
    {"heart", 15984, false, 1, {-0.3f, -0.694f, -0.749f}, {0.3f, 0.694f, 0.749f}, true, false},
    {"car", 12948, false, 1, {-0.573f, -0.48f, -1.375f}, {0.573f, 0.276f, 1.375f}, true, false},
    {"dolphin", 15744, false, 1, {-1.073f, -0.453f, -0.488f}, {1.073f, 0.453f, 0.488f}, true, false},
    {"apple", 10605, false, 1, {-0.789f, -0.871f, -0.789f}, {0.789f, 0.871f, 0.789f}, false, false},
    {"pawn", 912, false, 1, {-0.472f, -0.894f, -0.472f}, {0.472f, 0.894f, 0.472f}, true, false},
    {"cocktailGlass", 8229, false, 1, {-0.567f, -0.673f, -0.566f}, {0.567f, 0.827f, 0.566f}, false, false},
    {"greatDodecahedron", 108, true, 0, {-0.894f, -0.851f, -1}, {0.894f, 0.851f, 1}, false, false},
    {"stellatedDodecahedron", 180, true, 0, {-0.894f, -0.851f, -1}, {0.894f, 0.851f, 1}, false, false},
};

TEST(BuiltInMeshesTest, EveryMeshMatchesItsTable) {
    // Rows are looked up by name, so their order is free, but the equal count means that a mesh
    // added to modelNames needs a row here.
    EXPECT_EQ(modelNames().size(), std::size(meshRows));
    for (const MeshRow& row : meshRows) {
        SCOPED_TRACE(row.name);
        const Model* model = modelNamed(row.name);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->count, row.count);
        EXPECT_EQ(model->texcoords != nullptr, row.textured);
        EXPECT_EQ(model->textureScale, row.textureScale);
        float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
        double middle[3] = {0, 0, 0};
        for (int v = 0; v < model->count; ++v)
            for (int k = 0; k < 3; ++k) {
                const float p = model->positions[3 * v + k];
                // std::min and std::max keep the old value when the new one is NaN, so without
                // this check a broken coordinate would slip past the extents.
                ASSERT_TRUE(std::isfinite(p));
                low[k] = std::min(low[k], p);
                high[k] = std::max(high[k], p);
                middle[k] += p / model->count;
            }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], row.low[k], 0.015f) << "axis " << k;
            EXPECT_NEAR(high[k], row.high[k], 0.015f) << "axis " << k;
        }
        int inward = 0;
        for (int v = 0; v < model->count; ++v) {
            const float* n = model->normals + 3 * v;
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            ASSERT_GT(length, 0) << "vertex " << v;
            if (row.unitNormals) {
                EXPECT_NEAR(length, 1, 1e-3f) << "vertex " << v;
            }
            if (row.convex) {
                const float* p = model->positions + 3 * v;
                // Positive when the normal points the same way as the line from the vertex average
                // to the vertex. That average lies inside a convex mesh, so an outward normal
                // passes; a zero counts as inward.
                const double out = n[0] * (p[0] - middle[0]) + n[1] * (p[1] - middle[1]) + n[2] * (p[2] - middle[2]);
                if (out <= 0) ++inward;
            }
        }
        EXPECT_EQ(inward, 0);
        if (model->texcoords)
            for (int i = 0; i < 2 * model->count; ++i) {
                EXPECT_GE(model->texcoords[i], 0);
                EXPECT_LE(model->texcoords[i], 1);
            }
    }
    EXPECT_EQ(modelNamed("torus"), nullptr);
    EXPECT_EQ(modelNamed(""), nullptr);
}

// The teapot's smooth normals look out of it: at the front and back of its body (where neither
// spout nor handle reaches) and on its lid round the knob.
TEST(BuiltInMeshesTest, TheTeapotsNormalsPointOutwards) {
    const Model& teapot = teapotModel();
    // The body stands a little off the middle of the whole, spout to handle: its axis passes
    // through the top of the knob.
    float lidAxis = 0, top = -1;
    // A strictly higher vertex replaces the one held, so the x of the highest vertex ends up as
    // the lid's axis. The start at -1 lies below the mesh, whose table row begins at -0.49.
    for (int v = 0; v < teapot.count; ++v)
        if (teapot.positions[3 * v + 1] > top) {
            top = teapot.positions[3 * v + 1];
            lidAxis = teapot.positions[3 * v];
        }
    int body = 0, outward = 0;
    for (int v = 0; v < teapot.count; ++v) {
        const float* p = teapot.positions + 3 * v;
        const float* n = teapot.normals + 3 * v;
        if (std::fabs(p[2]) > 0.45f) {
            ++body;
            // The product is positive when both signs agree, so one test serves front and back: at
            // z = -0.5 the normal's z must be negative too.
            if (n[2] * p[2] > 0) ++outward;
        } else if (p[1] > 0.35f && std::hypot(p[0] - lidAxis, p[2]) > 0.15f) {
            ++body;
            if (n[1] > 0) ++outward;
        }
    }
    // Without this minimum, the equality below would also hold if no vertex had been sampled.
    EXPECT_GT(body, 100);
    EXPECT_EQ(outward, body);
}

} // namespace
