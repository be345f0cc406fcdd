#pragma once

#include <memory>
#include <vector>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;
class ImagePickerController;
class ScrollView;

// The picker's first page: one row for each album (its newest item's thumbnail, its title and how
// many items of the picker's media type it holds) and "Cancel". A row opens the album's grid. The
// library reads its folders off the main thread: until its answer the list says "Loading…".
class ImagePickerAlbumsViewController : public ViewController {
public:
    static constexpr float kRowHeight = 86;
    static constexpr float kThumbnailSide = 72;
    static constexpr float kFooterHeight = 44;

    explicit ImagePickerAlbumsViewController(std::weak_ptr<ImagePickerController> picker);

    // Asks the library for its albums, each with its items of the media type; the rows follow its
    // answer. A request still unanswered is not asked again.
    void reloadAlbums();
    bool isLoading() const { return loading_; }
    const std::vector<PhotoCollection>& albums() const { return albums_; }
    const std::shared_ptr<Label>& loadingLabel() const { return loadingLabel_; }
    const std::vector<std::shared_ptr<Button>>& rows() const { return rows_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    void openAlbum(std::size_t index);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void showAlbums(std::vector<PhotoCollection> albums);
    std::shared_ptr<Button> makeRow(std::size_t index, float width);

    std::weak_ptr<ImagePickerController> picker_;
    std::vector<PhotoCollection> albums_;
    std::shared_ptr<ScrollView> list_;
    std::vector<std::shared_ptr<Button>> rows_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<Label> loadingLabel_;
    bool loading_ = false;
};

} // namespace platform
