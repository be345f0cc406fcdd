/*
 * Stands between the photo picker it derives from and the caller's delegate, and builds the
 * picker's scenes from a storyboard. A change of selection comes in through the calls made by
 * ownCalls, updates the bar and title of the open album, then goes on to the caller, as a finished
 * pick when only one item may be chosen. The constructor registers the scenes, since both scene
 * builders look them up by name. The calls can be made only once a shared_ptr owns the picker, so
 * they are set when the view loads.
 */
#include "library/stores/KZMultipleImagePickerController.h"

#include "library/stores/KZAssetsViewWrapperViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace {

// The storyboard's scenes: the albums navigation controller around the albums list, and the
// wrapper that an album row pushes. The list needs its picker, which the picker gives it after.
void registerScenes() {
    // A function's static is initialised once, so the first picker registers the scenes and later
    // pickers reuse them.
    static const bool registered = [] {
        auto& storyboard = platform::Storyboard::named(KZMultipleImagePickerController::kStoryboard);
        storyboard.registerScene(KZMultipleImagePickerController::kAlbumsNavigation,
                                 [] { return std::make_shared<platform::NavigationController>(); });
        storyboard.registerScene(KZMultipleImagePickerController::kAssetsWrapper,
                                 [] { return std::make_shared<KZAssetsViewWrapperViewController>(); });
        return true;
    }();
    (void)registered;
}

// The caller's call is copied before it is made: a caller may clear its delegate from inside it
// (as the effect screen does once the pick is finished).
template <class Call, class... Arguments>
void pass(const Call& call, Arguments&&... arguments) {
    // An empty call is skipped, so a caller may leave out the calls it has no use for.
    if (const Call copy = call) copy(std::forward<Arguments>(arguments)...);
}

} // namespace

KZMultipleImagePickerController::KZMultipleImagePickerController(std::shared_ptr<platform::PhotoLibrary> library)
    : ImagePickerController(std::move(library)) {
    registerScenes();
}

const platform::ImagePickerControllerDelegate& KZMultipleImagePickerController::delegate() const {
    return pickerDelegate_;
}

std::string KZMultipleImagePickerController::itemsSelectedTitle(std::size_t count) {
    std::string title = platform::localized("%ld Items Selected");
    // Only the three characters of the marker are replaced: a count of 3 turns "%ld Items
    // Selected" into "3 Items Selected". A translation without the marker comes back unchanged.
    if (const auto at = title.find("%ld"); at != std::string::npos) title.replace(at, 3, std::to_string(count));
    return title;
}

void KZMultipleImagePickerController::viewDidLoad() {
    // Set before the base class's own loading, so that whatever it does there already finds these
    // calls. The constructor is too early: shared_from_this throws while no shared_ptr owns the
    // object.
    pickerDelegate_ = ownCalls();
    ImagePickerController::viewDidLoad();
}

platform::ImagePickerControllerDelegate KZMultipleImagePickerController::ownCalls() {
    using platform::ImagePickerController;
    using platform::PhotoAsset;
    using platform::PhotoAssets;
    // The calls end up in this object's own pickerDelegate_, so a strong pointer in them would be
    // a cycle that keeps the picker alive for good.
    std::weak_ptr<KZMultipleImagePickerController> weak =
        std::static_pointer_cast<KZMultipleImagePickerController>(shared_from_this());
    platform::ImagePickerControllerDelegate calls;
    calls.didFinishPickingAssets = [weak](ImagePickerController& picker, const PhotoAssets& assets) {
        auto self = weak.lock();
        if (self) pass(self->originalDelegate_.didFinishPickingAssets, picker, assets);
    };
    // A cancel always closes the picker, also for a caller that does not answer the call (no
    // user of the picker does): the albums' Cancel would otherwise leave the user stuck.
    calls.didCancel = [weak](ImagePickerController& picker) {
        auto self = weak.lock();
        if (!self) return;
        // A picker already on its way out, or not presented at all, is not dismissed again. The
        // caller is told afterwards and may drop its own pointer to the picker then, because self
        // holds it until the call returns.
        if (!self->isBeingDismissed() && self->presentingViewController()) self->dismissViewController(true);
        pass(self->originalDelegate_.didCancel, picker);
    };
    calls.shouldSelectAsset = [weak](ImagePickerController& picker, const PhotoAsset& asset) {
        auto self = weak.lock();
        // Without an answer from the caller, an asset may be selected.
        if (!self || !self->originalDelegate_.shouldSelectAsset) return true;
        return self->originalDelegate_.shouldSelectAsset(picker, asset);
    };
    calls.didSelectAsset = [weak](ImagePickerController& picker, const PhotoAsset& asset) {
        auto self = weak.lock();
        if (!self) return;
        self->updateStateWithImagePickerController(picker);
        // With a limit of one, the tap itself ends the pick: the caller gets a list of just this
        // asset through didFinishPickingAssets, and didSelectAsset is not passed on.
        if (picker.maximumNumberOfSelection() == 1) {
            // Always made, even by a delegate that answers nothing else.
            pass(self->originalDelegate_.didFinishPickingAssets, picker, PhotoAssets{std::make_shared<const PhotoAsset>(asset)});
            return;
        }
        pass(self->originalDelegate_.didSelectAsset, picker, asset);
    };
    calls.didDeselectAsset = [weak](ImagePickerController& picker, const PhotoAsset& asset) {
        auto self = weak.lock();
        if (!self) return;
        self->updateStateWithImagePickerController(picker);
        pass(self->originalDelegate_.didDeselectAsset, picker, asset);
    };
    return calls;
}

void KZMultipleImagePickerController::updateStateWithImagePickerController(platform::ImagePickerController& picker) {
    const auto& navigation = picker.albumsNavigationController();
    if (!navigation) return;
    // The cast gives null while something other than an album's grid is on top, such as the albums
    // list; there is then no bar or title to update.
    auto wrapper = std::dynamic_pointer_cast<KZAssetsViewWrapperViewController>(navigation->topViewController());
    if (!wrapper) return;
    const std::size_t count = picker.selectedAssets().size();
    wrapper->setSlideToPushVisible(count > 0);
    // Back at zero the album's own name returns as the title, together with the bar sliding away.
    wrapper->setTitle(count > 0 ? itemsSelectedTitle(count) : wrapper->assetCollection().localizedTitle);
}

void KZMultipleImagePickerController::setUpAlbumsViewController() {
    auto& storyboard = platform::Storyboard::named(kStoryboard);
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        storyboard.instantiateViewController(kAlbumsNavigation));
    // On a scene of another type no navigation controller is set, which is why the state update
    // checks for null.
    if (!navigation) return;
    navigation->setViewControllers({std::make_shared<platform::ImagePickerAlbumsViewController>(
        std::static_pointer_cast<ImagePickerController>(shared_from_this()))});
    setAlbumsNavigationController(navigation);
}

std::shared_ptr<platform::ViewController>
KZMultipleImagePickerController::makeAssetsViewController(const platform::PhotoCollection& album) {
    auto wrapper = std::dynamic_pointer_cast<KZAssetsViewWrapperViewController>(
        platform::Storyboard::named(kStoryboard).instantiateViewController(kAssetsWrapper));
    if (!wrapper) return nullptr;
    // The wrapper gets its picker and album before it is handed out, and keeps only a weak pointer
    // to the picker.
    wrapper->prepare(std::static_pointer_cast<KZMultipleImagePickerController>(shared_from_this()), album);
    return wrapper;
}
