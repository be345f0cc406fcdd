#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "app/scenes/Scene.h"
#include "engine/effect/EffectSceneServices.h"
#include "platform/foundation/Geometry.h"

namespace platform {
class GestureRecognizer;
class ScrollView;
class View;
}
class DirectionsLabel;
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
// draw, drawPostRecording and advanceTime run on the render queue with the GL lock held; the rest
// on the main thread. The effect-rectangle animation is shared under the scene's own lock.
class EffectScene : public Scene, public EffectSceneServices {
public:
    static constexpr const char* crosshairsFile = "crosshairs.png";
    static constexpr float frameChangeDuration = 0.25f;
    static constexpr float crosshairsDuration = 0.9f;
    // Effect flags that need the camera's full-size still rather than the screen.
    static constexpr std::int32_t screenPictureFlags = 0xbbe;
    static constexpr std::int32_t nativeScaleFlags = 0xa3a;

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
    void frameChangeAnimationDone() {}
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

    // Touches: the variant strip first, then the shown effect.
    void tapAtPoint(platform::Point point, int tapCount) override;
    void tapUpAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    // Two fingers and raw touches go to the shown effect only: the strips scroll by themselves.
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
    const std::shared_ptr<PreviewMenu>& fastSwitchMenu() const { return fastSwitchMenu_; }
    const std::shared_ptr<DirectionsLabel>& directionsLabel() const { return directionsLabel_; }

private:
    bool takingPictureOrVideo() const;
    bool recordingRuns() const;
    platform::Size effectSize(bool background) const;
    void setEffectSizes(platform::Size size);
    void drawMenus();
    std::shared_ptr<PreviewMenu> makeMenu(const std::shared_ptr<platform::View>& host);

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
    std::shared_ptr<TextureFile> crosshairsTexture_;
    std::shared_ptr<Shader> crosshairsShader_;
};
