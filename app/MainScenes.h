#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"

namespace platform {
class Button;
class KeyedArchiver;
class KeyedUnarchiver;
class ScrollView;
class ScrollViewDelegate;
} // namespace platform
class Effect;
class Scene;
class ZizivEzereView;

// What the main view controller needs of the effect grid and of its full-screen effect scene.
// Until the grid exists a stand-in shows the main source's picture as both scenes.
class MainScenes {
public:
    using Factory = std::function<std::unique_ptr<MainScenes>(std::vector<std::shared_ptr<Effect>> effects,
                                                                std::shared_ptr<ZizivEzereView> view)>;
    virtual ~MainScenes() = default;

    // The factory set last, else the stand-in.
    static std::unique_ptr<MainScenes> make(std::vector<std::shared_ptr<Effect>> effects,
                                            std::shared_ptr<ZizivEzereView> view);
    // nullptr puts the stand-in back.
    static void setFactory(Factory factory);

    virtual std::shared_ptr<Scene> menuScene() const = 0;
    virtual std::shared_ptr<Scene> effectScene() const = 0;
    // Pages of the grid; the menu scroll view's content is this many view widths.
    virtual int pageCount() const = 0;
    virtual std::shared_ptr<platform::ScrollViewDelegate> scrollViewDelegate() const = 0;
    virtual void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>& scrollView) = 0;
    virtual void setEffectSceneButtons(const std::shared_ptr<platform::Button>& embeddedButton,
                                       const std::shared_ptr<platform::Button>& frameButton) = 0;
    // Whether the current effect takes a background.
    virtual bool backgroundButtonEnabled() const = 0;
    virtual void setColor(platform::Color colour, int index) = 0;
    // The menu's state, then the effect scene's while it is shown, into `state`.
    virtual void encodeRestorableState(platform::KeyedArchiver& state, bool effectSceneShown) const = 0;
    // `state` is nullptr when nothing was restored.
    virtual void restoreState(const platform::KeyedUnarchiver* state) = 0;
};
