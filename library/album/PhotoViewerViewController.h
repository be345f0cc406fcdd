#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/album/AlbumGridLayout.h"
#include "library/album/PhotoView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShareActivity.h"
#include "platform/ui/ViewController.h"

namespace platform {
class AlertController;
class BarButtonItem;
class Button;
class NavigationController;
class ProgressHUD;
class SerialQueue;
class ShareSheetController;
}

// The album as a grid of square tiles, oldest first, opening at the bottom where the newest are.
// A click on a tile opens the pager at that item. The action button switches to selection mode,
// where clicks tick tiles and the "Delete" and "Share" buttons (enabled only with a tick, in a bar
// along the bottom) act on the ticked items; "Cancel" leaves it. Only the tiles of the visible rows
// exist. Coming back from the pager reads the album again; an empty album closes the grid. Keys
// act as clicks would: Escape is Cancel in selection mode (else Back), Delete the Delete button.
// Main thread.
class PhotoViewerViewController : public platform::ViewController,
                                  public platform::ScrollViewDelegate,
                                  public PhotoViewDelegate {
public:
    static constexpr float selectionBarHeight = 44;

    // A navigation controller whose root is a new grid.
    static std::shared_ptr<platform::NavigationController> allocPhotoViewerWithNavigation(
        std::function<void()> closed = {});

    PhotoViewerViewController();
    ~PhotoViewerViewController() override;

    void setClosedHandler(std::function<void()> closed) { closed_ = std::move(closed); }

    void refresh();
    void createPhotoViews();
    void clearScrollView();
    void switchSelectionMode();
    void deleteSelectedPhotos();
    void shareSelectedPhotos();
    void back();
    bool selectPhotoView(PhotoView& tile) override;
    bool keyPressed(const platform::KeyPress& press) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // What the grid shows, for the view dump and tests.
    const std::vector<std::string>& photos() const { return photos_; }
    const std::map<int, std::shared_ptr<PhotoView>>& photoViews() const { return photoViews_; }
    bool isSelectionModeEnabled() const { return selecting_; }
    const std::set<int>& selectedPhotos() const { return selected_; }
    AlbumGridLayout layout() const;
    platform::ScrollView& scrollView() { return *photosScrollView_; }
    const std::shared_ptr<platform::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }
    std::shared_ptr<platform::AlertController> deleteSheet() const { return deleteSheet_.lock(); }
    const std::shared_ptr<platform::ShareSheetController>& shareSheet() const { return shareSheet_; }
    // The queue the share items are read on (tests drain it).
    static std::shared_ptr<platform::SerialQueue> shareQueue();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    class GridView;
    void layoutViews();
    void makeBackButton();
    std::shared_ptr<platform::BarButtonItem> selectItem();
    void updateSelectionButtons();
    void deleteConfirmed(const std::vector<std::string>& names);
    void closeEmptyAlbum();
    void showShareSheet(std::vector<platform::ActivityItem> items);
    void finishClosing();

    std::vector<std::string> photos_;
    std::map<int, std::shared_ptr<PhotoView>> photoViews_;
    std::set<int> selected_;
    bool selecting_ = false;
    bool scrolledToBottom_ = false;
    bool closing_ = false;
    float laidOutWidth_ = 0;
    std::function<void()> closed_;
    std::weak_ptr<platform::AlertController> deleteSheet_;
    std::shared_ptr<platform::ShareSheetController> shareSheet_;
    std::shared_ptr<platform::ProgressHUD> hud_;

    std::shared_ptr<platform::ScrollView> photosScrollView_;
    std::shared_ptr<platform::View> selectionBar_;
    std::shared_ptr<platform::Button> deleteButton_;
    std::shared_ptr<platform::Button> shareButton_;
};
