/*
 * Checks a growable vertex list through its free functions: init, add, set offset and free. Each
 * test reads the raw float array back and compares it with the expected numbers. Capacity counts
 * floats while count counts vertices, so the two differ by the number of components.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/VertexList.h"

namespace {

// Copies the stored floats out, so the copy stays valid after the list is freed. Nine vertices of
// 2 components give 18 floats.
std::vector<float> stored(const VertexList& list) {
    return {list.data, list.data + static_cast<std::ptrdiff_t>(list.count) * list.components};
}

TEST(VertexList, GrowsByDoublingAndKeepsWhatItHolds) {
    VertexList list;
    vertexListInit(list, 2);
    EXPECT_EQ(list.capacity, 8);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(vertexListAdd(list, float(i), float(-i), 99));
    EXPECT_EQ(list.capacity, 8);
    // The fifth vertex needs the first doubling: room for eight.
    ASSERT_TRUE(vertexListAdd(list, 4, -4, 99));
    EXPECT_EQ(list.capacity, 16);
    // The ninth vertex needs 18 floats, more than 16, so the capacity doubles again to 32.
    for (int i = 5; i < 9; ++i) ASSERT_TRUE(vertexListAdd(list, float(i), float(-i), 99));
    EXPECT_EQ(list.capacity, 32);
    ASSERT_EQ(list.count, 9);
    const std::vector<float> values = stored(list);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(values[std::size_t(2 * i)], float(i));
        EXPECT_EQ(values[std::size_t(2 * i + 1)], float(-i));
    }
    vertexListFree(list);
    EXPECT_EQ(list.data, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(VertexList, TheOffsetMovesOnlyLaterVertices) {
    struct Case {
        int components;
        std::vector<float> expected;
    };
    // A 2-component list ignores z and the offset's z.
    for (const Case& c : {Case{3, {1, 2, 3, 11, 22, 33}}, Case{2, {1, 2, 11, 22}}}) {
        VertexList list;
        vertexListInit(list, c.components);
        vertexListAdd(list, 1, 2, 3);
        // The first vertex is already stored and stays 1, 2, 3; the second becomes 11, 22, 33.
        vertexListSetOffset(list, 10, 20, 30);
        vertexListAdd(list, 1, 2, 3);
        EXPECT_EQ(stored(list), c.expected) << c.components << " components";
    }
}

TEST(VertexList, InitStartsAFreshListAndAddWorksWithoutInit) {
    VertexList list;
    // Never initialised: it still stores (2 components, growing from nothing).
    ASSERT_TRUE(vertexListAdd(list, 5, 6, 7));
    EXPECT_EQ(stored(list), (std::vector<float>{5, 6}));
    vertexListSetOffset(list, 1, 1, 1);
    // Init must forget the offset too: had it survived, the next vertex would read 2, 3, 4.
    vertexListInit(list, 3);
    EXPECT_EQ(list.count, 0);
    vertexListAdd(list, 1, 2, 3);
    EXPECT_EQ(stored(list), (std::vector<float>{1, 2, 3}));
}

} // namespace
