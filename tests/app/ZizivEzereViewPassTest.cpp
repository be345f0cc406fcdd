/*
 * Drives whole frame passes, with fake picture and video writers where needed, and checks what
 * reaches the screen, the picture and the movie. A test starts a pass either with pass() or by
 * delivering a frame to the source, which runs the pass itself. The picture state and the attached
 * video writer decide the target; yFlip and the scene size show which one was drawn. Picture and
 * recording passes of a source frame end with yFlip -1, so their memory holds the top row first.
 */
#include "app/scenes/SourcePreviewScene.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/gl/RGBATexture.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/UsageLog.h"
#include "tests/app/GLViewTestFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

class ZizivEzereViewPass : public GLViewTest {
protected:
    // The factory captures the shared pointer by value, so the view's writer and the returned one
    // are the same object and a test can read its counters and pixels.
    std::shared_ptr<FakePictureWriter> installPictureWriter() {
        auto writer = std::make_shared<FakePictureWriter>(32, 24);
        ZizivEzereView::setPictureWriterFactory([writer] { return writer; });
        return writer;
    }
    void showSourcePicture() {
        preview = std::make_shared<SourcePreviewScene>();
        view->setScene(preview);
    }
    // Runs the frame through the source's four-byte path, as a movie frame or a camera still.
    void deliverFrame(bool forPicture) { source->processSampleBuffer(quadrantFrame(16, 12), forPicture); }

    // Null until showSourcePicture runs; shared with the view so that a test can read its scene
    // size afterwards.
    std::shared_ptr<SourcePreviewScene> preview;
};

} // namespace

TEST_F(ZizivEzereViewPass, FirstPassKeepsTheSceneTimeAndLaterStepsAreCappedAtHalfASecond) {
    ASSERT_TRUE(pass());
    EXPECT_FLOAT_EQ(scene->t(), 0);
    clock.advance(0.1);
    ASSERT_TRUE(pass());
    EXPECT_NEAR(scene->t(), 0.1f, 1e-5);
    clock.advance(4.0);
    ASSERT_TRUE(pass());
    // The gap of 4 seconds counts as 0.5, so scene time goes from 0.1 to 0.6 and not to 4.1.
    EXPECT_NEAR(scene->t(), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(scene->dt(), 0.5f);
    EXPECT_EQ(scene->sceneSize(), (platform::Size{64, 48}));
    EXPECT_EQ(view->presentedPassCount(), 3);
}

TEST_F(ZizivEzereViewPass, AFrameReachesTheScreenUpright) {
    showSourcePicture();
    deliverFrame(false);
    ASSERT_FALSE(presented().isEmpty());
    EXPECT_EQ(source->frameNumber(), 1);
    EXPECT_EQ(source->sourceWidth(), 16);
    // The row step is counted in pixels: 8 bytes at 4 bytes each add 2 to the 16 visible ones.
    EXPECT_EQ(source->dataRowSkip(), 16 + 2);  // 8 bytes of padding
    // The 16 x 12 frame fills the 64 x 48 screen at four times its size, so each probe falls well
    // inside one coloured quadrant.
    expectRgb(presented().pixel(8, 6), red);
    expectRgb(presented().pixel(56, 6), green);
    expectRgb(presented().pixel(8, 42), blue);
    expectRgb(presented().pixel(56, 42), white);
    EXPECT_EQ(source->yFlip(), 1);
    EXPECT_FALSE(source->takingPictureOrVideo());
}

TEST_F(ZizivEzereViewPass, APreviewOfTheBoundTextureShowsWhatThePassLeftOnUnitZero) {
    const std::vector<std::uint8_t> redPixels{255, 0, 0, 255}, greenPixels{0, 255, 0, 255};
    source->setTexture(platform::makeRGBATexture(1, 1, redPixels.data()));
    const GLuint converted = platform::makeRGBATexture(1, 1, greenPixels.data());
    struct Case {
        const char* name;
        SourcePreviewScene::Picture picture;
        Rgba topLeft;
    };
    const Case cases[] = {
        {"the source's own texture", SourcePreviewScene::Picture::SourceTexture, red},
        {"a camera's converted frame on unit 0", SourcePreviewScene::Picture::BoundTexture, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setScene(std::make_shared<SourcePreviewScene>(c.picture));
        // Bound again for each case, so the outcome does not hang on what the previous pass left
        // on unit 0. The colour tells which of the two textures was drawn.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, converted);
        ASSERT_TRUE(pass());
        expectRgb(presented().pixel(8, 6), c.topLeft);
    }
    glDeleteTextures(1, &converted);
}

TEST_F(ZizivEzereViewPass, EveryPassEndsWithTheAttributeArraysDisabled) {
    showSourcePicture();
    deliverFrame(false);
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    // Checks both the table's record and GL's real state, up to the smaller of the two limits.
    // Starting enabled at 1 makes a query that writes nothing fail the test.
    for (int index = 0; index < std::min(maxAttributes, trackedVertexAttribCount); ++index) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(isVertexAttribArrayRecorded(index));
        GLint enabled = 1;
        glGetVertexAttribiv(GLuint(index), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_FALSE);
    }
}

TEST_F(ZizivEzereViewPass, AttributeTableIgnoresNegativeIndicesAndDoesNotTrackHighOnes) {
    // Converted to GLuint, -1 would be a huge index and raise GL_INVALID_VALUE, so the absence of
    // an error shows that GL never got it.
    enableVertexAttribArray(-1);
    disableVertexAttribArray(-1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    enableVertexAttribArray(3);
    EXPECT_TRUE(isVertexAttribArrayRecorded(3));
    disableAllVertexAttribArrays();
    EXPECT_FALSE(isVertexAttribArrayRecorded(3));

    // Index 40 is not recorded, so disableAllVertexAttribArrays leaves it enabled and it needs its
    // own disable below.
    enableVertexAttribArray(40);
    EXPECT_FALSE(isVertexAttribArrayRecorded(40));
    disableAllVertexAttribArrays();
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    if (maxAttributes > 40) {
        GLint enabled = 0;
        glGetVertexAttribiv(40, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_TRUE);
        disableVertexAttribArray(40);
    }
    // A driver without index 40 refuses it with an error, which is not the table's concern.
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(ZizivEzereViewPass, StillRequestRefusesOrdinaryPassesUntilTheStillArrives) {
    auto writer = installPictureWriter();
    showSourcePicture();
    ASSERT_TRUE(pass());
    ASSERT_NE(view->defaultFramebuffer(), 0u);
    view->setPictureState(ZizivEzereView::stillRequested);
    EXPECT_FALSE(view->readyForFrame());

    EXPECT_FALSE(view->startFrameForPicture(false));
    EXPECT_EQ(view->defaultFramebuffer(), 0u);  // freed for the still
    EXPECT_EQ(view->pictureState(), ZizivEzereView::stillRequested);
    EXPECT_EQ(view->presentedPassCount(), 1);

    // The still arrives as a frame marked for a picture, which runs the picture pass at once and
    // moves the state on to pictureBeingWritten.
    deliverFrame(true);
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureBeingWritten);
    EXPECT_EQ(writer->createCount, 1);
    EXPECT_EQ(writer->finishCount, 1);
    EXPECT_EQ(view->presentedPassCount(), 1);  // a picture pass presents nothing
    EXPECT_TRUE(source->gotStillFrame());
    EXPECT_EQ(source->yFlip(), -1);
    EXPECT_TRUE(source->takingPictureOrVideo());
    EXPECT_FALSE(SourceHandler::theHandler()->suppressUI());
    EXPECT_FALSE(source->gotSourceData());  // the still's buffer is let go before presenting

    // The picture target is drawn upside down, so its memory (row 0 first) holds the picture upright:
    // GL's bottom row, read first, is the top of the picture.
    const auto& pixels = writer->finishedPixels;
    ASSERT_EQ(pixels.size(), 32u * 24 * 4);
    // The byte offset is (row * 32 + column) * 4: row 2, column 4 gives 272, inside the top left
    // quadrant.
    expectRgb(&pixels[(2 * 32 + 4) * 4], red);
    expectRgb(&pixels[(2 * 32 + 28) * 4], green);
    expectRgb(&pixels[(21 * 32 + 4) * 4], blue);
}

TEST_F(ZizivEzereViewPass, ScreenPictureRequestMakesTheNextPassThePicturePass) {
    auto writer = installPictureWriter();
    std::vector<int> statesSeen;
    std::vector<bool> suppressSeen;
    // Records the state as the scene sees it in mid pass. The callback refers to the two local
    // vectors, so it must not run after the test body ends.
    scene->onDraw = [&] {
        statesSeen.push_back(view->pictureState());
        suppressSeen.push_back(SourceHandler::theHandler()->suppressUI());
    };
    view->setPictureState(ZizivEzereView::screenPictureRequested);
    EXPECT_TRUE(view->readyForFrame());
    ASSERT_TRUE(pass());
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureBeingWritten);
    EXPECT_EQ(writer->finishCount, 1);
    EXPECT_EQ(view->presentedPassCount(), 0);
    EXPECT_EQ(scene->sceneSize(), (platform::Size{32, 24}));
    // The pass below still succeeds, so a false answer here does not by itself mean that a pass is
    // refused.
    EXPECT_FALSE(view->readyForFrame());

    // While the picture is written, ordinary passes go on and present.
    ASSERT_TRUE(pass());
    EXPECT_EQ(view->presentedPassCount(), 1);
    EXPECT_EQ(writer->finishCount, 1);
    // The state is 3 during the picture draw and 4 in the pass after it; the UI is suppressed for
    // the first draw only.
    EXPECT_EQ(statesSeen, (std::vector<int>{3, 4}));
    EXPECT_EQ(suppressSeen, (std::vector<bool>{true, false}));
}

TEST_F(ZizivEzereViewPass, PictureFailedBringsAStuckStillBackToIdle) {
    view->setPictureState(ZizivEzereView::stillRequested);
    // The refused pass does not clear the request; pictureFailed does, and passes present again.
    EXPECT_FALSE(pass());
    view->pictureFailed();
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
    EXPECT_TRUE(view->readyForFrame());
    EXPECT_TRUE(pass());
    EXPECT_EQ(view->presentedPassCount(), 1);
}

TEST_F(ZizivEzereViewPass, WithoutAPictureWriterThePictureIsAbandonedAndTheScreenDrawn) {
    // A factory that makes none stands in for a build without a registered writer; TearDown
    // puts the default factory back.
    ZizivEzereView::setPictureWriterFactory([] { return nullptr; });
    view->setPictureState(ZizivEzereView::screenPictureRequested);
    ASSERT_TRUE(pass());
    // The request is dropped within the same pass, which falls back to the screen and leaves the
    // UI no longer suppressed.
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
    EXPECT_EQ(view->presentedPassCount(), 1);
    EXPECT_FALSE(SourceHandler::theHandler()->suppressUI());
}

TEST_F(ZizivEzereViewPass, RecordingPassAppendsTheFrameAndShowsItUpright) {
    auto writer = std::make_shared<FakeVideoWriter>(32, 24);
    view->setVideoWriter(writer);
    showSourcePicture();
    deliverFrame(false);
    EXPECT_EQ(writer->appended, 1);
    EXPECT_EQ(view->frameNumber(), 1);
    EXPECT_EQ(source->yFlip(), -1);
    // While recording, the scene is laid out for the writer's 32 x 24 and not for the 64 x 48
    // screen.
    EXPECT_EQ(preview->sceneSize(), (platform::Size{32, 24}));
    // The movie's memory holds the picture upright (row 0 at the top)...
    const auto recorded = writer->target.readPixels();
    expectRgb(&recorded[(2 * 32 + 4) * 4], red);
    expectRgb(&recorded[(21 * 32 + 28) * 4], white);
    // ...and the screen shows it upright too.
    expectRgb(presented().pixel(8, 6), red);
    expectRgb(presented().pixel(56, 6), green);
    expectRgb(presented().pixel(8, 42), blue);
    EXPECT_EQ(view->presentedPassCount(), 1);
}

TEST_F(ZizivEzereViewPass, FillerFramesAndAPausedWriterGoToTheScreenOnly) {
    auto writer = std::make_shared<FakeVideoWriter>(32, 24);
    view->setVideoWriter(writer);
    source->setFillerFrame(true);
    ASSERT_TRUE(pass());
    EXPECT_EQ(writer->appended, 0);
    writer->isPaused = true;
    ASSERT_TRUE(pass());
    EXPECT_EQ(writer->appended, 0);
    // The screen's own size, since neither pass drew into the 32 x 24 movie.
    EXPECT_EQ(scene->sceneSize(), (platform::Size{64, 48}));
    EXPECT_EQ(view->presentedPassCount(), 2);
}

TEST_F(ZizivEzereViewPass, ADepthChangeRebuildsTheScreenFramebuffer) {
    scene->depth = false;
    ASSERT_TRUE(pass());
    // Name 0 means no renderbuffer. The scene's depth setting is read again by the next pass,
    // which then creates one.
    EXPECT_EQ(view->depthRenderbuffer(), 0u);
    scene->depth = true;
    ASSERT_TRUE(pass());
    EXPECT_NE(view->depthRenderbuffer(), 0u);
}

TEST_F(ZizivEzereViewPass, AnExceptionInTheSceneIsReportedAndThePassCompletes) {
    platform::CrashReporter::shared().start();
    scene->onDraw = [] {
        // Enabled just before the throw, so the check after the pass shows that cleanup also runs
        // when drawing is cut short.
        enableVertexAttribArray(2);
        throw std::runtime_error("boom");
    };
    ASSERT_TRUE(pass());
    EXPECT_EQ(view->presentedPassCount(), 1);
    EXPECT_FALSE(isVertexAttribArrayRecorded(2));

    const auto events = platform::UsageLog::shared().recentEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "exception when drawing scene RecordingScene");
    EXPECT_EQ(events.back().params.at("event_category"), "problem");
    std::ifstream log(platform::CrashReporter::shared().logFile());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("com.quorlan.exception: drawframe boom std::runtime_error"), std::string::npos);
}

TEST_F(ZizivEzereViewPass, AWindowWithoutPixelsRefusesThePass) {
    view->setBounds(platform::Rect::make(0, 0, 0, 0));
    view->layoutSubviews();
    EXPECT_FALSE(pass());
    // The pass is refused before the scene is drawn, so onDraw work never happens for a window
    // without pixels.
    EXPECT_EQ(scene->draws, 0);
    EXPECT_EQ(scene->sceneSize(), (platform::Size{0, 0}));
}

TEST_F(ZizivEzereViewPass, FrameRateLineFormats) {
    // With 0 as the third and fifth arguments and false last, the r part and the closing number
    // are left out; with 40, 720 and true both appear.
    EXPECT_EQ(ZizivEzereView::frameRateString(59, 30, 0, 2, 0, false), "f59/c30 2");
    EXPECT_EQ(ZizivEzereView::frameRateString(40, 30, 40, 1, 720, true), "f40/c30/r40 1 720");
}
