/*
 * Builds one grid tile from stacked views and fills in its picture asynchronously. `bindFile`
 * queues a job that reads the thumbnail and posts it to the main run loop, where
 * `loadImageMainThread` sets it and moves the marks. The job shares the `inGrid_` flag with the
 * tile, so a tile must be in a superview before it is bound. A click goes to the delegate, whose
 * answer decides whether the tick toggles.
 */
#include "library/album/PhotoView.h"

#include "capture/writers/PhotoAlbum.h"
#include "platform/media/Image.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UIImage.h"

using platform::Rect;
using platform::Size;

namespace {

// The tile's picture leaves a thin gap to its neighbours.
constexpr float gap = 2;

} // namespace

PhotoView::PhotoView(float side) : View(Rect::make(0, 0, side, side)) {
    imageView_ = std::make_shared<platform::ImageView>(Rect::make(gap, gap, side - 2 * gap, side - 2 * gap));
    imageView_->setContentMode(platform::ContentMode::AspectFit);
    videoImageView_ = std::make_shared<platform::ImageView>(platform::UIImage::named("movie_badge.png"));
    videoImageView_->setContentMode(platform::ContentMode::AspectFit);
    videoImageView_->setHidden(true);
    checkmarkImageView_ = std::make_shared<platform::ImageView>(platform::UIImage::named("tile_check.png"));
    checkmarkImageView_->setContentMode(platform::ContentMode::AspectFit);
    checkmarkImageView_->setHidden(true);
    overlayButton_ = std::make_shared<platform::Button>(bounds());
    // The button is added last so that it lies over the other parts and receives the clicks.
    for (const auto& part : {std::static_pointer_cast<platform::View>(imageView_), std::static_pointer_cast<platform::View>(videoImageView_),
                             std::static_pointer_cast<platform::View>(checkmarkImageView_),
                             std::static_pointer_cast<platform::View>(overlayButton_)})
        addSubview(part);
    // Until a picture arrives, the marks sit at the corners of the whole image box.
    placeMarks(imageView_->bounds().size);
}

// Jobs still queued hold the flag themselves, so they can read it after the tile is gone, and then
// skip the file.
PhotoView::~PhotoView() { inGrid_->store(false); }

std::shared_ptr<platform::SerialQueue> PhotoView::queue() {
    // One serial queue serves all the tiles, so their thumbnails are read one after another.
    static auto shared = std::make_shared<platform::SerialQueue>(queueName);
    return shared;
}

void PhotoView::didMoveToSuperview() {
    inGrid_->store(superview() != nullptr);
    // Registered once the tile has its owner, which the click's action holds weakly.
    if (!tapRegistered_) {
        // Set on the first call, since a second action would make one click toggle the tick twice.
        tapRegistered_ = true;
        std::weak_ptr<platform::View> weak = weak_from_this();
        overlayButton_->addAction(
            [weak](platform::Control&) {
                if (auto tile = std::static_pointer_cast<PhotoView>(weak.lock())) tile->onPhotoTap();
            },
            platform::ControlEvent::TouchUpInside);
    }
}

void PhotoView::bindFile(const std::string& name) {
    fileName_ = name;
    setAccessibilityLabel("Tile " + name);
    videoImageView_->setHidden(!PhotoAlbum::isMovieForFile(name));
    std::weak_ptr<platform::View> weak = weak_from_this();
    queue()->async([weak, inGrid = inGrid_, name] {
        // A tile scrolled away before its turn costs no file read.
        if (!inGrid->load()) return;
        auto thumbnail = PhotoAlbum::thePhotoAlbum()->thumbnailForFile(name);
        std::shared_ptr<platform::UIImage> image = thumbnail ? platform::UIImage::withImage(std::move(*thumbnail)) : nullptr;
        // Checked again because the tile may have left the grid while the thumbnail was being
        // read.
        if (!inGrid->load()) return;
        platform::RunLoop::main().post([weak, image = std::move(image)] {
            if (auto tile = std::static_pointer_cast<PhotoView>(weak.lock())) tile->loadImageMainThread(image);
        });
    });
}

void PhotoView::loadImageMainThread(std::shared_ptr<platform::UIImage> image) {
    const Size box = imageView_->bounds().size;
    Size shown = image ? image->size() : box;
    // In a tile of side 100 the box is 96 square, so a 192 by 128 picture is shown as 96 by 64.
    if (shown.width > box.width && shown.width > 0) shown = {box.width, box.width * shown.height / shown.width};
    if (shown.height > box.height && shown.height > 0) shown = {box.height * shown.width / shown.height, box.height};
    imageView_->setImage(std::move(image));
    placeMarks(shown);
}

// The badge at the bottom-left and the tick at the top-right corner of the picture as shown.
void PhotoView::placeMarks(Size shown) {
    const Rect box = imageView_->frame();
    // For a picture shown as 96 by 64 in the 96 box, `dx` is 0 and `dy` is 16, half of the empty
    // height.
    const float dx = (box.width() - shown.width) / 2, dy = (box.height() - shown.height) / 2;
    videoImageView_->setFrame(Rect::make(box.minX() + dx + 4, box.maxY() - dy - badgeHeight - 4, badgeWidth, badgeHeight));
    checkmarkImageView_->setFrame(Rect::make(box.maxX() - dx - tickSide - 4, box.minY() + dy + 4, tickSide, tickSide));
}

void PhotoView::setChecked(bool checked) {
    overlayButton_->setSelected(checked);
    checkmarkImageView_->setHidden(!checked);
}

bool PhotoView::isChecked() const { return overlayButton_->isSelected(); }

void PhotoView::onPhotoTap() {
    auto delegate = delegate_.lock();
    // The grid updates its own selection before it answers true, so tick and selection change
    // together.
    if (delegate && delegate->selectPhotoView(*this)) setChecked(!isChecked());
}
