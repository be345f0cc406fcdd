/*
 * Publishes the one set-up controller, registers it as the initial scene, and answers what render
 * passes and picture taking ask about settings and screen space. Set-up is remembered in two
 * statics: a flag that stays set and a weak pointer that expires with the controller. Free-area
 * questions run from measured views to a FreeAreaLayout, then through the free-area functions to a
 * rectangle or ratio. The main thread measures and stores that layout under geometryMutex_, and
 * other threads read the stored copy. Most answers have a fallback for the time before the views
 * or scenes exist.
 */
#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/MainScenes.h"
#include "app/MenuViewInterface.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/Scene.h"
#include "app/views/AdjustView.h"
#include "app/views/FlashAndCamView.h"
#include "app/views/FloatingView.h"
#include "app/views/TimerView.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderPassServices.h"
#include "library/MainScreenCalls.h"
#include "library/album/AlbumShareActivities.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/gl/GLContext.h"
#include "platform/media/Image.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UIImage.h"

namespace {

// Held weakly, so publishing the controller does not keep it alive. Being a function-local static,
// it is built on first use, whatever order other statics are initialised in.
std::weak_ptr<ZizivEzereViewController>& publishedController() {
    static std::weak_ptr<ZizivEzereViewController> controller;
    return controller;
}

// Owned strongly, so the context outlives each controller that used it, until another one or null
// is put here.
std::shared_ptr<platform::GLContext>& contextForTesting() {
    static std::shared_ptr<platform::GLContext> context;
    return context;
}

// The set-up's run-once guard stays set even when the controller is gone.
bool& setUpRan() {
    static bool ran = false;
    return ran;
}

// Anything other than 3 or 4 counts as upright, including 1, the value statusBarOrientation_
// starts with.
bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

} // namespace

ZizivEzereViewController::ZizivEzereViewController() = default;

ZizivEzereViewController::~ZizivEzereViewController() {
    // Not animated, because the controller is already being destroyed and cannot wait for an
    // animation to finish.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

std::shared_ptr<ZizivEzereViewController> ZizivEzereViewController::theViewController() {
    // Gives nullptr before markSetUp(), after resetForTesting() and once the controller has been
    // destroyed. Otherwise the caller shares ownership for as long as it keeps the result.
    return publishedController().lock();
}

void ZizivEzereViewController::resetForTesting() {
    // The pointer and the flag must be cleared together: with the flag left set, setUpAlreadyRan()
    // would still answer true. The context given to useContextForTesting() is kept on purpose, so
    // the next set-up reuses it.
    publishedController().reset();
    setUpRan() = false;
    MainViewControllerInterface::install(nullptr);
    PictureTakingController::install(nullptr);
    MainScreenCalls::install(nullptr);
    AlbumShareActivities::install({});
}

void ZizivEzereViewController::useContextForTesting(std::shared_ptr<platform::GLContext> context) {
    contextForTesting() = std::move(context);
}

std::shared_ptr<platform::GLContext> ZizivEzereViewController::makeContext() {
    // A test's context takes precedence, and every call returns that same one. Without it each
    // call creates a new context.
    if (contextForTesting()) return contextForTesting();
    return platform::GLContext::create(platform::GLContext::Backend::Auto);
}

void ZizivEzereViewController::registerMainScene() {
    auto& storyboard = platform::Storyboard::named("Main");
    storyboard.registerScene(restorationId, [] {
        auto controller = std::make_shared<ZizivEzereViewController>();
        // Sent by hand because the scene is made in code. The object is already owned by a
        // shared_ptr here, which shared_from_this() in markSetUp() relies on.
        controller->awakeFromNib();
        return controller;
    });
    storyboard.setInitialScene(restorationId);
}

void ZizivEzereViewController::markSetUp() {
    setUpRan() = true;
    // Needs an existing shared_ptr owner, so this cannot be called from the constructor. The cast
    // goes from the base class's pointer type to this class.
    publishedController() = std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this());
}

bool ZizivEzereViewController::setUpAlreadyRan() { return setUpRan(); }

// Turning is allowed until the view exists; from then on the view decides.
bool ZizivEzereViewController::shouldAutorotate() const { return !pbview_ || pbview_->canAutorotate(); }

bool ZizivEzereViewController::recording() const { return SourceHandler::theHandler()->recording(); }

// Null until the main scenes exist, so callers check the result before using it.
std::shared_ptr<EffectMods> ZizivEzereViewController::effectMods() const {
    return scenes_ ? scenes_->effectMods() : nullptr;
}

// --- what the GL view, the sources and the handler ask

int ZizivEzereViewController::aspectRatioSetting() const { return ::aspectRatioSetting; }
// The leading :: reaches the process-wide value; the bare name would find the member function
// instead. Only the running value changes here, nothing is saved.
void ZizivEzereViewController::setAspectRatioSetting(int setting) { ::aspectRatioSetting = setting; }
bool ZizivEzereViewController::scaleToFillView() const { return ::scaleToFillView; }
bool ZizivEzereViewController::logoOnPictures() const { return ::logoOnPictures; }
bool ZizivEzereViewController::logoOnVideos() const { return ::logoOnVideos; }

bool ZizivEzereViewController::allowDrawingUnderToolbar() const {
    // Landscape rules it out before the source is looked at. Upright, it takes a camera as the
    // main source, and having no source counts as no.
    if (isLandscape(statusBarOrientation_)) return false;
    auto source = SourceHandler::currentMainSource();
    return source && source->isCamera();
}

// Read on the main thread from the views themselves; render passes read the copy the last
// interface frame (or main-thread query) left.
FreeAreaLayout ZizivEzereViewController::freeAreaLayout() const {
    FreeAreaLayout layout;
    const auto& o = outlets_;
    // Before the views are made the answer is a default layout rather than a failure.
    if (!o.glHost || !o.mainBarView) return layout;
    const auto* gl = o.glHost.get();
    // Brings each bar into the GL view's coordinates, so that all rectangles can be compared with
    // layout.bounds, which starts at 0, 0. A view that was not made gives an empty rectangle.
    auto rectOf = [gl](const std::shared_ptr<platform::View>& view) {
        return view ? view->convertRectToView(view->bounds(), gl) : platform::Rect{};
    };
    layout.bounds = platform::Rect::make(0, 0, gl->bounds().width(), gl->bounds().height());
    layout.effectSceneShown = isEffectSceneShown();
    layout.allowDrawingUnderToolbar = allowDrawingUnderToolbar();
    layout.mainBar = rectOf(o.mainBarView);
    layout.header = rectOf(o.headerView);
    layout.flashAndCam = rectOf(o.flashAndCamView);
    layout.colorPicker = rectOf(o.colorPickerAttachedView);
    layout.blur = rectOf(o.blurView);
    layout.adjust = rectOf(o.adjustView);
    layout.footer = rectOf(o.footerView);
    layout.slider = rectOf(o.sliderView);
    layout.vignetteSlider = rectOf(o.vignetteSliderView);
    // The rectangles above are filled in for hidden panels too, so a reader has to check these
    // flags before letting a panel take up space.
    layout.headerShown = !headerViewHidden_;
    layout.colorPickerShown = !colorPickerViewHidden_;
    layout.blurShown = !blurViewHidden_;
    layout.adjustShown = !adjustViewHidden_;
    layout.footerShown = !footerViewHidden_;
    layout.sliderShown = !sliderViewHidden_;
    layout.vignetteSliderShown = !vignetteSliderViewHidden_;
    layout.flashAndCamEmpty = o.cameraSwapButton->isHidden() && o.flashButton->isHidden();
    // Asked for only while the sticker menu is open; otherwise the rectangle keeps its default.
    if (scenes_ && !stickerMenuHidden_) layout.stickerMenu = scenes_->stickerMenuRect();
    return layout;
}

// The layout is read before the lock is taken: reading it takes the GL view's own lock, which a
// render pass may hold while it asks for the free area.
FreeAreaLayout ZizivEzereViewController::currentFreeArea() const {
    FreeAreaLayout layout;
    // Views may be measured only on the main thread, which also refreshes the stored copy on the
    // way. Another thread gets the last copy, or a default layout if none was stored yet.
    if (platform::isMainThread()) {
        layout = freeAreaLayout();
        std::lock_guard lock(geometryMutex_);
        freeArea_ = layout;
    } else {
        std::lock_guard lock(geometryMutex_);
        layout = freeArea_;
    }
    // The orientation and the source may have changed since the copy was taken.
    layout.allowDrawingUnderToolbar = allowDrawingUnderToolbar();
    return layout;
}

void ZizivEzereViewController::interfaceCommitted() {
    // Measured before locking, as in currentFreeArea(). Waiting for the GL view's lock with
    // geometryMutex_ held could deadlock against a render pass that holds the first and wants the
    // second.
    const FreeAreaLayout layout = freeAreaLayout();
    std::lock_guard lock(geometryMutex_);
    freeArea_ = layout;
}

// Each of these three queries takes its own layout, so two calls in a row may describe different
// moments if a panel moved in between.
platform::Rect ZizivEzereViewController::maxSafeRectWithToolbar(bool drawBehindToolbar) const {
    return maxSafeRect(currentFreeArea(), drawBehindToolbar);
}

platform::Rect ZizivEzereViewController::safeRectWithToolbar(bool drawBehindToolbar) const {
    return safeRect(currentFreeArea(), drawBehindToolbar);
}

float ZizivEzereViewController::aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const {
    return aspectRatioOfMaxSafeRect(currentFreeArea(), drawBehindToolbar);
}

void ZizivEzereViewController::stopTutorial() {
    if (helpView_) helpView_->stopTutorial();
}

void ZizivEzereViewController::startAnimatedFrameChange() {
    if (scenes_) scenes_->startAnimatedFrameChange();
}

// --- what taking pictures asks

int ZizivEzereViewController::selfTimerDuration() const { return ::selfTimerDuration; }

platform::Size ZizivEzereViewController::galleryButtonSize() const {
    // Stands in until the button exists, so that callers get a usable, non-zero size.
    if (!outlets_.galleryButton) return {44, 44};
    return outlets_.galleryButton->bounds().size;
}

void ZizivEzereViewController::setGalleryButtonImage(std::shared_ptr<platform::Image> image) {
    // A null image leaves the button as it was, both its picture and whether it is shown. The
    // button is revealed only once it has a picture.
    if (!image || !outlets_.galleryButton) return;
    outlets_.galleryButton->setImage(platform::UIImage::withImage(*image, platform::Screen::main().scale()));
    outlets_.galleryButton->setHidden(false);
}

void ZizivEzereViewController::animateFlyingPhoto(std::shared_ptr<platform::Image>, platform::Rect) {}
