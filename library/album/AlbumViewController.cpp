/*
 * Shows the album as one wide horizontal scroll view, with views built just for the pages wanted
 * at the current position. Layout passes and scroll callbacks both end in updateImages(), which
 * derives the current index from the scroll offset, swaps page views in and out and asks loads_
 * whether a full picture should be decoded. That decode runs on a shared serial queue and comes
 * back through the main run loop to replaceImage(). Code that moves or resizes the pages itself
 * detaches the scroll delegate first, so its own changes are not taken for the user's scrolling.
 */
#include "library/album/AlbumViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "capture/writers/PhotoAlbum.h"
#include "library/album/AlbumShareActivities.h"
#include "library/album/AlbumShareItems.h"
#include "library/album/PagerDeletion.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MoviePlayerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

namespace fs = std::filesystem;
using platform::Rect;
using platform::Size;

namespace {

void breadcrumb(std::string_view text) { platform::CrashReporter::shared().leaveBreadcrumb(text); }

std::shared_ptr<platform::Button> toolBarButton(const char* image, const char* label) {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::System);
    button->setImage(platform::UIImage::named(image));
    button->setImageContentMode(platform::ContentMode::AspectFit);
    button->setTintColor(platform::Color::white());
    button->setAccessibilityLabel(label);
    return button;
}

} // namespace

// The pager's view: lays the pages out again on every size change (a window resize is the
// desktop's rotation) and counts every touch as activity for the bars' idle timer.
class AlbumViewController::PagerView : public platform::View {
public:
    explicit PagerView(AlbumViewController& owner) : owner_(owner) {}
    void layoutSubviews() override { owner_.layout(); }
    std::shared_ptr<View> hitTest(platform::Point point) override {
        owner_.resetIdleTimer();
        return View::hitTest(point);
    }

private:
    AlbumViewController& owner_;
};

// The timer's callback captures a bare this, so it must not fire once the pager is gone; the
// destructor stops it.
AlbumViewController::AlbumViewController() : idleTimer_([this] { hideUI(true); }) {}

AlbumViewController::~AlbumViewController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Null when the view was never loaded, since viewDidLoad() creates the scroll view.
    if (scrollView_) scrollView_->setDelegate({});
    stopIdleTimer();
}

// The static is shared by every pager, so decodes run one after another even when two pagers
// overlap.
std::shared_ptr<platform::SerialQueue> AlbumViewController::decodingQueue() {
    static auto queue = std::make_shared<platform::SerialQueue>(decodingQueueName);
    return queue;
}

void AlbumViewController::loadView() {
    auto root = std::make_shared<PagerView>(*this);
    root->setFrame(platform::Screen::main().bounds());
    root->setBackgroundColor(platform::Color::black());
    root->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    setView(root);
}

void AlbumViewController::viewDidLoad() {
    breadcrumb("AlbumViewController");
    // A copy taken once: page indices, the title and the content width refer to this list, not to
    // the album's live contents.
    files_ = PhotoAlbum::thePhotoAlbum()->files();
    // The result is dropped; the call just makes the queue exist before the first decode is
    // wanted.
    decodingQueue();
    const Rect bounds = view()->bounds();

    scrollView_ = std::make_shared<platform::ScrollView>(bounds);
    scrollView_->setPagingEnabled(true);
    scrollView_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    view()->insertSubview(scrollView_, 0);
    tapImageButton_ = std::make_shared<platform::Button>();
    tapImageButton_->setAccessibilityLabel("Album Picture");
    // The pager owns the controls that hold these actions, so a strong pointer in them would form
    // a cycle and keep the pager alive. The weak one turns a late action into a no-op.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AlbumViewController>(weak.lock()); };
    tapImageButton_->addAction(
        [self](platform::Control&) {
            if (auto pager = self()) pager->tapPicture();
        },
        platform::ControlEvent::TouchUpInside);
    // The button spans the whole content. createPage() inserts pictures at index 0, below it, and
    // adds play buttons above it, so a click on a play button does not reach the picture's tap.
    scrollView_->addSubview(tapImageButton_);

    // A layer above the pages that hosts a deleted picture while it shrinks. Interaction is off so
    // that touches pass through to the scroll view.
    contentView_ = std::make_shared<platform::View>(bounds);
    contentView_->setUserInteractionEnabled(false);
    contentView_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    view()->addSubview(contentView_);

    toolBar_ = std::make_shared<platform::View>();
    toolBar_->setBackgroundColor(platform::Color::grey(0.1f, 0.75f));
    deleteButton_ = toolBarButton("bar_trash.png", "Delete");
    deleteButton_->addAction(
        [self](platform::Control&) {
            if (auto pager = self()) pager->doDelete();
        },
        platform::ControlEvent::TouchUpInside);
    shareButton_ = toolBarButton("bar_action.png", "Share");
    shareButton_->addAction(
        [self](platform::Control&) {
            if (auto pager = self()) pager->doShare();
        },
        platform::ControlEvent::TouchUpInside);
    toolBar_->addSubview(deleteButton_);
    toolBar_->addSubview(shareButton_);
    view()->addSubview(toolBar_);

    player_ = std::make_shared<platform::MoviePlayerController>();
    player_->view()->setFrame(bounds);
    player_->view()->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    player_->view()->setHidden(true);
    view()->addSubview(player_->view());
    auto& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(
        this, platform::MoviePlayerController::playbackDidFinishNotification,
        [self](const platform::Notification&) {
            if (auto pager = self()) pager->moviePlaybackFinished();
        },
        player_.get());
    centre.addObserver(
        this, platform::MoviePlayerController::didExitFullscreenNotification,
        [self](const platform::Notification&) {
            if (auto pager = self()) pager->movieDonePressed();
        },
        player_.get());

    currentPage_ = firstPhoto_;
    resetIdleTimer();
    updateTitle();
}

void AlbumViewController::viewWillAppear(bool) {
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->setContentUnderBar(true);
    // As the only controller in the stack, the pager has nothing to pop to, so it supplies its own
    // button, which goes through back() and closes the whole album.
    if (navigation->viewControllers().size() == 1 && navigation->viewControllers().front().get() == this) {
        platform::NavigationItem item = navigationItem();
        std::weak_ptr<ViewController> weak = weak_from_this();
        item.leftBarButtonItem = platform::BarButtonItem::withTitle(platform::localized("Back"), [weak] {
            if (auto pager = std::static_pointer_cast<AlbumViewController>(weak.lock())) pager->back();
        });
        setNavigationItem(item);
    }
    updateTitle();
}

void AlbumViewController::viewDidAppear(bool) { appeared_ = true; }


Size AlbumViewController::pageSize() const { return scrollView_ ? scrollView_->bounds().size : Size{}; }

// The position in pages, with a fraction while between two: an offset of 1200 at width 800 gives
// 1.5. Without a scroll view or a width it is 0, which also avoids the null pointer and the
// division by zero.
double AlbumViewController::position() const {
    const float width = pageSize().width;
    return width > 0 ? double(scrollView_->contentOffset().x) / width : 0;
}

void AlbumViewController::setOffsetForPage(double page) {
    scrollView_->setContentOffset({float(page * pageSize().width), 0});
}

// Runs on every layout pass of the pager's view, including one that comes before the scroll view
// exists. A pass with an unchanged size still refreshes the content size and the pages, which
// hidePlayer() relies on to return to the movie's page.
void AlbumViewController::layout() {
    if (!scrollView_) return;
    const Size size = view()->bounds().size;
    toolBar_->setFrame(Rect::make(0, size.height - toolBarHeight, size.width, toolBarHeight));
    deleteButton_->setFrame(Rect::make(10, 0, toolBarHeight, toolBarHeight));
    shareButton_->setFrame(Rect::make(size.width - 10 - toolBarHeight, 0, toolBarHeight, toolBarHeight));
    // A zero laidOutSize_ means no layout with a size has happened yet, so the first one is not
    // mistaken for a resize.
    if (laidOutSize_.width > 0 && (laidOutSize_.width != size.width || laidOutSize_.height != size.height)) {
        rotateTo(size);
        return;
    }
    laidOutSize_ = size;
    const Size page = pageSize();
    if (page.width <= 0) return;
    // One page width per file: 5 files at width 800 make the content 4000 wide.
    scrollView_->setContentSize({page.width * float(files_.size()), page.height});
    // Until the first layout that has a size, the pager waits at its first photo.
    if (!positioned_ || reappearing_) {
        positioned_ = true;
        // With the delegate attached, moving the offset here would count as a scroll and hide the
        // bars.
        scrollView_->setDelegate({});
        // After a movie currentPage_ already holds the position playMovie() saved, so it must not
        // be reset to the first photo.
        if (!reappearing_) currentPage_ = firstPhoto_;
        setOffsetForPage(currentPage_);
        scrollView_->setDelegate(std::static_pointer_cast<AlbumViewController>(shared_from_this()));
        reappearing_ = false;
    }
    tapImageButton_->setFrame(Rect::make(0, 0, scrollView_->contentSize().width, scrollView_->contentSize().height));
    updateImages();
}

// A new window size is the desktop's rotation: the page stays, the pages are fitted again.
void AlbumViewController::rotateTo(Size size) {
    // Must come before laidOutSize_ is overwritten, because the offset still belongs to the old
    // width. An offset of 1600 at width 800 is page 2, which at a new width of 1000 becomes offset
    // 2000. position() would divide by the scroll view's present width, which may already be the
    // new one.
    currentPage_ = laidOutSize_.width > 0 ? double(scrollView_->contentOffset().x) / laidOutSize_.width : currentPage_;
    scrollView_->setDelegate({});
    // Makes updateImages() return at once until the offset and the page frames agree with the new
    // size.
    autorotating_ = true;
    laidOutSize_ = size;
    const Size page = pageSize();
    scrollView_->setContentSize({page.width * float(files_.size()), page.height});
    setOffsetForPage(currentPage_);
    for (auto& [index, entry] : pages_) sizePage(index, entry);
    scrollView_->setDelegate(std::static_pointer_cast<AlbumViewController>(shared_from_this()));
    tapImageButton_->setFrame(Rect::make(0, 0, scrollView_->contentSize().width, scrollView_->contentSize().height));
    autorotating_ = false;
    updateImages();
}

// Changes a copy of the navigation item and stores it back, so the Back button set in
// viewWillAppear() is kept.
void AlbumViewController::updateTitle() {
    platform::NavigationItem item = navigationItem();
    item.title = titleText();
    setTitle(item.title);
    setNavigationItem(item);
}

std::string AlbumViewController::titleText() const { return album_paging::title(fileIndex(), int(files_.size())); }

// Brings the page views in line with the scroll offset. It is safe to repeat for an unchanged
// offset: pages that already exist are kept, and only missing ones are created.
void AlbumViewController::updateImages() {
    if (autorotating_ || !scrollView_ || pageSize().width <= 0) return;
    const double pos = position();
    const int count = int(files_.size());
    // The upper bound is at least 0, so std::clamp gets a valid range even for an empty album,
    // where the index stays 0. The store is also what the decoding queue reads to tell whether its
    // job is still wanted.
    fileIndex_ = std::clamp(album_paging::fileIndexForPosition(pos), 0, std::max(0, count - 1));
    updateTitle();
    const auto wanted = album_paging::pagesForPosition(pos, count);
    // Collected first because removePage() erases from pages_, which would invalidate the iterator
    // of a loop over the map.
    std::vector<int> gone;
    for (const auto& [index, page] : pages_)
        if (std::find(wanted.begin(), wanted.end(), index) == wanted.end()) gone.push_back(index);
    for (int index : gone) removePage(index);
    for (int index : wanted)
        if (!pages_.count(index)) createPage(index);
    const auto current = pages_.find(fileIndex());
    currentView_ = current == pages_.end() ? nullptr : current->second.image;
    // Asked last, since createPage() has by now told loads_ whether the page shows a thumbnail or
    // the file itself.
    if (const auto queued = loads_.decodeToQueue(fileIndex())) queueFullPicture(*queued);
}

// An index outside the list gives an empty string, which callers take as no such item.
std::string AlbumViewController::pathForIndex(int index) const {
    if (index < 0 || index >= int(files_.size())) return {};
    return (PhotoAlbum::directory() / files_[std::size_t(index)]).string();
}

bool AlbumViewController::isMovie() const {
    const std::string path = pathForIndex(fileIndex());
    return !path.empty() && PhotoAlbum::isMovieForFile(path);
}

// Shows the thumbnail when there is one and registers a picture with loads_ for the later full
// decode. Without a thumbnail the picture file is decoded right here, on the main thread, so that
// the page is not blank.
void AlbumViewController::createPage(int index) {
    const std::string path = pathForIndex(index);
    if (path.empty()) return;
    const bool movie = PhotoAlbum::isMovieForFile(path);
    const fs::path thumbnail = PhotoAlbum::thePhotoAlbum()->thumbnailPathForFile(path);
    std::error_code error;
    std::shared_ptr<platform::UIImage> image;
    if (fs::exists(thumbnail, error)) {
        image = platform::UIImage::imageImmediateLoadWithContentsOfFile(thumbnail);
        if (!movie) loads_.pageShowsThumbnail(index);
    } else {
        // A movie without a thumbnail comes this way too and gets no image, just its play button.
        loads_.pageShowsFile(index);
        if (!movie) {
            // The decode is limited to the page's longer side in pixels: an 800 by 600 page at
            // scale 2 asks for 1600.
            const Size page = pageSize();
            image = platform::UIImage::imageImmediateLoadWithContentsOfFile(
                path, int(std::max(page.width, page.height) * platform::Screen::main().scale()));
        }
    }
    Page page;
    page.image = std::make_shared<platform::ImageView>(image);
    page.image->setTag(index);
    page.image->setAccessibilityLabel("Page " + std::to_string(index + 1));
    scrollView_->insertSubview(page.image, 0);
    if (movie) {
        page.playButton = std::make_shared<platform::Button>();
        page.playButton->setImage(platform::UIImage::named("playbutton.png"));
        page.playButton->setImageContentMode(platform::ContentMode::AspectFit);
        page.playButton->setTag(index);
        page.playButton->setAccessibilityLabel("Play Movie");
        page.playButton->setAutoresizingMask(platform::Autoresizing::FlexibleMargins);
        std::weak_ptr<ViewController> weak = weak_from_this();
        page.playButton->addAction(
            [weak](platform::Control&) {
                if (auto pager = std::static_pointer_cast<AlbumViewController>(weak.lock())) pager->playMovie();
            },
            platform::ControlEvent::TouchUpInside);
        scrollView_->addSubview(page.playButton);
    }
    sizePage(index, page);
    if (album_paging::fileIndexForPosition(index - position()) == 0) currentView_ = page.image;
    pages_[index] = std::move(page);
}

// Also used after a resize, so it must depend on nothing but the index, the page size and the
// image. A page without an image is fitted as if its picture had the page's own size.
void AlbumViewController::sizePage(int index, Page& page) {
    const Size size = pageSize();
    const auto& image = page.image->image();
    page.image->setFrame(album_paging::imageFrame(index, size, image ? image->size() : size));
    if (page.playButton) page.playButton->setFrame(album_paging::playButtonFrame(index, size));
}

void AlbumViewController::removePage(int index) {
    const auto found = pages_.find(index);
    if (found == pages_.end()) return;
    found->second.image->removeFromSuperview();
    if (found->second.playButton) found->second.playButton->removeFromSuperview();
    pages_.erase(found);
}

// Everything the job needs is worked out here on the main thread and captured by value. The job
// itself does not touch the pager: the weak pointer is locked only in the block posted back to the
// main run loop.
void AlbumViewController::queueFullPicture(int index) {
    const std::string path = pathForIndex(index);
    const Size page = pageSize();
    // Rounded up so the decoded picture is not a fraction of a pixel short: a side of 1001 at
    // scale 1.25 is 1251.25 and becomes 1252.
    const int fitSide = int(std::ceil(std::max(page.width, page.height) * platform::Screen::main().scale()));
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto deliver = [weak, index](std::shared_ptr<platform::UIImage> image) {
        platform::RunLoop::main().post([weak, index, image = std::move(image)]() mutable {
            if (auto pager = std::static_pointer_cast<AlbumViewController>(weak.lock()))
                pager->replaceImage(index, std::move(image));
        });
    };
    // Capturing the shared pointer keeps the atomic alive for jobs that run after the pager has
    // been destroyed.
    decodingQueue()->async([current = currentIndex_, path, index, fitSide, deliver] {
        // Paged on meanwhile: nothing to do, and the page may be queued again when it comes back.
        if (current->load() != index) {
            // A skipped job still reports back, because loads_ has to learn that the request
            // ended.
            deliver(nullptr);
            return;
        }
        deliver(platform::UIImage::imageImmediateLoadWithContentsOfFile(path, fitSide));
    });
}

void AlbumViewController::replaceImage(int index, std::shared_ptr<platform::UIImage> image) {
    if (!image) {
        // Skipped, or the picture does not decode: the page keeps its thumbnail.
        if (fileIndex() == index) loads_.delivered(index);
        else loads_.skipped(index);
        return;
    }
    // The page may have been scrolled away while its picture was decoded; the image is then
    // dropped, but loads_ is still told below.
    if (const auto found = pages_.find(index); found != pages_.end()) found->second.image->setImage(std::move(image));
    loads_.delivered(index);
}

std::vector<int> AlbumViewController::pagesWithViews() const {
    std::vector<int> indices;
    for (const auto& [index, page] : pages_) indices.push_back(index);
    return indices;
}

std::shared_ptr<platform::UIImage> AlbumViewController::pageImage(int index) const {
    const auto found = pages_.find(index);
    return found == pages_.end() ? nullptr : found->second.image->image();
}

bool AlbumViewController::pageHasPlayButton(int index) const {
    const auto found = pages_.find(index);
    return found != pages_.end() && found->second.playButton;
}

// --- the bars

void AlbumViewController::hideUI(bool hide) {
    // Scrolling calls this for every movement, so an unchanged state must return before it starts
    // another animation. The toolbar is null until the view has loaded.
    if (barsHidden_ == hide || !toolBar_) return;
    barsHidden_ = hide;
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(hide, true);
    // The bar must be visible for either fade to show; after a fade-out the completion hides it
    // again.
    toolBar_->setHidden(false);
    std::weak_ptr<platform::View> bar = toolBar_;
    platform::ViewAnimator::animate(
        fadeDuration, [this, hide] { toolBar_->setAlpha(hide ? 0.0f : 1.0f); },
        [bar, hide, this](bool) {
            auto toolBar = bar.lock();
            // barsHidden_ is checked again because a click may have brought the bars back during
            // the fade. Otherwise the finished fade-out would hide a bar that should be showing.
            if (toolBar && hide && barsHidden_) toolBar->setHidden(true);
        });
    if (hide) stopIdleTimer();
}

// The bars change first, so that resetIdleTimer() sees the new state: it starts a countdown when
// they have just appeared and does nothing when they have just gone.
void AlbumViewController::tapPicture() {
    hideUI(!barsHidden_);
    resetIdleTimer();
}

void AlbumViewController::resetIdleTimer() {
    // No countdown runs while the bars are already hidden, the delete sheet is up or the pager is
    // closing.
    if (barsHidden_ || deleteSheet() || exiting_) return;
    idleTimer_.reset();
}

void AlbumViewController::stopIdleTimer() { idleTimer_.stop(); }

void AlbumViewController::scrollViewDidScroll(platform::ScrollView&) {
    // pageBy() scrolls with the delegate attached, so paging by key hides the bars just as
    // dragging does.
    hideUI(true);
    updateImages();
}

void AlbumViewController::pageBy(int delta) {
    if (!scrollView_ || files_.empty()) return;
    // Stops at both ends: on the last of 5 files a delta of 1 gives min(5, 4) = 4, the current
    // index, and nothing scrolls. The check for an empty list above keeps the clamp range valid.
    const int target = std::clamp(fileIndex() + delta, 0, int(files_.size()) - 1);
    if (target == fileIndex()) return;
    scrollView_->setContentOffset({target * pageSize().width, 0}, true);
}

bool AlbumViewController::keyPressed(const platform::KeyPress& press) {
    // While a movie shows, the player gets every key, so Delete or Escape does not act on the
    // pager beneath it.
    if (isPlayingMovie()) return player_->keyPressed(press);
    switch (press.key) {
    case platform::Key::Left: pageBy(-1); return true;
    case platform::Key::Right: pageBy(1); return true;
    case platform::Key::Delete: doDelete(); return true;
    case platform::Key::Escape: back(); return true;
    default: return false;
    }
}

// --- the movie player

platform::MoviePlayerController& AlbumViewController::player() {
    // Asking for the view loads it, and viewDidLoad() creates the player.
    if (!player_) view();
    return *player_;
}

// The visibility of the player's view is the playing state; there is no separate flag, so showing
// or hiding that view elsewhere would change how keys are routed.
bool AlbumViewController::isPlayingMovie() const { return player_ && !player_->view()->isHidden(); }

void AlbumViewController::playMovie() {
    // The movie is chosen by the current index, not by the tag of the button that was clicked.
    if (!isMovie()) return;
    std::string error;
    if (!player_->setContentURL(pathForIndex(fileIndex()), error)) {
        std::fprintf(stderr, "AlbumViewController: %s\n", error.c_str());
        showAlert(platform::localized("Can't Play Movie"), platform::localized("This movie can't be played."));
        return;
    }
    stopIdleTimer();
    player_->view()->setHidden(false);
    view()->bringSubviewToFront(*player_->view());
    // Saved together with reappearing_ below: the next layout pass puts the scroll view back at
    // this position instead of the first photo.
    currentPage_ = position();
    player_->play();
    reappearing_ = true;
}

void AlbumViewController::moviePlaybackFinished() {
    player_->stop();
    hidePlayer();
}

void AlbumViewController::movieDonePressed() { hidePlayer(); }

// Both ways out of the player end here. Forcing the layout now makes layout() use up reappearing_
// and restore the page at once, and the idle timer that playMovie() stopped starts again.
void AlbumViewController::hidePlayer() {
    player_->stop();
    player_->view()->setHidden(true);
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    resetIdleTimer();
}

// --- deleting

void AlbumViewController::doDelete() {
    if (files_.empty() || exiting_) return;
    breadcrumb("AlbumViewController delete");
    // Fixed when the question is asked. The current index is read again on confirmation, and
    // PagerDeletion gets both.
    fileIndexToDelete_ = fileIndex();
    auto sheet = std::make_shared<platform::AlertController>("", "");
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AlbumViewController>(weak.lock()); };
    sheet->addAction({platform::localized(isMovie() ? "Delete Movie" : "Delete Photo"),
                      platform::AlertActionStyle::Destructive, [self] {
                          auto pager = self();
                          if (!pager) return;
                          breadcrumb("AlbumViewController clickedButtonAtIndex");
                          pager->resetIdleTimer();
                          pager->actionSheetDeleteHandler();
                      }});
    sheet->addAction({platform::localized("Cancel"), platform::AlertActionStyle::Cancel, [self] {
                          if (auto pager = self()) pager->resetIdleTimer();
                      }});
    breadcrumb("AlbumViewController doActionSheet");
    // A second Delete press replaces the open sheet rather than stacking another on it.
    if (auto showing = deleteSheet()) showing->dismissViewController(false);
    stopIdleTimer();
    // Held weakly, so it reads as null once the sheet has been released, which lets
    // resetIdleTimer() run the countdown again.
    deleteSheet_ = sheet;
    presentViewController(sheet, true);
}

void AlbumViewController::actionSheetDeleteHandler() {
    breadcrumb("AlbumViewController deleteHandler");
    auto album = PhotoAlbum::thePhotoAlbum();
    const auto result = PagerDeletion::run(files_, fileIndexToDelete_, fileIndex(), currentPage_,
                                           [&album](const std::string& name) { return album->deleteFile(name); });
    using Outcome = PagerDeletion::Outcome;
    switch (result.outcome) {
    case Outcome::Stale: return;
    case Outcome::Failed:
        showAlert(platform::localized("Delete Failed"),
                  platform::localized("The file could not be removed:") + " " + files_[std::size_t(fileIndexToDelete_)]);
        return;
    case Outcome::Emptied: {
        auto navigation = navigationController();
        // A pager over the grid goes back to it, which finds the album empty and closes it.
        if (!navigation || navigation->viewControllers().size() <= 1)
            platform::NotificationCenter::defaultCenter().post(PhotoAlbum::albumEmptyNotification);
        // Removes the page views and forgets their loads before leaving, since no file is left for
        // them to show.
        rebuildPages();
        back();
        return;
    }
    case Outcome::Deleted: break;
    }
    // Has to come before rebuildPages(), which would remove the picture at once instead of letting
    // it shrink. The play button is taken out here because shrinkAway() erases the page entry that
    // leads to it.
    if (currentView_) {
        if (auto found = pages_.find(currentView_->tag()); found != pages_.end() && found->second.playButton)
            found->second.playButton->removeFromSuperview();
        shrinkAway(currentView_);
    }
    currentPage_ = result.currentPage;
    // Shortening the content or moving the offset must not reach scrollViewDidScroll(), which
    // would hide the bars and build pages halfway through the change.
    scrollView_->setDelegate({});
    scrollView_->setContentSize({pageSize().width * float(files_.size()), pageSize().height});
    // Pages are keyed by index, and a deletion shifts the later ones: with index 2 gone, the old 3
    // is now 2. The views are therefore dropped here and made afresh by updateImages() below.
    rebuildPages();
    if (result.scrollToPage) setOffsetForPage(*result.scrollToPage);
    scrollView_->setDelegate(std::static_pointer_cast<AlbumViewController>(shared_from_this()));
    tapImageButton_->setFrame(Rect::make(0, 0, scrollView_->contentSize().width, scrollView_->contentSize().height));
    updateImages();
}

void AlbumViewController::rebuildPages() {
    // pagesWithViews() returns a separate list, so erasing from pages_ inside the loop is fine.
    for (const int index : pagesWithViews()) removePage(index);
    currentView_.reset();
    loads_.clear();
}

// The deleted picture shrinks into a point near the bottom-right corner, where it was on screen.
void AlbumViewController::shrinkAway(const std::shared_ptr<platform::ImageView>& picture) {
    const float width = contentView_->bounds().size.width, height = contentView_->bounds().size.height;
    Rect frame = picture->frame();
    // Turns the position in the scroll content into one on the screen: a picture at x 2450 with
    // width 800 is on page 3, and fmod leaves 50.
    if (width > 0) frame.origin.x = std::fmod(frame.origin.x, width);
    // Without its entry in pages_ the picture is out of reach of removePage(), which would
    // otherwise cut the animation short.
    pages_.erase(picture->tag());
    picture->removeFromSuperview();
    picture->setFrame(frame);
    contentView_->addSubview(picture);
    std::weak_ptr<platform::ImageView> weak = picture;
    platform::ViewAnimator::animate(
        shrinkDuration, [picture, width, height] { picture->setFrame(Rect::make(width - shrinkInset, height - shrinkInset, 0, 0)); },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

// --- sharing

void AlbumViewController::doShare() {
    if (files_.empty() || exiting_) return;
    auto items = albumShareItems({files_[std::size_t(fileIndex())]});
    // Nothing to share when the file is gone or its picture does not decode; returning here means
    // no progress display is left up.
    if (items.empty()) return;
    hud_ = platform::ProgressHUD::showHUDAddedTo(view(), true);
    // The controller the activities are to close: the navigation controller when there is one,
    // otherwise the pager itself.
    auto album = navigationController() ? std::static_pointer_cast<ViewController>(navigationController())
                                        : shared_from_this();
    shareSheet_ = std::make_shared<platform::ShareSheetController>(std::move(items), AlbumShareActivities::forPager(album));
    shareSheet_->presentFromRect(shareButton_->bounds(), *shareButton_, shared_from_this(), true);
    if (hud_) hud_->hide();
}

// --- closing

void AlbumViewController::showAlert(const std::string& title, const std::string& message) {
    presentViewController(platform::AlertController::withOK(title, message), true);
}

void AlbumViewController::back() {
    // exiting_ is set once and not cleared, so a second Escape during the closing animation does
    // nothing. It also turns away deleting, sharing and the idle timer from here on.
    if (exiting_) return;
    breadcrumb("AlbumViewController back");
    exiting_ = true;
    stopIdleTimer();
    if (player_) player_->stop();
    if (shareSheet_) shareSheet_->dismiss();
    auto navigation = navigationController();
    // Going back to the grid is a pop, not a close, so finishClosing() and the presenter's closed
    // handler do not run.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController().get() == this) {
        navigation->popViewController(true);
        return;
    }
    auto closing = navigation ? std::static_pointer_cast<ViewController>(navigation) : shared_from_this();
    // Kept until the album has gone, then the main screen is told.
    auto keepAlive = std::static_pointer_cast<AlbumViewController>(shared_from_this());
    closing->dismissViewController(true, [keepAlive] { keepAlive->finishClosing(); });
}

void AlbumViewController::finishClosing() {
    platform::NotificationCenter::defaultCenter().post("albumViewDismissed", this);
    // Moved into a local first, so the function being called stays alive even if the handler sets
    // a new one. Observers of the notification have been told before it runs.
    if (auto closed = std::move(closed_)) closed();
}
