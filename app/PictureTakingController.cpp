/*
 * Keeps one process-wide controller behind a mutex and fills the empty slot with a default on
 * demand, so callers get an object even before an installation.
 */
#include "app/PictureTakingController.h"

#include <mutex>

#include "platform/foundation/UserDefaults.h"

namespace {

class StandInController : public PictureTakingController {
public:
    void showMomentaryText(const std::optional<std::string>&, float) override {}
    int selfTimerDuration() const override {
        // Read afresh at each call, so a changed setting counts at once.
        return static_cast<int>(platform::UserDefaults::standard().integerForKey("selfTimerDuration"));
    }
    platform::Size galleryButtonSize() const override { return {44, 44}; }
    void setGalleryButtonImage(std::shared_ptr<platform::Image>) override {}
    void animateFlyingPhoto(std::shared_ptr<platform::Image>, platform::Rect) override {}
};

std::mutex controllerMutex;
std::shared_ptr<PictureTakingController> installed;

} // namespace

std::shared_ptr<PictureTakingController> PictureTakingController::current() {
    std::lock_guard lock(controllerMutex);
    if (!installed) installed = std::make_shared<StandInController>();
    // The caller shares ownership, so a controller replaced by install lives on until its last
    // user lets go.
    return installed;
}

void PictureTakingController::install(std::shared_ptr<PictureTakingController> controller) {
    std::lock_guard lock(controllerMutex);
    // After nullptr the slot is empty, and the next current() makes a new default.
    installed = std::move(controller);
}
