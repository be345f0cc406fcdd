/*
 * Checks cropping on two levels: the crop rectangle's own arithmetic, tried directly, and the
 * editor around it, driven by touches and keys in a window. The rectangle is kept in the picture's
 * pixels while touches come in window points, so the editor tests start from the frame in which
 * the picture is shown. The fixture acts as the editor's delegate and stores the finished image,
 * its rectangle and the number of cancels for the tests to read.
 */
#include "platform/ui/CropViewController.h"

#include "platform/ui/Button.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::CropFrame;
using platform::Rect;

namespace {

TEST(CropFrame, HandlesAreFoundByCornerEdgeAndInside) {
    // Covers x 100..300 and y 100..200, and points are matched with a reach of 10. A point near
    // two edges counts as the corner: {305, 96} is 5 and 4 away from the top right one. {200, 208}
    // is 8 below the bottom edge and still takes it, while {200, 230} is 30 below and takes
    // nothing.
    const Rect shown = Rect::make(100, 100, 200, 100);
    const struct {
        platform::Point at;
        CropFrame::Handle handle;
    } cases[] = {
        {{98, 103}, CropFrame::Handle::TopLeft},     {{305, 96}, CropFrame::Handle::TopRight},
        {{100, 199}, CropFrame::Handle::BottomLeft}, {{290, 195}, CropFrame::Handle::BottomRight},
        {{95, 150}, CropFrame::Handle::Left},        {{302, 150}, CropFrame::Handle::Right},
        {{200, 102}, CropFrame::Handle::Top},        {{200, 208}, CropFrame::Handle::Bottom},
        {{200, 150}, CropFrame::Handle::Move},       {{50, 150}, CropFrame::Handle::None},
        {{200, 230}, CropFrame::Handle::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(CropFrame::handleAt(shown, c.at, 10), c.handle);
    }
}

TEST(CropFrame, DragsKeepTheRectangleInsideThePictureAndAboveTheSmallestSize) {
    CropFrame frame({400, 300});
    // Each drag starts from the whole 400 × 300 picture. Moving the top left corner by 50 and 30
    // leaves the opposite corner at {400, 300}, hence a size of 350 × 270. An edge pulled past its
    // opposite stops at the smallest side and does not turn the rectangle over.
    const struct {
        const char* what;
        CropFrame::Handle handle;
        float dx, dy;
        Rect expected;
    } cases[] = {
        {"a corner in", CropFrame::Handle::TopLeft, 50, 30, Rect::make(50, 30, 350, 270)},
        {"an edge out past the picture", CropFrame::Handle::Right, 100, 0, Rect::make(0, 0, 400, 300)},
        {"an edge past the opposite one", CropFrame::Handle::Bottom, 0, -500, Rect::make(0, 0, 400, CropFrame::kMinimumSide)},
        {"a move within", CropFrame::Handle::Move, 0, 0, Rect::make(0, 0, 400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the whole picture, else each drag would start from the result of the one before.
        frame.reset();
        frame.drag(c.handle, c.dx, c.dy);
        EXPECT_EQ(frame.rect(), c.expected);
    }
    frame.setRect(Rect::make(10, 10, 100, 100));
    // A nudge keeps the size and stops at the picture's borders: x would be 10 - 30 = -20 and
    // becomes 0, y would be 510 and becomes 300 - 100 = 200.
    frame.nudge(-30, 500);
    EXPECT_EQ(frame.rect(), Rect::make(0, 200, 100, 100));
}

class CropViewControllerTest : public UITestFixture, public platform::CropViewControllerDelegate {
protected:
    void SetUp() override {
        editor = std::make_shared<platform::CropViewController>(testpictures::quadrants(800, 600));
        editor->setDelegate(asDelegate);
        window->setRootViewController(editor);
        // Laid out at once, because the tests aim their touches by the picture's frame and the
        // buttons' places.
        window->layoutIfNeeded();
    }
    void cropViewControllerDidFinishCroppingImage(platform::CropViewController&, const platform::Image& image,
                                                  Rect rect) override {
        cropped = image;
        croppedRect = rect;
    }
    void cropViewControllerDidCancel(platform::CropViewController&) override { ++cancels; }

    // The deleter does nothing: the test framework owns the fixture, so this pointer must not
    // delete it when the last copy goes.
    std::shared_ptr<platform::CropViewControllerDelegate> asDelegate{this, [](auto*) {}};
    std::shared_ptr<platform::CropViewController> editor;
    // Stays empty until the editor reports a finished crop, so it also tells whether that
    // happened.
    std::optional<platform::Image> cropped;
    Rect croppedRect;
    int cancels = 0;
};

TEST_F(CropViewControllerTest, AWindowSizedCopyIsShownAndTheWholePictureIsTheFirstCrop) {
    const Rect shown = editor->imageFrame();
    EXPECT_LE(shown.width(), 320);
    EXPECT_NEAR(shown.width() / shown.height(), 800.0 / 600.0, 0.01);
    // The crop is in pixels of the full 800 × 600 picture, although the copy on screen is at most
    // 320 points wide.
    EXPECT_EQ(editor->cropFrame().rect(), Rect::make(0, 0, 800, 600));
    editor->keyPressed({platform::Key::Return});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->width, 800);
    EXPECT_EQ(cropped->height, 600);
}

// Dragging the top left corner to the picture's middle leaves its bottom right quarter: white.
TEST_F(CropViewControllerTest, ACornerDraggedToTheMiddleCutsTheFullPicturesQuarter) {
    const Rect shown = editor->imageFrame();
    // Both ends are moved in by the same point, so the touch starts within the corner's reach and
    // the drag is still exactly half the shown size.
    touches.drag({shown.minX() + 1, shown.minY() + 1}, {shown.midX() + 1, shown.midY() + 1});
    const Rect& crop = editor->cropFrame().rect();
    // A point on screen stands for at least 800 / 320 = 2.5 picture pixels, so a small rounding in
    // the touch shows up as a few pixels here.
    EXPECT_NEAR(crop.minX(), 400, 4);
    EXPECT_NEAR(crop.minY(), 300, 4);
    EXPECT_EQ(crop.maxX(), 800);
    touches.tap(editor->doneButton()->convertPointToView(editor->doneButton()->bounds().mid(), nullptr));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(croppedRect, crop);
    EXPECT_NEAR(cropped->width, 400, 4);
    // The crop may begin up to 4 pixels before the middle and take in a strip of the other
    // quarters, so the first sample lies 10 pixels in.
    for (const auto& at : {std::pair{10, 10}, std::pair{cropped->width - 1, cropped->height - 1}})
        EXPECT_EQ(testpictures::at(*cropped, at.first, at.second), (testpictures::Rgba{255, 255, 255, 255}));
}

TEST_F(CropViewControllerTest, ArrowsNudgeShiftTenfoldResetAndEscapeCancels) {
    editor->cropFrame().setRect(Rect::make(100, 100, 200, 200));
    editor->keyPressed({platform::Key::Right});
    // With the last flag set the step is ten pixels, not one: from {100, 100} the two keys lead to
    // {101, 110}.
    editor->keyPressed({platform::Key::Down, false, true});
    EXPECT_EQ(editor->cropFrame().rect(), Rect::make(101, 110, 200, 200));
    touches.tap(editor->resetButton()->convertPointToView(editor->resetButton()->bounds().mid(), nullptr));
    EXPECT_EQ(editor->cropFrame().rect(), Rect::make(0, 0, 800, 600));
    editor->keyPressed({platform::Key::Escape});
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(cropped);
}

// A picture stored turned (EXIF orientation) is cropped as the user sees it.
TEST(CropViewControllerPicture, ATurnedPictureIsCutUpright) {
    platform::Image turned = testpictures::quadrants(60, 40);
    turned.orientation = platform::ImageOrientation::Right;
    // Needs no window: the crop starts as the whole picture, already with its sides swapped from
    // 60 × 40 to 40 × 60.
    platform::CropViewController editor(turned);
    EXPECT_EQ(editor.cropFrame().pictureSize(), (platform::Size{40, 60}));
    EXPECT_EQ(editor.croppedImage().width, 40);
}

} // namespace
