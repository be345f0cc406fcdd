#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/Scene.h"
#include "engine/render/RenderPassServices.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/gl/GLContext.h"
#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UIImage.h"

namespace {

std::weak_ptr<ZizivEzereViewController>& publishedController() {
    static std::weak_ptr<ZizivEzereViewController> controller;
    return controller;
}

std::shared_ptr<platform::GLContext>& contextForTesting() {
    static std::shared_ptr<platform::GLContext> context;
    return context;
}

// The set-up's run-once guard stays set even when the controller is gone.
bool& setUpRan() {
    static bool ran = false;
    return ran;
}

} // namespace

ZizivEzereViewController::ZizivEzereViewController() = default;

ZizivEzereViewController::~ZizivEzereViewController() = default;

std::shared_ptr<ZizivEzereViewController> ZizivEzereViewController::theViewController() {
    return publishedController().lock();
}

void ZizivEzereViewController::resetForTesting() {
    publishedController().reset();
    setUpRan() = false;
    MainViewControllerInterface::install(nullptr);
    PictureTakingController::install(nullptr);
}

void ZizivEzereViewController::useContextForTesting(std::shared_ptr<platform::GLContext> context) {
    contextForTesting() = std::move(context);
}

std::shared_ptr<platform::GLContext> ZizivEzereViewController::makeContext() {
    if (contextForTesting()) return contextForTesting();
    return platform::GLContext::create(platform::GLContext::Backend::Auto);
}

void ZizivEzereViewController::registerMainScene() {
    auto& storyboard = platform::Storyboard::named("Main");
    storyboard.registerScene(restorationId, [] {
        auto controller = std::make_shared<ZizivEzereViewController>();
        controller->awakeFromNib();
        return controller;
    });
    storyboard.setInitialScene(restorationId);
}

void ZizivEzereViewController::markSetUp() {
    setUpRan() = true;
    publishedController() = std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this());
}

bool ZizivEzereViewController::setUpAlreadyRan() { return setUpRan(); }

bool ZizivEzereViewController::shouldAutorotate() const { return !pbview_ || pbview_->canAutorotate(); }

// --- what the GL view, the sources and the handler ask

int ZizivEzereViewController::aspectRatioSetting() const { return ::aspectRatioSetting; }
void ZizivEzereViewController::setAspectRatioSetting(int setting) { ::aspectRatioSetting = setting; }
bool ZizivEzereViewController::scaleToFillView() const { return ::scaleToFillView; }
bool ZizivEzereViewController::logoOnPictures() const { return ::logoOnPictures; }
bool ZizivEzereViewController::logoOnVideos() const { return ::logoOnVideos; }

platform::Rect ZizivEzereViewController::safeRectWithToolbar(bool) const {
    std::lock_guard lock(geometryMutex_);
    return glViewBounds_;
}

float ZizivEzereViewController::aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const {
    const platform::Rect safe = safeRectWithToolbar(drawBehindToolbar);
    // A minimised window has no area: square rather than a division by zero.
    if (!(safe.width() > 0 && safe.height() > 0)) return 1.0f;
    return safe.width() / safe.height();
}

void ZizivEzereViewController::updateGeometry() {
    if (!outlets_.glHost) return;
    const platform::Rect bounds = outlets_.glHost->bounds();
    {
        std::lock_guard lock(geometryMutex_);
        glViewBounds_ = platform::Rect::make(0, 0, bounds.width(), bounds.height());
    }
    deviceOrientationDidChange();
}

void ZizivEzereViewController::deviceOrientationDidChange() {
    std::lock_guard lock(geometryMutex_);
    statusBarOrientation_ = glViewBounds_.width() > glViewBounds_.height() ? 3 : 1;
}

void ZizivEzereViewController::stopTutorial() {
    if (helpView_) helpView_->stopTutorial();
}

void ZizivEzereViewController::setImageSourceButtonIcon() {}

// --- what taking pictures asks

void ZizivEzereViewController::showMomentaryText(const std::optional<std::string>&, float) {}

int ZizivEzereViewController::selfTimerDuration() const { return ::selfTimerDuration; }

platform::Size ZizivEzereViewController::galleryButtonSize() const {
    if (!outlets_.galleryButton) return {44, 44};
    return outlets_.galleryButton->bounds().size;
}

void ZizivEzereViewController::setGalleryButtonImage(std::shared_ptr<platform::Image> image) {
    if (!image || !outlets_.galleryButton) return;
    outlets_.galleryButton->setImage(platform::UIImage::withImage(*image, platform::Screen::main().scale()));
    outlets_.galleryButton->setHidden(false);
}

void ZizivEzereViewController::animateFlyingPhoto(std::shared_ptr<platform::Image>, platform::Rect) {}
