#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/shape/objects/ReflectiveModel2Effect.h"
#include "effects/shape/objects/ReflectiveModelEffect.h"
#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/SeededRandom.h"
#include "tests/support/WarpFixture.h"

// The reflective models: what a mirror face shows, the colour chooser, the superquadric's shapes
// and morph, and the coarser shapes of small menu cells.

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A cube of side 1 with flat outward faces, to see the reflection face by face.
const Model& testCube() {
    static const MeshData data = [] {
        MeshData mesh;
        const MeshPoint centre{0, 0, 0};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f}) {
                MeshPoint c[4];
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
                for (int k = 0; k < 4; ++k) {
                    c[k][axis] = side;
                    c[k][u] = corners[k][0];
                    c[k][v] = corners[k][1];
                }
                meshes::addOutwardTriangle(mesh, c[0], c[1], c[2], centre);
                meshes::addOutwardTriangle(mesh, c[0], c[2], c[3], centre);
            }
        return mesh;
    }();
    static const Model model = meshes::recordOf(data);
    return model;
}

class ReflectiveModelTest : public WarpTest {
protected:
    void TearDown() override {
        ReflectiveModelEffect::resetColourChooser();
        WarpTest::TearDown();
    }
};

// The mirror cube facing the viewer: its front face shows the wall of the picture's room, the
// picture seen square; the middle of the face shows the middle of the picture, and the picture
// reads the right way round across the face.
TEST_F(ReflectiveModelTest, TheMirrorFrontOfACubeShowsThePictureAroundItsMiddle) {
    for (platform::Size size : {platform::Size{120, 90}, platform::Size{90, 120}}) {
        auto cube = std::make_shared<ReflectiveModelEffect>(testCube(), true);
        cube->createShader();
        cube->setup();
        resize(*cube, size, true);
        cube->setRotationSpeeds(0, 0);
        const DrawnFrame frame = draw(*cube);
        const std::optional<platform::Point> middle = frame.shownAt({0, 0});
        ASSERT_TRUE(middle) << size.width;
        EXPECT_NEAR(middle->x, 0.5f, 0.04f);
        EXPECT_NEAR(middle->y, 0.5f, 0.04f);
        const std::optional<platform::Point> right = frame.shownAt({0.08f * frame.maxY, 0});
        const std::optional<platform::Point> up = frame.shownAt({0, 0.08f * frame.maxY});
        ASSERT_TRUE(right && up);
        EXPECT_GT(right->x, middle->x);
        EXPECT_GT(std::fabs(right->x - middle->x), 0.01f);
        EXPECT_GT(std::fabs(up->y - middle->y), 0.01f);
        // Beyond the cube nothing is drawn.
        EXPECT_TRUE(frame.clearWhere([&](platform::Point p) { return std::fabs(p.x) > 0.5f * frame.maxY; }));
    }
}

TEST_F(ReflectiveModelTest, EachTintColoursTheModelInPlace) {
    auto cube = std::make_shared<ReflectiveModelEffect>(testCube(), false);
    cube->createShader();
    cube->setup();
    resize(*cube, {64, 64}, true);
    cube->setRotationSpeeds(0, 0);
    for (int color : {2, 3, 9}) {
        cube->setColor(color);
        const Rgba c = draw(*cube).pixel(32, 32);
        const auto& tint = reflectiveModelColors[static_cast<std::size_t>(color)];
        // The textured look adds a little light from its normal to every channel.
        for (int k = 0; k < 3; ++k) {
            const int channel = k == 0 ? c.r : k == 1 ? c.g : c.b;
            if (tint[static_cast<std::size_t>(k)] == 0) {
                EXPECT_LT(channel, 40) << color << " channel " << k;
            }
        }
    }
}

TEST_F(ReflectiveModelTest, ElevenPicksOfTheChooserTintEveryModelAndReturnToTheFirstTint) {
    auto group = makeGroup("ReflectiveModelEffect", landscape);
    ASSERT_EQ(group->effects().size(), 13u);
    auto chooser = ReflectiveModelEffect::colourChooser();
    ASSERT_EQ(chooser, group->effects().back());
    EXPECT_EQ(chooser->color(), 1);
    for (int pick = 0; pick < 11; ++pick) {
        const int shown = chooser->color();
        EXPECT_FALSE(ReflectiveModelEffect::multiEffectSelected("ReflectiveModelEffect", *chooser, 12, *group));
        for (std::size_t i = 0; i + 1 < group->effects().size(); ++i)
            EXPECT_EQ(std::static_pointer_cast<ReflectiveModelEffect>(group->effects()[i])->color(), shown);
    }
    EXPECT_EQ(chooser->color(), 1);
}

TEST_F(ReflectiveModelTest, PickingAModelLendsTheChooserItsLookAndTheSuperquadricItsShapes) {
    auto group = makeGroup("ReflectiveModelEffect", landscape);
    auto chooser = ReflectiveModelEffect::colourChooser();
    auto superquadric = std::static_pointer_cast<ReflectiveModelEffect>(group->effects()[6]);
    ASSERT_EQ(&superquadric->model(), &superquadricModel());
    EXPECT_TRUE(ReflectiveModelEffect::multiEffectSelected("ReflectiveModelEffect", *superquadric, 6, *group));
    EXPECT_EQ(&chooser->model(), &superquadricModel());
    EXPECT_EQ(chooser->shader(), superquadric->shader());
    // A sphere of radius 0.5 until the first morph, never a point.
    for (float m : chooser->newQ().baseMult) EXPECT_EQ(m, 0.5f);
    for (float m : chooser->oldQ().baseMult) EXPECT_EQ(m, 0.5f);
    auto texturedCone = std::static_pointer_cast<ReflectiveModelEffect>(group->effects()[10]);
    EXPECT_TRUE(ReflectiveModelEffect::multiEffectSelected("ReflectiveModelEffect", *texturedCone, 10, *group));
    EXPECT_FALSE(chooser->reflective());
    EXPECT_EQ(&chooser->model(), &coneModel());
}

TEST_F(ReflectiveModelTest, NewSuperquadricsStayWithinTheUnitSphereAndTheirPowersInRange) {
    SeededRandom random(17);
    auto uniform = [&] { return random.nextFloat(); };
    int rings = 0;
    for (int i = 0; i < 500; ++i) {
        const Quadric q = Quadric::random(uniform);
        EXPECT_GE(q.epow, 0.3f - 1e-4f);
        EXPECT_LE(q.epow, 4.0f + 1e-3f);
        EXPECT_GE(q.npow, 0.3f - 1e-4f);
        EXPECT_LE(q.npow, 4.0f + 1e-3f);
        const bool ring = q.innerR[0] > 1;
        rings += ring;
        EXPECT_EQ(q.invert, ring ? -1 : 1);
        for (float m : q.baseMult) EXPECT_GT(m, 0);
        // The farthest point of the shape's box lies on the unit sphere.
        const float f = ring && q.urange < 2 ? 0 : 1;
        EXPECT_NEAR(std::hypot(q.baseMult[0] * (q.innerR[0] + f), q.baseMult[1] * (q.innerR[1] + f), q.baseMult[2]), 1,
                    1e-4f);
    }
    EXPECT_GT(rings, 150);
    EXPECT_LT(rings, 350);
}

TEST_F(ReflectiveModelTest, TheSuperquadricHoldsFiveSecondsThenMorphsForTwo) {
    auto shape = std::make_shared<ReflectiveModelEffect>(superquadricModel(), true);
    randomSeed(4);
    EXPECT_EQ(shape->quadricAt(4.9f).epow, 1);
    EXPECT_FALSE(shape->transitioning());
    shape->quadricAt(5.1f);
    EXPECT_TRUE(shape->transitioning());
    const Quadric from = shape->oldQ(), to = shape->newQ();
    const Quadric half = shape->quadricAt(6.1f);
    EXPECT_NEAR(half.epow, (from.epow + to.epow) / 2, 1e-5f);
    // Between a ring and a closed body the sign passes through nothing half way.
    EXPECT_NEAR(half.invert, (from.invert + to.invert) / 2, 1e-5f);
    shape->quadricAt(7.2f);
    EXPECT_FALSE(shape->transitioning());
    EXPECT_EQ(shape->quadricAt(12).epow, to.epow);
}

TEST_F(ReflectiveModelTest, SmallMenuCellsDrawCoarserShapesAndEveryShapeDraws) {
    EXPECT_EQ(ReflectiveModelEffect::ringsForWidth(99), 20);
    EXPECT_EQ(ReflectiveModelEffect::stepsForWidth(99), 20);
    EXPECT_EQ(ReflectiveModelEffect::stepsForWidth(150), 40);
    EXPECT_EQ(ReflectiveModelEffect::ringsForWidth(200), 40);
    EXPECT_EQ(ReflectiveModelEffect::stepsForWidth(200), 80);
    // The reflection's scale: once per face for the teapot and the shapes by formula, three times
    // for the other meshes.
    EXPECT_EQ(ReflectiveModelEffect(teapotModel(), true).reflectionTextureScale(), 1);
    EXPECT_EQ(ReflectiveModelEffect(torusModel(), true).reflectionTextureScale(), 1);
    EXPECT_FLOAT_EQ(ReflectiveModelEffect(diamondModel(), true).reflectionTextureScale(), 1.0f / 3);
    EXPECT_EQ(ReflectiveModelEffect(heartModel(), true).reflectionTextureScale(), 1);
    for (const char* name : {"ReflectiveModelEffect", "ReflectiveModel2Effect"}) {
        auto group = makeGroup(name, landscape);
        for (const auto& child : group->effects()) {
            resize(*child, landscape, true);
            const DrawnFrame frame = draw(*child, 0.5f);
            // Every model stands round the middle of the view.
            auto drawn = [&](platform::Point p) { return frame.pixelAt(p).a > 0; };
            EXPECT_TRUE(drawn({0, 0}) || drawn({0.2f, 0.1f}) || drawn({-0.1f, -0.2f})) << name;
        }
    }
}

} // namespace
