#pragma once

#include <memory>

namespace platform {
class ScrollView;
}
class Effect;

// What an effect asks of the effect scene that shows it (main thread). Until the scenes install
// theirs, the stand-in answers no scroll view and does nothing; tests install fakes.
class EffectSceneServices {
public:
    virtual ~EffectSceneServices() = default;

    // Never null.
    static std::shared_ptr<EffectSceneServices> current();
    // nullptr puts the stand-in back.
    static void install(std::shared_ptr<EffectSceneServices> services);

    // The scene's full-screen scroll view over the effect area, or none.
    virtual std::shared_ptr<platform::ScrollView> fullScrollView(Effect& /*effect*/) { return nullptr; }
    // Lays the scene's menus out again for the effect it shows.
    virtual void setupForNewEffect(Effect& /*effect*/) {}
    virtual void dismissDirections(Effect& /*effect*/) {}
    // Hides the scene's flash-and-camera bar, animated; games ask at every touch-down so that the
    // bar never covers the board.
    virtual void disableUI(Effect& /*effect*/) {}
    // An effect that paints on the picture was tapped: the scene shows its strip of controls.
    virtual void disableTopButtons(Effect& /*effect*/) {}
};
