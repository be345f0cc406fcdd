/*
 * Shows the album's files as a scrolling grid and runs selection, deletion, sharing and closing on
 * it. `photos_` is the list read from the album; tiles and `selected_` refer to it by index, so a
 * new reading is followed by `refresh()`, which rebuilds the tiles. Scrolling drops the tiles that
 * left the view and `createPhotoViews` adds the missing ones. Deletion and sharing turn the
 * indexes into names before any delayed work, and sharing reads its items on a queue before
 * returning to the main thread. Both ways of closing go through `closing_`, so only the first one
 * dismisses.
 */
#include "library/album/PhotoViewerViewController.h"

#include <algorithm>

#include "capture/writers/PhotoAlbum.h"
#include "library/MainScreenCalls.h"
#include "library/album/AlbumShareItems.h"
#include "library/album/AlbumViewController.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UIImage.h"

using platform::Rect;
using platform::Size;

namespace {

std::shared_ptr<platform::Button> selectionButton(const std::string& title) {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::System);
    button->setTitle(title);
    button->setTitleColor(platform::Color::white());
    button->setTitleColor(platform::Color::grey(0.5f), platform::ControlState::Disabled);
    // Nothing is ticked at first; `updateSelectionButtons` enables the button later.
    button->setEnabled(false);
    return button;
}

} // namespace

// The grid's view: a new width lays the tiles out again (a window resize is the desktop's
// rotation).
class PhotoViewerViewController::GridView : public platform::View {
public:
    explicit GridView(PhotoViewerViewController& owner) : owner_(owner) {}
    void layoutSubviews() override { owner_.layoutViews(); }

private:
    // A plain reference, so the view must not be laid out after its controller is gone.
    PhotoViewerViewController& owner_;
};

std::shared_ptr<platform::NavigationController> PhotoViewerViewController::allocPhotoViewerWithNavigation(
    std::function<void()> closed) {
    auto grid = std::make_shared<PhotoViewerViewController>();
    // The handler is kept until the grid has been dismissed and is called from the completion.
    grid->setClosedHandler(std::move(closed));
    auto navigation = platform::NavigationController::withRoot(grid);
    navigation->setContentUnderBar(true);
    return navigation;
}

PhotoViewerViewController::PhotoViewerViewController() = default;

PhotoViewerViewController::~PhotoViewerViewController() {
    // The scroll view is null if the view was never loaded. Otherwise it is detached, so that no
    // scroll callback reaches a grid being destroyed.
    if (photosScrollView_) photosScrollView_->setDelegate({});
}

std::shared_ptr<platform::SerialQueue> PhotoViewerViewController::shareQueue() {
    // Shared by all grids, so share jobs run one at a time even across two openings of the album.
    static auto queue = std::make_shared<platform::SerialQueue>("PhotoViewerViewController.shareQueue");
    return queue;
}

void PhotoViewerViewController::loadView() {
    // The root has to be a `GridView`, because its layout pass is what calls `layoutViews()`.
    auto root = std::make_shared<GridView>(*this);
    root->setFrame(platform::Screen::main().bounds());
    root->setBackgroundColor(platform::Color::black());
    root->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    setView(root);
}

void PhotoViewerViewController::viewDidLoad() {
    const Rect bounds = view()->bounds();
    photosScrollView_ = std::make_shared<platform::ScrollView>(bounds);
    photosScrollView_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    photosScrollView_->setAlwaysBounceVertical(true);
    view()->addSubview(photosScrollView_);

    selectionBar_ = std::make_shared<platform::View>();
    selectionBar_->setBackgroundColor(platform::Color::grey(0.1f, 0.85f));
    selectionBar_->setHidden(true);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The grid owns these buttons, so a strong capture in their actions would form a cycle and
    // keep it alive. The weak pointer is locked anew at each click.
    auto self = [weak] { return std::static_pointer_cast<PhotoViewerViewController>(weak.lock()); };
    deleteButton_ = selectionButton(platform::localized("Delete"));
    deleteButton_->addAction(
        [self](platform::Control&) {
            if (auto grid = self()) grid->deleteSelectedPhotos();
        },
        platform::ControlEvent::TouchUpInside);
    shareButton_ = selectionButton(platform::localized("Share"));
    shareButton_->addAction(
        [self](platform::Control&) {
            if (auto grid = self()) grid->shareSelectedPhotos();
        },
        platform::ControlEvent::TouchUpInside);
    selectionBar_->addSubview(deleteButton_);
    selectionBar_->addSubview(shareButton_);
    // Added after the scroll view so that the bar lies above the tiles.
    view()->addSubview(selectionBar_);

    setTitle(platform::localized("Photo Album"));
    platform::NavigationItem item;
    item.title = title();
    item.rightBarButtonItem = selectItem();
    setNavigationItem(item);
    // Comes after `setNavigationItem`, because it extends the item already stored with the left
    // button.
    makeBackButton();
}

std::shared_ptr<platform::BarButtonItem> PhotoViewerViewController::selectItem() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto item = platform::BarButtonItem::withImage(platform::UIImage::named("bar_action.png"), [weak] {
        if (auto grid = std::static_pointer_cast<PhotoViewerViewController>(weak.lock())) grid->switchSelectionMode();
    });
    item->setAccessibilityLabel("Select");
    return item;
}

void PhotoViewerViewController::makeBackButton() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Starts from the current item, so the title and the right button survive the change.
    platform::NavigationItem item = navigationItem();
    item.leftBarButtonItem = platform::BarButtonItem::withTitle(platform::localized("Back"), [weak] {
        if (auto grid = std::static_pointer_cast<PhotoViewerViewController>(weak.lock())) grid->back();
    });
    setNavigationItem(item);
}

void PhotoViewerViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setContentUnderBar(true);
    // Read at every appearance, since items may have been deleted in the pager meanwhile.
    photos_ = PhotoAlbum::thePhotoAlbum()->files();
    if (photos_.empty()) {
        closeEmptyAlbum();
        return;
    }
    refresh();
}

// Tiles are dropped while the pager covers the grid; `viewWillAppear` builds them again.
void PhotoViewerViewController::viewDidDisappear(bool) { clearScrollView(); }

void PhotoViewerViewController::closeEmptyAlbum() {
    // `back()` sets the same flag, so whichever runs first does the closing and the other returns
    // at once.
    if (closing_) return;
    closing_ = true;
    platform::NotificationCenter::defaultCenter().post(PhotoAlbum::albumEmptyNotification);
    MainScreenCalls::current()->setLastPhoto(nullptr);
    auto keepAlive = std::static_pointer_cast<PhotoViewerViewController>(shared_from_this());
    // Inside a navigation controller it is that container which has to be dismissed, not the grid
    // within it. A grid without one dismisses itself.
    auto closing = navigationController() ? std::static_pointer_cast<ViewController>(navigationController()) : keepAlive;
    // The completion holds a strong pointer, because the dismissal may release the last other
    // owner of the grid before the handler is called.
    closing->dismissViewController(true, [keepAlive] {
        if (auto closed = std::move(keepAlive->closed_)) closed();
    });
}

// Computed afresh on each call from the current width and number of photos, so it can't go stale.
// Before the view is loaded the width is 0.
AlbumGridLayout PhotoViewerViewController::layout() const {
    const float pitch = platform::isPhone() ? AlbumGridLayout::phonePitch : AlbumGridLayout::tabletPitch;
    const float width = photosScrollView_ ? photosScrollView_->bounds().size.width : 0;
    return {pitch, width, platform::NavigationController::barHeight, int(photos_.size())};
}

void PhotoViewerViewController::layoutViews() {
    // A layout pass can come before `viewDidLoad` has created the bar and its buttons.
    if (!photosScrollView_) return;
    const Size size = view()->bounds().size;
    const bool bar = selecting_;
    selectionBar_->setFrame(Rect::make(0, size.height - selectionBarHeight, size.width, selectionBarHeight));
    deleteButton_->setFrame(Rect::make(10, 0, 100, selectionBarHeight));
    shareButton_->setFrame(Rect::make(size.width - 110, 0, 100, selectionBarHeight));
    selectionBar_->setHidden(!bar);
    // Only a new width changes the columns, so a change of height alone doesn't rebuild the tiles
    // here.
    if (size.width != laidOutWidth_ && isVisible()) {
        // Stored before `refresh()`, so that a layout pass set off by it finds the width unchanged
        // and doesn't refresh again.
        laidOutWidth_ = size.width;
        refresh();
    }
    // A hidden grid only notes the width; `viewWillAppear` refreshes it when it is shown again.
    laidOutWidth_ = size.width;
}

void PhotoViewerViewController::clearScrollView() {
    // Leaving the superview also clears the tile's in-grid flag, which makes its pending thumbnail
    // job stop early.
    for (auto& [index, tile] : photoViews_) tile->removeFromSuperview();
    photoViews_.clear();
}

void PhotoViewerViewController::refresh() {
    if (!photosScrollView_) return;
    clearScrollView();
    const AlbumGridLayout grid = layout();
    photosScrollView_->setContentSize(grid.contentSize());
    // Jumps to the newest items once only. Later refreshes, after the pager, a deletion or a
    // resize, leave the scroll position alone.
    if (!scrolledToBottom_) {
        // Detached while the offset is set, so that the jump doesn't call `scrollViewDidScroll` in
        // the middle of the refresh. The tiles are created below, once the position is final.
        photosScrollView_->setDelegate({});
        photosScrollView_->setContentOffset({0, grid.bottomOffset(photosScrollView_->bounds().size.height)});
        scrolledToBottom_ = true;
    }
    photosScrollView_->setDelegate(std::static_pointer_cast<PhotoViewerViewController>(shared_from_this()));
    createPhotoViews();
}

void PhotoViewerViewController::createPhotoViews() {
    const AlbumGridLayout grid = layout();
    const float offset = photosScrollView_->contentOffset().y;
    for (int item : grid.visibleItems(offset, photosScrollView_->bounds().size.height)) {
        // Existing tiles stay as they are, which lets this run on every scroll step and add just
        // the missing ones.
        if (photoViews_.count(item)) continue;
        auto tile = std::make_shared<PhotoView>(grid.pitch);
        photoViews_[item] = tile;
        // Must come before `bindFile`: adding the tile sets its in-grid flag, and the thumbnail
        // job gives up if it finds the flag false.
        photosScrollView_->addSubview(tile);
        // The index is in range because `layout()` took its item count from this same list.
        tile->bindFile(photos_[std::size_t(item)]);
        tile->setIndex(item);
        tile->setDelegate(std::static_pointer_cast<PhotoViewerViewController>(shared_from_this()));
        // `selected_` outlives the tiles, so an item ticked, scrolled away and scrolled back gets
        // its tick again.
        tile->setChecked(selected_.count(item) != 0);
        tile->setFrame(grid.tileFrame(item));
    }
}

void PhotoViewerViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // Tile frames are in content coordinates, and the scroll view's bounds are compared with them
    // as the part now in view.
    const Rect visible = scrollView.bounds();
    for (auto it = photoViews_.begin(); it != photoViews_.end();) {
        if (!it->second->frame().intersects(visible)) {
            it->second->removeFromSuperview();
            // `erase` returns the next valid iterator, so the loop advances by hand only when a
            // tile is kept.
            it = photoViews_.erase(it);
        } else {
            ++it;
        }
    }
    createPhotoViews();
}

bool PhotoViewerViewController::selectPhotoView(PhotoView& tile) {
    if (!selecting_) {
        auto pager = std::make_shared<AlbumViewController>();
        pager->setFirstPhoto(tile.index());
        if (auto navigation = navigationController()) navigation->pushViewController(pager, true);
        // False tells the tile not to tick itself, as this click opened the pager.
        return false;
    }
    // `erase` returns how many it removed. With {3} selected, a click on 3 gives 1 and leaves the
    // set empty; the next click gives 0, so 3 is inserted again.
    if (!selected_.erase(tile.index())) selected_.insert(tile.index());
    updateSelectionButtons();
    return true;
}

void PhotoViewerViewController::updateSelectionButtons() {
    deleteButton_->setEnabled(!selected_.empty());
    shareButton_->setEnabled(!selected_.empty());
}

void PhotoViewerViewController::switchSelectionMode() {
    selecting_ = !selecting_;
    // Cleared in both directions, so each selection starts empty and no index is carried into a
    // list that has changed.
    selected_.clear();
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PhotoViewerViewController>(weak.lock()); };
    platform::NavigationItem item = navigationItem();
    if (selecting_) {
        item.rightBarButtonItem = platform::BarButtonItem::withTitle(platform::localized("Cancel"), [self] {
            if (auto grid = self()) grid->switchSelectionMode();
        });
        // The left button goes too, leaving Cancel as the bar's way out of selection mode.
        item.leftBarButtonItem.reset();
        item.hidesBackButton = true;
        setNavigationItem(item);
    } else {
        item.rightBarButtonItem = selectItem();
        item.hidesBackButton = false;
        // Stored before `makeBackButton()`, which reads the item back and would otherwise restore
        // the Cancel button.
        setNavigationItem(item);
        makeBackButton();
        // Only leaving needs this. When the mode is entered, the tiles are already without ticks.
        for (auto& [index, tile] : photoViews_) tile->deactivateSeletion();
    }
    // With the selection just emptied, this disables both buttons.
    updateSelectionButtons();
    if (view()) selectionBar_->setHidden(!selecting_);
}

void PhotoViewerViewController::deleteSelectedPhotos() {
    if (selected_.empty()) return;
    // The names as they are now: the album's list changes with every deletion.
    const auto names = selectedNames(photos_, selected_);
    auto sheet = std::make_shared<platform::AlertController>(platform::localized("Delete selected photos?"), "");
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The action carries its own copy of the names, so the confirmation deletes what was ticked
    // when the sheet opened, whatever the indexes mean by then.
    sheet->addAction({platform::localized("Delete"), platform::AlertActionStyle::Destructive, [weak, names] {
                          if (auto grid = std::static_pointer_cast<PhotoViewerViewController>(weak.lock()))
                              grid->deleteConfirmed(names);
                      }});
    sheet->addAction({platform::localized("Cancel"), platform::AlertActionStyle::Cancel, {}});
    deleteSheet_ = sheet;
    presentViewController(sheet, true);
}

void PhotoViewerViewController::deleteConfirmed(const std::vector<std::string>& names) {
    auto album = PhotoAlbum::thePhotoAlbum();
    std::vector<std::string> kept;
    for (const std::string& name : names)
        if (!album->deleteFile(name)) kept.push_back(name);
    // Read again rather than edited, so the grid shows what the album really holds now.
    photos_ = album->files();
    if (photos_.empty()) {
        closeEmptyAlbum();
        return;
    }
    refresh();
    // Has to follow `refresh()`, which still ticks by the old indexes: with 0 and 1 deleted out of
    // five, the new items 0 and 1 come out ticked until this clears them. It is a toggle, so it
    // relies on selection mode still being on.
    switchSelectionMode();
    if (kept.empty()) return;
    std::string list;
    // Two names come out as "a, b", as the separator is skipped while the list is empty.
    for (const std::string& name : kept) list += (list.empty() ? "" : ", ") + name;
    presentViewController(platform::AlertController::withOK(platform::localized("Delete Failed"),
                                                            platform::localized("The file could not be removed:") + " " + list),
                          true);
}

void PhotoViewerViewController::shareSelectedPhotos() {
    if (selected_.empty()) return;
    // Stays up while the queue reads the items; `showShareSheet` hides it.
    hud_ = platform::ProgressHUD::showHUDAddedTo(view(), true);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The job gets its own copy of the names: the lists belong to the main thread.
    shareQueue()->async([weak, names = selectedNames(photos_, selected_)] {
        auto items = albumShareItems(names);
        // `mutable` lets the posted task move the items on instead of copying them.
        platform::RunLoop::main().post([weak, items = std::move(items)]() mutable {
            if (auto grid = std::static_pointer_cast<PhotoViewerViewController>(weak.lock()))
                grid->showShareSheet(std::move(items));
        });
    });
}

void PhotoViewerViewController::showShareSheet(std::vector<platform::ActivityItem> items) {
    // Hidden before the check for items, so it goes away even when there is nothing to share.
    if (hud_) hud_->hide();
    if (items.empty()) return;
    shareSheet_ = std::make_shared<platform::ShareSheetController>(std::move(items),
                                                                   std::vector<std::shared_ptr<platform::ShareActivity>>{});
    // Anchored to the Share button, with the grid as presenter.
    shareSheet_->presentFromRect(shareButton_->bounds(), *shareButton_, shared_from_this(), true);
}

bool PhotoViewerViewController::keyPressed(const platform::KeyPress& press) {
    if (press.key == platform::Key::Escape) {
        // Escape leaves selection mode first, so closing the grid from there takes a second press.
        if (selecting_) switchSelectionMode();
        else back();
        return true;
    }
    if (press.key == platform::Key::Delete && selecting_) {
        // The key counts as handled even with nothing ticked. Outside selection mode it falls
        // through and returns false.
        if (deleteButton_->isEnabled()) deleteSelectedPhotos();
        return true;
    }
    return false;
}

void PhotoViewerViewController::back() {
    // A second click on Back or another Escape during the dismissal must not dismiss again.
    if (closing_) return;
    closing_ = true;
    platform::CrashReporter::shared().leaveBreadcrumb("PhotoViewerViewController back");
    auto album = PhotoAlbum::thePhotoAlbum();
    // Read again so that the main screen's button reflects the album as it is at closing. The list
    // runs oldest first, so its last entry is the newest.
    photos_ = album->files();
    // A newest item without a thumbnail leaves the button as it is; an empty album hides it.
    if (photos_.empty()) MainScreenCalls::current()->setLastPhoto(nullptr);
    else if (auto newest = album->thumbnailForFile(photos_.back())) MainScreenCalls::current()->setLastPhoto(std::move(newest));
    auto keepAlive = std::static_pointer_cast<PhotoViewerViewController>(shared_from_this());
    auto closing = navigationController() ? std::static_pointer_cast<ViewController>(navigationController()) : keepAlive;
    closing->dismissViewController(true, [keepAlive] { keepAlive->finishClosing(); });
}

void PhotoViewerViewController::finishClosing() {
    // Observers hear of the dismissal before the closed handler runs. The grid passes itself as
    // sender, which is valid because the completion in `back()` still holds it.
    // `closeEmptyAlbum()` doesn't come through here; it posts its own notification before
    // dismissing.
    platform::NotificationCenter::defaultCenter().post("albumViewDismissed", this);
    if (auto closed = std::move(closed_)) closed();
}
