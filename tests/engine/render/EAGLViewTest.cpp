/*
 * Exercises a view that owns a GL framebuffer sized in pixels, with a color renderbuffer and an
 * optional depth one. The fixture gives the view a context. setFramebuffer then builds and binds
 * the framebuffer lazily, presentFramebuffer shows it, and layoutSubviews or a change of context
 * drops it when it no longer fits. The checks read sizes, attachments and the viewport back from
 * GL, so most of them depend on what the call before left bound.
 */
#include "engine/render/EAGLView.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

#include <array>

namespace {

class EAGLViewTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        view_.setContext(sharedContext());
    }
    void TearDown() override {
        // The view's GL objects go first, while the base fixture has not yet been torn down.
        view_.deleteFramebuffer();
        HeadlessGLTest::TearDown();
    }

    // Sizes are in points, and the framebuffer is expected at points times scale: 375 x 667 at
    // scale 2 gives 750 x 1334 pixels.
    void setPointSize(float width, float height, float scale) {
        view_.setBounds(platform::Rect::make(0, 0, width, height));
        view_.setContentScaleFactor(scale);
    }

    // Leaves the given renderbuffer bound, and later queries in a test may rely on that.
    static std::array<GLint, 2> renderbufferSize(GLuint renderbuffer) {
        std::array<GLint, 2> size{};
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &size[0]);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &size[1]);
        return size;
    }

    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        return box;
    }

    // Asks about the framebuffer bound at the moment. The name starts at 0, so 0 is also the
    // answer when nothing is attached.
    static GLint attachmentName(GLenum attachment) {
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    TempHome home_;
    EAGLView view_;
};

TEST_F(EAGLViewTest, NoFramebufferBeforeTheFirstPass) {
    setPointSize(375, 667, 2);
    // A layout on its own creates nothing; the framebuffer waits for the first setFramebuffer.
    view_.layoutSubviews();
    EXPECT_EQ(view_.defaultFramebuffer(), 0u);
}

TEST_F(EAGLViewTest, FramebufferFollowsThePixelSizeAcrossLayouts) {
    setPointSize(375, 667, 2);
    view_.setFramebuffer();
    const GLuint first = view_.defaultFramebuffer();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(view_.framebufferWidth(), 750);
    EXPECT_EQ(view_.framebufferHeight(), 1334);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 750, 1334}));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    view_.layoutSubviews();
    EXPECT_EQ(view_.defaultFramebuffer(), first) << "an unchanged size keeps the framebuffer";

    // Turning the view swaps width and height, so the old framebuffer no longer fits. The layout
    // only deletes it, and the next setFramebuffer makes the 1334 x 750 one.
    setPointSize(667, 375, 2);
    view_.layoutSubviews();
    EXPECT_EQ(view_.defaultFramebuffer(), 0u);
    EXPECT_FALSE(glIsFramebuffer(first));

    view_.setFramebuffer();
    EXPECT_EQ(view_.framebufferWidth(), 1334);
    EXPECT_EQ(view_.framebufferHeight(), 750);
    EXPECT_EQ(renderbufferSize(view_.colorRenderbuffer()), (std::array<GLint, 2>{1334, 750}));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 1334, 750}));
}

TEST_F(EAGLViewTest, FractionalPixelSizesTruncate) {
    setPointSize(100.7f, 50.2f, 1.5f);  // 151.05 x 75.3
    view_.setFramebuffer();
    EXPECT_EQ(view_.framebufferWidth(), 151);
    EXPECT_EQ(view_.framebufferHeight(), 75);
    // The size has not changed, so the framebuffer must survive. Comparing the untruncated 151.05
    // with the stored 151 would look like a change and delete it at every layout.
    view_.layoutSubviews();
    EXPECT_NE(view_.defaultFramebuffer(), 0u);
}

TEST_F(EAGLViewTest, DepthRenderbufferOnlyWhenAskedFor) {
    setPointSize(40, 30, 2);
    view_.setFramebuffer();
    EXPECT_EQ(view_.depthRenderbuffer(), 0u);
    EXPECT_EQ(attachmentName(GL_DEPTH_ATTACHMENT), 0);

    // Deleting first makes the next setFramebuffer build a new framebuffer, this time with depth
    // switched on.
    view_.deleteFramebuffer();
    view_.setNeedsDepth(true);
    view_.setFramebuffer();
    ASSERT_NE(view_.depthRenderbuffer(), 0u);
    EXPECT_EQ(attachmentName(GL_DEPTH_ATTACHMENT), GLint(view_.depthRenderbuffer()));
    EXPECT_EQ(renderbufferSize(view_.depthRenderbuffer()), (std::array<GLint, 2>{80, 60}));
    GLint format = 0;
    // Reads the depth renderbuffer, which renderbufferSize has just left bound; so does the depth
    // size query below.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT16);
    GLint depthBits = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    EXPECT_EQ(depthBits, 16);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(EAGLViewTest, PresentShowsWhatWasDrawn) {
    setPointSize(8, 4, 1);
    view_.setFramebuffer();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    ASSERT_TRUE(view_.presentFramebuffer());
    const platform::PresentedImage& image = view_.layer().lastPresentedImage();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    // The clear filled the whole image, so one pixel away from the edges stands for the rest. Its
    // bytes come in the order red, green, blue, alpha.
    const std::uint8_t* pixel = image.pixel(5, 2);
    EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(EAGLViewTest, SameContextKeepsTheFramebufferAnotherDeletesIt) {
    setPointSize(16, 16, 1);
    view_.setFramebuffer();
    const GLuint framebuffer = view_.defaultFramebuffer();

    view_.setContext(sharedContext());
    EXPECT_EQ(view_.defaultFramebuffer(), framebuffer);

    view_.setContext(nullptr);
    EXPECT_EQ(view_.defaultFramebuffer(), 0u);
    EXPECT_EQ(view_.colorRenderbuffer(), 0u);
    EXPECT_FALSE(glIsFramebuffer(framebuffer)) << "deleted with the old context";
}

TEST_F(EAGLViewTest, WithoutAContextNothingHappens) {
    // A local view is used because SetUp has already given view_ a context.
    EAGLView view;
    view.setBounds(platform::Rect::make(0, 0, 16, 16));
    // The binding is compared before and after, to show that a view without a context leaves the
    // GL state alone.
    GLint before = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);

    view.setFramebuffer();
    view.layoutSubviews();
    EXPECT_FALSE(view.presentFramebuffer());
    EXPECT_EQ(view.defaultFramebuffer(), 0u);
    GLint after = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
}

}  // namespace
