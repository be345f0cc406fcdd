#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class Button;
class ImageView;
class SerialQueue;
class UIImage;
}

class PhotoView;

// What a tile asks its grid when it is clicked.
class PhotoViewDelegate {
public:
    virtual ~PhotoViewDelegate() = default;
    // Handles the click; answers whether the tile toggles its tick.
    virtual bool selectPhotoView(PhotoView& tile) = 0;
};

// One square tile of the album grid: the item's thumbnail (read on "photo view queue"), a movie
// badge for a movie, a tick while it is selected, and a button over all of it that takes clicks.
// The thumbnail work checks, off the main thread, whether the tile is still in the grid: a flag
// the tile keeps atomically as it is added and removed.
class PhotoView : public platform::View {
public:
    static constexpr const char* queueName = "photo view queue";
    static constexpr float badgeWidth = 24, badgeHeight = 16, tickSide = 24;

    explicit PhotoView(float side);
    ~PhotoView() override;

    // Shows the album item: the badge for a movie, the thumbnail once read.
    void bindFile(const std::string& name);
    const std::string& fileName() const { return fileName_; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    void setDelegate(std::weak_ptr<PhotoViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void setChecked(bool checked);
    bool isChecked() const;
    void deactivateSeletion() { setChecked(false); }
    // The overlay button's click.
    void onPhotoTap();
    // Main thread: shows the thumbnail, with the badge and tick moved to the corners of the
    // picture as it is fitted into the tile.
    void loadImageMainThread(std::shared_ptr<platform::UIImage> image);

    bool isInGrid() const { return inGrid_->load(); }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::ImageView>& videoImageView() const { return videoImageView_; }
    const std::shared_ptr<platform::ImageView>& checkmarkImageView() const { return checkmarkImageView_; }
    const std::shared_ptr<platform::Button>& overlayButton() const { return overlayButton_; }
    static std::shared_ptr<platform::SerialQueue> queue();

protected:
    void didMoveToSuperview() override;

private:
    void placeMarks(platform::Size shown);

    std::string fileName_;
    int index_ = 0;
    bool tapRegistered_ = false;
    std::weak_ptr<PhotoViewDelegate> delegate_;
    std::shared_ptr<std::atomic<bool>> inGrid_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::ImageView> videoImageView_;
    std::shared_ptr<platform::ImageView> checkmarkImageView_;
    std::shared_ptr<platform::Button> overlayButton_;
};

// An item's address; nothing in the album makes one.
struct Photo {
    std::string url;
};
