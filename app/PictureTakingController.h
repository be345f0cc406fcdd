#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"

namespace platform {
struct Image;
}

// What taking pictures and the self-timer ask of the main view controller: the momentary text of
// the countdown, the self-timer setting and the gallery button with its flying-photo animation.
// Until the controller is installed a stand-in answers: the duration from the user default
// "selfTimerDuration", a 44-point gallery button, and nothing shown.
class PictureTakingController {
public:
    virtual ~PictureTakingController() = default;

    // The installed controller, else the stand-in (made on first use). Thread-safe.
    static std::shared_ptr<PictureTakingController> current();
    // nullptr puts the stand-in back (tests).
    static void install(std::shared_ptr<PictureTakingController> controller);

    // A text replaces the previous one; nothing clears it.
    virtual void showMomentaryText(const std::optional<std::string>& text, float size) = 0;
    // Seconds; 0 is off.
    virtual int selfTimerDuration() const = 0;
    // The gallery button's frame size in points.
    virtual platform::Size galleryButtonSize() const = 0;
    // The button's image for the normal state; the button is shown.
    virtual void setGalleryButtonImage(std::shared_ptr<platform::Image> image) = 0;
    // Animates `image` from `from` (GL-view points) into the gallery button, then fades it out.
    virtual void animateFlyingPhoto(std::shared_ptr<platform::Image> image, platform::Rect from) = 0;
    // Shows the recording label with the text; nothing hides it.
    virtual void setRecordingLabel(const std::optional<std::string>& /*text*/) {}
};
