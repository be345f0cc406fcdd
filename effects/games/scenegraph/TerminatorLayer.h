#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/games/scenegraph/AnimationInfo.h"
#include "effects/games/scenegraph/TerminatorScript.h"
#include "platform/scenegraph/SceneLayer.h"

namespace platform {
class SceneSprite;
class SceneSpriteBatch;
class SceneTextLabel;
} // namespace platform
class SceneCallbackNode;
class TerminatorEffect;

// The heads-up display's layer: four typewriter columns, the atlas sprites (grid, compass, box),
// the roaming cross-hair, the target picture and the free-standing labels, run by the script's
// cues on the layer's scheduler and paced by the effect's display time. It takes no touches.
//
// Built and run on the render queue under the effect's lock, like every scene of its effect.
class TerminatorLayer : public platform::SceneLayer {
public:
    // Without the atlas or the cross-hair the layer stays empty: the message names the file and
    // the reason, and the effect shows its picture alone.
    explicit TerminatorLayer(TerminatorEffect& effect);
    ~TerminatorLayer() override;

    bool isReady() const { return ready_; }
    void onEnterTransitionDidFinish() override;

    // Runs a cue, handler or routine of the script by name; false for an unknown name.
    bool perform(std::string_view name);
    void clearSlot(HudSlot slot);
    void removeTextArray();

    const AnimationInfo& slot(HudSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // The text of every label on the layer, in the order they were added.
    std::vector<std::string> labelTexts() const;
    const std::shared_ptr<SceneCallbackNode>& pictureNode() const { return picture_; }
    bool hasSprite(HudAction::Sprite sprite) const;
    bool hasCrossHair() const { return sniper_ != nullptr; }
    const std::string& lastCue() const { return lastCue_; }
    int cuesRun() const { return cuesRun_; }

private:
    using Routine = void (TerminatorLayer::*)();
    static const std::vector<std::pair<std::string_view, Routine>>& routines();

    void startSlot(const TypewriterCue& cue);
    void typeSlot(HudSlot slot);
    void runHandler(const HudHandler& handler);
    void removeSprite(HudAction::Sprite sprite);
    double now() const;
    std::shared_ptr<platform::SceneTextLabel> addLabel(const std::string& text, float width, float height,
                                                       const char* font, float size, platform::Point at, int z = 0);
    std::shared_ptr<platform::SceneSprite> atlasSprite(const std::string& frame, platform::Point at);
    std::shared_ptr<platform::SceneAction> frameLoop(const std::string& pattern, std::vector<int> order, float delay);
    // A label typed one character per firing of `interval`, the box following it when asked.
    void typeLabel(std::shared_ptr<platform::SceneTextLabel> label, std::string text, float interval,
                   bool boxFollows, platform::Point boxStart, std::function<void()> done);
    void blinkForever(platform::SceneNode& node);

    // Sprite cues.
    void runGridAnimtionOnTopRight();
    void runGridAnimtionOnBottomRight();
    void runGridAnimationThree();
    void runGrid(platform::Point at, bool downFirst);
    void runCompassAnimation();
    void runCompassAnimationTwo();
    void runCompassAnimationThree();
    void runCompass(int form);
    void runBoxAnimation();
    void runSniperAnimation();
    void runImageAnimation();
    // Free-standing text cues.
    void showLabelBlink();
    void showImageAnimation();
    void runTextOverImage();
    void runAnimationTextTwo();
    void runTextAnimationThree();
    void runAnimationCenterBottomRight();
    // Clearing operations the script names as completions, and the two special triggers.
    void removearrayarrayTopLeft() { clearSlot(HudSlot::TopLeft); }
    void removearrayBottomRight() { clearSlot(HudSlot::BottomRight); }
    void removeArrayCenter() { clearSlot(HudSlot::Center); }
    void removeArrayarrayCenteredBottomLeft() { clearSlot(HudSlot::CenterBottomLeft); }
    void rightSide19Trigger();
    void loopAnimation();

    TerminatorEffect& effect_;
    bool ready_ = false;
    std::array<AnimationInfo, hudSlotCount> slots_;
    std::vector<std::shared_ptr<platform::SceneTextLabel>> textArrayOne_, textArrayTwo_, centeredBottomRight_;
    std::shared_ptr<platform::SceneSpriteBatch> batch_;
    std::shared_ptr<platform::SceneSprite> grid_, compass_, box_, sniper_;
    std::shared_ptr<SceneCallbackNode> picture_;
    std::shared_ptr<platform::SceneTextLabel> blinkLabel_;
    int textIndex_ = 0;
    int rightSide19Firings_ = 0;
    int typedLabels_ = 0;
    std::string lastCue_;
    int cuesRun_ = 0;
};
