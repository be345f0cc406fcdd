/*
 * Checks the view's layout arithmetic: fitting an aspect ratio into a box, centring the result,
 * and turning rectangles in points into GL viewports in pixels. Tests set inputs through the
 * fixture's controller, source, scene and view, then compare the returned geometry or the viewport
 * read back from GL. Viewport results depend on bounds, content scale, scene size and y flip set
 * earlier in the same test, so the order of those setters matters.
 */
#include "app/scenes/SourcePreviewScene.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureInterface.h"
#include "platform/foundation/DeviceQueries.h"
#include "tests/app/GLViewTestFixture.h"

#include <array>
#include <cmath>

namespace {

class ZizivEzereViewGeometry : public GLViewTest {
protected:
    // Reads x, y, width and height back from GL, so a test sees what the view's call really set.
    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        return box;
    }
};

// A texture of one colour whose aspect ratio the test chooses.
class SolidTexture : public TextureInterface {
public:
    SolidTexture(GLuint name, float aspect) : name_(name), aspect_(aspect) {}
    // The texture name is only borrowed; the test that created it deletes it after drawing.
    unsigned name() override { return name_; }
    bool loaded() override { return true; }
    float aspectRatio() const override { return aspect_; }
    float average() const override { return 1; }
    int bitsPerPixel() const override { return 4; }
    void setBitsPerPixel(int) override {}
    void update() override {}

private:
    GLuint name_;
    float aspect_;
};

} // namespace

TEST_F(ZizivEzereViewGeometry, SizeWithCorrectAspectByOrientation) {
    struct Case {
        int setting;
        int orientation;
        platform::Size expected;
    };
    // Each expected size is the largest of its shape inside 300 x 400. Setting 4 in orientation 1
    // keeps the height, 400 * 9 / 16 = 225; in orientation 3 the shape lies on its side and keeps
    // the width, 300 * 9 / 16 = 168.75.
    const Case cases[] = {
        {4, 1, {225, 400}},     {4, 3, {300, 168.75f}}, {2, 1, {300, 300}}, {3, 1, {300, 400}},
        {6, 1, {285.71429f, 400}}, {9, 1, {300, 300}},
    };
    source->camera = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " orientation " << c.orientation);
        controller->aspect = c.setting;
        controller->orientation = c.orientation;
        const platform::Size size = view->sizeWithCorrectAspect({300, 400}, true);
        EXPECT_NEAR(size.width, c.expected.width, 1e-3);
        EXPECT_NEAR(size.height, c.expected.height, 1e-3);
    }
}

TEST_F(ZizivEzereViewGeometry, APictureSourceFollowsItsOwnTurnedAspectInEveryOrientation) {
    source->setSize(1000, 500);
    // With large rotation 1 the 1000 x 500 picture counts as 500 x 1000, ratio 0.5, so a height of
    // 400 gives a width of 200.
    SourceHandler::theHandler()->globalMods()->setLargeRotation(1);
    controller->aspect = 0;  // ignored: not a background and not a camera
    for (int orientation : {1, 3}) {
        SCOPED_TRACE(orientation);
        controller->orientation = orientation;
        const platform::Size size = view->sizeWithCorrectAspect({300, 400}, false);
        EXPECT_NEAR(size.width, 200, 1e-3);
        EXPECT_NEAR(size.height, 400, 1e-3);
    }
}

TEST_F(ZizivEzereViewGeometry, EmptySizesGiveEmptyResultsNotNaN) {
    source->camera = true;
    // An empty rectangle invites 0 / 0, whose NaN would spread through later layout arithmetic.
    controller->safeRect = {};
    for (int setting : {0, 1, 4}) {
        SCOPED_TRACE(setting);
        controller->aspect = setting;
        const platform::Size none = view->sizeWithCorrectAspect({0, 0}, true);
        EXPECT_EQ(none, (platform::Size{0, 0}));
        const platform::Rect rect = view->centeredEffectRectWithCorrectAspect(true);
        EXPECT_FALSE(std::isnan(rect.origin.x) || std::isnan(rect.size.width));
    }
}

TEST_F(ZizivEzereViewGeometry, CentredEffectRectSitsInTheSafeRectangle) {
    source->camera = true;
    controller->aspect = 2;
    controller->orientation = 1;
    controller->safeRect = platform::Rect::make(0, 20, 300, 400);
    // The square is 300 wide and the 100 points left over in height are halved: y = 20 + 50 = 70.
    EXPECT_EQ(view->centeredEffectRectWithCorrectAspect(false), platform::Rect::make(0, 70, 300, 300));
    // Without filling the view, the touch rectangle is the base.
    controller->fill = false;
    view->setEffectRectForTouches(platform::Rect::make(10, 10, 100, 50));
    // The height of 50 limits the square, and x = 10 + (100 - 50) / 2 = 35.
    EXPECT_EQ(view->centeredEffectRectWithCorrectAspect(false), platform::Rect::make(35, 10, 50, 50));
}

TEST_F(ZizivEzereViewGeometry, FlippedViewportsForScreenAndPictureTargets) {
    view->setBounds(platform::Rect::make(0, 0, 300, 400));
    view->setContentScaleFactor(2);
    view->setFramebuffer();
    source->setYFlip(1);
    view->setFlippedViewportX(0, 100, 300, 200);
    // GL counts y from the bottom: 400 - 100 - 200 = 100 points lie below the rectangle, times
    // scale 2 is 200.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 200, 600, 400}));

    // A picture pass draws upside down into its own target of 1200 x 1600.
    FakeTarget picture(1200, 1600);
    picture.bind();
    scene->setSceneSize({1200, 1600});
    source->setYFlip(-1);
    view->setFlippedViewportX(0, 100, 300, 200);
    // The scale is now 1200 / 300 = 4 instead of the content scale 2, so an offset of 100 points
    // becomes 400 pixels.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 400, 1200, 800}));
    // The same target drawn upright counts from its bottom.
    source->setYFlip(1);
    view->setFlippedViewportGL(platform::Rect::make(0, 100, 300, 200));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 400, 1200, 800}));
    view->setBounds(platform::Rect::make(0, 0, 0, 0));
    view->setFlippedViewportX(0, 100, 300, 200);
    // With empty bounds the width and height collapse to 0 and y stays at the target's full 1600.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 1600, 0, 0}));
}

TEST_F(ZizivEzereViewGeometry, ScreenViewportsUseTheContentScale) {
    view->setBounds(platform::Rect::make(0, 0, 300, 400));
    view->setContentScaleFactor(2);
    view->setViewportX(10, 100, 300, 200);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{20, 200, 600, 400}));
    view->setViewportXGly(10, 100, 300, 200);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{20, 200, 600, 400}));
}

TEST_F(ZizivEzereViewGeometry, DrawTextureCentresItAtItsAspect) {
    Shader::loadSharedShaders();
    RenderTarget target(200, 200);
    const GLuint texture = createTexture(1, 1, solidPixels(1, 1, {255, 0, 0, 255}));
    SolidTexture solid(texture, 0.5f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ZERO);
    // Width 40 at aspect 0.5 gives a height of 20, so the texture covers x 80 to 120 and y 90 to
    // 110; the probes lie just inside and just outside those edges.
    view->drawTexture(solid, {200, 200}, {100, 100}, 40);
    expectPixelNear(81, 91, {255, 0, 0, 255}, 2);
    expectPixelNear(118, 108, {255, 0, 0, 255}, 2);
    expectPixelNear(78, 100, {0, 0, 0, 255}, 2);
    expectPixelNear(121, 100, {0, 0, 0, 255}, 2);
    expectPixelNear(100, 88, {0, 0, 0, 255}, 2);
    expectPixelNear(100, 111, {0, 0, 0, 255}, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glDeleteTextures(1, &texture);
}

TEST_F(ZizivEzereViewGeometry, TheScreenIsThePublishedViewsWindow) {
    view->setBounds(platform::Rect::make(0, 0, 900, 400));
    // The shorter side comes first although the window lies on its side.
    EXPECT_EQ(platform::portraitScreenSize(), (platform::Size{400, 900}));
    EXPECT_TRUE(platform::isTallScreen());
    view->setBounds(platform::Rect::make(0, 0, 64, 48));
    EXPECT_FALSE(platform::isTallScreen());
}
