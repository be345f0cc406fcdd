#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/stores/PhotoPickerView.h"
#include "platform/ui/CropViewController.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class ImagePickerController;
class Label;
class PhotoLibrary;
class ProgressHUD;
class ScrollView;
class Switch;
struct PhotoAsset;
}
class PhotoPickerDB;

// "More Images": the pictures of the "Images" store that effects show besides the camera, as tiles
// with a remove button each, an "Add Photo" tile while fewer than the limit are stored, and the
// "Always use camera" switch. A picked GIF is stored byte for byte; any other picture goes through
// the crop editor and is stored as JPEG. Laid out as the two sections of the screen's table: the
// header text over the tiles, then the switch row.
class PhotoPickerViewController : public platform::ViewController,
                                  public PhotoViewDelegate,
                                  public platform::CropViewControllerDelegate {
public:
    static constexpr const char* kHeader =
        "Some effects can use multiple still images, in addition to the camera.  Choose those images here.";
    static constexpr float kAddTileSide = 135;
    static constexpr float kSwitchRowHeight = 44;
    static constexpr float kHeaderHeight = 60;
    static constexpr int kMaxRows = 5;

    explicit PhotoPickerViewController(std::shared_ptr<PhotoPickerDB> store = nullptr,
                                       std::shared_ptr<platform::PhotoLibrary> library = nullptr);
    ~PhotoPickerViewController() override;

    // Up to 10 pictures on a phone, 25 on a tablet (a desktop).
    static int pictureLimit();
    // 2 columns upright, 3 sideways; 3 more on a tablet.
    int getMaxColumnCount();
    // Fits within L x L (130 on a phone, 120 on a tablet), never enlarged; the factor in single precision.
    static platform::Image makeThumbnailFromImage(const platform::Image& image);
    static platform::Size thumbnailSize(platform::Size image, float side);

    void refresh();
    void addPhoto();
    void switchAction();
    void dismissAction();
    void removePhotoView(PhotoPickerView& tile) override;
    bool selectPhotoView(PhotoPickerView&) override { return false; }

    void imagePickerDidFinishPickingAssets(const std::vector<std::shared_ptr<const platform::PhotoAsset>>& assets);
    void cropViewControllerDidFinishCroppingImage(platform::CropViewController& editor, const platform::Image& image,
                                                  platform::Rect cropRect) override;
    void cropViewControllerDidCancel(platform::CropViewController& editor) override;
    bool keyPressed(const platform::KeyPress& press) override;

    const std::vector<std::string>& photosThumbs() const { return photosThumbs_; }
    const std::vector<std::shared_ptr<PhotoPickerView>>& tiles() const { return tiles_; }
    const std::shared_ptr<platform::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<platform::View>& contentCell() const { return contentCell_; }
    const std::shared_ptr<platform::Switch>& cameraSwitch() const { return cameraSwitch_; }
    const std::shared_ptr<platform::ImagePickerController>& libraryPicker() const { return picker_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void placeSections();
    void pickFailed();
    void closeAll();
    void hideProgress();
    void stored();

    std::shared_ptr<PhotoPickerDB> store_;
    std::shared_ptr<platform::PhotoLibrary> library_;
    std::vector<std::string> photosThumbs_;
    std::shared_ptr<platform::ScrollView> photoTableView_;
    std::shared_ptr<platform::Label> headerLabel_;
    std::shared_ptr<platform::View> contentCell_;
    std::shared_ptr<platform::View> cameraSwitchCell_;
    std::shared_ptr<platform::Switch> cameraSwitch_;
    std::shared_ptr<platform::Label> cameraSwitchLabel_;
    std::shared_ptr<platform::View> addTile_;
    std::shared_ptr<platform::Button> addButton_;
    std::vector<std::shared_ptr<PhotoPickerView>> tiles_;
    std::shared_ptr<platform::ImagePickerController> picker_;
    std::shared_ptr<const platform::PhotoAsset> asset_;
    std::shared_ptr<platform::ProgressHUD> progress_;
};
