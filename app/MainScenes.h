#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"

namespace platform {
class Button;
class KeyedArchiver;
class KeyedUnarchiver;
class ScrollView;
class ScrollViewDelegate;
} // namespace platform
class Effect;
class EffectMods;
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

    // What the main screen's tools ask of the shown effect; the answers here are those of an
    // effect scene that offers none of these menus, colours or favourites.
    virtual std::int32_t effectFlags() const { return 0; }
    // The shown effect's adjustments; nullptr when there is none.
    virtual std::shared_ptr<EffectMods> effectMods() const { return nullptr; }
    virtual bool needsDepth() const { return false; }
    virtual void startAnimatedFrameChange() {}
    virtual void setMultiMenuHidden(bool /*hidden*/) {}
    virtual void setEmbeddedMenuHidden(bool /*hidden*/) {}
    virtual void setFrameMenuHidden(bool /*hidden*/) {}
    virtual void setBackgroundMenuHidden(bool /*hidden*/) {}
    virtual void setStickerMenuHidden(bool /*hidden*/) {}
    // The category chosen in the background or sticker menu; -1 when it closed without a choice.
    virtual void setMenuGroup(int /*index*/) {}
    virtual void setEditingBlur(bool /*editing*/) {}
    // The sticker strip's rectangle in GL-view points while it shows.
    virtual std::optional<platform::Rect> stickerMenuRect() const { return std::nullopt; }
    virtual bool isFavorite() const { return false; }
    // Makes the shown effect a favourite or not; true when it became one.
    virtual bool favoriteButtonPressed() { return false; }
    // The grid shows the favourites again.
    virtual void setupFavorites() {}
    // How many of its colours the shown effect lets the user choose (0, 1 or 2).
    virtual int colorChoicesAvailable() const { return 0; }
    virtual platform::Color getColorForIndex(int /*index*/) const { return platform::Color::white(); }

    // The menu's state, then the effect scene's while it is shown, into `state`.
    virtual void encodeRestorableState(platform::KeyedArchiver& state, bool effectSceneShown) const = 0;
    // `state` is nullptr when nothing was restored.
    virtual void restoreState(const platform::KeyedUnarchiver* state) = 0;
};
