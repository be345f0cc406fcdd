/*
 * Declares an implementation of MainScreenCalls whose only state is a weak reference to the
 * controller, so holding one does not prolong the controller's life.
 */
#pragma once

#include <memory>

#include "library/MainScreenCalls.h"

// A forward declaration is enough for the weak pointer; code that calls into the controller needs
// its full header.
class ZizivEzereViewController;

// The library screens' calls, forwarded to the main view controller while it lives.
class ControllerMainScreenCalls : public MainScreenCalls {
public:
    explicit ControllerMainScreenCalls(std::weak_ptr<ZizivEzereViewController> controller)
        : controller_(std::move(controller)) {}

    // Null once the controller is gone, so callers must check it before presenting anything.
    std::shared_ptr<platform::ViewController> presenter() const override;
    bool isPresenting() const override;
    void stopFrames() override;
    void startFrames() override;
    bool inVideoMode() const override;
    void setVideoMode(bool videoMode) override;
    int aspectRatioSetting() const override;
    void aspectRatioChosen(int setting) override;
    bool scaleToFillView() const override;
    void fillViewChosen(bool fill) override;
    int selfTimerDuration() const override;
    void setLastPhoto(std::shared_ptr<platform::Image> picture) override;
    void imagePickerFinished() override;
    void showMomentaryText(const std::string& text, float size) override;
    void dismissPopover() override;

private:
    // May expire between two calls: lock it once per method and test the result before use.
    std::weak_ptr<ZizivEzereViewController> controller_;
};
