#pragma once

#include <atomic>
#include <memory>
#include <string_view>

#include "platform/foundation/Geometry.h"

// What the GL view, the sources and the handler ask of the main view controller. Until the
// controller is installed, a stand-in answers with the controller's start values: aspect-ratio
// setting 0 (match the screen), fill the view, the GL view's bounds as the safe rectangle, the
// orientation from the window's shape and the watermark settings read once from the user defaults.
class MainViewControllerInterface {
public:
    virtual ~MainViewControllerInterface() = default;

    // The installed controller, else the stand-in (made on first use). Thread-safe.
    static std::shared_ptr<MainViewControllerInterface> current();
    // nullptr puts the stand-in back (tests).
    static void install(std::shared_ptr<MainViewControllerInterface> controller);

    // 0 match the screen, 1 match the source, 2 square, 3 to 7 the fixed ratios.
    virtual int aspectRatioSetting() const = 0;
    virtual void setAspectRatioSetting(int setting) = 0;
    virtual bool scaleToFillView() const = 0;
    // In GL-view points, origin top left.
    virtual platform::Rect safeRectWithToolbar(bool drawBehindToolbar) const = 0;
    // Width over height of the largest rectangle the bars leave free.
    virtual float aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const = 0;
    // 1 and 2 portrait, 3 and 4 landscape.
    virtual int statusBarOrientation() const = 0;
    virtual bool logoOnPictures() const = 0;
    virtual bool logoOnVideos() const = 0;
    virtual void stopTutorial() = 0;
    virtual void setImageSourceButtonIcon() = 0;
    // The grid has begun opening an effect: what lies over the grid makes way (main thread).
    virtual void transitionToEffectAnimated(bool animated) = 0;
    // What the effect scene asks before it takes a tap on the picture (main thread): whether the tap
    // only closes the bars and panels that are open, which dismissUI then does.
    virtual bool tapsWillDismissUI() const { return false; }
    virtual void dismissUI() {}
    // A sticker was chosen in the sticker strip while the colour picker showed (main thread).
    virtual void stickerSelected() {}

    // Usage events with the single parameter "event_category".
    static void logUIAction(std::string_view event);
    static void logProblem(std::string_view event);
};

// The controller's start values, with the GL view (GLViewInterface::theView) as the whole screen.
class StartValueViewController : public MainViewControllerInterface {
public:
    StartValueViewController();

    int aspectRatioSetting() const override { return aspectRatioSetting_; }
    void setAspectRatioSetting(int setting) override { aspectRatioSetting_ = setting; }
    bool scaleToFillView() const override { return true; }
    platform::Rect safeRectWithToolbar(bool drawBehindToolbar) const override;
    float aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const override;
    int statusBarOrientation() const override;
    bool logoOnPictures() const override { return logoOnPictures_; }
    bool logoOnVideos() const override { return logoOnVideos_; }
    void stopTutorial() override {}
    void setImageSourceButtonIcon() override {}
    void transitionToEffectAnimated(bool) override {}

private:
    std::atomic<int> aspectRatioSetting_{0};
    bool logoOnPictures_ = false;
    bool logoOnVideos_ = false;
};
