#include "app/ZizivEzereViewController.h"

#include "app/MainScenes.h"
#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"

void ZizivEzereViewController::enableDisableButtons() {
    auto handler = SourceHandler::theHandler();
    auto source = handler->mainSource();
    auto& o = outlets_;
    if (!o.cameraSwapButton) return;
    const bool recording = handler->recording();
    o.cameraSwapButton->setHidden(recording || !source || !source->canSwapCameras());
    auto effectScene = scenes_ ? scenes_->effectScene() : nullptr;
    const bool stillFromCamera = source && source->hasFlash() && effectScene && effectScene->srcShouldTakePicture();
    o.flashButton->setHidden(!stillFromCamera);
    o.flashAndCamView->setUserInteractionEnabled(!(o.flashButton->isHidden() && o.cameraSwapButton->isHidden()));
    timerIsCameraButton_ = !(source && source->isCamera());
    o.timerButton->setImage(platform::UIImage::named(timerIsCameraButton_ ? "camera.png" : "timer.png"));
    o.timerButton->setEnabled(timerIsCameraButton_ || !inVideoMode_);
    o.cropButton->setEnabled(source && source->isImage());
    enableDisableBackground();
    const bool suppressUI = handler->suppressUI();
    o.frameButton->setEnabled(!suppressUI);
    o.embeddedButton->setEnabled(!suppressUI);
    o.stickerButton->setEnabled(!suppressUI);
    o.audioButton->setEnabled(!suppressUI && inVideoMode_);
    o.favoriteButton->setEnabled(true);
}

void ZizivEzereViewController::enableDisableBackground() {
    if (!outlets_.backgroundButton) return;
    const bool takesBackground = scenes_ && scenes_->backgroundButtonEnabled();
    outlets_.backgroundButton->setEnabled(takesBackground && !SourceHandler::theHandler()->suppressUI());
}

// Which colour choices the current effect offers is the effect scene's to say; until it can, the
// colour-choice button stays as the set-up left it.
void ZizivEzereViewController::enableDisableColorChoice() {}

void ZizivEzereViewController::setShutterButton() {
    if (!outlets_.shutterButton) return;
    outlets_.shutterButton->setImage(platform::UIImage::named(inVideoMode_ ? "videobutton" : "photobutton"));
}
