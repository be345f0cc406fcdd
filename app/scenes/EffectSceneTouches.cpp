// The effect scene's touches: the strips take theirs first, then the view controller's panels,
// then the shown effect (or the blur stage while the blur is edited); a quick tap focuses.
#include "app/scenes/EffectScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/DirectionsLabel.h"
#include "app/scenes/PreviewMenu.h"
#include "app/scenes/TapToFocus.h"
#include "capture/sources/CameraSource.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/ViewGLLock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace {

// Runs `body` holding the GL lock of the view's context, or plainly without a context.
template <class Body>
void underGLLock(const std::shared_ptr<ZizivEzereView>& view, Body&& body) {
    ViewGLLock lock(view.get());
    body();
}

// A source that is not a camera counts as Sensor, like a camera that is no webcam.
CameraMounting mountingOf(const Source& source) {
    auto* camera = dynamic_cast<const CameraSource*>(&source);
    return camera && camera->isWebcam() ? CameraMounting::UprightMirrored : CameraMounting::Sensor;
}

} // namespace

// While the blur is edited the result is null without effect mods; it does not fall back to the
// shown effect, so callers must check it.
std::shared_ptr<Effect> EffectScene::tapEffect() const {
    if (editingBlur_) return effectMods_ ? effectMods_->blurEffect() : nullptr;
    return effect_;
}

// Each stage may end the tap: a strip that takes it, then panels to dismiss, then the effect. The
// time and place are stored before all of them, because tapUpAtPoint measures against them whoever
// took the tap. The point counts y from the bottom.
void EffectScene::tapAtPoint(platform::Point point, int tapCount) {
    deselectSticker();
    tapTime_ = t();
    tapPoint_ = point;
    for (const auto* menu : {&multiMenu_, &embeddedMenu_, &backgroundMenu_, &stickerMenu_, &fastSwitchMenu_, &frameMenu_})
        if (*menu && (*menu)->tapAtPoint(point)) return;
    auto controller = MainViewControllerInterface::current();
    if (controller->tapsWillDismissUI()) {
        controller->dismissUI();
        return;
    }
    if (hasDirections_) {
        if (effect_) effect_->setDirectionsDone(true);
        if (directionsLabel_) directionsLabel_->dismiss();
        hasDirections_ = false;
    }
    // Set only once the tap has got past the strips and panels; dragToPoint and dragDoneWithDx do
    // nothing without it.
    dragging_ = true;
    auto effect = tapEffect();
    if (!effect) return;
    underGLLock(view(), [&] {
        effect->setTapCount(tapCount);
        // The effect and its zoom handling both get the same mapped point, as they do in
        // dragToPoint.
        const platform::Point mapped = effect->mapPoint(point);
        effect->tapAtPoint(mapped);
        effect->realEffect().tapAtPointForZoom(mapped);
    });
}

// Focuses only when no strip took the release, it came soon enough after the tap, and the finger
// hardly moved. A time equal to the limit is too late, while a distance equal to its limit still
// counts.
void EffectScene::tapUpAtPoint(platform::Point point) {
    bool taken = false;
    underGLLock(view(), [&] {
        for (const auto* menu : {&multiMenu_, &embeddedMenu_, &backgroundMenu_, &stickerMenu_, &fastSwitchMenu_, &frameMenu_})
            if (*menu && (*menu)->tapUpAtPoint(point)) {
                // The return leaves only the lambda, so this flag tells the code below that a
                // strip took the touch.
                taken = true;
                return;
            }
    });
    if (taken || !effect_ || t() - tapTime_ >= tapToFocusTime) return;
    if (std::hypot(point.x - tapPoint_.x, point.y - tapPoint_.y) > tapToFocusDistance) return;
    if (!effect_->realEffect().allowTapToFocus()) return;
    focusAt(point);
}

// `point` has its origin at the bottom left; the touch rectangle is the view's, origin top left.
void EffectScene::focusAt(platform::Point point) {
    auto glView = view();
    auto source = SourceHandler::currentMainSource();
    if (!glView || !source) return;
    const platform::Rect touches = glView->effectRectForTouches();
    // Flips the rectangle to match the point: in a view 800 high, touches from y 100 to 500 become
    // 300 to 700.
    const platform::Rect r = platform::Rect::make(touches.minX(), glView->bounds().height() - touches.maxY(),
                                                  touches.width(), touches.height());
    // The size checks also guard the divisions that follow.
    if (!r.contains(point) || r.width() <= 0 || r.height() <= 0) return;
    const platform::Point fraction{(point.x - r.minX()) / r.width(), (point.y - r.minY()) / r.height()};
    // The source needs the place in the unzoomed picture, while the focus mark below stays at the
    // fraction the finger touched.
    const platform::Point unzoomed = effect_->realEffect().adjustPointForZoom(fraction);
    const auto interest =
        focusPointOfInterest(unzoomed, MainViewControllerInterface::current()->statusBarOrientation(), mountingOf(*source));
    if (!interest || !source->focusOnPoint(*interest)) return;
    // Reached only when the source accepted the point. The mark counts y from the top, so 0.25
    // from the bottom becomes 0.75.
    setFocus({fraction.x, 1 - fraction.y}, t());
}

void EffectScene::dragToPoint(platform::Point point) {
    auto effect = tapEffect();
    if (!dragging_ || !effect) return;
    underGLLock(view(), [&] {
        const platform::Point mapped = effect->mapPoint(point);
        effect->dragToPoint(mapped);
        effect->realEffect().dragToPointForZoom(mapped);
    });
}

void EffectScene::dragDoneWithDx(float dx, float dy) {
    if (!dragging_) return;
    // Cleared before the checks below, so the drag ends even when there is no effect or view to
    // tell.
    dragging_ = false;
    auto glView = view();
    auto effect = tapEffect();
    if (!effect || !glView || glView->bounds().width() <= 0 || glView->bounds().height() <= 0) return;
    if (auto mods = SourceHandler::theHandler()->globalMods()) {
        dx *= float(mods->flipHorizontal());
        dy *= float(mods->flipVertical());
    }
    const platform::Size size = glView->bounds().size;
    // The effect gets fractions of the view: 100 across a view 400 wide is 0.25.
    underGLLock(glView, [&] { effect->dragDoneWithDx(dx / size.width, dy / size.height); });
}

// The spread's change counts in widths of the view, as every effect's zoom does.
void EffectScene::rotateBy(float radians, float zoom) {
    auto glView = view();
    auto effect = tapEffect();
    if (!effect || !glView || glView->bounds().width() <= 0) return;
    // A change of 40 in a view 400 wide gives 0.1; the angle is passed on unscaled.
    const float z = zoom / glView->bounds().width();
    underGLLock(glView, [&] {
        effect->rotateBy(radians, z);
        effect->realEffect().zoomForZoom(z);
    });
}

// Unlike rotateBy, this scales each direction by its own side of the view and reaches only the
// real effect.
void EffectScene::zoomByX(float dx, float dy) {
    auto glView = view();
    auto effect = tapEffect();
    if (!effect || !glView || glView->bounds().width() <= 0 || glView->bounds().height() <= 0) return;
    const platform::Size size = glView->bounds().size;
    underGLLock(glView, [&] { effect->realEffect().zoomByX(dx / size.width, dy / size.height); });
}

bool EffectScene::wantMultiTouch() const { return effect_ && effect_->wantMultiTouch(); }

// This and the two methods below use the shown effect even while the blur is edited, unlike the
// taps and drags that go through tapEffect. The local pointer keeps the effect alive for the whole
// call.
void EffectScene::touch(const platform::Touch& touch, platform::Point point) {
    if (!effect_) return;
    auto effect = effect_;
    underGLLock(view(), [&] { effect->touch(touch, effect->mapPoint(point)); });
}

void EffectScene::touchMoved(const platform::Touch& touch, platform::Point point) {
    if (!effect_) return;
    auto effect = effect_;
    underGLLock(view(), [&] { effect->touchMoved(touch, effect->mapPoint(point)); });
}

void EffectScene::touchDone(const platform::Touch& touch) {
    if (!effect_) return;
    auto effect = effect_;
    underGLLock(view(), [&] { effect->touchDone(touch); });
}

// Acts only when the gesture ends, and passes it on as a single tap. The location is taken in the
// scroll view's parent, so the scroll offset doesn't enter it; y is flipped for tapAtPoint, so 200
// from the top of a view 800 high becomes 600.
void EffectScene::tappedFullScrollView(platform::GestureRecognizer& recognizer) {
    auto glView = view();
    if (recognizer.state() != platform::GestureState::Ended || !glView) return;
    auto host = fullScrollView_ ? fullScrollView_->superview() : nullptr;
    const platform::Point location = recognizer.locationInView(host.get());
    tapAtPoint({location.x, glView->bounds().height() - location.y}, 1);
}
