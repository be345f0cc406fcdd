#pragma once

#include <memory>
#include <string>

namespace platform {
struct Image;
class ViewController;
}

// What the library's screens (pickers, album, settings, music player) ask of the main screen's
// controller, which the application installs at launch. Until then a stand-in answers that
// nothing is there and does nothing. Main thread.
class MainScreenCalls {
public:
    virtual ~MainScreenCalls() = default;

    // The installed controller's calls, else the stand-in.
    static std::shared_ptr<MainScreenCalls> current();
    // nullptr puts the stand-in back (tests).
    static void install(std::shared_ptr<MainScreenCalls> calls);

    // The controller the screens are presented from (nullptr: none).
    virtual std::shared_ptr<platform::ViewController> presenter() const = 0;
    // Whether it presents a screen now.
    virtual bool isPresenting() const = 0;
    // The live picture stops while a screen covers it and starts again after.
    virtual void stopFrames() = 0;
    virtual void startFrames() = 0;

    virtual bool inVideoMode() const = 0;
    virtual void setVideoMode(bool videoMode) = 0;
    // 0 match the screen, 1 match the source, 2 square, 3 to 7 the fixed ratios.
    virtual int aspectRatioSetting() const = 0;
    // Stores the setting, announces it ("aspectRatioChanged") and closes an open popover.
    virtual void aspectRatioChosen(int setting) = 0;
    virtual bool scaleToFillView() const = 0;
    virtual void fillViewChosen(bool fill) = 0;
    virtual int selfTimerDuration() const = 0;
    // The album button shows the picture (the newest item); nullptr hides the button.
    virtual void setLastPhoto(std::shared_ptr<platform::Image> picture) = 0;
    // The library picker closed with a choice or without.
    virtual void imagePickerFinished() = 0;
    virtual void showMomentaryText(const std::string& text, float size) = 0;
    virtual void dismissPopover() = 0;
};

// Nothing to call: answers the controller's start values and does nothing.
class NoMainScreen : public MainScreenCalls {
public:
    std::shared_ptr<platform::ViewController> presenter() const override { return nullptr; }
    bool isPresenting() const override { return false; }
    void stopFrames() override {}
    void startFrames() override {}
    bool inVideoMode() const override { return false; }
    void setVideoMode(bool) override {}
    int aspectRatioSetting() const override { return 0; }
    void aspectRatioChosen(int) override {}
    bool scaleToFillView() const override { return true; }
    void fillViewChosen(bool) override {}
    int selfTimerDuration() const override { return 0; }
    void setLastPhoto(std::shared_ptr<platform::Image>) override {}
    void imagePickerFinished() override {}
    void showMomentaryText(const std::string&, float) override {}
    void dismissPopover() override {}
};
