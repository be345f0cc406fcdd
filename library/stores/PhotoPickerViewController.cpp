/*
 * Shows the stored pictures as a grid with a tile for adding one more and a switch for the camera
 * setting, and runs the whole way from picking a picture to storing it. A picked GIF is stored
 * directly with its original bytes, while other pictures go through a crop editor first. The store
 * holds the truth and photosThumbs_ is a copy of its list: after a change the list is read again,
 * then refresh rebuilds the tiles from it. picker_ and progress_ hold what is currently open over
 * the screen, and callbacks hold the screen weakly, as it may be gone when they arrive.
 */
#include "library/stores/PhotoPickerViewController.h"

#include <cmath>

#include "capture/sources/CameraAlertPresenter.h"
#include "library/PhotoPickerDB.h"
#include "library/stores/KZMultipleImagePickerController.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Localization.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UIImage.h"

namespace {

// The side of the square box a thumbnail must fit in, larger on the phone.
float thumbnailSide() { return platform::isPhone() ? 130 : 120; }

// A ratio of the box to a side longer than it, in single precision; 1 for a side that fits.
float fitFactor(float side, float box) { return side > box ? static_cast<float>(double(box) / side) : 1.0f; }

} // namespace

// A null argument selects the shared store or the shared library.
PhotoPickerViewController::PhotoPickerViewController(std::shared_ptr<PhotoPickerDB> store,
                                                     std::shared_ptr<platform::PhotoLibrary> library)
    : store_(store ? std::move(store) : PhotoPickerDB::thePhotoDB()),
      library_(library ? std::move(library) : platform::PhotoLibrary::shared()) {}

// Takes down an indicator still showing when the screen goes away.
PhotoPickerViewController::~PhotoPickerViewController() { hideProgress(); }

// The limits fill five rows of the narrowest layout: 10 pictures in 2 columns on the phone, 25 in
// 5 columns elsewhere.
int PhotoPickerViewController::pictureLimit() { return platform::isPhone() ? 10 : 25; }

// Gives 2 columns upright and 3 sideways on the phone, 5 and 6 elsewhere. A square view counts as
// upright, and before the view is loaded the screen's bounds are used instead.
int PhotoPickerViewController::getMaxColumnCount() {
    const platform::Rect bounds = isViewLoaded() ? view()->bounds() : platform::Screen::main().bounds();
    const bool upright = bounds.height() >= bounds.width();
    return (upright ? 2 : 3) + (platform::isPhone() ? 0 : 3);
}

platform::Size PhotoPickerViewController::thumbnailSize(platform::Size image, float side) {
    // The smaller factor goes to both sides, which keeps the proportions and makes the longer side
    // fit; a picture already inside the box keeps its size. For a box of 120, 480 x 240 gives
    // factors 0.25 and 0.5, so the result is 120 x 60.
    const float factor = std::min(fitFactor(image.width, side), fitFactor(image.height, side));
    // Cutting off the fraction can cost a pixel, as the factor is in single precision: 4000 x 3000
    // in a box of 120 uses 0.03, stored slightly too small, and becomes 119 x 89.
    return {float(std::trunc(double(image.width) * double(factor))), float(std::trunc(double(image.height) * double(factor)))};
}

platform::Image PhotoPickerViewController::makeThumbnailFromImage(const platform::Image& image) {
    const platform::Size size =
        thumbnailSize({float(image.uprightWidth()), float(image.uprightHeight())}, thumbnailSide());
    // A very long picture can have its short side cut to 0: 4000 x 10 in a box of 120 gives a
    // height of 0.3. At least one pixel is kept each way.
    return platform::drawnImage(image, std::max(1, int(size.width)), std::max(1, int(size.height)));
}

void PhotoPickerViewController::loadView() {
    using platform::Rect;
    auto root = std::make_shared<platform::View>(platform::Screen::main().bounds());
    root->setBackgroundColor(platform::Color::grey(0.94f));
    root->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    setView(root);
    const float width = root->bounds().width();
    photoTableView_ = std::make_shared<platform::ScrollView>(root->bounds());
    photoTableView_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    photoTableView_->setAlwaysBounceVertical(true);
    root->addSubview(photoTableView_);
    headerLabel_ = std::make_shared<platform::Label>(Rect::make(16, 8, width - 32, kHeaderHeight - 16),
                                                     platform::localized(kHeader));
    headerLabel_->setNumberOfLines(0);
    headerLabel_->setFontSize(14);
    headerLabel_->setTextColor(platform::Color::grey(0.35f));
    photoTableView_->addSubview(headerLabel_);
    // The heights and positions of this cell and of the switch row below are provisional; refresh
    // and placeSections set them from the number of pictures.
    contentCell_ = std::make_shared<platform::View>(Rect::make(0, kHeaderHeight, width, kAddTileSide));
    contentCell_->setBackgroundColor(platform::Color::white());
    photoTableView_->addSubview(contentCell_);
    cameraSwitchCell_ = std::make_shared<platform::View>(Rect::make(0, 0, width, kSwitchRowHeight));
    cameraSwitchCell_->setBackgroundColor(platform::Color::white());
    cameraSwitchLabel_ = std::make_shared<platform::Label>(Rect::make(16, 0, width - 120, kSwitchRowHeight),
                                                           platform::localized("Always use camera"));
    cameraSwitchCell_->addSubview(cameraSwitchLabel_);
    cameraSwitch_ = std::make_shared<platform::Switch>();
    cameraSwitch_->setFrame(Rect::make(width - 16 - cameraSwitch_->frame().width(),
                                       (kSwitchRowHeight - cameraSwitch_->frame().height()) / 2,
                                       cameraSwitch_->frame().width(), cameraSwitch_->frame().height()));
    cameraSwitch_->setAccessibilityLabel(platform::localized("Always use camera"));
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The screen owns the switch through its view, so the action holds the screen weakly to avoid
    // a cycle.
    cameraSwitch_->addAction(
        [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<PhotoPickerViewController>(weak.lock())) self->switchAction();
        },
        platform::ControlEvent::ValueChanged);
    cameraSwitchCell_->addSubview(cameraSwitch_);
    photoTableView_->addSubview(cameraSwitchCell_);
}

void PhotoPickerViewController::viewDidLoad() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
    setTitle(platform::localized("More Images"));
    // Only the list is read here; the tiles are built when the view is about to appear.
    photosThumbs_ = store_->thumbs();
}

void PhotoPickerViewController::viewWillAppear(bool) {
    // Read at each appearance, so the switch shows the stored setting even if it was changed
    // elsewhere.
    cameraSwitch_->setOn(store_->alwaysUseCamera());
    refresh();
}

// Throws away the old tiles and builds new ones from photosThumbs_. It does not ask the store, so
// a caller that changed the store must read the list again first.
void PhotoPickerViewController::refresh() {
    // The cell that holds the tiles does not exist before loadView.
    if (!isViewLoaded()) return;
    for (const auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();
    if (addTile_) addTile_->removeFromSuperview();
    addTile_.reset();
    addButton_.reset();
    const int columns = getMaxColumnCount();
    // Column and row of the next tile; after the loop they name the first free place, which the
    // add tile takes. With 2 columns, three pictures go to (0, 0), (1, 0) and (0, 1), leaving (1,
    // 1).
    int c = 0, r = 0;
    std::weak_ptr<PhotoViewDelegate> delegate = std::static_pointer_cast<PhotoPickerViewController>(shared_from_this());
    for (const std::string& name : photosThumbs_) {
        auto tile = std::make_shared<PhotoPickerView>(delegate);
        tile->bindFile(name);
        tile->setFrame(platform::Rect::make(PhotoPickerView::kSide * float(c), PhotoPickerView::kSide * float(r),
                                            PhotoPickerView::kSide, PhotoPickerView::kSide));
        contentCell_->addSubview(tile);
        tiles_.push_back(tile);
        // Past the fifth row the tiles would share it; the picture limit keeps them from arising.
        if (c + 2 > columns) {
            // The test holds in the last column: with 2 columns, c = 1 gives 3 > 2 and the row
            // ends.
            c = 0;
            if (r < kMaxRows - 1) ++r;
        } else {
            ++c;
        }
    }
    platform::Rect cell = contentCell_->frame();
    // The row index stops at the last allowed row, so a full grid gets no empty row below it: 10
    // pictures in 2 columns leave r at 4, giving 5 x 135 = 675.
    cell.size.height = PhotoPickerView::kSide * float(r + 1);
    // At the limit there is no add tile, which is how the limit is kept on this screen. With no
    // pictures at all, the add tile stands alone in the first place.
    if (int(photosThumbs_.size()) < pictureLimit()) {
        addTile_ = std::make_shared<platform::View>(
            platform::Rect::make(kAddTileSide * float(c), kAddTileSide * float(r), kAddTileSide, kAddTileSide));
        addButton_ = std::make_shared<platform::Button>(platform::ButtonType::Custom, platform::Rect::make(8, 8, 120, 120));
        addButton_->setImage(platform::UIImage::named("photo_placeholder_iPad.png"));
        addButton_->setAccessibilityLabel(platform::localized("Add Photo"));
        std::weak_ptr<ViewController> weak = weak_from_this();
        addButton_->addAction(
            [weak](platform::Control&) {
                if (auto self = std::static_pointer_cast<PhotoPickerViewController>(weak.lock())) self->addPhoto();
            },
            platform::ControlEvent::TouchUpInside);
        addTile_->addSubview(addButton_);
        auto label = std::make_shared<platform::Label>(platform::Rect::make(8, 55, 120, 20), platform::localized("Add Photo"));
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setFont("", 16);
        label->setTextColor(platform::Color{91 / 255.0f, 91 / 255.0f, 91 / 255.0f, 1});
        // The label lies over the button, so it must let taps through to it.
        label->setUserInteractionEnabled(false);
        addTile_->addSubview(label);
        contentCell_->addSubview(addTile_);
        cell.size.height = kAddTileSide * float(r + 1);
    }
    contentCell_->setFrame(cell);
    // Must follow the new frame of the cell, from which the switch row's position is worked out.
    placeSections();
}

void PhotoPickerViewController::placeSections() {
    const float width = view()->bounds().width();
    const platform::Rect cell = contentCell_->frame();
    cameraSwitchCell_->setFrame(platform::Rect::make(0, cell.maxY() + 20, width, kSwitchRowHeight));
    // The content is as wide as the view, so the grid scrolls only up and down, and it ends 20
    // below the switch row.
    photoTableView_->setContentSize({width, cameraSwitchCell_->frame().maxY() + 20});
}

void PhotoPickerViewController::removePhotoView(PhotoPickerView& tile) {
    // The name is read before refresh, which removes this very tile from the grid and from tiles_.
    store_->deleteFile(tile.fileName());
    photosThumbs_ = store_->thumbs();
    refresh();
}

void PhotoPickerViewController::switchAction() { store_->setAlwaysUseCamera(cameraSwitch_->isOn()); }

void PhotoPickerViewController::dismissAction() { dismissViewController(true); }

bool PhotoPickerViewController::keyPressed(const platform::KeyPress& press) {
    // Repeats of a held key are not handled, so one press asks for the dismissal once.
    if (press.key != platform::Key::Escape || press.repeat) return false;
    dismissAction();
    return true;
}

void PhotoPickerViewController::addPhoto() {
    library_->reload();
    auto picker = std::make_shared<KZMultipleImagePickerController>(library_);
    picker->setMediaType(platform::PhotoMediaType::Image);
    // With a limit of one, the first tap on a picture ends the pick and calls
    // didFinishPickingAssets.
    picker->setMaximumNumberOfSelection(1);
    std::weak_ptr<PhotoPickerViewController> weak = std::static_pointer_cast<PhotoPickerViewController>(shared_from_this());
    platform::ImagePickerControllerDelegate calls;
    calls.didFinishPickingAssets = [weak](platform::ImagePickerController&, const platform::PhotoAssets& assets) {
        if (auto self = weak.lock()) self->imagePickerDidFinishPickingAssets(assets);
    };
    // The picker closes itself on a cancel, so only the pointer to it is dropped here.
    calls.didCancel = [weak](platform::ImagePickerController&) {
        if (auto self = weak.lock()) self->picker_.reset();
    };
    picker->setDelegate(std::move(calls));
    picker->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    // Kept for the later steps: the indicator and the crop editor are shown over the picker, and
    // its being null tells them that the pick is over.
    picker_ = picker;
    // An earlier indicator must be hidden before progress_ is overwritten, or nothing could reach
    // it any more. The new one stays until the picker has been presented.
    hideProgress();
    progress_ = platform::ProgressHUD::showHUDAddedTo(view(), true);
    presentViewController(picker, true, [weak] {
        if (auto self = weak.lock()) self->hideProgress();
    });
}

void PhotoPickerViewController::imagePickerDidFinishPickingAssets(const platform::PhotoAssets& assets) {
    if (assets.empty() || !picker_) return;
    asset_ = assets.front();
    hideProgress();
    // Shown on the picker's view, because the picker covers this screen.
    progress_ = platform::ProgressHUD::showHUDAddedTo(picker_->view(), true);
    std::weak_ptr<PhotoPickerViewController> weak = std::static_pointer_cast<PhotoPickerViewController>(shared_from_this());
    if (asset_->isGif()) {
        // The file's bytes are requested rather than a picture, so that they can be stored as they
        // are beside the decoded image; a GIF skips the crop editor.
        library_->requestImageData(asset_, [weak](std::optional<std::vector<std::uint8_t>> data, std::string) {
            auto self = weak.lock();
            if (!self) return;
            std::optional<platform::Image> image;
            if (data) image = platform::ImageCodec::decode(*data);
            // The order of the tests matters: image is set only if data arrived and could be
            // decoded, so neither is read while empty. A failed save is treated like an unreadable
            // file.
            if (!image || !self->store_->saveImage(*image, &*data, makeThumbnailFromImage(*image))) {
                self->pickFailed();
                return;
            }
            self->stored();
            self->hideProgress();
            // The user may have cancelled while the data was loading, in which case there is no
            // picker left to dismiss.
            if (self->picker_) self->picker_->dismissViewController(true);
            self->picker_.reset();
        });
        return;
    }
    library_->requestImage(asset_, 0, [weak](std::shared_ptr<platform::Image> image, bool degraded) {
        auto self = weak.lock();
        // A degraded image is only a preview; the indicator stays up and the call with the final
        // image does the work.
        if (!self || degraded) return;
        if (!image || !self->picker_) {
            self->pickFailed();
            return;
        }
        auto editor = std::make_shared<platform::CropViewController>(*image);
        editor->setDelegate(std::static_pointer_cast<platform::CropViewControllerDelegate>(self));
        auto navigation = platform::NavigationController::withRoot(editor);
        navigation->setNavigationBarHidden(true);
        navigation->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
        // The editor is presented by the picker, not by this screen, so it lies on top and the
        // picker remains beneath it.
        self->picker_->presentViewController(navigation, false);
        self->hideProgress();
    });
}

// Nothing came of the pick: the picker stays, usable again, and the user is told.
void PhotoPickerViewController::pickFailed() {
    hideProgress();
    // The selection is emptied because the unread picture would otherwise go on filling the limit
    // of one.
    if (picker_) picker_->removeAllSelectedAssets();
    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized("Failed");
    alert.message = platform::localized("This item could not be read.");
    alert.cancelButton = platform::localized("OK");
    alert.completion = [](int) {};
    CameraAlertPresenter::current()->showAlert(std::move(alert));
}

void PhotoPickerViewController::cropViewControllerDidFinishCroppingImage(platform::CropViewController&,
                                                                         const platform::Image& image, platform::Rect) {
    // The thumbnail is made from the cropped picture, so the tile shows what was stored. No
    // original bytes are passed here, unlike for a GIF.
    store_->saveImage(image, makeThumbnailFromImage(image));
    closeAll();
    stored();
}

// Leaving the editor ends the whole pick, picker included, with nothing stored.
void PhotoPickerViewController::cropViewControllerDidCancel(platform::CropViewController&) { closeAll(); }

void PhotoPickerViewController::stored() {
    // Runs after a save; the list is brought up to date even if the view is not loaded, when
    // refresh does nothing.
    photosThumbs_ = store_->thumbs();
    refresh();
}

void PhotoPickerViewController::closeAll() {
    hideProgress();
    // Dismissing from this screen takes down the picker together with the editor above it.
    if (presentedViewController()) dismissViewController(true);
    picker_.reset();
}

void PhotoPickerViewController::hideProgress() {
    // May be called with no indicator showing, so each path can call it without checking first.
    if (progress_) progress_->hide();
    progress_.reset();
}
