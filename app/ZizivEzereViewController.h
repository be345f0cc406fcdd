#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/PictureTakingController.h"
#include "app/ZizivEzereAppDelegate.h"
#include "app/scenes/EffectsLoadedReceiver.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class GLContext;
class KeyedUnarchiver;
class Label;
class PageControl;
class ScrollView;
class View;
} // namespace platform
class GLHostView;
class HelpViewInterface;
class MainScenes;
class RenderPassServices;
class ZizivEzereView;

// The root view controller of the one window. It owns the GL context and the GL view through which
// every render pass runs, the main scenes once the effects are loaded, and the bars, buttons and
// labels over the GL view. It sees to the one-time set-up, the main screen, the settings, state
// restoration, the hand-over from loading, starting and stopping frames, the lifecycle and the
// notifications it serves, and which buttons are shown and enabled. Main thread, except the
// MainViewControllerInterface queries that render passes make.
class ZizivEzereViewController : public platform::ViewController,
                                 public MainViewControllerInterface,
                                 public PictureTakingController,
                                 public EffectsLoadedReceiver,
                                 public ZizivEzereAppDelegate::Controller {
public:
    static constexpr const char* restorationId = "ZizivEzereViewController";
    static constexpr int tutorialCaptionCount = 19;
    // Aspect-ratio settings run from 0 (match the screen) to this.
    static constexpr int maxAspectRatioSetting = 7;

    // The views and buttons of the main screen, made in code where a storyboard would make them.
    struct Outlets {
        std::shared_ptr<platform::View> mainView, uprightView;
        std::shared_ptr<GLHostView> glHost;
        std::shared_ptr<platform::View> mainBarView, headerView, footerView, flashAndCamView, upperLeftView, blurView,
            colorPickerAttachedView, adjustView, timerView, sliderView, vignetteSliderView;
        std::shared_ptr<platform::Button> galleryButton, shutterButton, setupButton, menuButton, color1Button,
            color2Button, expandButton, frameButton, embeddedButton, videoSelectButton, backgroundButton,
            favoriteButton, adjustButton, blurButton, vignetteButton, flashButton, cameraSwapButton, imageSourceButton,
            timerButton, cropButton, stickerButton, audioButton, colorChoiceButton;
        std::shared_ptr<platform::Label> timerLabel, recordingLabel, loadingLabel;
        // Under "Loading…", as wide as the share of the effect list gone through.
        std::shared_ptr<platform::View> loadingBar;
        std::shared_ptr<platform::PageControl> pageControl;
    };

    ZizivEzereViewController();
    ~ZizivEzereViewController() override;

    // The controller whose set-up ran; nullptr before.
    static std::shared_ptr<ZizivEzereViewController> theViewController();
    // For tests: forgets the controller, so the next set-up runs again.
    static void resetForTesting();
    // For tests: the context the next set-ups use instead of making one (null: make one), so that
    // a test process keeps to one GL context as the application does; what lives for the whole
    // process (programs, scratch textures) then stays valid for the tests after.
    static void useContextForTesting(std::shared_ptr<platform::GLContext> context);
    // Makes storyboard "Main" make this controller as its initial scene.
    static void registerMainScene();

    // --- set-up
    // Runs once per process however often it is sent.
    void awakeFromNib() override;
    bool hasContext() const override { return context_ != nullptr; }
    const std::shared_ptr<platform::GLContext>& context() const { return context_; }
    // Re-reads the user settings into the process-wide values.
    static void loadFromDefaults();
    const std::vector<std::string>& tutorialText() const { return tutorialText_; }
    const std::shared_ptr<ZizivEzereView>& pbview() const { return pbview_; }
    const Outlets& outlets() const { return outlets_; }
    const std::shared_ptr<platform::ScrollView>& menuScrollView() const { return menuScrollView_; }
    const std::shared_ptr<HelpViewInterface>& helpView() const { return helpView_; }
    MainScenes* mainScenes() const { return scenes_.get(); }

    // --- restoration and loading
    bool shouldSaveApplicationState() const override;
    std::string controllerRestorationIdentifier() const override { return restorationId; }
    void encodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const override;
    void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder) override;
    float initialMenuScrollX() const { return initialMenuScrollX_; }
    bool hasStateDictionary() const { return stateDictionary_ != nullptr; }
    void effectsLoaded(std::vector<std::shared_ptr<Effect>> effects) override;
    void effectsLoadingProgress(int done, int entries) override;

    // --- frames and lifecycle
    void startAnimation() { startAnimationForce(false); }
    void startAnimationForce(bool force);
    void stopAnimation() override;
    bool isAnimating() const { return animating_; }
    void becameActive() override;
    void willResignActive();
    void didReceiveMemoryWarning();
    void dialogDismissed();
    void settingsViewDismissed();
    void albumViewDismissed();
    void presentationControllerDidDismiss();
    void albumEmpty();
    void deviceOrientationDidChange();

    // --- buttons
    void enableDisableButtons();
    void enableDisableBackground();
    void enableDisableColorChoice();
    void setShutterButton();
    bool inVideoMode() const { return inVideoMode_; }
    void setInVideoMode(bool inVideoMode) { inVideoMode_ = inVideoMode; }
    bool timerIsCameraButton() const { return timerIsCameraButton_; }

    // --- what lies over the grid and the effect
    // Hidden, the page control lies below the bottom edge and is transparent, so it takes no
    // touches from the effect's strips there.
    void setPageControlViewHidden(bool hidden, bool animated);
    bool pageControlViewHidden() const { return pageControlViewHidden_; }
    void transitionToEffectAnimated(bool animated) override;
    // Back from the effect to the grid.
    void menuButtonPressed();

    bool prefersStatusBarHidden() const { return true; }
    bool shouldAutorotate() const override;

    // --- what the GL view, the sources and the handler ask (any thread)
    int aspectRatioSetting() const override;
    void setAspectRatioSetting(int setting) override;
    bool scaleToFillView() const override;
    platform::Rect safeRectWithToolbar(bool drawBehindToolbar) const override;
    float aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const override;
    int statusBarOrientation() const override { return statusBarOrientation_; }
    bool logoOnPictures() const override;
    bool logoOnVideos() const override;
    void stopTutorial() override;
    void setImageSourceButtonIcon() override;

    // --- what taking pictures asks (main thread)
    void showMomentaryText(const std::optional<std::string>& text, float size) override;
    int selfTimerDuration() const override;
    platform::Size galleryButtonSize() const override;
    void setGalleryButtonImage(std::shared_ptr<platform::Image> image) override;
    void animateFlyingPhoto(std::shared_ptr<platform::Image> image, platform::Rect from) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The application's one GL context, made by the set-up.
    static std::shared_ptr<platform::GLContext> makeContext();
    // The published controller doubles as the set-up's run-once guard.
    static bool setUpAlreadyRan();
    void markSetUp();
    void makeOutlets();
    void subscribeToNotifications();
    void observe(const char* name, void (ZizivEzereViewController::*handler)());
    void buildTutorialText();
    void styleBars();
    void hidePanels();
    void makeColorChoiceButton();
    void installLoadingScene();
    void makeMenuScrollView();
    void makeHelpView();
    void updateGeometry();
    bool isEffectSceneShown() const;

    void recordingWillStart();
    void recordingWillStop();
    void recordingPaused();
    void recordingUnpaused();
    void recordingDidStop();
    void photoSaving();
    void photoDoneSaving();
    void timerStarted();
    void timerStopped();
    void audioCaptureStartedStopped();

    std::shared_ptr<platform::GLContext> context_;
    std::unique_ptr<RenderPassServices> passServices_;
    std::shared_ptr<ZizivEzereView> pbview_;
    bool animating_ = false;
    Outlets outlets_;
    std::shared_ptr<platform::ScrollView> menuScrollView_;
    std::shared_ptr<HelpViewInterface> helpView_;
    std::unique_ptr<MainScenes> scenes_;
    float initialMenuScrollX_ = 0;
    std::unique_ptr<platform::KeyedUnarchiver> stateDictionary_;
    std::vector<std::string> tutorialText_;
    std::vector<platform::ObserverToken> observers_;
    bool inVideoMode_ = false;
    bool timerIsCameraButton_ = false;
    bool pageControlViewHidden_ = false;
    int currentColor_ = 0;
    std::atomic<int> statusBarOrientation_{1};
    mutable std::mutex geometryMutex_;  // glViewBounds_: render passes read it
    platform::Rect glViewBounds_;
};
