/*
 * Wraps the grid of one album and lays a bar over its lower edge that slides in and out of view. A
 * right swipe on the bar hands the picker's selected assets to the picker's delegate. The picker
 * is held weakly and owns the selection, so each method locks it first and does without it when it
 * has gone. Leaving the album for good clears the selection, while being covered by another screen
 * keeps it.
 */
#include "library/stores/KZAssetsViewWrapperViewController.h"


#include "library/stores/KZAssetsViewController.h"
#include "library/stores/KZMultipleImagePickerController.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"


KZAssetsViewWrapperViewController::KZAssetsViewWrapperViewController() = default;
KZAssetsViewWrapperViewController::~KZAssetsViewWrapperViewController() = default;

// Stores the picker and album and builds the grid, but loads no view. Call it before the view
// loads, since `viewDidLoad()` places whichever grid exists then.
void KZAssetsViewWrapperViewController::prepare(std::weak_ptr<KZMultipleImagePickerController> picker,
                                                platform::PhotoCollection album) {
    imagePickerController_ = std::move(picker);
    assetCollection_ = std::move(album);
    setTitle(assetCollection_.localizedTitle);
    grid_ = std::make_shared<KZAssetsViewController>();
    // Uses the members, because the parameters have been moved from by now.
    grid_->setImagePickerController(imagePickerController_);
    grid_->setAssetCollection(assetCollection_);
}

void KZAssetsViewWrapperViewController::loadView() {
    // The size is only a starting value; the flexible mask lets the view follow its container.
    auto root = std::make_shared<platform::View>(platform::Rect::make(0, 0, 320, 480));
    root->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    // Without clipping, the bar parked just below the bottom edge could be drawn outside this
    // view.
    root->setClipsToBounds(true);
    setView(root);
}

void KZAssetsViewWrapperViewController::viewDidLoad() {
    using platform::Autoresizing;
    using platform::Rect;
    const Rect bounds = view()->bounds();
    // Builds the grid late if nobody prepared it. Both arguments are taken by value, so passing
    // the object's own members copies them before `prepare()` overwrites them.
    if (!grid_) prepare(imagePickerController_, assetCollection_);
    addChildViewController(grid_);
    grid_->view()->setFrame(bounds);
    grid_->view()->setAutoresizingMask(Autoresizing::FlexibleSize);
    view()->addSubview(grid_->view());

    // Starts directly below the visible area: in a view 480 high its top is at y = 480. It is
    // added after the grid so that it lies above it.
    slideToPushContainer_ = std::make_shared<platform::View>(Rect::make(0, bounds.height(), bounds.width(), kBarHeight));
    slideToPushContainer_->setBackgroundColor(platform::Color{0.1f, 0.45f, 1.0f, 0.95f});
    // The flexible top margin keeps the bar at the same distance from the bottom edge when the
    // view changes height.
    slideToPushContainer_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    slideToPushImageView_ = std::make_shared<platform::ImageView>(Rect::make(16, 10, 120, 40),
                                                                  platform::UIImage::named("slide_arrow.png"));
    slideToPushImageView_->setContentMode(platform::ContentMode::AspectFit);
    slideToPushContainer_->addSubview(slideToPushImageView_);
    doneButton_ = std::make_shared<platform::Button>(platform::ButtonType::System,
                                                     Rect::make(bounds.width() - 100, 0, 100, kBarHeight));
    doneButton_->setTitle(platform::localized("Done"));
    doneButton_->setTitleColor(platform::Color::white());
    doneButton_->setTitleFont("", 18);
    doneButton_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    // The button and the swipe recognizer are owned through the bar by this object, so their
    // closures hold it weakly to avoid a cycle.
    std::weak_ptr<KZAssetsViewWrapperViewController> weak =
        std::static_pointer_cast<KZAssetsViewWrapperViewController>(shared_from_this());
    doneButton_->addAction(
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->didDonePressed();
        },
        platform::ControlEvent::TouchUpInside);
    slideToPushContainer_->addSubview(doneButton_);
    auto swipe = std::make_shared<platform::SwipeGestureRecognizer>([weak](platform::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        // Acts once, when the swipe has ended, and only if something is selected at that moment.
        if (self && recognizer.state() == platform::GestureState::Ended && self->gestureRecognizerShouldBegin())
            self->push();
    });
    swipe->setDirection(platform::SwipeDirection::Right);
    slideToPushContainer_->addGestureRecognizer(swipe);
    view()->addSubview(slideToPushContainer_);
    slideToPushBottomConstaraint_ = -kBarHeight;
    placeBar();
}

// The stored offset is the height of the bar's bottom edge above the view's. In a view 480 high,
// `-kBarHeight` gives y = 480, fully hidden, and 0 gives y = 480 - `kBarHeight`, fully shown.
void KZAssetsViewWrapperViewController::placeBar() {
    // The bar exists only once `viewDidLoad()` has made it.
    if (!slideToPushContainer_) return;
    const platform::Rect bounds = view()->bounds();
    slideToPushContainer_->setFrame(platform::Rect::make(
        0, bounds.height() - kBarHeight - slideToPushBottomConstaraint_, bounds.width(), kBarHeight));
}

// The offset changes at once; the frame follows inside the animation block, which is what makes
// the bar slide.
void KZAssetsViewWrapperViewController::setSlideToPushVisible(bool visible) {
    slideToPushBottomConstaraint_ = visible ? 0 : -kBarHeight;
    if (!isViewLoaded()) return;
    std::weak_ptr<KZAssetsViewWrapperViewController> weak =
        std::static_pointer_cast<KZAssetsViewWrapperViewController>(shared_from_this());
    platform::ViewAnimator::animate(kSlideDuration, [weak] {
        if (auto self = weak.lock()) self->placeBar();
    });
}

// A picker that has gone counts as an empty selection.
bool KZAssetsViewWrapperViewController::gestureRecognizerShouldBegin() const {
    auto picker = imagePickerController();
    return picker && !picker->selectedAssets().empty();
}

// Pushes no screen itself: it reports the selection and leaves the next step to the delegate. It
// does not test for an empty selection; the swipe does that beforehand.
void KZAssetsViewWrapperViewController::push() {
    auto picker = imagePickerController();
    if (!picker) return;
    if (const auto& didFinish = picker->delegate().didFinishPickingAssets) {
        // A copy, so the list handed over stays whole even if the callback clears the picker's
        // selection while using it.
        const platform::PhotoAssets picked = picker->selectedAssets();
        didFinish(*picker, picked);
    }
}

// Clears the selection before the pop starts, so the album list returns with nothing selected.
void KZAssetsViewWrapperViewController::back() {
    if (auto picker = imagePickerController()) picker->removeAllSelectedAssets();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void KZAssetsViewWrapperViewController::cancel() {
    if (auto picker = imagePickerController()) picker->cancelPicking();
}

// The navigation bar's own Back goes straight to the albums; the selection goes with it.
void KZAssetsViewWrapperViewController::viewDidDisappear(bool) {
    // Being on the stack still means another screen covers this one, or the whole stack was
    // hidden. Without a navigation controller this screen counts as gone.
    auto navigation = navigationController();
    const bool stillStacked = navigation && std::find(navigation->viewControllers().begin(),
                                                      navigation->viewControllers().end(),
                                                      shared_from_this()) != navigation->viewControllers().end();
    if (stillStacked) return;
    if (auto picker = imagePickerController()) picker->removeAllSelectedAssets();
}
