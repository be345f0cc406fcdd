/*
 * Lets a user choose a rectangle on a picture and cuts it out. The picture is turned upright once,
 * and the crop rectangle is kept in that upright picture's pixels. For drawing and hit testing it
 * is scaled to view points, and drags are scaled back to pixels. The area view holds no crop
 * state: it forwards touches to the controller and asks it for the geometry on each draw. The
 * result leaves through the delegate, cut from the full picture and not from the copy on screen.
 */
#include "platform/ui/CropViewController.h"

#include <algorithm>

#include "platform/foundation/Localization.h"
#include "platform/media/ImageDrawing.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"

namespace platform {
namespace {

// Upright pixels, so that the crop rectangle is in the picture's own axes as the user sees it.
Image upright(const Image& picture) {
    if (picture.orientation == ImageOrientation::Up) return picture;
    // An orientation that swaps the axes needs a swapped canvas: 4000 × 3000 stored pixels become
    // 3000 × 4000 upright ones.
    const bool turned = orientationSwapsAxes(picture.orientation);
    return drawnImage(picture, turned ? picture.height : picture.width, turned ? picture.width : picture.height);
}

Size pixelSize(const Image& image) { return {float(image.width), float(image.height)}; }

// The picture and the crop rectangle over it; touches go to the editor.
class CropAreaView : public View {
public:
    // The editor is held weakly because its view tree owns this view; a strong pointer back would
    // keep both alive for good.
    CropAreaView(Rect frame, std::weak_ptr<CropViewController> editor) : View(frame), editor_(std::move(editor)) {}

    void touchesBegan(const std::vector<Touch>& touches, const UIEvent&) override {
        // Just the first touch steers the drag, so further fingers have no effect of their own.
        if (auto editor = editor_.lock(); editor && !touches.empty()) editor->touchBegan(locationOfTouch(touches.front()));
    }
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent&) override {
        if (auto editor = editor_.lock(); editor && !touches.empty()) editor->touchMoved(locationOfTouch(touches.front()));
    }
    void touchesEnded(const std::vector<Touch>&, const UIEvent&) override {
        if (auto editor = editor_.lock()) editor->touchEnded();
    }
    void touchesCancelled(const std::vector<Touch>&, const UIEvent&) override {
        // A cancelled touch ends the drag like a lifted one: the crop rectangle stays where the
        // last move left it.
        if (auto editor = editor_.lock()) editor->touchEnded();
    }

    void draw(DrawContext& context) const override {
        View::draw(context);
        auto editor = editor_.lock();
        if (!editor || !image_) return;
        const Rect shown = editor->imageFrame(), crop = editor->shownCropRect();
        context.drawImage(shown, *image_);
        // Outside the crop rectangle the picture is dimmed.
        const Color dim = Color::black().withAlpha(0.6f);
        // The strips above and below span the whole width, while the side strips are only as tall
        // as the crop. They must not overlap, since two translucent fills would darken a corner
        // twice. Where the crop touches the picture's edge the strip is empty and fillRect skips
        // it.
        context.fillRect(Rect::make(shown.minX(), shown.minY(), shown.width(), crop.minY() - shown.minY()), dim);
        context.fillRect(Rect::make(shown.minX(), crop.maxY(), shown.width(), shown.maxY() - crop.maxY()), dim);
        context.fillRect(Rect::make(shown.minX(), crop.minY(), crop.minX() - shown.minX(), crop.height()), dim);
        context.fillRect(Rect::make(crop.maxX(), crop.minY(), shown.maxX() - crop.maxX(), crop.height()), dim);
        context.strokeRect(crop, Color::white(), 2);
        constexpr float handle = 10;
        // Each handle is centred on its corner, so half of its 10 points lies outside the crop
        // rectangle.
        for (const Point corner : {Point{crop.minX(), crop.minY()}, Point{crop.maxX(), crop.minY()},
                                   Point{crop.minX(), crop.maxY()}, Point{crop.maxX(), crop.maxY()}})
            context.fillRect(Rect::make(corner.x - handle / 2, corner.y - handle / 2, handle, handle), Color::white());
    }

    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

private:
    std::weak_ptr<CropViewController> editor_;
    std::shared_ptr<UIImage> image_;
};

} // namespace

// picture_ must stay declared before frame_: members are initialised in that order, and the frame
// takes its size from the upright picture.
CropViewController::CropViewController(const Image& picture) : picture_(upright(picture)), frame_(pixelSize(picture_)) {}

Rect CropViewController::imageFrame() {
    const Rect screen = isViewLoaded() ? view()->bounds() : Screen::main().bounds();
    const float areaWidth = std::max(1.0f, screen.width() - 2 * kMargin);
    // The toolbar's height is taken off first, then a margin at both ends; the floor of 1 keeps
    // the scale positive in a tiny window.
    const float areaHeight = std::max(1.0f, screen.height() - kToolbarHeight - 2 * kMargin);
    const Size picture = frame_.pictureSize();
    if (picture.width <= 0 || picture.height <= 0) return Rect::make(kMargin, kMargin, 0, 0);
    // The smaller ratio fits both axes and the spare room is halved to centre the picture. In an
    // 800 × 600 view the area is 760 × 516, so a 1520 × 516 picture gets scale 0.5 and is shown
    // 760 × 258 at (20, 149).
    const float scale = std::min(areaWidth / picture.width, areaHeight / picture.height);
    const float width = picture.width * scale, height = picture.height * scale;
    return Rect::make(kMargin + (areaWidth - width) / 2, kMargin + (areaHeight - height) / 2, width, height);
}

Rect CropViewController::shownCropRect() {
    const Rect shown = imageFrame();
    // One scale serves both axes because imageFrame keeps the picture's proportions. At scale 0.5
    // with the picture starting at x 20, a crop edge at pixel 100 is shown at 70.
    const float scale = frame_.pictureSize().width > 0 ? shown.width() / frame_.pictureSize().width : 1;
    const Rect& crop = frame_.rect();
    return Rect::make(shown.minX() + crop.minX() * scale, shown.minY() + crop.minY() * scale, crop.width() * scale,
                      crop.height() * scale);
}

Image CropViewController::croppedImage() const {
    const Rect& crop = frame_.rect();
    // Adding 0.5 before truncating rounds to the nearest pixel. In a picture 100 wide, a left edge
    // of 99.6 rounds to 100 and is held at 99, which leaves a width of 1, so the rows copied below
    // stay within the picture.
    const int x = std::clamp(int(crop.minX() + 0.5f), 0, std::max(0, picture_.width - 1));
    const int y = std::clamp(int(crop.minY() + 0.5f), 0, std::max(0, picture_.height - 1));
    const int width = std::clamp(int(crop.width() + 0.5f), 1, picture_.width - x);
    const int height = std::clamp(int(crop.height() + 0.5f), 1, picture_.height - y);
    if (picture_.isEmpty()) return {};
    Image cut = Image::blank(width, height);
    for (int row = 0; row < height; ++row)
        std::copy_n(picture_.pixel(x, y + row), std::size_t(width) * 4, cut.pixel(0, row));
    return cut;
}

std::shared_ptr<Button> CropViewController::toolbarButton(const char* title, float x, float width,
                                                          void (CropViewController::*action)()) {
    // The view must already be set, as the button is placed along its bottom edge and added to it.
    const Rect bounds = view()->bounds();
    auto button = std::make_shared<Button>(ButtonType::System,
                                           Rect::make(x, bounds.height() - kToolbarHeight, width, kToolbarHeight));
    button->setTitle(localized(title));
    button->setTitleColor(Color::white());
    // The button belongs to this controller, so its action holds the controller weakly to avoid an
    // ownership cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    button->addAction(
        [weak, action](Control&) {
            if (auto self = std::static_pointer_cast<CropViewController>(weak.lock())) (self.get()->*action)();
        },
        ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void CropViewController::loadView() {
    const Rect screen = Screen::main().bounds();
    auto view = std::make_shared<View>(screen);
    view->setBackgroundColor(Color::black());
    // Set before the rest because imageFrame and toolbarButton below both work from the
    // controller's view.
    setView(view);
    auto area = std::make_shared<CropAreaView>(Rect::make(0, 0, screen.width(), screen.height() - kToolbarHeight),
                                               std::static_pointer_cast<CropViewController>(shared_from_this()));
    const Rect shown = imageFrame();
    // The copy on screen has no more pixels than the window shows of it.
    const int copyWidth = std::max(1, int(shown.width() * Screen::main().scale()));
    const int copyHeight = std::max(1, int(shown.height() * Screen::main().scale()));
    if (!picture_.isEmpty())
        shownCopy_ = UIImage::withImage(drawnImage(picture_, std::min(copyWidth, picture_.width),
                                                   std::min(copyHeight, picture_.height)));
    area->setImage(shownCopy_);
    view->addSubview(area);
    const float third = screen.width() / 3;
    cancelButton_ = toolbarButton("Cancel", 0, third, &CropViewController::cancel);
    resetButton_ = toolbarButton("Reset", third, third, &CropViewController::reset);
    doneButton_ = toolbarButton("Done", 2 * third, third, &CropViewController::done);
}

void CropViewController::done() {
    // The rectangle is passed on as the frame holds it, possibly with fractions, while the image
    // was cut at rounded pixels.
    if (auto delegate = delegate_.lock())
        delegate->cropViewControllerDidFinishCroppingImage(*this, croppedImage(), frame_.rect());
}

void CropViewController::cancel() {
    if (auto delegate = delegate_.lock()) delegate->cropViewControllerDidCancel(*this);
}

void CropViewController::reset() { frame_.reset(); }

bool CropViewController::keyPressed(const KeyPress& press) {
    const float step = press.shift ? 10 : 1;
    switch (press.key) {
    case Key::Return:
        // A held key repeats, so only the first press finishes the edit; the repeats are still
        // reported as handled.
        if (!press.repeat) done();
        return true;
    case Key::Escape:
        if (!press.repeat) cancel();
        return true;
    case Key::Left: frame_.nudge(-step, 0); return true;
    case Key::Right: frame_.nudge(step, 0); return true;
    case Key::Up: frame_.nudge(0, -step); return true;
    case Key::Down: frame_.nudge(0, step); return true;
    default: return false;
    }
}

void CropViewController::touchBegan(Point point) {
    // The hit test runs in view points, so a handle is equally easy to grab however far the
    // picture is scaled down.
    dragging_ = CropFrame::handleAt(shownCropRect(), point, kGrab);
    lastTouch_ = point;
}

void CropViewController::touchMoved(Point point) {
    if (dragging_ == CropFrame::Handle::None) return;
    const Rect shown = imageFrame();
    // The inverse of the display scale: a picture 3000 pixels wide shown across 750 points moves 4
    // pixels a point, so a 10 point drag is 40 pixels.
    const float pixelsPerPoint = shown.width() > 0 ? frame_.pictureSize().width / shown.width() : 1;
    frame_.drag(dragging_, (point.x - lastTouch_.x) * pixelsPerPoint, (point.y - lastTouch_.y) * pixelsPerPoint);
    // Each move passes on just the distance since the previous one, so the point is renewed every
    // time.
    lastTouch_ = point;
}

void CropViewController::touchEnded() { dragging_ = CropFrame::Handle::None; }

} // namespace platform
