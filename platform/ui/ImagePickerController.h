#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/PhotoAsset.h"
#include "platform/ui/ViewController.h"

namespace platform {

class ImagePickerController;
class NavigationController;
class PhotoLibrary;
struct PhotoCollection;

using PhotoAssets = std::vector<std::shared_ptr<const PhotoAsset>>;

// The five calls a picker makes; each is optional: an empty one is a call its delegate does not
// answer.
struct ImagePickerControllerDelegate {
    std::function<void(ImagePickerController&, const PhotoAssets&)> didFinishPickingAssets;
    std::function<void(ImagePickerController&)> didCancel;
    std::function<bool(ImagePickerController&, const PhotoAsset&)> shouldSelectAsset;
    std::function<void(ImagePickerController&, const PhotoAsset&)> didSelectAsset;
    std::function<void(ImagePickerController&, const PhotoAsset&)> didDeselectAsset;
};

// Choosing pictures or movies of the photo library: a list of albums inside a navigation controller,
// each opening a grid of its items; the selection is kept in the order the items were picked.
// Escape goes back from a grid, then cancels; Return finishes with the selection.
class ImagePickerController : public ViewController {
public:
    explicit ImagePickerController(std::shared_ptr<PhotoLibrary> library = nullptr);
    ~ImagePickerController() override;

    // What the grids show: Unknown (any), Image or Video.
    PhotoMediaType mediaType() const { return mediaType_; }
    void setMediaType(PhotoMediaType type) { mediaType_ = type; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    int minimumNumberOfSelection() const { return minimumNumberOfSelection_; }
    void setMinimumNumberOfSelection(int minimum) { minimumNumberOfSelection_ = minimum; }
    // 0: no maximum.
    int maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
    void setMaximumNumberOfSelection(int maximum) { maximumNumberOfSelection_ = maximum; }
    bool showsNumberOfSelectedAssets() const { return showsNumberOfSelectedAssets_; }
    void setShowsNumberOfSelectedAssets(bool shows) { showsNumberOfSelectedAssets_ = shows; }

    // The delegate the picker talks to.
    virtual const ImagePickerControllerDelegate& delegate() const { return delegate_; }
    virtual void setDelegate(ImagePickerControllerDelegate delegate) { delegate_ = std::move(delegate); }

    const PhotoAssets& selectedAssets() const { return selected_; }
    bool isSelected(const PhotoAsset& asset) const;
    // A tap on an item: selects it (when the delegate agrees and the maximum allows) or deselects it.
    void toggleAsset(const std::shared_ptr<const PhotoAsset>& asset);
    void deselectAsset(const std::shared_ptr<const PhotoAsset>& asset);
    // Empties the selection without telling the delegate of each item.
    void removeAllSelectedAssets() { selected_.clear(); }
    // The selection as it is, when its size is within the minimum and maximum.
    void finishPicking();
    void cancelPicking();

    PhotoLibrary& photoLibrary() { return *library_; }
    const std::shared_ptr<NavigationController>& albumsNavigationController() const { return albumsNavigation_; }
    // The grid an album row opens; the picker's own shows the album's items newest first.
    virtual std::shared_ptr<ViewController> makeAssetsViewController(const PhotoCollection& album);

    bool keyPressed(const KeyPress& press) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Builds the albums navigation controller and shows it as this controller's child.
    virtual void setUpAlbumsViewController();
    void setAlbumsNavigationController(std::shared_ptr<NavigationController> navigation);

private:
    std::shared_ptr<PhotoLibrary> library_;
    PhotoMediaType mediaType_ = PhotoMediaType::Unknown;
    bool allowsMultipleSelection_ = false;
    int minimumNumberOfSelection_ = 1;
    int maximumNumberOfSelection_ = 0;
    bool showsNumberOfSelectedAssets_ = false;
    ImagePickerControllerDelegate delegate_;
    PhotoAssets selected_;
    std::shared_ptr<NavigationController> albumsNavigation_;
};

} // namespace platform
