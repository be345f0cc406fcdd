#pragma once

#include <memory>
#include <vector>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class ImagePickerController;
class ScrollView;

// The picker's first page: one row for each album (its newest item's thumbnail, its title and how
// many items of the picker's media type it holds) and "Cancel". A row opens the album's grid.
class ImagePickerAlbumsViewController : public ViewController {
public:
    static constexpr float kRowHeight = 86;
    static constexpr float kThumbnailSide = 72;
    static constexpr float kFooterHeight = 44;

    explicit ImagePickerAlbumsViewController(std::weak_ptr<ImagePickerController> picker);

    // The albums as the library has them now, each with its items of the media type.
    void reloadAlbums();
    const std::vector<PhotoCollection>& albums() const { return albums_; }
    const std::vector<std::shared_ptr<Button>>& rows() const { return rows_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    void openAlbum(std::size_t index);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<Button> makeRow(std::size_t index, float width);

    std::weak_ptr<ImagePickerController> picker_;
    std::vector<PhotoCollection> albums_;
    std::shared_ptr<ScrollView> list_;
    std::vector<std::shared_ptr<Button>> rows_;
    std::shared_ptr<Button> cancelButton_;
};

} // namespace platform
