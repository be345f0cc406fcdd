#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/album/AlbumPaging.h"
#include "library/album/BarsIdleTimer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform {
class AlertController;
class Button;
class ImageView;
class MoviePlayerController;
class ProgressHUD;
class SerialQueue;
class ShareSheetController;
class UIImage;
}

// The album one item a page, full window, oldest on the left: a page first shows the item's
// thumbnail; the current picture page's full picture is decoded on "AlbumViewController.albumQueue"
// and swapped in. A movie page has a play button that plays it in the window. The navigation bar
// says "%d of %d" (with "Back" when the pager is the album's first screen) and the tool bar below
// offers deleting and sharing the current item; both fade out after 7 s without a touch or on a
// scroll, and a click on the picture brings them back. Keys act as clicks would: Left and Right
// page, Delete asks to delete, Escape is Back (the player's own keys while it plays).
//
// Closing posts "albumViewDismissed" (the main screen starts its live picture again) only when the
// album itself closes, not when the pager goes back to the grid under it. Main thread.
class AlbumViewController : public platform::ViewController, public platform::ScrollViewDelegate {
public:
    static constexpr float toolBarHeight = 44;
    static constexpr double fadeDuration = 0.5;
    static constexpr double shrinkDuration = 0.5;
    static constexpr float shrinkInset = 20;
    static constexpr const char* decodingQueueName = "AlbumViewController.albumQueue";

    AlbumViewController();
    ~AlbumViewController() override;

    void setFirstPhoto(int index) { firstPhoto_ = index; }
    int firstPhoto() const { return firstPhoto_; }
    // Runs once the album has closed (the presenter's own bookkeeping).
    void setClosedHandler(std::function<void()> closed) { closed_ = std::move(closed); }

    // The bar actions and the page's own.
    void doDelete();
    void doShare();
    void back();
    void tapPicture();
    void playMovie();
    // Scrolls to the page `delta` pages on (the Left and Right keys).
    void pageBy(int delta);
    bool keyPressed(const platform::KeyPress& press) override;

    // What the pager shows, for the view dump and tests.
    const std::vector<std::string>& files() const { return files_; }
    int fileIndex() const { return fileIndex_.load(); }
    std::string titleText() const;
    bool barsHidden() const { return barsHidden_; }
    std::vector<int> pagesWithViews() const;
    // The picture a page shows now (nullptr without a page or a picture).
    std::shared_ptr<platform::UIImage> pageImage(int index) const;
    bool pageHasPlayButton(int index) const;
    const FullPictureLoads& fullPictureLoads() const { return loads_; }
    const BarsIdleTimer& idleTimer() const { return idleTimer_; }
    platform::MoviePlayerController& player();
    bool isPlayingMovie() const;
    std::shared_ptr<platform::AlertController> deleteSheet() const { return deleteSheet_.lock(); }
    const std::shared_ptr<platform::ShareSheetController>& shareSheet() const { return shareSheet_; }
    platform::ScrollView& scrollView() { return *scrollView_; }
    const std::shared_ptr<platform::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }
    // The one decoding queue of the process (tests drain it).
    static std::shared_ptr<platform::SerialQueue> decodingQueue();

    // The bars fade out (true) or in.
    void hideUI(bool hide);
    void resetIdleTimer();
    void stopIdleTimer();

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    class PagerView;
    struct Page {
        std::shared_ptr<platform::ImageView> image;
        std::shared_ptr<platform::Button> playButton;
    };

    void layout();
    void rotateTo(platform::Size size);
    void updateImages();
    void createPage(int index);
    void removePage(int index);
    void sizePage(int index, Page& page);
    std::string pathForIndex(int index) const;
    bool isMovie() const;
    platform::Size pageSize() const;
    double position() const;
    void setOffsetForPage(double page);
    void updateTitle();
    void queueFullPicture(int index);
    void replaceImage(int index, std::shared_ptr<platform::UIImage> image);
    void actionSheetDeleteHandler();
    void shrinkAway(const std::shared_ptr<platform::ImageView>& view);
    void rebuildPages();
    void moviePlaybackFinished();
    void movieDonePressed();
    void hidePlayer();
    void showAlert(const std::string& title, const std::string& message);
    void finishClosing();

    std::vector<std::string> files_;
    int firstPhoto_ = 0;
    // Written on the main thread, read by the decoding queue to skip stale work.
    std::shared_ptr<std::atomic<int>> currentIndex_ = std::make_shared<std::atomic<int>>(0);
    std::atomic<int>& fileIndex_ = *currentIndex_;
    double currentPage_ = 0;
    FullPictureLoads loads_;
    std::map<int, Page> pages_;
    std::shared_ptr<platform::ImageView> currentView_;
    int fileIndexToDelete_ = -1;
    BarsIdleTimer idleTimer_;
    std::weak_ptr<platform::AlertController> deleteSheet_;
    std::shared_ptr<platform::ShareSheetController> shareSheet_;
    std::shared_ptr<platform::ProgressHUD> hud_;
    std::function<void()> closed_;
    bool appeared_ = false;
    bool positioned_ = false;
    bool reappearing_ = false;
    bool autorotating_ = false;
    bool exiting_ = false;
    bool barsHidden_ = false;
    platform::Size laidOutSize_;

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::Button> tapImageButton_;
    std::shared_ptr<platform::View> contentView_;
    std::shared_ptr<platform::View> toolBar_;
    std::shared_ptr<platform::Button> deleteButton_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::MoviePlayerController> player_;
};
