#include "library/choosers/ImagePicker.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/MainScreenCalls.h"
#include "library/stores/KZMultipleImagePickerController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/URLOpening.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

namespace {

// The screen an alert goes over: the topmost one shown above `base`, when it is in a window.
std::shared_ptr<platform::ViewController> topmostShown(std::shared_ptr<platform::ViewController> base) {
    while (base && base->presentedViewController()) base = base->presentedViewController();
    if (!base || !base->isViewLoaded() || !base->view()->window()) return nullptr;
    return base;
}

// "Failed" with the message over the topmost screen above `presenter`; `closed` runs once the alert
// has gone, with the button chosen (-1 the cancel button, else the index into `others`). With no
// screen to show it over, the alert presenter has it (without a user interface: the log, answered
// as cancelled).
void showAlert(const std::shared_ptr<platform::ViewController>& presenter, const char* message, const char* cancel,
               std::vector<std::string> others = {}, std::function<void(int)> closed = {}) {
    if (!closed) closed = [](int) {};
    auto over = topmostShown(presenter);
    if (!over) {
        CameraAlertPresenter::Alert alert;
        alert.title = platform::localized("Failed");
        alert.message = platform::localized(message);
        alert.cancelButton = platform::localized(cancel);
        alert.otherButtons = std::move(others);
        alert.completion = std::move(closed);
        CameraAlertPresenter::current()->showAlert(std::move(alert));
        return;
    }
    auto alert = platform::AlertController::withChoices(platform::localized("Failed"), platform::localized(message),
                                                        platform::localized(cancel), others, closed);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    over->presentViewController(alert, true);
    // A screen still on its way in or out takes nothing over it: the user is not kept waiting.
    if (!alert->presentingViewController()) closed(-1);
}

// A picture source that draws in the GL view, so that the picture it is given goes into its texture
// at once (the view's context uploads it).
std::shared_ptr<ImageSource> pictureSource(const std::string& asset) {
    auto source = std::make_shared<ImageSource>();
    source->setView(GLViewInterface::theView());
    source->setOriginalAsset(asset);
    source->setMetadata({});
    return source;
}

// What every pick sets besides the source: no sound filter, and the picture's own shape.
void useSource(std::shared_ptr<Source> source, int audioSource) {
    auto handler = SourceHandler::theHandler();
    handler->setAudioSource(audioSource);
    handler->setAudioFilter(0);
    handler->setMainSource(std::move(source));
    MainViewControllerInterface::current()->setAspectRatioSetting(1);
}

} // namespace

ImagePicker::ImagePicker(std::shared_ptr<platform::PhotoLibrary> library)
    : library_(library ? std::move(library) : assetsLibrary()) {}

ImagePicker::~ImagePicker() { hideProgress(); }

std::shared_ptr<platform::PhotoLibrary> ImagePicker::assetsLibrary() { return platform::PhotoLibrary::shared(); }

void ImagePicker::doImagePickerWithSourceType(int sourceType) {
    ended_ = false;
    // Nothing to pick from: once the alert has gone the pick ends as a cancel ends it.
    auto self = shared_from_this();
    if (sourceType == 1 && platform::CaptureDevice::devices().empty()) {
        showAlert(viewController(), "Camera is not available.", "Dismiss", {}, [self](int) { self->closed(); });
        return;
    }
    if (sourceType == 0 && library_->authorizationStatus() == platform::PhotoAuthorizationStatus::Denied) {
        showAlert(viewController(), "This app has been denied access to your photos.  Please check your privacy settings.",
                  "OK", {platform::localized("Help")}, [self](int button) {
                      if (button == 0) platform::openURL(photosHelpPageURL());
                      self->closed();
                  });
        return;
    }
    presentLibraryPicker();
}

platform::ImagePickerControllerDelegate ImagePicker::pickerCalls() {
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    platform::ImagePickerControllerDelegate calls;
    calls.didFinishPickingAssets = [weak](platform::ImagePickerController& picker, const platform::PhotoAssets& assets) {
        if (auto self = weak.lock()) self->imagePickerDidFinishPickingAssets(picker, assets);
    };
    // The picker has closed itself; nothing was picked.
    calls.didCancel = [weak](platform::ImagePickerController&) {
        if (auto self = weak.lock()) self->closed();
    };
    return calls;
}

void ImagePicker::presentLibraryPicker() {
    auto presenter = viewController();
    if (!presenter) {
        closed();
        return;
    }
    // The folders as they are now, with what was added since the last look.
    library_->reload();
    auto picker = std::make_shared<KZMultipleImagePickerController>(library_);
    picker->setDelegate(pickerCalls());
    picker->setMaximumNumberOfSelection(1);
    picker->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    libraryPicker_ = picker;
    hideProgress();
    progress_ = platform::ProgressHUD::showHUDAddedTo(presenter->view(), true);
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    presenter->presentViewController(picker, true, [weak] {
        if (auto self = weak.lock()) self->hideProgress();
    });
}

void ImagePicker::imagePickerDidFinishPickingAssets(platform::ImagePickerController& picker,
                                                    const platform::PhotoAssets& assets) {
    platform::CrashReporter::shared().leaveBreadcrumb("SettingsViewController finishedPicking");
    if (assets.empty()) return;
    asset_ = assets.front();
    picker.setDelegate({});
    hideProgress();
    progress_ = platform::ProgressHUD::showHUDAddedTo(picker.view(), true);
    if (asset_->mediaType == platform::PhotoMediaType::Video) pickedMovie();
    else if (asset_->isGif()) pickedGif();
    else pickedPhoto();
}

void ImagePicker::pickedGif() {
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    library_->requestImageData(asset_, [weak](std::optional<std::vector<std::uint8_t>> data, std::string) {
        auto self = weak.lock();
        if (!self) return;
        auto source = pictureSource(self->asset_->localIdentifier);
        if (!data || !source->loadImageFromData(*data)) {
            self->pickFailed();
            return;
        }
        useSource(source, 0);
        MainScreenCalls::current()->setVideoMode(false);
        self->closeAll(true, true);
    });
}

void ImagePicker::pickedPhoto() { requestImageForCrop(libraryPicker_, true); }

void ImagePicker::pickedMovie() {
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    // The source finds the movie again itself each time it loads; the answer only says it is there.
    library_->requestMovie(asset_, [weak](std::optional<std::filesystem::path> movie) {
        auto self = weak.lock();
        if (!self) return;
        if (!movie) {
            self->pickFailed();
            return;
        }
        auto source = VideoSource::withAsset(self->asset_->localIdentifier);
        useSource(source, 3);
        source->loadVideo();
        MainScreenCalls::current()->setVideoMode(true);
        self->closeAll(false, true);
    });
}

void ImagePicker::requestImageForCrop(std::shared_ptr<platform::ViewController> presenter, bool overPicker) {
    std::weak_ptr<ImagePicker> weak = weak_from_this();
    std::weak_ptr<platform::ViewController> weakPresenter = presenter;
    library_->requestImage(asset_, 0, [weak, weakPresenter, overPicker](std::shared_ptr<platform::Image> image, bool degraded) {
        auto self = weak.lock();
        if (!self || degraded) return;
        auto presenter = weakPresenter.lock();
        if (!image || !presenter) {
            if (overPicker) {
                self->pickFailed();
                return;
            }
            // Nothing to crop again: the recrop ends once the user has been told.
            showAlert(self->viewController(), "This item could not be read.", "OK", {}, [self](int) { self->closed(); });
            return;
        }
        self->showCropEditor(*image, presenter);
    });
}

void ImagePicker::showCropEditor(const platform::Image& image, const std::shared_ptr<platform::ViewController>& presenter) {
    auto editor = std::make_shared<platform::CropViewController>(image);
    editor->setDelegate(std::static_pointer_cast<platform::CropViewControllerDelegate>(shared_from_this()));
    auto navigation = platform::NavigationController::withRoot(editor);
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    presenter->presentViewController(navigation, false);
    hideProgress();
}

// Nothing came of the pick: the picker stays, usable again, and the user is told.
void ImagePicker::pickFailed() {
    hideProgress();
    if (libraryPicker_) {
        libraryPicker_->removeAllSelectedAssets();
        libraryPicker_->setDelegate(pickerCalls());
    }
    showAlert(viewController(), "This item could not be read.", "OK");
}

void ImagePicker::cropViewControllerDidFinishCroppingImage(platform::CropViewController&, const platform::Image& image,
                                                           platform::Rect) {
    auto source = pictureSource(asset_ ? asset_->localIdentifier : std::string());
    source->writeImage(image);
    source->loadImage(image, platform::Rect::make(0, 0, 1, 1));
    useSource(source, 0);
    MainScreenCalls::current()->setVideoMode(false);
    closeAll(true, true);
}

void ImagePicker::cropViewControllerDidCancel(platform::CropViewController&) { closeAll(true, false); }

bool ImagePicker::recropImage() {
    auto picture = std::dynamic_pointer_cast<ImageSource>(SourceHandler::theHandler()->mainSource());
    if (!picture || picture->originalAsset().empty()) return false;
    // An archive may have named any path: only an item inside the library's folders is taken.
    auto asset = library_->assetForIdentifier(picture->originalAsset());
    auto presenter = viewController();
    if (!asset || asset->mediaType != platform::PhotoMediaType::Image || !presenter) return false;
    asset_ = std::move(asset);
    ended_ = false;
    requestImageForCrop(presenter, false);
    return true;
}

void ImagePicker::closeAll(bool animated, bool tellDelegate) {
    hideProgress();
    auto presenter = viewController();
    auto self = shared_from_this();
    auto after = [self, tellDelegate] {
        if (auto delegate = self->delegate(); delegate && tellDelegate) delegate->doneWithImagePicker(*self);
        self->closed();
    };
    if (!presenter || !presenter->presentedViewController()) {
        after();
        return;
    }
    presenter->dismissViewController(animated, after);
}

// However the pickers went, the main screen takes over again (its frames start), once per pick.
void ImagePicker::closed() {
    if (ended_) return;
    ended_ = true;
    // The owner may let go of this picker from here.
    auto self = shared_from_this();
    if (auto callback = closed_) {
        callback();
        return;
    }
    MainScreenCalls::current()->imagePickerFinished();
}

void ImagePicker::hideProgress() {
    if (progress_) progress_->hide();
    progress_.reset();
}
