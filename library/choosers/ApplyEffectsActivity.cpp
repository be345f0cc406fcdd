/*
 * Turns one shared item into the live source and then closes the album. An item has to be in place
 * before performActivity runs, normally through prepareWithActivityItems, which keeps just the
 * first of the list; without one the activity finishes with false at once. A picture and a movie
 * take separate paths, but both configure the shared SourceHandler. The outcome is reported after
 * the dismissal, not before it.
 */
#include "library/choosers/ApplyEffectsActivity.h"

#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoAsset.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewController.h"

ApplyEffectsActivity::ApplyEffectsActivity(std::shared_ptr<platform::ViewController> viewController)
    : viewController_(std::move(viewController)) {}

std::shared_ptr<platform::UIImage> ApplyEffectsActivity::activityImage() const {
    return platform::UIImage::named("apply_effects_icon");
}

void ApplyEffectsActivity::prepareWithActivityItems(const std::vector<platform::ActivityItem>& items) {
    activityItem_.reset();
    if (!items.empty()) activityItem_ = items.front();
}

bool ApplyEffectsActivity::applyPicture(const platform::ActivityItem& item) {
    std::optional<platform::Image> picture;
    if (item.picture) picture = *item.picture;
    else picture = platform::ImageCodec::decodeFile(item.path);
    // Leaving here, before the handler is touched, keeps the current source and aspect setting
    // when the file can't be decoded.
    if (!picture) return false;
    auto source = std::make_shared<ImageSource>();
    source->setView(GLViewInterface::theView());
    source->writeImage(*picture);
    source->loadImage(*picture, platform::Rect::make(0, 0, 1, 1));
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    handler->setAudioSource(0);
    handler->setAudioFilter(0);
    MainViewControllerInterface::current()->setAspectRatioSetting(1);
    return true;
}

// The movie keeps the aspect setting the user has.
bool ApplyEffectsActivity::applyMovie(const platform::ActivityItem& item) {
    auto handler = SourceHandler::theHandler();
    handler->setAudioSource(3);
    handler->setAudioFilter(0);
    auto source = std::make_shared<VideoSource>(item.path);
    handler->setMainSource(source);
    source->loadVideo();
    return true;
}

void ApplyEffectsActivity::performActivity() {
    if (!activityItem_) {
        activityDidFinish(false);
        return;
    }
    const auto kind = platform::probePhotoAsset(activityItem_->path, {});
    // An item that carries its own picture counts as a still whatever its path holds. A failed
    // probe also leads to applyPicture, where decoding decides the result.
    const bool movie = !activityItem_->picture && kind && kind->mediaType == platform::PhotoMediaType::Video;
    const bool applied = movie ? applyMovie(*activityItem_) : applyPicture(*activityItem_);
    auto self = shared_from_this();
    // The closure owns the activity, so it lives until the dismissal has completed. The
    // notification goes out even when nothing was applied.
    auto finish = [self, applied] {
        platform::NotificationCenter::defaultCenter().post("albumViewDismissed", self.get());
        self->activityDidFinish(applied);
    };
    if (viewController_ && (viewController_->presentingViewController() || viewController_->presentedViewController()))
        viewController_->dismissViewController(true, finish);
    else
        finish();
}
