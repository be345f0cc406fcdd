#pragma once

#include <memory>

#include "app/ZizivEzereView.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PictureWriter.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/FrameLoopFakes.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

// A GL view of 64 x 48 points on the headless context, with a test source as the main source, a
// recording scene, the controller fake and a manual clock; animations left running are dropped,
// and pictures still being written are waited for.
class GLViewTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        SourceHandler::resetForTesting();
        controller->safeRect = platform::Rect::make(0, 0, 64, 48);
        controller->orientation = 3;
        MainViewControllerInterface::install(controller);
        view = std::make_shared<ZizivEzereView>();
        view->setContext(sharedContext());
        view->setBounds(platform::Rect::make(0, 0, 64, 48));
        view->awakeFromNib();
        SourceHandler::theHandler()->setMainSource(source);
        source->setView(view);
        view->setScene(scene);
    }

    void TearDown() override {
        source->stop();
        {
            platform::GLLock lock(context());
            source->flushTexture();
        }
        source->setView(nullptr);
        view->deleteFramebuffer();
        SourceHandler::resetForTesting();
        MainViewControllerInterface::install(nullptr);
        ZizivEzereView::setPictureWriterFactory(nullptr);
        // A picture still being written would fail once the home is gone, and its alert and
        // answer would reach the main thread during a later test.
        PictureWriter::pictureTakingQueue().drain();
        platform::RunLoop::main().discardPending();
        // A swipe or a transition may leave an animation running on the shared animator.
        platform::ViewAnimator::shared().discardAll();
        HeadlessGLTest::TearDown();
    }

    // One pass as a display-link pass runs it; answers whether the view accepted it.
    bool pass(bool forPicture = false) {
        if (!view->startFrameForPicture(forPicture)) return false;
        view->drawFrame();
        view->presentFrame();
        return true;
    }

    const platform::PresentedImage& presented() const { return view->layer().lastPresentedImage(); }

    static void expectRgb(const std::uint8_t* pixel, Rgba expected, int tolerance = 3) {
        EXPECT_NEAR(pixel[0], expected.r, tolerance);
        EXPECT_NEAR(pixel[1], expected.g, tolerance);
        EXPECT_NEAR(pixel[2], expected.b, tolerance);
    }

    TempHome home;
    ManualClockScope clock;
    std::shared_ptr<FakeController> controller = std::make_shared<FakeController>();
    std::shared_ptr<ZizivEzereView> view;
    std::shared_ptr<TestSource> source = std::make_shared<TestSource>();
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
};
