#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/FreeArea.h"
#include "app/PictureTakingController.h"
#include "app/ZizivEzereAppDelegate.h"
#include "app/scenes/EffectsLoadedReceiver.h"
#include "app/views/BarViewHost.h"
#include "engine/effect/Adjustable.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/MainScreenPopover.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class ColorPickerView;
class GLContext;
class KeyedUnarchiver;
class Label;
class PageControl;
class ScrollView;
class Slider;
class View;
} // namespace platform
class AdjustView;
class AttachedView;
class FlashAndCamView;
class FloatingView;
class GLHostView;
class HelpViewInterface;
class ImagePicker;
class LibraryChoosers;
class MainScenes;
class MenuViewInterface;
class RenderPassServices;
class TimerView;
class UprightView;
class ZizivEzereView;

// The root view controller of the one window. It owns the GL context and the GL view through which
// every render pass runs, the main scenes once the effects are loaded, and the main screen over the
// GL view: the main bar, the header and footer, the panels that slide in from them, the floating
// sliders and the self-timer choice, the colour picker, the popovers and the category menus. It
// sees to the one-time set-up, the settings, state restoration, the hand-over from loading,
// starting and stopping frames, the lifecycle and the notifications it serves, which buttons are
// shown and enabled, which tool is chosen and what its panel does, photo or video mode and the
// shutter, the screens it presents, and the area the bars leave free for the picture.
//
// Main thread, except the MainViewControllerInterface queries that render passes make.
class ZizivEzereViewController : public platform::ViewController,
                                 public MainViewControllerInterface,
                                 public PictureTakingController,
                                 public EffectsLoadedReceiver,
                                 public ZizivEzereAppDelegate::Controller,
                                 public BarViewHost,
                                 public PopoverChoices,
                                 public platform::PopoverControllerDelegate {
public:
    static constexpr const char* restorationId = "ZizivEzereViewController";
    static constexpr int tutorialCaptionCount = 19;
    // Aspect-ratio settings run from 0 (match the screen) to this.
    static constexpr int maxAspectRatioSetting = 7;
    // Effect flags that add the optional adjustment rows.
    static constexpr std::int32_t fadeFlag = 0x80000, zoomFlag = 0x100000, speedFlags = 0x30000;

    // The views and buttons of the main screen, made in code where a storyboard would make them.
    struct Outlets {
        std::shared_ptr<platform::View> mainView;
        std::shared_ptr<UprightView> uprightView;
        std::shared_ptr<GLHostView> glHost;
        std::shared_ptr<AttachedView> mainBarView, headerView, footerView, upperLeftView, blurView,
            colorPickerAttachedView;
        std::shared_ptr<FlashAndCamView> flashAndCamView;
        std::shared_ptr<AdjustView> adjustView;
        std::shared_ptr<TimerView> timerView;
        std::shared_ptr<FloatingView> sliderView, vignetteSliderView;
        std::shared_ptr<platform::Slider> slider, vignetteSlider;
        std::shared_ptr<platform::ColorPickerView> colorPickerView;
        std::shared_ptr<platform::Button> galleryButton, shutterButton, setupButton, menuButton, color1Button,
            color2Button, expandButton, frameButton, embeddedButton, videoSelectButton, backgroundButton,
            favoriteButton, adjustButton, blurButton, vignetteButton, flashButton, cameraSwapButton, imageSourceButton,
            timerButton, cropButton, stickerButton, audioButton, colorChoiceButton, aspectButton;
        std::shared_ptr<platform::Label> timerLabel, recordingLabel, loadingLabel;
        // Under "Loading…", as wide as the share of the effect list gone through.
        std::shared_ptr<platform::View> loadingBar;
        std::shared_ptr<platform::PageControl> pageControl;
        // Where the floating panels lie: the screen less the bars' sides.
        std::shared_ptr<platform::View> floatingArea;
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
    float headerViewHeight() const { return headerViewHeight_; }
    float mainBarHeight() const { return mainBarHeight_; }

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
    // The window drew a new frame of the interface: render passes' view of the bars catches up.
    void interfaceCommitted();

    // --- buttons
    void enableDisableButtons();
    void enableDisableBackground();
    void enableDisableColorChoice();
    bool timerIsCameraButton() const { return timerIsCameraButton_; }

    // --- panels (each returns at once when its flag already has the wanted value)
    void setPageControlViewHidden(bool hidden, bool animated);
    void setMainBarViewHidden(bool hidden, bool animated);
    void setHeaderViewHidden(bool hidden, bool animated);
    void setFooterViewHidden(bool hidden, bool animated);
    void setFlashAndCamViewHidden(bool hidden, bool animated);
    void setBlurViewHidden(bool hidden, bool animated);
    void setTimerViewHidden(bool hidden, bool animated);
    void setAdjustViewHidden(bool hidden, bool animated);
    void setSliderViewHidden(bool hidden, bool animated);
    void setColorPickerViewHidden(bool hidden, bool animated);
    void setVignetteSliderViewHidden(bool hidden);
    void setColorChoiceButtonHidden(bool hidden, bool animated);
    void moveFlashAndCamViewWithHeaderViewWithDirection(bool up, bool animated);
    void hideTopViews(bool hide);
    void setMultiMenuHidden(bool hidden);
    void setEmbeddedMenuHidden(bool hidden);
    void setFrameMenuHidden(bool hidden);
    void setBackgroundMenuHidden(bool hidden);
    void setStickerMenuHidden(bool hidden);
    bool pageControlViewHidden() const { return pageControlViewHidden_; }
    bool mainBarViewHidden() const { return mainBarViewHidden_; }
    bool headerViewHidden() const { return headerViewHidden_; }
    bool footerViewHidden() const { return footerViewHidden_; }
    bool flashAndCamViewHidden() const { return flashAndCamViewHidden_; }
    bool blurViewHidden() const { return blurViewHidden_; }
    bool timerViewHidden() const { return timerViewHidden_; }
    bool adjustViewHidden() const { return adjustViewHidden_; }
    bool sliderViewHidden() const { return sliderViewHidden_; }
    bool vignetteSliderViewHidden() const { return vignetteSliderViewHidden_; }
    bool colorPickerViewHidden() const { return colorPickerViewHidden_; }
    bool multiMenuHidden() const { return multiMenuHidden_; }
    bool embeddedMenuHidden() const { return embeddedMenuHidden_; }
    bool frameMenuHidden() const { return frameMenuHidden_; }
    bool backgroundMenuHidden() const { return backgroundMenuHidden_; }
    bool stickerMenuHidden() const { return stickerMenuHidden_; }

    // --- tools
    using ToolBlock = std::function<void(bool shown)>;
    // At most one tool is chosen; its block shows its panel (true) and hides it (false). Choosing
    // the chosen tool again changes nothing; another (or nothing) closes it through its block.
    void setSelectedButton(const std::shared_ptr<platform::Button>& button, ToolBlock block);
    std::shared_ptr<platform::Button> selectedButton() const { return selectedButton_.lock(); }
    void adjustButtonPressed();
    void vignetteButtonPressed();
    void timerButtonPressed();
    void blurButtonPressed();
    void backgroundButtonPressed();
    void stickerButtonPressed();
    void frameButtonPressed();
    void embedButtonPressed();
    const std::shared_ptr<MenuViewInterface>& menuView() const { return menuView_; }
    // The header and footer together: shown by expanding, hidden by contracting.
    void expandButtonPressed();
    void expandOrContract(bool expand);
    static float expandButtonAngleForExpand(bool expand, int orientation);

    // --- what the effect scene asks (main thread)
    bool tapsWillDismissUI() const override;
    void dismissUI() override;
    void stickerSelected() override;
    void transitionToEffectAnimated(bool animated) override;

    // --- the other buttons
    void menuButtonPressed();
    void cameraSwapButtonPressed();
    void favoriteButtonPressed();
    void settingsButtonPressed();
    void showPictures();
    void imageSourceButtonPressed();
    void cropButtonPressed();
    void doneWithImagePicker();
    std::shared_ptr<ImagePicker> makeImagePicker();
    const std::shared_ptr<ImagePicker>& imagePicker() const { return imagePicker_; }
    // The bars turn for the interface orientation and the GL view fills the main view.
    void handleDeviceOrientationChange(int orientation);

    // --- mode and shutter
    void videoButtonPressed();
    void setVideoMode(bool videoMode);
    bool inVideoMode() const { return inVideoMode_; }
    // A self-timer is set and the main source is a camera.
    bool timerEnabled() const;
    void setShutterButton();
    void shutterButtonPressed();

    // --- the menu's page across turns
    void savePositionForRotation();
    void willRotateToInterfaceOrientation(int orientation);
    void willAnimateRotationToInterfaceOrientation(int orientation);
    void fixPositionForRotation();
    float currentPage() const { return currentPage_; }

    // --- the image-source button: the photo library's newest picture, cut square
    void setImageSourceButtonIcon() override;
    void setImageSourceButtonIcon(std::shared_ptr<platform::Image> picture);
    // The centred square of the picture; nullptr when there is none or it has no area.
    static std::shared_ptr<platform::Image> cropImageToSquare(const std::shared_ptr<platform::Image>& picture);

    // --- adjustments, timer, colours
    void setupAdjustView();
    const std::vector<Adjustable>& adjustables() const { return adjustables_; }
    // The chosen row's index, or -1.
    int currentAdjustable() const { return currentAdjustable_; }
    void adjustViewDidSelectButtonWithIndex(int index) override;
    void adjustSliderChanged();
    void vignetteSliderChanged();
    void blurViewButtonPressed(const platform::Button& sender);
    const std::vector<std::shared_ptr<platform::Button>>& blurButtons() const { return blurButtons_; }
    void timerViewDidSelectButtonWithNumber(int seconds) override;
    void showSelfTimerDuration();
    void colorChoiceButtonPressed();
    void color1ButtonPressed();
    void color2ButtonPressed();
    void colorSelectButtonPressed();
    int currentColor() const { return currentColor_; }

    // --- popovers (one at a time)
    void showPopoverForViewController(const std::string& identifier, platform::Size size,
                                      const std::shared_ptr<platform::Button>& button);
    const std::shared_ptr<platform::PopoverController>& popover() const { return popover_; }
    void popoverControllerDidDismissPopover(platform::PopoverController& popover) override;
    void flashButtonPressed();
    void flashOptionChosen(int mode) override;
    void setFlashButtonIcon();
    void aspectButtonPressed();
    void aspectRatioChosen(int setting) override;
    void fillViewChosen(bool fill) override;
    void audioButtonPressed();
    void audioFilterOptionChosen(int filter, const platform::Button& sender) override;

    // --- keys: what a click on the matching button would do
    bool keyPressed(const platform::KeyPress& press) override;

    bool prefersStatusBarHidden() const { return true; }
    bool shouldAutorotate() const override;

    // --- what the GL view, the sources and the handler ask (any thread)
    int aspectRatioSetting() const override;
    void setAspectRatioSetting(int setting) override;
    bool scaleToFillView() const override;
    bool allowDrawingUnderToolbar() const;
    platform::Rect maxSafeRectWithToolbar(bool drawBehindToolbar) const;
    platform::Rect safeRectWithToolbar(bool drawBehindToolbar) const override;
    float aspectRatioOfMaxSafeRectWithToolbar(bool drawBehindToolbar) const override;
    int statusBarOrientation() const override { return statusBarOrientation_; }
    bool logoOnPictures() const override;
    bool logoOnVideos() const override;
    void stopTutorial() override;
    void startAnimatedFrameChange() override;
    std::shared_ptr<platform::Button> fullSizeButton() const override { return outlets_.shutterButton; }

    // --- what taking pictures asks (main thread)
    void showMomentaryText(const std::optional<std::string>& text, float size) override;
    int selfTimerDuration() const override;
    platform::Size galleryButtonSize() const override;
    void setGalleryButtonImage(std::shared_ptr<platform::Image> image) override;
    void animateFlyingPhoto(std::shared_ptr<platform::Image> image, platform::Rect from) override;
    void setRecordingLabel(const std::optional<std::string>& text) override;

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
    // The popovers' scenes of storyboard "Main", where nothing registered them before.
    static void registerPopoverScenes();
    void markSetUp();
    void makeOutlets();
    void makeBars();
    void makePanels();
    void connectActions();
    void subscribeToNotifications();
    void observe(const char* name, void (ZizivEzereViewController::*handler)());
    void buildTutorialText();
    void measureBars();
    void styleBars();
    void hidePanels();
    void makeColorChoiceButton();
    void setUpColorPicker();
    void installLoadingScene();
    void makeMenuScrollView();
    void makeHelpView();
    void updateGeometry();
    void layoutFloatingArea();
    void layoutColorPickerPanel(int orientation);
    bool isEffectSceneShown() const;
    bool recording() const;
    void openCategoryMenu(bool stickers);
    void closeCategoryMenu();
    ToolBlock blockFor(void (ZizivEzereViewController::*tool)(bool shown));
    void adjustTool(bool shown);
    void vignetteTool(bool shown);
    void timerTool(bool shown);
    void blurTool(bool shown);
    void backgroundTool(bool shown);
    void stickerTool(bool shown);
    void frameTool(bool shown);
    void embedTool(bool shown);
    void highlightAdjustmentButton(bool highlighted);
    void present(const std::shared_ptr<platform::ViewController>& screen);
    FreeAreaLayout freeAreaLayout() const;
    FreeAreaLayout currentFreeArea() const;
    std::shared_ptr<EffectMods> effectMods() const;
    bool clickWouldReach(const std::shared_ptr<platform::Button>& button) const;
    bool click(const std::shared_ptr<platform::Button>& button);

    void recordingWillStart();
    void recordingWillStop();
    void recordingPaused();
    void recordingUnpaused();
    void recordingDidStop();
    void photoSaving();
    void photoDoneSaving();
    void photoNotSaved();
    void timerStarted();
    void timerStopped();
    void audioCaptureStartedStopped();

    std::shared_ptr<platform::GLContext> context_;
    std::unique_ptr<RenderPassServices> passServices_;
    std::shared_ptr<ZizivEzereView> pbview_;
    bool animating_ = false;
    Outlets outlets_;
    std::vector<std::shared_ptr<platform::Button>> blurButtons_;
    std::shared_ptr<platform::ScrollView> menuScrollView_;
    std::shared_ptr<HelpViewInterface> helpView_;
    std::unique_ptr<MainScenes> scenes_;
    float initialMenuScrollX_ = 0;
    std::unique_ptr<platform::KeyedUnarchiver> stateDictionary_;
    std::vector<std::string> tutorialText_;
    std::vector<platform::ObserverToken> observers_;

    // The panels' flags: the truth about what shows. Everything starts shown, and the view's
    // loading hides it through the same operations.
    bool pageControlViewHidden_ = false, mainBarViewHidden_ = false, headerViewHidden_ = false,
         footerViewHidden_ = false, flashAndCamViewHidden_ = false, blurViewHidden_ = false, timerViewHidden_ = false,
         adjustViewHidden_ = false, sliderViewHidden_ = false, vignetteSliderViewHidden_ = false,
         colorPickerViewHidden_ = false, multiMenuHidden_ = false, frameMenuHidden_ = false,
         embeddedMenuHidden_ = false, backgroundMenuHidden_ = false, stickerMenuHidden_ = false;

    bool inVideoMode_ = false;
    bool timerIsCameraButton_ = false;
    int currentColor_ = 0;
    std::weak_ptr<platform::Button> selectedButton_;
    ToolBlock selectedButtonBlock_;
    std::shared_ptr<platform::PopoverController> popover_;
    std::shared_ptr<MenuViewInterface> menuView_;
    std::shared_ptr<ImagePicker> imagePicker_;
    std::shared_ptr<LibraryChoosers> choosers_;
    std::vector<Adjustable> adjustables_;
    int currentAdjustable_ = -1;
    std::shared_ptr<platform::Button> currentAdjustmentButton_;
    // Counts the momentary texts, so that an older one's fade does not hide a newer one.
    int momentaryTextSerial_ = 0;

    float headerViewHeight_ = 0;
    float mainBarHeight_ = 0;
    float currentPage_ = 0;
    std::atomic<int> statusBarOrientation_{1};
    mutable std::mutex geometryMutex_;  // freeArea_: render passes read it
    mutable FreeAreaLayout freeArea_;
};
