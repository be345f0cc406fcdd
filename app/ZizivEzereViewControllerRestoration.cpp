/*
 * Saves and restores the state of the main screen, and turns the loading screen into the working
 * one. Decoding has to come before the effects are loaded, as it partly just keeps values: the
 * scroll offset waits for the menu scroll view, and the archive of the scenes waits in
 * stateDictionary_. While loading goes on, the bar is widened step by step; then the scenes are
 * built, connected to the views and handed the waiting archive. Encoding writes the same keys that
 * decoding reads, so a key has to change in both.
 */
#include "app/ZizivEzereViewController.h"

#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/Scene.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// scenes_ is empty until effectsLoaded has built the scenes; before that there is no scene state
// to write.
bool ZizivEzereViewController::shouldSaveApplicationState() const { return scenes_ != nullptr; }

bool ZizivEzereViewController::isEffectSceneShown() const {
    return scenes_ && pbview_ && pbview_->scene() && pbview_->scene() == scenes_->effectScene();
}

void ZizivEzereViewController::encodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(::aspectRatioSetting, "aspectRatioSetting");
    coder.encodeBool(::scaleToFillView, "scaleToFillView");
    coder.encodeFloat(menuScrollView_ ? menuScrollView_->contentOffset().x : initialMenuScrollX_, "MenuScrollViewX");
    coder.encodeObject(SourceHandler::theHandler(), "SourceHandler");
    platform::KeyedArchiver state;
    if (scenes_) scenes_->encodeRestorableState(state, isEffectSceneShown());
    coder.encodeArchive(state, "stateDictionary");
}

// Saved state is a file: an offset or setting out of range would reach the geometry as it is.
void ZizivEzereViewController::decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder) {
    const float scrollX = coder.decodeFloat("MenuScrollViewX");
    // Infinite and negative offsets and NaN become 0; the comparison alone would let infinity
    // through. An offset of 640 stays 640.
    initialMenuScrollX_ = std::isfinite(scrollX) && scrollX > 0 ? scrollX : 0;
    const std::int32_t setting = coder.decodeInt32("aspectRatioSetting");
    ::aspectRatioSetting = setting >= 0 && setting <= maxAspectRatioSetting ? setting : 0;
    ::scaleToFillView = coder.decodeBool("scaleToFillView");
    SourceHandler::decodeRestorableStateWithCoder(coder);
    // Applied to the scenes once the effects exist.
    stateDictionary_ = coder.decodeArchive("stateDictionary");
    ::stateRestored = true;
}

void ZizivEzereViewController::effectsLoadingProgress(int done, int entries) {
    const auto& bar = outlets_.loadingBar;
    if (!bar || !bar->superview() || entries <= 0) return;
    // The full bar is half its parent's width and starts a quarter in, which centres it. With a
    // parent 400 wide, 5 of 10 entries give x 100 and width 100; a count beyond entries is held at
    // 200.
    const float width = bar->superview()->bounds().size.width / 2;
    platform::Rect frame = bar->frame();
    frame.origin.x = width / 2;
    frame.size.width = width * static_cast<float>(std::min(done, entries)) / static_cast<float>(entries);
    bar->setFrame(frame);
}

void ZizivEzereViewController::effectsLoaded(std::vector<std::shared_ptr<Effect>> effects) {
    platform::CrashReporter::shared().leaveBreadcrumb("effectsLoaded");
    auto& o = outlets_;
    for (const auto& loading : {std::shared_ptr<platform::View>(o.loadingLabel), o.loadingBar}) {
        if (!loading) continue;
        loading->setHidden(true);
        loading->removeFromSuperview();
    }
    scenes_ = MainScenes::make(std::move(effects), pbview_);
    if (!scenes_) return;
    if (menuScrollView_) {
        menuScrollView_->setDelegate(scenes_->scrollViewDelegate());
        scenes_->initUIWithScrollView(menuScrollView_);
    }
    scenes_->setEffectSceneButtons(o.embeddedButton, o.frameButton);
    if (pbview_) pbview_->setScene(scenes_->menuScene());
    if (o.galleryButton) o.galleryButton->setImageContentMode(platform::ContentMode::AspectFill);
    if (o.imageSourceButton) o.imageSourceButton->setImageContentMode(platform::ContentMode::AspectFit);
    auto thumbnail = PhotoAlbum::thePhotoAlbum()->lastImageThumbnail();
    if (thumbnail && pbview_) pbview_->setLastPhoto(thumbnail);
    else if (o.galleryButton) o.galleryButton->setHidden(true);
    setShutterButton();
    setImageSourceButtonIcon();
    // Comes last, because the archive is applied to scenes that by now have their scroll view,
    // buttons and menu scene.
    scenes_->restoreState(stateDictionary_.get());
}
