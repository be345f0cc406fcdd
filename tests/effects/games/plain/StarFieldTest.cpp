#include <gtest/gtest.h>

#include <cmath>

#include "effects/games/plain/StarField.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "tests/support/HeadlessGL.h"

namespace {

class StarFieldTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (HasFatalFailure()) return;
        if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
        randomSeed(1);
    }

    static bool placed(const StarField::Star& star) { return star.x != 0 || star.y != 0; }
};

// One star is placed anew every 15 ms of the cycle, somewhere in x -1..1 and y -2..2; the others
// keep falling at 0.3 a second. Once all 200 have had their turn a new cycle starts with the first.
TEST_F(StarFieldTest, StarsArePlacedOneAfterAnotherAndFall) {
    RenderTarget target(16, 16);
    StarField field;
    field.drawAtTime(0);
    EXPECT_TRUE(placed(field.stars()[0]));
    EXPECT_FALSE(placed(field.stars()[1]));

    field.drawAtTime(0.1f);
    for (int i = 1; i < StarField::starCount; ++i) {
        const StarField::Star& star = field.stars()[std::size_t(i)];
        if (i <= 6) {
            EXPECT_TRUE(std::fabs(star.x) <= 1 && std::fabs(star.y) <= 2) << "star " << i;
        } else {
            EXPECT_EQ(star.x, 0) << "star " << i << " has had no turn yet";
            EXPECT_NEAR(star.y, -0.03f, 1e-6f) << "star " << i;
        }
    }

    const StarField::Star first = field.stars()[0];
    field.drawAtTime(2.99f);
    EXPECT_NE(field.stars()[199].x, 0) << "every slot has had its turn";
    EXPECT_NEAR(field.stars()[0].y, first.y - 0.3f * 2.89f, 1e-4f) << "the first star fell all the while";
    field.drawAtTime(3.0f);
    EXPECT_NE(field.stars()[0].x, first.x) << "the new cycle places the first star again";
}

// The stars are white discs several pixels across where their clip coordinates lie.
TEST_F(StarFieldTest, StarsAreDrawnAsDiscsWhereTheyLie) {
    constexpr int side = 96;
    RenderTarget target(side, side);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    StarField field;
    field.setPointSize(5);
    field.drawAtTime(0);
    field.drawAtTime(2.5f);
    int seen = 0;
    for (const StarField::Star& star : field.stars()) {
        if (std::fabs(star.x) > 0.9f || std::fabs(star.y) > 0.9f) continue;
        const int x = int((star.x + 1) / 2 * side), y = int((star.y + 1) / 2 * side);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            expectPixelNear(x + dx, y + dy, {255, 255, 255, 255}, 0);
        ++seen;
    }
    EXPECT_GT(seen, 20);
}

} // namespace
