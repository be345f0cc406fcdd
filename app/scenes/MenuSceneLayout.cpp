// The effect grid's cells: which effects get one, the plain fillers, the favourite cells and where
// each lies on the pages.
#include "app/scenes/MenuScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/Effect.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/NormalEffect.h"
#include "platform/runloop/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int plainCellFlags = 4;
// In the 3 × 3 grid every page of nine has eight effects and a plain cell in its centre (the
// fifth cell, counted column by column): the filler follows the 4th effect and then every 8th.
constexpr int effectsPerPlainPage = 8;
constexpr int plainAfterEffect = 3;

// Rounds up, for a of 0 or more and b above 0: 17 cells at 16 a page need 2 pages, 0 cells need
// none.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// One number per registry entry, in step with effectRegistry up to its null end: the position
// among the shown entries, or -1 for a hidden one. Shown, hidden, shown gives 0, -1, 1. An entry
// without a flags row counts as shown.
std::vector<int> registryRanks() {
    std::vector<int> ranks;
    int shown = 0;
    for (int j = 0; effectRegistry[j]; ++j) {
        const auto entry = LoadEffectsScene::parseEntry(effectRegistry[j]);
        const std::int32_t flags = LoadEffectsScene::flagsForName(entry.name).value_or(0);
        ranks.push_back((flags & Effect::flagHiddenFromGrid) ? -1 : shown++);
    }
    return ranks;
}

// Each filler gets an effect of its own, because layout and drawing set size and scale on the
// effect; the other methods can then treat it like any cell.
std::shared_ptr<Effect> makePlainEffect() {
    auto plain = std::make_shared<NormalEffect>();
    plain->createShader();
    plain->setup();
    plain->setFlags(plainCellFlags);
    plain->setUseRetina(true);
    return plain;
}

} // namespace

std::string EffectView::description() const {
    return std::string("EffectView: ") + (favorite ? "fav " : "") + (effect ? effect->description() : "nil");
}

bool MenuScene::placedAloneOnLastPage(const Effect& effect) { return effect.isKindOfClass("GlassesAppEffect"); }

// Returns one answer per effect, in list order, with null entries refused. The search for each
// effect starts after the previous match, so the list has to follow registry order; repeated names
// then match successive entries. Rank 203 is the last to get a cell. An effect without a shown
// match is ranked by the number granted so far.
std::vector<bool> MenuScene::cellEligibility(const std::vector<std::shared_ptr<Effect>>& effects) {
    static const std::vector<int> ranks = registryRanks();
    std::vector<bool> eligible;
    std::size_t next = 0;
    int granted = 0;
    for (const auto& effect : effects) {
        if (!effect || (effect->flags() & Effect::flagHiddenFromGrid)) {
            eligible.push_back(false);
            continue;
        }
        int rank = granted;
        for (std::size_t j = next; j < ranks.size(); ++j) {
            if (effect->restoreKey() != effectRegistry[j]) continue;
            next = j + 1;
            if (ranks[j] >= 0) rank = ranks[j];
            break;
        }
        const bool ok = rank < maxEffectCells;
        if (ok) ++granted;
        eligible.push_back(ok);
    }
    return eligible;
}

// Appends cells without taking gridLock_, which works because create calls it before any observer
// or pass knows the scene. Each effect's controls are created here but stay hidden until the
// effect is opened.
void MenuScene::buildCells(const std::vector<std::shared_ptr<Effect>>& effects, platform::View* host) {
    auto glView = view();
    const platform::Rect bounds =
        glView ? platform::Rect::make(0, 0, glView->bounds().width(), glView->bounds().height()) : platform::Rect{};
    const std::vector<bool> eligible = cellEligibility(effects);
    int placed = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (!eligible[i]) continue;
        auto cell = std::make_shared<EffectView>();
        cell->effect = effects[i];
        effectViews_.push_back(cell);
        effects[i]->createUIInView(host);
        effects[i]->setUIHidden(true);
        effects[i]->positionUIInRect(bounds, true);
        if (placedAloneOnLastPage(*effects[i])) continue;
        // True at 3, 11, 19 and so on. After the fourth effect the filler becomes cell 4, the
        // centre of the first nine; after the twelfth it becomes cell 13, the centre of the
        // second. Fillers are made for the 4 × 4 grid as well, where layoutCells puts them out of
        // view.
        if (placed % effectsPerPlainPage == plainAfterEffect) {
            auto plain = std::make_shared<EffectView>();
            plain->effect = makePlainEffect();
            plain->plain = true;
            effectViews_.push_back(plain);
        }
        ++placed;
    }
}

// Replaces all favourite cells and appends the new ones at the end, where layoutCells expects
// them. The lock is recursive, so setEffectsGrid can take it again.
void MenuScene::setupFavorites() {
    std::lock_guard lock(gridLock_);
    std::erase_if(effectViews_, [](const auto& cell) { return cell->favorite != nullptr; });
    const auto favorites = Favorite::favorites();
    const int oldPages = favoritePageCount_;
    favoritePageCount_ = ceilDiv(int(favorites.size()), effectsPerPage_);
    setEffectsGrid();
    if (menuScrollView_ && menuScrollView_->bounds().width() > 0 && favoritePageCount_ != oldPages) {
        platform::Point offset = menuScrollView_->contentOffset();
        // Favourite pages lie on the left, so a change in their number shifts the effect pages.
        // Going from 1 to 2 at a width of 320 moves an offset of 320 to 640, and the same page
        // stays in view.
        offset.x = std::max(0.0f, offset.x + float(favoritePageCount_ - oldPages) * menuScrollView_->bounds().width());
        // The content must have its new width first, or the new offset could lie beyond it.
        resizeScrollView();
        menuScrollView_->setContentOffset(offset);
    }
    for (const auto& favorite : favorites) {
        auto cell = std::make_shared<EffectView>();
        cell->favorite = favorite;
        cell->effect = favorite->effect();
        effectViews_.push_back(cell);
    }
    effectGridHeight_ = 0;
}

// In the 3 × 3 grid a page has nine places but eight effects, the ninth going to the filler.
void MenuScene::setEffectsGrid() {
    std::lock_guard lock(gridLock_);
    if (oldEffectsGrid_) {
        effectsPerRow_ = 3;
        effectViewsPerPage_ = 9;
        effectsPerPage_ = 8;
    } else {
        effectsPerRow_ = 4;
        effectViewsPerPage_ = 16;
        effectsPerPage_ = 16;
    }
    // Each part is rounded up to whole pages, plus one for the lone cell. Without favourites that
    // is 6 + 7 + 1 = 14 pages at 16 a page and 12 + 14 + 1 = 27 at 8.
    pageCount_ = favoritePageCount_ + ceilDiv(96, effectsPerPage_) + ceilDiv(107, effectsPerPage_) + 1;
}

void MenuScene::resizeEffectGrid() {
    std::weak_ptr<MenuScene> weak = self_;
    // Called from the render queue on each pass, while the page control belongs to the main
    // thread.
    platform::dispatchAsyncMain([weak] {
        if (auto self = weak.lock()) self->checkPageControlPosition();
    });
    auto glView = view();
    if (!glView) return;
    std::lock_guard lock(gridLock_);
    setEffectsGrid();
    const platform::Rect bounds = glView->bounds();
    // A quarter of the view in either grid, cut to whole points: a width of 375 gives 93.
    stableItemSize_ = {std::trunc(bounds.width() / 4), std::trunc(bounds.height() / 4)};
    const float gridHeight = bounds.height() - float(pageControlHeight_);
    if (gridHeight == effectGridHeight_) return;
    effectGridHeight_ = gridHeight;
    layoutCells(bounds, gridHeight);
}

void MenuScene::layoutCells(const platform::Rect& bounds, float G) {
    const float X = bounds.origin.x, Y = bounds.origin.y, W = bounds.width();
    const float bandHeight = float(pageControlHeight_);
    const int n = effectsPerRow_;
    // Whole points keep cells of equal size; four columns of 93 in a width of 375 leave 3 points
    // free at the right.
    const float cw = std::trunc(W / float(n)), ch = std::trunc(G / float(n));
    int k = 0;
    bool inFavorites = false;
    for (const auto& cell : effectViews_) {
        // Favourites are numbered from 0 again. This happens once, so they must all follow the
        // effect cells.
        if (cell->favorite && !inFavorites) {
            inFavorites = true;
            k = 0;
        }
        if (!cell->favorite && cell->effect && placedAloneOnLastPage(*cell->effect)) {
            // Half the grid in each direction, centred on the last page. It skips the count, so it
            // leaves no gap among the others.
            const float width = std::trunc(W / 2), height = std::trunc(G / 2);
            cell->rect = platform::Rect::make(X + W * float(pageCount_ - 1) + (W - width) / 2,
                                              Y + bandHeight + (G - height) / 2, width, height);
            continue;
        }
        int page, column, row;
        if (n == 4) {
            if (cell->plain) {
                // Without width drawEffectView passes over it, and as k doesn't advance, the next
                // effect takes its place.
                cell->rect = platform::Rect::make(-100, -100, 0, 0);
                continue;
            }
            // Filled row by row from the top; rows count from the bottom, so k = 5 lands in column
            // 1, row 2, the second row from the top.
            page = k / 16;
            column = k % 4;
            row = 3 - (k / 4) % 4;
        } else {
            // Filled column by column: k = 4 gives column 1, row 1, the centre.
            page = k / 9;
            column = (k % 9) / 3;
            row = 2 - k % 3;
        }
        // Favourite pages run leftwards from the effects: with two of them, the first is strip
        // page 1 and the second 0, while the effects begin at 2.
        const int stripPage = cell->favorite ? favoritePageCount_ - 1 - page : favoritePageCount_ + page;
        cell->rect = platform::Rect::make(X + W * float(stripPage) + cw * float(column), Y + bandHeight + ch * float(row),
                                          cw, ch)
                         .insetBy(1, 1);
        ++k;
    }

    auto glView = view();
    const float contentScale = glView ? glView->contentScaleFactor() : 1;
    for (const auto& cell : effectViews_) {
        if (auto& effect = cell->effect) {
            effect->setSize(scaleSize(cell->rect.size));
            effect->setFullSize(bounds.size);
            effect->setStableSize(stableItemSize_);
            effect->setStableScaleFactor(contentScale);
            effect->setScaleFactor(W > 0 ? sceneSize().width / W : 1);
        }
        // Kept before the scroll offset is added, since scrolling and transitions add scrollX_ to
        // it themselves.
        cell->initialRect = cell->rect;
        cell->rect = cell->rect.offsetBy(scrollX_, 0);
    }
}
