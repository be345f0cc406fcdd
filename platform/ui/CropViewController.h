#pragma once

#include <memory>

#include "platform/media/Image.h"
#include "platform/ui/CropFrame.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class CropViewController;
class UIImage;
class View;

// Told how the crop editor ended; the editor never closes itself, its presenter does.
class CropViewControllerDelegate {
public:
    virtual ~CropViewControllerDelegate() = default;
    // `cropped` is cut from the full picture at `cropRect` (the picture's pixels).
    virtual void cropViewControllerDidFinishCroppingImage(CropViewController& editor, const Image& cropped,
                                                          Rect cropRect) = 0;
    virtual void cropViewControllerDidCancel(CropViewController& editor) = 0;
};

// A picture with a crop rectangle over it: a drag inside moves the rectangle, its corners and
// edges resize it, arrow keys nudge it (a pixel of the picture, ten with Shift). Cancel, Reset and
// Done below it; Return is Done and Escape Cancel. The screen shows a copy of the picture no larger
// than the window; Done cuts the full picture, upright, starting from the whole of it.
class CropViewController : public ViewController {
public:
    static constexpr float kToolbarHeight = 44;
    static constexpr float kMargin = 20;
    // How far outside and inside a corner or edge a touch still takes it, in points.
    static constexpr float kGrab = 22;

    explicit CropViewController(const Image& picture);

    void setDelegate(std::weak_ptr<CropViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const CropFrame& cropFrame() const { return frame_; }
    CropFrame& cropFrame() { return frame_; }

    void done();
    void cancel();
    void reset();
    bool keyPressed(const KeyPress& press) override;

    // Where the picture's copy is shown, in the view's points, and the crop rectangle there.
    Rect imageFrame();
    Rect shownCropRect();
    // The full picture cut at the crop rectangle.
    Image croppedImage() const;
    const std::shared_ptr<Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<Button>& resetButton() const { return resetButton_; }

    // From the picture's area view: a touch at `point` (view points) begins, moves or ends.
    void touchBegan(Point point);
    void touchMoved(Point point);
    void touchEnded();

protected:
    void loadView() override;

private:
    std::shared_ptr<Button> toolbarButton(const char* title, float x, float width, void (CropViewController::*action)());

    Image picture_;
    CropFrame frame_;
    std::shared_ptr<UIImage> shownCopy_;
    std::weak_ptr<CropViewControllerDelegate> delegate_;
    std::shared_ptr<Button> cancelButton_, resetButton_, doneButton_;
    CropFrame::Handle dragging_ = CropFrame::Handle::None;
    Point lastTouch_;
};

} // namespace platform
