#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/scenes/Scene.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

namespace platform {
class PageControl;
class View;
}
class Effect;
class EffectMods;
class EffectScene;
class Favorite;
class MenuScrollView;
class Shader;

// One cell of the effect grid. Rectangles are in view points with the origin at the bottom left.
class EffectView : public platform::Object {
public:
    platform::Rect rect;         // where the cell is now, scrolling included
    platform::Rect initialRect;  // where it lies on its page without scrolling
    std::shared_ptr<Effect> effect;
    std::shared_ptr<Favorite> favorite;
    bool hidden = false;
    bool plain = false;  // a filler showing the plain picture

    std::string description() const;
};

// The main menu: a grid of live thumbnails of every effect on horizontal pages, each drawn through
// its own pipeline in a small viewport of the GL view at every pass. A transparent paging scroll
// view over the GL view moves the cells; favourite pages lie left of the effect pages and one last
// page holds a single centred cell. A tap grows the cell to the effect's rectangle in 2/7 s and
// then shows the effect scene; going back runs the transition the other way.
//
// draw, the transition, the cells' drawing, preloading and time run on the render queue with the
// GL lock held; the layout and scrollViewDidScroll share the grid's own lock; the rest runs on the
// main thread.
class MenuScene : public Scene, public platform::ScrollViewDelegate {
public:
    static constexpr float transitionDuration = 2.0f / 7.0f;
    // Cells are given to the first this many shown entries of the effect registry.
    static constexpr int maxEffectCells = 204;
    static constexpr int defaultPageControlHeight = 20;

    // Builds the cells and the effect scene; `host` is the platform view lying over the GL view.
    // With `oldEffectsGrid` the grid is 3 × 3 (read from the user default by the controller).
    static std::shared_ptr<MenuScene> create(const std::vector<std::shared_ptr<Effect>>& effects,
                                             const std::shared_ptr<ZizivEzereView>& view,
                                             const std::shared_ptr<platform::View>& host, bool oldEffectsGrid);
    MenuScene();
    ~MenuScene() override;

    void setupFavorites();
    void setEffectsGrid();
    // The paging scroll view over the GL view (a MenuScrollView passes taps on to the GL view)
    // and the page control, which may be missing.
    void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>& scrollView,
                              const std::shared_ptr<platform::PageControl>& pageControl);
    void checkPageControlPosition();
    void resizeEffectGrid();
    void resizeScrollView();
    void doTransition();
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    bool drawEffectView(EffectView& cell);
    platform::Size scaleSize(platform::Size size) const;
    void draw() override;
    void preloadSomething();
    void advanceTime(float dt, std::int64_t frame) override;
    void tapUpAtPoint(platform::Point point) override;
    void transitionToEffectView(const std::shared_ptr<EffectView>& cell);
    void hideToolbarForTransitionToEffect(const std::shared_ptr<Effect>& effect);
    void recordingWillStart();
    void recordingDidStop();
    void transitionFromEffect(const std::shared_ptr<Effect>& effect);
    void flushCache();
    void setScaleFactor() override;
    void countEffects();
    void encodeRestorableState(platform::KeyedArchiver& state) const override;
    void restoreState(const platform::KeyedUnarchiver& state) override;

    int pageCount() const { return pageCount_; }
    const std::shared_ptr<EffectScene>& effectScene() const { return effectScene_; }
    std::vector<std::shared_ptr<EffectView>> effectViews() const;
    std::shared_ptr<EffectView> selectedEffectView() const;
    bool transitioning() const { return transitioning_; }
    bool transitionFrom() const { return transitionFrom_; }
    float transitionStep() const { return transitionStep_; }
    std::int32_t currentEffect() const { return currentEffect_; }
    float scrollX() const { return scrollX_; }
    int favoritePageCount() const { return favoritePageCount_; }
    int effectsPerRow() const { return effectsPerRow_; }
    int effectsPerPage() const { return effectsPerPage_; }
    int effectViewsPerPage() const { return effectViewsPerPage_; }
    platform::Size stableItemSize() const { return stableItemSize_; }
    int pageControlHeight() const { return pageControlHeight_; }
    const std::shared_ptr<platform::ScrollView>& menuScrollView() const { return menuScrollView_; }
    const std::shared_ptr<EffectMods>& menuEffectMods() const { return menuEffectMods_; }
    bool recording() const { return recording_; }
    bool oldEffectsGrid() const { return oldEffectsGrid_; }
    void setOldEffectsGrid(bool old) { oldEffectsGrid_ = old; }

    // Which entries of a loaded list get a cell: none hidden from the grid, and only the first
    // maxEffectCells shown entries of the effect registry (counted by registry position, so
    // entries that were not built do not move the cap). Effects not in the registry count in
    // list order.
    static std::vector<bool> cellEligibility(const std::vector<std::shared_ptr<Effect>>& effects);
    // Whether the grid places the effect alone on its last page.
    static bool placedAloneOnLastPage(const Effect& effect);

private:
    void buildCells(const std::vector<std::shared_ptr<Effect>>& effects, platform::View* host);
    void layoutCells(const platform::Rect& bounds, float gridHeight);
    void finishTransition();
    int indexOfCell(const EffectView* cell) const;
    // Cell rectangles move on the main thread while passes read them.
    platform::Rect rectOf(const EffectView& cell) const;
    bool takingPictureOrVideo() const;

    std::weak_ptr<MenuScene> self_;
    mutable std::recursive_mutex gridLock_;
    std::vector<std::shared_ptr<EffectView>> effectViews_;
    std::atomic<bool> transitioning_{false};
    std::atomic<bool> transitionFrom_{false};
    std::atomic<float> transitionStarted_{0};
    std::atomic<float> transitionStep_{0};
    std::shared_ptr<EffectView> selectedEffectView_;
    std::atomic<std::int32_t> currentEffect_{-1};
    std::atomic<float> scrollX_{0};
    int favoritePageCount_ = 0;
    int pageCount_ = 0;
    int effectsPerRow_ = 4;
    int effectsPerPage_ = 16;
    int effectViewsPerPage_ = 16;
    bool oldEffectsGrid_ = false;
    platform::Size stableItemSize_;
    float effectGridHeight_ = 0;
    int pageControlHeight_ = defaultPageControlHeight;
    std::shared_ptr<platform::ScrollView> menuScrollView_;
    std::shared_ptr<platform::PageControl> pageControl_;
    std::shared_ptr<Shader> clearShader_;
    std::shared_ptr<EffectScene> effectScene_;
    std::shared_ptr<EffectMods> menuEffectMods_;
    std::atomic<bool> recording_{false};
    std::vector<platform::ObserverToken> observers_;
};
