#pragma once

#include <memory>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class ImageView;
class View;
}
class KZAssetsViewController;
class KZMultipleImagePickerController;

// An album's grid with a bar along its bottom edge that slides up (0.3 s) once something is picked
// and away when nothing is; swiping right on the bar, or its Done, finishes the pick. Leaving for
// the albums list empties the selection.
class KZAssetsViewWrapperViewController : public platform::ViewController {
public:
    static constexpr float kBarHeight = 60;
    static constexpr double kSlideDuration = 0.3;

    KZAssetsViewWrapperViewController();
    ~KZAssetsViewWrapperViewController() override;

    // What the storyboard's segue hands over: the picker and the album, to the embedded grid too.
    void prepare(std::weak_ptr<KZMultipleImagePickerController> picker, platform::PhotoCollection album);
    std::shared_ptr<KZMultipleImagePickerController> imagePickerController() const { return imagePickerController_.lock(); }
    const platform::PhotoCollection& assetCollection() const { return assetCollection_; }

    void setSlideToPushVisible(bool visible);
    bool isSlideToPushVisible() const { return slideToPushBottomConstaraint_ == 0; }
    // Swiping right on the bar, and Done: finish with the selection in the order it was made.
    void push();
    void didDonePressed() { push(); }
    // Empties the selection and goes back to the albums list.
    void back();
    void cancel();
    // The swipe begins only while something is picked.
    bool gestureRecognizerShouldBegin() const;

    const std::shared_ptr<platform::View>& slideToPushContainer() const { return slideToPushContainer_; }
    const std::shared_ptr<platform::Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<KZAssetsViewController>& assetsViewController() const { return grid_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void placeBar();

    std::weak_ptr<KZMultipleImagePickerController> imagePickerController_;
    platform::PhotoCollection assetCollection_;
    std::shared_ptr<KZAssetsViewController> grid_;
    std::shared_ptr<platform::View> slideToPushContainer_;
    std::shared_ptr<platform::ImageView> slideToPushImageView_;
    std::shared_ptr<platform::Button> doneButton_;
    // The bar's distance from the bottom edge: 0 shown, minus its height hidden below the edge.
    float slideToPushBottomConstaraint_ = -kBarHeight;
};
