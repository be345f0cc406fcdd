#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Geometry.h"

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
class View;
struct Touch;
} // namespace platform
class Background;
class EAGLView;
class EffectMods;
class EffectScene;
class Favorite;
class TextTexture;
class TextureInterface;

// The root of every effect, background and frame: its clock, sizes and scale factors, flags,
// input texture unit, adjustments, back-references, menu label and restoration identity, plus the
// overridable hooks through which scenes set it up, draw it and feed it touches, each with a
// neutral default. Effect draws nothing itself; StandardEffect is its one direct subclass.
//
// Effects are drawn and advanced on the render queue under the GL lock; touches, interface hooks
// and restoration arrive on the main thread. Effect takes no lock of its own.
class Effect : public platform::Object, public std::enable_shared_from_this<Effect> {
public:
    // Flag bits of the effect flags table read here.
    static constexpr std::int32_t flagNeverScaleToFillView = 0x20;
    static constexpr std::int32_t flagHiddenFromGrid = 0x40000;
    static constexpr std::int32_t flagDrawsSecondEffect = 0x200000;

    Effect();
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // The overridable operations, in the order subclasses meet them.
    virtual void createShader() {}
    virtual void setup() {}
    virtual void setupWithArg(const std::string& /*arg*/) {}
    // One frame into the bound framebuffer and viewport, reading sourceTextureUnit.
    virtual void draw() {}
    virtual platform::Point mapPoint(platform::Point point) { return point; }
    virtual void tapAtPoint(platform::Point /*point*/) {}
    virtual void dragToPoint(platform::Point point) { tapAtPoint(point); }
    virtual void rotateBy(float /*rotation*/, float /*zoom*/) {}
    virtual void zoomByX(float /*x*/, float /*y*/) {}
    virtual void dragDoneWithDx(float /*dx*/, float /*dy*/) {}
    virtual void returnToMenu() {}
    virtual platform::Point adjustPointForZoom(platform::Point point) { return point; }
    // Steps the clock at most once per source frame, scaled by the speed adjustment.
    virtual void advanceTime(float dt, std::int64_t frame);
    virtual bool embeddable() { return false; }
    void addEmbeddable();
    void addEffect();
    virtual void countEffects();
    virtual bool wantMultiTouch() { return false; }
    virtual void touch(const platform::Touch& /*touch*/, platform::Point /*point*/) {}
    virtual void touchMoved(const platform::Touch& /*touch*/, platform::Point /*point*/) {}
    virtual void touchDone(const platform::Touch& /*touch*/) {}
    virtual bool needsMotion() { return false; }
    virtual bool disabled();
    virtual bool needsPreload() { return false; }
    virtual bool needInterFrames();
    virtual void flushCache() {}
    virtual void preload() {}
    virtual void createUIInView(platform::View* /*view*/) {}
    virtual void positionUIInRect(const platform::Rect& /*rect*/, bool /*hidden*/) {}
    virtual void setUIHidden(bool /*hidden*/) {}
    // The bound framebuffer is the pass's target and the source draws upside down into it.
    virtual bool needFlip();
    // A centred crop in strip order (lower left, lower right, upper left, upper right).
    void getTextureCoords(float coords[8], float aspectRatio, int flip) const;
    static void getTextureCoords(float coords[8], float aspectRatio, float sourceRatio, int flip);
    virtual bool supportsHighResolution(bool high);
    virtual bool canSelectEmbeddedEffects() { return false; }
    virtual void setEmbeddedEffect(const std::shared_ptr<Effect>& /*effect*/) {}
    // The on-screen directions; empty for none.
    virtual std::string directions() { return {}; }

    // The layered drawing pipeline, outermost first.
    virtual void processWithEmbed(bool embed, bool background, bool blur, bool adjustments);
    virtual void processWithBackground(bool background, bool blur, bool adjustments);
    virtual void processWithBackground(bool background, bool adjustments);
    virtual void processWithBackground(bool background);
    // The background the innermost stage draws behind the effect: the adjustments' own, else the
    // effect's default, else plain black.
    std::shared_ptr<Background> backgroundBehind();
    // Behind the effect goes nothing but plain black, which adds nothing over an area already
    // cleared to black.
    bool onlyBlackBehind();
    // The current viewport's size in pixels.
    platform::Size renderTargetSize() const;
    virtual void drawStickers();

    virtual bool isCompatibleWith(Effect& other);
    // Draws `postEffect` with this effect's sizes, over `texture` on unit 3 when given.
    void doPostEffect(Effect& postEffect, TextureInterface* texture);
    virtual Effect& realEffect() { return *this; }
    virtual bool canInteract() { return fullScreen_; }
    virtual void tapAtPointForZoom(platform::Point /*point*/) {}
    virtual void dragToPointForZoom(platform::Point /*point*/) {}
    virtual void zoomForZoom(float /*value*/) {}
    virtual bool allowTapToFocus() { return false; }
    virtual bool drawBehindToolbar() { return true; }
    // The effect draws its input picture as it is, zoom and pan included, and nothing else: the
    // colour stage then adjusts the input picture itself instead of a drawn copy of it.
    virtual bool drawsInputPictureOnly() { return false; }
    virtual std::string description() const { return className(); }
    // What the effect is doing, as one line of key=value pairs for the headless tool's state line;
    // empty for an effect with nothing to tell.
    virtual std::string stateDescription() const { return {}; }
    virtual void encodeRestorableState(platform::KeyedArchiver& state) const;
    virtual void restoreState(const platform::KeyedUnarchiver& state);
    // The menu grid's label; a group shows its current child's.
    virtual void drawLabel() { drawLabelAt({1, 1}); }
    // The number label with its upper right corner at `point` (normalised device coordinates).
    void drawLabelAt(platform::Point point);
    void setupForView(const EAGLView& view, platform::Size sceneSize);
    void copySizeFrom(const Effect& other);
    // stableSize in pixels.
    platform::Size scaledStableSize() const;
    virtual std::shared_ptr<Background> defaultBackground() { return nullptr; }
    void enableDepthTest();
    bool gotSourceData();
    void needsAverage();
    float average();
    bool neverScaleToFillView() const { return (flags() & flagNeverScaleToFillView) != 0; }
    virtual std::shared_ptr<Favorite> makeFavorite();
    virtual void loadFromFavorite(const Favorite& /*favorite*/) {}
    virtual std::shared_ptr<Effect> effectForFavorite(const Favorite& favorite);
    virtual bool matchesFavorite(const Favorite& favorite);

    // Accessors.
    platform::Size size() const { return size_; }
    void setSize(platform::Size size) { size_ = size; }
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    platform::Size fullSize() const { return fullSize_; }
    void setFullSize(platform::Size size) { fullSize_ = size; }
    std::int32_t tapCount() const { return tapCount_; }
    void setTapCount(std::int32_t count) { tapCount_ = count; }
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor) { scaleFactor_ = factor; }
    bool useRetina() const { return useRetina_; }
    void setUseRetina(bool useRetina) { useRetina_ = useRetina; }
    float t() const { return t_; }
    float dt() const { return dt_; }
    std::int64_t timeFrame() const { return timeFrame_; }
    platform::Size stableSize() const { return stableSize_; }
    void setStableSize(platform::Size size) { stableSize_ = size; }
    float stableScaleFactor() const { return stableScaleFactor_; }
    void setStableScaleFactor(float factor) { stableScaleFactor_ = factor; }
    std::shared_ptr<EffectScene> scene() const { return scene_.lock(); }
    void setScene(const std::weak_ptr<EffectScene>& scene) { scene_ = scene; }
    bool directionsDone() const { return directionsDone_; }
    void setDirectionsDone(bool done) { directionsDone_ = done; }
    // A group answers other flags while its chooser shows; setFlags always sets the effect's own.
    virtual std::int32_t flags() const { return flags_; }
    void setFlags(std::int32_t flags) { flags_ = flags; }
    unsigned sourceTextureUnit() const { return sourceTextureUnit_; }
    void setSourceTextureUnit(unsigned unit) { sourceTextureUnit_ = unit; }
    // The containing effect; the effect itself when none was set (or it has gone).
    Effect& parentEffect();
    void setParentEffect(const std::shared_ptr<Effect>& parent) { parentEffect_ = parent; }
    const std::shared_ptr<TextTexture>& labelTexture() const { return labelTexture_; }
    void setLabelTexture(std::shared_ptr<TextTexture> texture) { labelTexture_ = std::move(texture); }
    const std::shared_ptr<EffectMods>& effectMods() const { return effectMods_; }
    // Virtual: an effect that draws another one may hand the adjustments on instead of keeping them.
    virtual void setEffectMods(std::shared_ptr<EffectMods> mods) { effectMods_ = std::move(mods); }
    bool backgroundMenu() const { return backgroundMenu_; }
    void setBackgroundMenu(bool backgroundMenu) { backgroundMenu_ = backgroundMenu; }
    bool needsDepth() const { return needsDepth_; }
    void setNeedsDepth(bool needsDepth) { needsDepth_ = needsDepth; }
    bool needsSourceData() const { return needsSourceData_; }
    void setNeedsSourceData(bool needs) { needsSourceData_ = needs; }
    const std::string& uniqueName() const { return uniqueName_; }
    void setUniqueName(std::string name) { uniqueName_ = std::move(name); }
    const std::string& restoreKey() const { return restoreKey_; }
    void setRestoreKey(std::string key) { restoreKey_ = std::move(key); }
    std::int32_t effectNumber() const { return effectNumber_; }
    void setEffectNumber(std::int32_t number) { effectNumber_ = number; }
    std::int32_t effectLetter() const { return effectLetter_; }
    void setEffectLetter(std::int32_t letter) { effectLetter_ = letter; }

    // Class side: the registries of loaded effects and of effects that may be layered as a
    // second effect (each made on first use with one plain StandardEffect), snapshots in order.
    static std::vector<std::shared_ptr<Effect>> effects();
    static std::vector<std::shared_ptr<Effect>> embeddableShaders();
    static std::shared_ptr<Effect> effectByClassName(const std::string& className);
    static std::shared_ptr<Effect> effectByRestoreKey(const std::string& restoreKey);
    // Steps every loaded effect once per new frame number (the registry is not created here).
    static void advanceTimeForEffects(float dt, std::int64_t frame);
    static std::int32_t effectCounter();
    // For tests: forgets both registries, the counter and the last class-level frame.
    static void resetRegistriesForTesting();

    // The speed factor of the speed adjustment s: 2s up to 0.5, e^((s - 0.5) * 4.5) above.
    static float speedFactor(float speedAdjust);

protected:
    // Effects that keep their own clock (slow motion, a step limit, a restart) rewrite these.
    void setT(float t) { t_ = t; }
    void setDt(float dt) { dt_ = dt; }

private:
    bool adjustsInputPictureInOnePass(bool background);

    float t_ = 0;
    float dt_ = 0;
    float scaleFactor_ = 1;
    float stableScaleFactor_ = 1;
    platform::Size size_;
    platform::Size fullSize_;
    platform::Size stableSize_;
    bool fullScreen_ = false;
    std::int32_t tapCount_ = 0;
    bool useRetina_ = false;
    bool directionsDone_ = false;
    unsigned sourceTextureUnit_ = 0;
    std::int64_t timeFrame_ = -1;
    std::int32_t flags_ = 0;
    std::int32_t effectNumber_ = 0;
    std::int32_t effectLetter_ = 0;
    std::weak_ptr<EffectScene> scene_;
    std::weak_ptr<Effect> parentEffect_;
    std::shared_ptr<TextTexture> labelTexture_;
    bool backgroundMenu_ = false;
    bool needsDepth_ = false;
    bool needsSourceData_ = false;
    std::shared_ptr<EffectMods> effectMods_;
    std::string uniqueName_;
    std::string restoreKey_;
};
