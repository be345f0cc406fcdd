/*
 * Places small pictures in an atlas on a headless GL context and checks where they land and which
 * page holds them. Test pictures encode each texel's position in its colour, so reading the page
 * back through a framebuffer shows at once whether a texel sits where it should. Cell reuse, page
 * growth and refusal are checked from the returned placements and the page count, with no reading
 * back.
 */
#include "platform/ui/PictureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HeadlessGL.h"

using platform::PictureAtlas;

namespace {

class PictureAtlasTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (!sharedContext()) GTEST_SKIP() << "no headless GL context";
    }

    // A picture whose every texel tells where it lies: red its column, green its row.
    static platform::Image numbered(int width, int height) {
        platform::Image image = platform::Image::blank(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The coordinates are cut to a byte, so they name a texel uniquely only up to 256
                // a side; the 300 wide picture below repeats its columns, which does no harm as
                // the atlas refuses it.
                std::uint8_t* p = image.pixel(x, y);
                p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = 200, p[3] = 255;
            }
        return image;
    }

    // The page's texels from (x, y), `width` × `height`, read through a framebuffer.
    static std::vector<std::uint8_t> texels(unsigned texture, int x, int y, int width, int height) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return out;
    }
};

} // namespace

TEST_F(PictureAtlasTest, PicturesTakeCellsWithTheirEdgesRepeatedAround) {
    PictureAtlas atlas;
    const auto placed = atlas.place(numbered(5, 3));
    ASSERT_TRUE(placed);
    const float texel = 1.0f / float(PictureAtlas::kPageSide);
    // Adding a half rounds to the nearest texel; a quotient such as 0.9999 would otherwise be cut
    // to 0 and shift the whole comparison by one.
    const int x = int(placed->u0 / texel + 0.5f), y = int(placed->v0 / texel + 0.5f);
    EXPECT_FLOAT_EQ(placed->u1 - placed->u0, 5 * texel);
    EXPECT_FLOAT_EQ(placed->v1 - placed->v0, 3 * texel);
    // The picture and its border: 7 × 5 texels from one before its first.
    const auto read = texels(placed->texture, x - 1, y - 1, 7, 5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column) {
            const std::uint8_t* t = &read[(std::size_t(row) * 7 + std::size_t(column)) * 4];
            // The clamp describes the border: columns 0 and 6 expect 0 and 4, the values of the
            // picture's own first and last columns.
            EXPECT_EQ(t[0], std::clamp(column - 1, 0, 4)) << column << "," << row;
            EXPECT_EQ(t[1], std::clamp(row - 1, 0, 2)) << column << "," << row;
            EXPECT_EQ(t[3], 255);
        }
}

TEST_F(PictureAtlasTest, CellsAreSharedReusedAndLargePicturesKeepTexturesOfTheirOwn) {
    PictureAtlas atlas;
    const auto first = atlas.place(numbered(100, 80));
    const auto second = atlas.place(numbered(120, 126));  // 126 + 2 still fits a 128 cell
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->texture, second->texture);
    EXPECT_NE(first->cell, second->cell);
    atlas.release(*first);
    const auto third = atlas.place(numbered(90, 90));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->cell, first->cell);
    EXPECT_EQ(atlas.pageCount(), 1u);

    EXPECT_TRUE(atlas.place(numbered(30, 30)));  // another cell size: a page of its own
    EXPECT_EQ(atlas.pageCount(), 2u);
    // One side that is too long is enough for a refusal, however short the other.
    EXPECT_FALSE(PictureAtlas::holds(255, 10));
    EXPECT_FALSE(atlas.place(numbered(300, 20)));
    // A refused picture must not leave a new page behind.
    EXPECT_EQ(atlas.pageCount(), 2u);
}
