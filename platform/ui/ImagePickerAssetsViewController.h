#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;
class ScrollView;
class UIImage;

// One album's items as a grid of square tiles, newest first; movies carry a badge and picked items
// a mark: their place in the selection when the picker shows the count, else a tick. Only the rows in sight have tiles, so an album of
// thousands costs no more than a screenful; thumbnails come from the library as they are needed.
class ImagePickerAssetsViewController : public ViewController {
public:
    static constexpr float kSpacing = 2;
    static constexpr float kLargestTile = 120;
    static constexpr float kFooterHeight = 44;

    ImagePickerAssetsViewController();
    ~ImagePickerAssetsViewController() override;

    std::shared_ptr<ImagePickerController> imagePickerController() const { return picker_.lock(); }
    void setImagePickerController(std::weak_ptr<ImagePickerController> picker) { picker_ = std::move(picker); }
    const PhotoCollection& assetCollection() const { return album_; }
    void setAssetCollection(PhotoCollection album) { album_ = std::move(album); }

    // Sets the items the grid shows from the album and the picker's media type.
    virtual void updateFetchRequest();
    const PhotoAssets& fetchResult() const { return fetchResult_; }
    void setFetchResult(PhotoAssets assets);
    // The item last picked while the grid picks one at a time; -1 for none.
    int lastSelectedItemIndex() const { return lastSelectedItem_; }
    void setLastSelectedItemIndex(int index) { lastSelectedItem_ = index; }

    // Where item `index` lies in the grid's content, and the tiles in sight (tests, the window check).
    Rect frameForItem(int index);
    int columnCount();
    std::vector<int> visibleItems() const;
    const std::shared_ptr<ScrollView>& gridView() const { return grid_; }
    // The mark on item `index`'s tile: its place ("1", "2", …), "tick", or "" when it is not picked
    // or not in sight.
    std::string selectionMark(int index) const;
    // A tap on the item.
    void itemTapped(int index);
    // Tiles again: after a scroll, a change of selection or an arrived thumbnail.
    void layoutTiles();
    void setFooterText(const std::string& text);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    struct Tile;
    class ScrollWatcher;
    std::shared_ptr<UIImage> thumbnailFor(const std::shared_ptr<const PhotoAsset>& asset, float side);
    void showTile(Tile& tile, int index);

    std::weak_ptr<ImagePickerController> picker_;
    PhotoCollection album_;
    PhotoAssets fetchResult_;
    int lastSelectedItem_ = -1;
    std::shared_ptr<ScrollView> grid_;
    std::shared_ptr<Label> footer_;
    std::shared_ptr<ScrollWatcher> watcher_;
    std::vector<std::unique_ptr<Tile>> tiles_;
    // Thumbnails by identifier, fitted to the tile's side in pixels; no picture for one asked for
    // and not yet there (or failed). After a change of tile size the old picture stands in until
    // one of the new size arrives.
    struct Thumbnail {
        std::shared_ptr<UIImage> image;
        int side = 0;          // pixels, as asked for
        bool pending = false;
    };
    std::map<std::string, Thumbnail> thumbnails_;
};

} // namespace platform
