// The effect grid and effect scene as the main view controller sees them.
#include "app/scenes/MenuSceneMainScenes.h"

#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/Effect.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace {

// The grid is built when the controller hands over its scroll view: the scroll view's superview
// is the view over the GL view that the cells' controls and the strips go into.
class MenuMainScenes : public MainScenes {
public:
    // The constructor only stores the effects and the view. The grid waits for grid(), because the
    // host view it needs is not known until initUIWithScrollView.
    MenuMainScenes(std::vector<std::shared_ptr<Effect>> effects, std::shared_ptr<ZizivEzereView> view)
        : effects_(std::move(effects)), view_(std::move(view)) {}

    // menuScene, effectScene and pageCount go through grid(), so calling one of them before
    // initUIWithScrollView builds the grid with a null host_.
    std::shared_ptr<Scene> menuScene() const override { return grid(); }
    std::shared_ptr<Scene> effectScene() const override { return grid()->effectScene(); }
    int pageCount() const override { return grid()->pageCount(); }
    // Returns menu_ as it stands instead of calling grid(), so asking for the delegate never
    // builds the grid. The result is null until another method has built it.
    std::shared_ptr<platform::ScrollViewDelegate> scrollViewDelegate() const override { return menu_; }

    // Should be the first call that reaches grid(), since it supplies the host view that
    // MenuScene::create receives.
    void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>& scrollView) override {
        // Only a MenuScrollView can forward touches to the GL view. With another kind of scroll
        // view, or null, the cast fails and this step is skipped.
        if (auto forwarding = std::dynamic_pointer_cast<MenuScrollView>(scrollView)) forwarding->setPbview(view_);
        // Has to be set before the grid() call below: host_ is read once, when the grid is
        // created, and a later change does not reach an existing grid.
        host_ = scrollView ? scrollView->superview() : nullptr;
        grid()->initUIWithScrollView(scrollView, nullptr);
    }

    // Nothing is kept here for later: if the grid has no effect scene yet, the buttons are dropped
    // and the call has to be repeated.
    void setEffectSceneButtons(const std::shared_ptr<platform::Button>& embeddedButton,
                               const std::shared_ptr<platform::Button>& frameButton) override {
        auto scene = grid()->effectScene();
        if (!scene) return;
        scene->setEmbeddedButton(embeddedButton);
        scene->setFrameButton(frameButton);
    }

    // The queries from here on answer with a neutral value when there is no effect scene (false,
    // 0, null or white), and the setters do nothing. Callers need not check for a scene first.
    bool backgroundButtonEnabled() const override {
        auto scene = grid()->effectScene();
        return scene && scene->backgroundButtonEnabled();
    }

    void setColor(platform::Color colour, int index) override {
        if (auto scene = grid()->effectScene()) scene->setColor(colour, index);
    }

    std::int32_t effectFlags() const override {
        auto scene = grid()->effectScene();
        return scene ? scene->effectFlags() : 0;
    }
    std::shared_ptr<EffectMods> effectMods() const override {
        auto scene = grid()->effectScene();
        return scene ? scene->effectMods() : nullptr;
    }
    bool needsDepth() const override {
        auto scene = grid()->effectScene();
        return scene && scene->needsDepth();
    }
    void startAnimatedFrameChange() override {
        if (auto scene = grid()->effectScene()) scene->startAnimatedFrameChange();
    }
    void setMultiMenuHidden(bool hidden) override {
        if (auto scene = grid()->effectScene()) scene->setMultiMenuHidden(hidden);
    }
    void setEmbeddedMenuHidden(bool hidden) override {
        if (auto scene = grid()->effectScene()) scene->setEmbeddedMenuHidden(hidden);
    }
    void setFrameMenuHidden(bool hidden) override {
        if (auto scene = grid()->effectScene()) scene->setFrameMenuHidden(hidden);
    }
    void setBackgroundMenuHidden(bool hidden) override {
        if (auto scene = grid()->effectScene()) scene->setBackgroundMenuHidden(hidden);
    }
    void setStickerMenuHidden(bool hidden) override {
        if (auto scene = grid()->effectScene()) scene->setStickerMenuHidden(hidden);
    }
    void setMenuGroup(int index) override {
        // A negative index is ignored, so the scene keeps its current group.
        if (auto scene = grid()->effectScene(); scene && index >= 0) scene->setMenuGroup(index);
    }
    void setEditingBlur(bool editing) override {
        if (auto scene = grid()->effectScene()) scene->setEditingBlur(editing);
    }
    // Gives a rectangle only while the sticker strip can be seen. A missing scene, a missing strip
    // and a hidden strip all give nullopt, so a caller cannot tell them apart.
    std::optional<platform::Rect> stickerMenuRect() const override {
        auto scene = grid()->effectScene();
        auto strip = scene ? scene->stickerMenu() : nullptr;
        if (!strip || strip->isHidden()) return std::nullopt;
        return strip->frame();
    }
    bool isFavorite() const override {
        auto scene = grid()->effectScene();
        return scene && scene->isFavorite();
    }
    // The press is handled by the scene. A false result can also mean that there was no scene to
    // take it.
    bool favoriteButtonPressed() override {
        auto scene = grid()->effectScene();
        return scene && scene->favoriteButtonPressed();
    }
    // Goes to the grid itself, so it works without an effect scene.
    void setupFavorites() override { grid()->setupFavorites(); }
    int colorChoicesAvailable() const override {
        auto scene = grid()->effectScene();
        return scene ? scene->colorChoicesAvailable() : 0;
    }
    // White is the fallback without a scene; colorChoicesAvailable is 0 in that case, so a loop
    // over the choices never asks for it.
    platform::Color getColorForIndex(int index) const override {
        auto scene = grid()->effectScene();
        return scene ? scene->getColorForIndex(index) : platform::Color::white();
    }

    // The grid and the effect scene write into the same archiver, so their keys share one
    // namespace. The effect scene's part is written only when effectSceneShown is set.
    void encodeRestorableState(platform::KeyedArchiver& state, bool effectSceneShown) const override {
        grid()->encodeRestorableState(state);
        if (effectSceneShown) grid()->effectScene()->encodeRestorableState(state);
    }

    // A null state returns before grid() is reached, so it neither changes nor builds anything.
    void restoreState(const platform::KeyedUnarchiver* state) override {
        if (!state) return;
        grid()->restoreState(*state);
        grid()->effectScene()->restoreState(*state);
    }

private:
    // Builds the grid on first use and returns the same one from then on. It is const so that the
    // const queries can call it, which is why menu_ is mutable.
    const std::shared_ptr<MenuScene>& grid() const {
        // The user default is read only at this moment; changing it later has no effect on a grid
        // that already exists.
        if (!menu_)
            menu_ = MenuScene::create(effects_, view_, host_,
                                      platform::UserDefaults::standard().boolForKey("oldEffectsGrid"));
        return menu_;
    }

    std::vector<std::shared_ptr<Effect>> effects_;
    std::shared_ptr<ZizivEzereView> view_;
    // Null until initUIWithScrollView has run with a scroll view that has a superview.
    std::shared_ptr<platform::View> host_;
    mutable std::shared_ptr<MenuScene> menu_;
};

} // namespace

// Registers a factory and builds no scene itself. The MenuMainScenes it makes puts off the grid as
// well, until one of its methods first needs it.
void installMenuScenes() {
    MainScenes::setFactory([](std::vector<std::shared_ptr<Effect>> effects, std::shared_ptr<ZizivEzereView> view) {
        return std::make_unique<MenuMainScenes>(std::move(effects), std::move(view));
    });
}
