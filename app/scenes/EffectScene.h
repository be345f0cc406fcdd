#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include <vector>

#include "app/scenes/Scene.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/PreviewMenuDelegate.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/StickerView.h"

namespace platform {
class GestureRecognizer;
class ProgressHUD;
class ScrollView;
class View;
struct Image;
}
class Background;
class DirectionsLabel;
class FastSwitchItem;
class PictureSourcePicker;
struct PickedPicture;
class Sticker;
class StickerClass;
class Effect;
class EffectMods;
class Favorite;
class Frame;
class MenuScene;
class PreviewMenu;
class Shader;
class TextureFile;

// Shows one effect full screen: the adjustments' background, the effect through the layered
// pipeline, the overlay frame and the focus crosshairs, then the preview strips that serve as its
// menus. The grid loads an effect into it at the start of its opening transition and installs it
// as the GL view's scene at the end; back returns to the grid.
//
// Four more strips add layers (a second effect underneath, an overlay frame, a background,
// stickers); each placed sticker gets a sticker view through which the user moves, scales, turns
// and closes it. While a video records, the fast-switch strip changes the effect.
//
// draw, drawPostRecording and advanceTime run on the render queue with the GL lock held; the rest
// on the main thread. The effect-rectangle animation is shared under the scene's own lock; the
// sticker list of the adjustments changes only under its own lock.
class EffectScene : public Scene,
                    public EffectSceneServices,
                    public PreviewMenuDelegate,
                    public platform::StickerViewDelegate {
public:
    static constexpr const char* crosshairsFile = "crosshairs.png";
    static constexpr float frameChangeDuration = 0.25f;
    static constexpr float crosshairsDuration = 0.9f;
    // Effect flags that need the camera's full-size still rather than the screen.
    static constexpr std::int32_t screenPictureFlags = 0xbbe;
    static constexpr std::int32_t nativeScaleFlags = 0xa3a;
    static constexpr std::int32_t takesBackgroundFlag = 0x10000;
    static constexpr std::int32_t notFastSwitchedFlag = 0x40000;
    static constexpr const char* addImageFile = "Add Image-100.png";
    static constexpr float stickerFlyInDuration = 0.3f;
    static constexpr float tapToFocusTime = 0.15f;
    static constexpr float tapToFocusDistance = 20;

    static std::shared_ptr<EffectScene> create();
    EffectScene();
    ~EffectScene() override;

    // One-time set-up; `host` is the platform view lying over the GL view.
    void createUIInView(const std::shared_ptr<ZizivEzereView>& view, const std::shared_ptr<platform::View>& host);
    void loadEffect(const std::shared_ptr<Effect>& effect, const std::shared_ptr<MenuScene>& menu,
                    const std::shared_ptr<Favorite>& favorite);
    void transitionDone();
    void setupForNewEffect();
    void setScaleFactor() override;
    void setMultiMenuHidden(bool hidden);
    void encodeRestorableState(platform::KeyedArchiver& state) const override;
    void restoreState(const platform::KeyedUnarchiver& state) override;
    void drawFrame();
    void draw() override;
    void drawBackground();
    // true: the background area, false: the picture area inside it.
    void setViewportForDrawing(bool background);
    void startAnimatedFrameChange();
    void frameChangeAnimationDone();
    void drawPostRecording() override;
    void drawCrosshairsInScene(bool inScene);
    void back() override;
    void advanceTime(float dt, std::int64_t frame) override;
    void handleResize() override;
    bool supportsHighResolution() const override;
    void dismissDirections() override;
    void disableUI() {}
    void disableTopButtons();
    // The shown effect's real effect, or nullptr.
    Effect* effect() const;
    std::int32_t effectFlags() const;
    bool srcShouldTakePicture() const override;
    bool needsDepth() const override;
    bool needsSourceData() const override;

    // --- the layer strips
    void setEmbeddedMenuHidden(bool hidden);
    void setFrameMenuHidden(bool hidden);
    void setBackgroundMenuHidden(bool hidden);
    void setStickerMenuHidden(bool hidden);
    void createBackgroundMenuItems();
    void createStickerMenuItems();
    void hideEmbeddedMenu();
    void hideFrameMenu();
    void hideBackgroundMenu();
    bool backgroundButtonEnabled() const;
    void updateButtonFrames();
    // PreviewMenuDelegate
    void drawItem(PreviewItem& item, platform::Size size, PreviewMenuInterface& menu) override;
    void itemSelected(PreviewItem& item, PreviewMenuInterface& menu) override;
    void itemsHiddenForMenu(PreviewMenuInterface& menu) override;
    void itemClosed(PreviewItem& item, PreviewMenuInterface& menu) override;

    // --- the user's own pictures
    void addUserBackground();
    void addUserStickerClass();
    // The picker's finishing call with what the user chose.
    void pickerFinished(const std::vector<PickedPicture>& pictures);

    // --- stickers
    // Where a new sticker of the kind lands (points, origin bottom left).
    platform::Rect initialRectOfStickerForClass(StickerClass& kind) const;
    std::shared_ptr<platform::ScrollView> stickerMenu() const;
    std::shared_ptr<platform::StickerView> createStickerView();
    void stickerAnimationDone();
    void selectSticker(const std::shared_ptr<Sticker>& sticker);
    void deselectSticker();
    void positionStickerViews();
    void positionViewForSticker(Sticker& sticker);
    // StickerViewDelegate
    void stickerViewDidBeginEditing(platform::StickerView& view) override;
    void stickerViewDidChange(platform::StickerView& view) override;
    void stickerViewDidClose(platform::StickerView& view) override;

    // --- favourites and colours
    bool isFavorite() const;
    // True when a favourite was added.
    bool favoriteButtonPressed();
    int colorChoicesAvailable();
    platform::Color getColorForIndex(int index) const;
    void setColor(platform::Color colour, int index);

    // --- the fast switch while recording
    void recordingWillStart();
    void recordingDidStop();

    // Touches: the strips first, then the view controller's panels, then the effect.
    std::shared_ptr<Effect> tapEffect() const;
    void tapAtPoint(platform::Point point, int tapCount) override;
    void tapUpAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    // Two fingers go to tapEffect; raw touches to the shown effect.
    void rotateBy(float radians, float zoom) override;
    void zoomByX(float dx, float dy) override;
    bool wantMultiTouch() const override;
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override;
    void touchDone(const platform::Touch& touch) override;
    void tappedFullScrollView(platform::GestureRecognizer& recognizer);

    // EffectSceneServices
    std::shared_ptr<platform::ScrollView> fullScrollView(Effect& effect) override;
    void setupForNewEffect(Effect& effect) override;
    void dismissDirections(Effect& effect) override;
    void disableUI(Effect& /*effect*/) override { disableUI(); }
    void disableTopButtons(Effect& effect) override;

    const std::shared_ptr<Effect>& shownEffect() const { return effect_; }
    std::shared_ptr<MenuScene> menu() const { return menu_.lock(); }
    const std::shared_ptr<platform::ScrollView>& fullScrollView() const { return fullScrollView_; }
    const std::shared_ptr<EffectMods>& effectMods() const { return effectMods_; }
    // Adjustments of this scene's own in place of the shared ones (a scene measured beside another).
    void setEffectMods(std::shared_ptr<EffectMods> mods) { effectMods_ = std::move(mods); }
    const std::shared_ptr<Frame>& frame() const { return frame_; }
    void setFrame(std::shared_ptr<Frame> frame) { frame_ = std::move(frame); }
    const std::shared_ptr<Favorite>& favorite() const { return favorite_; }
    float timeSpent() const { return timeSpent_; }
    bool needsMultiMenu() const { return needsMultiMenu_; }
    bool hasDirections() const { return hasDirections_; }
    platform::Point focusPoint() const { return focusPoint_; }
    float focusTimer() const { return focusTimer_; }
    void setFocus(platform::Point point, float timer) {
        focusPoint_ = point;
        focusTimer_ = timer;
    }
    const std::shared_ptr<PreviewMenu>& multiMenu() const { return multiMenu_; }
    const std::shared_ptr<PreviewMenu>& embeddedMenu() const { return embeddedMenu_; }
    const std::shared_ptr<PreviewMenu>& frameMenu() const { return frameMenu_; }
    const std::shared_ptr<PreviewMenu>& backgroundMenu() const { return backgroundMenu_; }
    const std::shared_ptr<PreviewMenu>& stickerStrip() const { return stickerMenu_; }
    bool embeddedMenuHidden() const { return embeddedMenuHidden_; }
    bool frameMenuHidden() const { return frameMenuHidden_; }
    bool backgroundMenuHidden() const { return backgroundMenuHidden_; }
    bool stickerMenuHidden() const { return stickerMenuHidden_; }
    int menuGroup() const { return menuGroup_; }
    void setMenuGroup(int group) { menuGroup_ = group; }
    bool editingBlur() const { return editingBlur_; }
    void setEditingBlur(bool editing) { editingBlur_ = editing; }
    const std::shared_ptr<Sticker>& selectedSticker() const { return selectedSticker_; }
    float stickerAnimationStartTime() const { return stickerAnimationStartTime_; }
    const std::vector<std::shared_ptr<FastSwitchItem>>& fastSwitchItems() const { return fastSwitchItems_; }
    const std::shared_ptr<platform::ProgressHUD>& progressHUD() const { return progressHUD_; }
    void setEmbeddedButton(std::shared_ptr<platform::View> button) { embeddedButton_ = std::move(button); }
    void setFrameButton(std::shared_ptr<platform::View> button) { frameButton_ = std::move(button); }
    platform::Rect embeddedButtonFrame() const { return embeddedButtonFrame_; }
    platform::Rect frameButtonFrame() const { return frameButtonFrame_; }
    const std::shared_ptr<PreviewMenu>& fastSwitchMenu() const { return fastSwitchMenu_; }
    const std::shared_ptr<DirectionsLabel>& directionsLabel() const { return directionsLabel_; }

private:
    bool takingPictureOrVideo() const;
    bool recordingRuns() const;
    platform::Size effectSize(bool background) const;
    void setEffectSizes(platform::Size size);
    void drawMenus();
    void observeNotifications();
    std::shared_ptr<PreviewMenu> makeMenu(const std::shared_ptr<platform::View>& host);
    void openMenu(PreviewMenu& menu, const char* event);
    // Places the strip's items in their slots for the view's bounds.
    void layOutMenu(PreviewMenu& menu);
    void setMenuHidden(const std::shared_ptr<PreviewMenu>& menu, bool& state, bool hidden, const char* event);
    void createEmbeddedMenuItems();
    void createFrameMenuItems();
    void setupLikeAnEffect(Effect& effect, platform::Size size, bool backgroundMenu) const;
    void drawAddItem(platform::Size size);
    void drawFrameItem(PreviewItem& item, platform::Size size);
    void drawStickerItem(PreviewItem& item, platform::Size size);
    void drawBackgroundItem(PreviewItem& item, platform::Size size);
    void drawEmbeddedItem(PreviewItem& item, platform::Size size);
    void drawFastSwitchItem(PreviewItem& item, platform::Size size);
    void selectFastSwitchItem(PreviewItem& item);
    void confirmDeletion(const std::shared_ptr<PreviewMenu>& menu, const std::shared_ptr<PreviewItem>& item, bool backgrounds);
    void deleteUserItem(PreviewMenu& menu, const std::shared_ptr<PreviewItem>& item, bool backgrounds);
    void removeStickersOfKind(const StickerClass& kind);
    void removeStickerViews();
    void addUserPictures(bool backgrounds);
    void addPickedPicture(const PickedPicture& picture, bool single);
    void hideProgressHUD();
    void drawStickerFlyIn();
    std::shared_ptr<Sticker> stickerOfView(const platform::View& view) const;
    platform::Rect stickerLayoutRect() const;
    void focusAt(platform::Point point);
    std::shared_ptr<Background> currentBackground() const;

    std::weak_ptr<EffectScene> self_;
    std::shared_ptr<Effect> effect_;
    std::weak_ptr<MenuScene> menu_;  // the grid owns this scene
    std::shared_ptr<platform::ScrollView> fullScrollView_;
    std::shared_ptr<EffectMods> effectMods_;
    std::shared_ptr<Frame> frame_;
    std::shared_ptr<Favorite> favorite_;
    std::atomic<float> timeSpent_{0};
    std::atomic<std::int64_t> timeFrame_{0};
    platform::Point focusPoint_;
    std::atomic<float> focusTimer_{0};
    mutable std::mutex sceneLock_;  // the effect-rectangle animation
    float effectRectAnimationStartTime_ = 0;
    platform::Rect lastEffectRect_;
    std::atomic<bool> needsMultiMenu_{false};
    std::atomic<bool> hasDirections_{false};
    bool dragging_ = false;
    std::shared_ptr<PreviewMenu> multiMenu_;
    std::shared_ptr<PreviewMenu> fastSwitchMenu_;
    std::shared_ptr<DirectionsLabel> directionsLabel_;
    std::shared_ptr<PreviewMenu> embeddedMenu_;
    std::shared_ptr<PreviewMenu> frameMenu_;
    std::shared_ptr<PreviewMenu> backgroundMenu_;
    std::shared_ptr<PreviewMenu> stickerMenu_;
    bool embeddedMenuHidden_ = true;
    bool frameMenuHidden_ = true;
    bool backgroundMenuHidden_ = true;
    bool stickerMenuHidden_ = true;
    int menuGroup_ = 0;
    std::atomic<bool> editingBlur_{false};
    bool creatingCustomBackground_ = false;
    bool changingBackgroundColor_ = false;
    platform::Point tapPoint_;
    float tapTime_ = 0;
    std::shared_ptr<Sticker> selectedSticker_;
    std::shared_ptr<Sticker> colorChangeSticker_;
    // The fly-in, drawn on the render queue: the scene's lock guards the kind and rectangles.
    std::shared_ptr<StickerClass> stickerClassBeingAdded_;
    platform::Rect stickerStartRect_;
    platform::Rect stickerEndRect_;
    std::atomic<float> stickerAnimationStartTime_{0};
    std::vector<std::shared_ptr<FastSwitchItem>> fastSwitchItems_;
    std::shared_ptr<platform::View> host_;
    std::shared_ptr<platform::ProgressHUD> progressHUD_;
    std::shared_ptr<PictureSourcePicker> picker_;
    std::shared_ptr<platform::View> embeddedButton_;
    std::shared_ptr<platform::View> frameButton_;
    platform::Rect embeddedButtonFrame_;
    platform::Rect frameButtonFrame_;
    std::shared_ptr<TextureFile> addImageTexture_;
    std::shared_ptr<EffectMods> neutralMods_;  // what the fast-switch strip draws its effects with
    std::shared_ptr<TextureFile> crosshairsTexture_;
    std::shared_ptr<Shader> crosshairsShader_;
};
