/*
 * Builds the album list and fills it from the photo library's answer. viewWillAppear() asks for
 * the albums at each appearance, and the answer goes to showAlbums(), which picks the albums to
 * show and has makeRow() build a button for each. A tap carries the row's index to openAlbum(),
 * which pushes the grid the picker makes. The callbacks hold weak references, so an answer that
 * comes after the page or the picker has gone is dropped.
 */
#include "platform/ui/ImagePickerAlbumsViewController.h"

#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIImage.h"

namespace platform {

ImagePickerAlbumsViewController::ImagePickerAlbumsViewController(std::weak_ptr<ImagePickerController> picker)
    : picker_(std::move(picker)) {
    setTitle(localized("Photos"));
}

void ImagePickerAlbumsViewController::loadView() {
    // A starting size only: the autoresizing masks below carry the layout to the size the view is
    // given later.
    auto root = std::make_shared<View>(Rect::make(0, 0, 320, 480));
    root->setBackgroundColor(Color::grey(0.1f));
    root->setAutoresizingMask(Autoresizing::FlexibleSize);
    setView(root);
    const Rect bounds = root->bounds();
    // At 480 high the list takes 0 to 436 and the Cancel button 436 to 480.
    list_ = std::make_shared<ScrollView>(Rect::make(0, 0, bounds.width(), bounds.height() - kFooterHeight));
    list_->setAutoresizingMask(Autoresizing::FlexibleSize);
    list_->setAlwaysBounceVertical(true);
    root->addSubview(list_);
    loadingLabel_ = std::make_shared<Label>(Rect::make(0, 0, bounds.width(), kRowHeight), localized("Loading…"));
    loadingLabel_->setTextColor(Color::grey(0.6f));
    loadingLabel_->setFontSize(17);
    loadingLabel_->setTextAlignment(TextAlignment::Center);
    loadingLabel_->setAutoresizingMask(Autoresizing::FlexibleWidth);
    // Stays hidden until reloadAlbums() asks with no rows on show.
    loadingLabel_->setHidden(true);
    list_->addSubview(loadingLabel_);
    cancelButton_ = std::make_shared<Button>(ButtonType::System,
                                             Rect::make(0, bounds.height() - kFooterHeight, bounds.width(), kFooterHeight));
    cancelButton_->setTitle(localized("Cancel"));
    cancelButton_->setTitleFont("", 17);
    cancelButton_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    // A local weak copy lets the action capture the picker without capturing this page, and keeps
    // neither alive.
    std::weak_ptr<ImagePickerController> picker = picker_;
    cancelButton_->addAction(
        [picker](Control&) {
            if (auto p = picker.lock()) p->cancelPicking();
        },
        ControlEvent::TouchUpInside);
    root->addSubview(cancelButton_);
}

void ImagePickerAlbumsViewController::viewWillAppear(bool) { reloadAlbums(); }

void ImagePickerAlbumsViewController::reloadAlbums() {
    auto picker = picker_.lock();
    if (!picker || loading_) return;
    // Set before the request, so that an answer delivered at once would clear it afterwards;
    // showAlbums() is where it is cleared.
    loading_ = true;
    // The rows of an earlier answer stay up meanwhile: only an empty list says it is loading.
    if (loadingLabel_) loadingLabel_->setHidden(!rows_.empty());
    // The weak pointer is to the base class, which is what weak_from_this() gives, hence the cast
    // once it is locked.
    std::weak_ptr<ViewController> weak = weak_from_this();
    picker->photoLibrary().requestAlbums(picker->mediaType(), [weak](std::vector<PhotoCollection> albums) {
        if (auto self = std::static_pointer_cast<ImagePickerAlbumsViewController>(weak.lock()))
            self->showAlbums(std::move(albums));
    });
}

void ImagePickerAlbumsViewController::showAlbums(std::vector<PhotoCollection> albums) {
    loading_ = false;
    albums_.clear();
    // Only the first album finds albums_ empty, so it is kept whatever it holds: with 0, 5 and 0
    // items the first two stay.
    for (auto& album : albums) {
        // "All" stays even when empty, so the list is never blank.
        if (!album.assets.empty() || albums_.empty()) albums_.push_back(std::move(album));
    }
    // The albums are stored even without a view, but the label and the list exist only after
    // loadView().
    if (!isViewLoaded()) return;
    loadingLabel_->setHidden(true);
    // The old rows carry indexes into the previous albums, so all are replaced; the list holds
    // them too and has to let go of each.
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    const float width = list_->bounds().width();
    for (std::size_t i = 0; i < albums_.size(); ++i) rows_.push_back(makeRow(i, width));
    // Rows are placed by index times kRowHeight, so five albums need 430 points.
    list_->setContentSize({width, kRowHeight * float(albums_.size())});
}

std::shared_ptr<Button> ImagePickerAlbumsViewController::makeRow(std::size_t index, float width) {
    const PhotoCollection& album = albums_[index];
    auto row = std::make_shared<Button>(ButtonType::Custom, Rect::make(0, kRowHeight * float(index), width, kRowHeight));
    row->setAutoresizingMask(Autoresizing::FlexibleWidth);
    row->setAccessibilityLabel(album.localizedTitle);
    // The vertical margin is (86 - 72) / 2 = 7 points.
    auto thumbnail = std::make_shared<ImageView>(
        Rect::make(8, (kRowHeight - kThumbnailSide) / 2, kThumbnailSide, kThumbnailSide));
    thumbnail->setContentMode(ContentMode::AspectFit);
    thumbnail->setClipsToBounds(true);
    thumbnail->setBackgroundColor(Color::grey(0.25f));
    row->addSubview(thumbnail);
    // The text starts at 72 + 20 = 92; in a row 320 wide it is 208 wide and ends 20 points before
    // the right edge.
    auto title = std::make_shared<Label>(Rect::make(kThumbnailSide + 20, 18, width - kThumbnailSide - 40, 26),
                                         album.localizedTitle);
    title->setTextColor(Color::white());
    title->setFontSize(17);
    row->addSubview(title);
    auto count = std::make_shared<Label>(Rect::make(kThumbnailSide + 20, 46, width - kThumbnailSide - 40, 20),
                                         std::to_string(album.assets.size()));
    count->setTextColor(Color::grey(0.6f));
    count->setFontSize(13);
    row->addSubview(count);
    // Touches have to reach the row itself for its action to run. This follows the last
    // addSubview(), as a part added later would be missed.
    for (const auto& part : row->subviews()) part->setUserInteractionEnabled(false);
    // The first album may be empty, and front() needs an item.
    if (auto picker = picker_.lock(); picker && !album.assets.empty()) {
        // The row may have been replaced before the picture arrives; the weak pointer then finds
        // no view and the picture is dropped.
        std::weak_ptr<ImageView> shown = thumbnail;
        picker->photoLibrary().requestThumbnail(album.assets.front(), [shown](auto image, bool) {
            if (auto view = shown.lock(); view && image) view->setImage(UIImage::withImage(std::move(*image)));
        });
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    row->addAction(
        [weak, index](Control&) {
            if (auto self = std::static_pointer_cast<ImagePickerAlbumsViewController>(weak.lock())) self->openAlbum(index);
        },
        ControlEvent::TouchUpInside);
    list_->addSubview(row);
    return row;
}

void ImagePickerAlbumsViewController::openAlbum(std::size_t index) {
    auto picker = picker_.lock();
    auto navigation = navigationController();
    // The index comes from a row built earlier, so it is checked against the albums held now.
    if (!picker || !navigation || index >= albums_.size()) return;
    if (auto grid = picker->makeAssetsViewController(albums_[index])) navigation->pushViewController(grid, true);
}

} // namespace platform
