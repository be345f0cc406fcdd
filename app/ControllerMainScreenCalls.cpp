/*
 * Carries the calls of the library screens to the main view controller through a weak reference
 * that is locked anew in each call, so the controller cannot go away halfway through one. Once it
 * is gone, commands do nothing and queries answer a fixed default. Most calls pass straight
 * through; setting the last photo, finishing the image picker and dismissing the popover take
 * further steps here.
 */
#include "app/ControllerMainScreenCalls.h"

#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopoverController.h"

std::shared_ptr<platform::ViewController> ControllerMainScreenCalls::presenter() const { return controller_.lock(); }

bool ControllerMainScreenCalls::isPresenting() const {
    auto controller = controller_.lock();
    return controller && controller->presentedViewController() != nullptr;
}

void ControllerMainScreenCalls::stopFrames() {
    if (auto controller = controller_.lock()) controller->stopAnimation();
}

void ControllerMainScreenCalls::startFrames() {
    if (auto controller = controller_.lock()) controller->startAnimation();
}

bool ControllerMainScreenCalls::inVideoMode() const {
    auto controller = controller_.lock();
    return controller && controller->inVideoMode();
}

void ControllerMainScreenCalls::setVideoMode(bool videoMode) {
    if (auto controller = controller_.lock()) controller->setVideoMode(videoMode);
}

int ControllerMainScreenCalls::aspectRatioSetting() const {
    auto controller = controller_.lock();
    return controller ? controller->aspectRatioSetting() : 0;
}

void ControllerMainScreenCalls::aspectRatioChosen(int setting) {
    if (auto controller = controller_.lock()) controller->aspectRatioChosen(setting);
}

bool ControllerMainScreenCalls::scaleToFillView() const {
    auto controller = controller_.lock();
    // Without a controller the answer is true, unlike the other yes-or-no queries here, which then
    // answer false.
    return !controller || controller->scaleToFillView();
}

void ControllerMainScreenCalls::fillViewChosen(bool fill) {
    if (auto controller = controller_.lock()) controller->fillViewChosen(fill);
}

int ControllerMainScreenCalls::selfTimerDuration() const {
    auto controller = controller_.lock();
    return controller ? controller->selfTimerDuration() : 0;
}

void ControllerMainScreenCalls::setLastPhoto(std::shared_ptr<platform::Image> picture) {
    auto controller = controller_.lock();
    if (!controller) return;
    // A null picture means there is no last photo to show: the gallery button is hidden and the
    // view keeps whatever picture it had.
    if (!picture) {
        if (const auto& button = controller->outlets().galleryButton) button->setHidden(true);
        return;
    }
    // The picture goes to the shared view rather than through the controller, and is dropped when
    // no such view exists.
    if (auto view = ZizivEzereView::theView()) view->setLastPhoto(std::move(picture));
}

void ControllerMainScreenCalls::imagePickerFinished() {
    auto controller = controller_.lock();
    if (!controller) return;
    controller->doneWithImagePicker();
    controller->presentationControllerDidDismiss();
}

void ControllerMainScreenCalls::showMomentaryText(const std::string& text, float size) {
    if (auto controller = controller_.lock()) controller->showMomentaryText(text, size);
}

void ControllerMainScreenCalls::dismissPopover() {
    auto controller = controller_.lock();
    // A null popover covers both cases, no controller and nothing open, so the single check below
    // also guards the later use of the controller.
    auto popover = controller ? controller->popover() : nullptr;
    if (!popover) return;
    popover->dismissPopoverAnimated(true);
    // The controller is told here directly, after the dismissal has been asked for; the local
    // pointer keeps the popover valid for this call even if the controller has let go of it.
    controller->popoverControllerDidDismissPopover(*popover);
}
