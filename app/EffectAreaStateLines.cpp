#include "app/EffectAreaStateLines.h"

#include <cstdio>

#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/PreviewMenu.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/Frame.h"
#include "engine/render/ViewGLLock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTreeDump.h"

namespace {

constexpr const char* effectAreaLine = "effect area";
constexpr const char* freeAreaLine = "free area";
constexpr const char* layerStripLine = "layer strip";
constexpr const char* layersLine = "effect layers";
constexpr const char* effectStateLine = "effect state";

// The rectangle, given in the GL view's points, in window pixels.
std::string inWindowPixels(const ZizivEzereViewController& controller, const platform::Rect& rect) {
    const platform::Rect frame = controller.outlets().glHost->convertRectToView(rect, nullptr);
    const float scale = platform::Screen::main().scale();
    char line[96];
    std::snprintf(line, sizeof line, "%.1f %.1f %.1f %.1f", frame.minX() * scale, frame.minY() * scale,
                  frame.width() * scale, frame.height() * scale);
    return line;
}

// The open effect's controller, or nothing while the grid, a transition or no controller shows.
std::shared_ptr<ZizivEzereViewController> withEffectShown(const std::weak_ptr<ZizivEzereViewController>& weak) {
    auto controller = weak.lock();
    if (!controller || !controller->pbview() || !controller->outlets().glHost || !controller->mainScenes())
        return nullptr;
    const auto scene = controller->pbview()->scene();
    return scene && scene == controller->mainScenes()->effectScene() ? controller : nullptr;
}

std::shared_ptr<EffectScene> effectSceneOf(const ZizivEzereViewController& controller) {
    return std::dynamic_pointer_cast<EffectScene>(controller.mainScenes()->effectScene());
}

// The layer strip that shows, as its scroll view lies over the GL view.
std::string openLayerStrip(const ZizivEzereViewController& controller, const EffectScene& scene) {
    for (const auto* strip : {&scene.embeddedMenu(), &scene.frameMenu(), &scene.backgroundMenu(), &scene.stickerStrip()})
        if (*strip && !(*strip)->UIdisabled() && (*strip)->scrollView())
            return inWindowPixels(controller, (*strip)->scrollView()->frame());
    return {};
}

// What the user has added over the effect: the second effect, the frame, the placed stickers and
// whether the focus mark shows.
std::string layers(const EffectScene& scene) {
    const auto& mods = scene.effectMods();
    const auto second = mods ? mods->secondEffect() : nullptr;
    std::size_t stickers = 0;
    if (mods) {
        std::lock_guard lock(mods->stickersLock());
        stickers = mods->stickers().size();
    }
    return "second " + (second ? second->className() : std::string("none")) + " frame " +
           (scene.frame() ? scene.frame()->restoreKey() : std::string("none")) + " stickers " +
           std::to_string(stickers) + " focus " + (scene.focusTimer() != 0 ? "1" : "0");
}

// The open effect's own account of itself (a game's places, counts and flags). Render passes
// change it as they draw, so it is read between passes.
std::string effectState(const ZizivEzereViewController& controller, const EffectScene& scene) {
    ViewGLLock lock(controller.pbview().get());
    const Effect* effect = scene.effect();
    return effect ? effect->stateDescription() : std::string();
}

} // namespace

void addEffectAreaStateLines(std::weak_ptr<ZizivEzereViewController> controller) {
    platform::ViewTreeDump::setStateLine(effectAreaLine, [controller]() -> std::string {
        auto shown = withEffectShown(controller);
        return shown ? inWindowPixels(*shown, shown->pbview()->effectRect()) : std::string();
    });
    platform::ViewTreeDump::setStateLine(freeAreaLine, [controller]() -> std::string {
        auto shown = withEffectShown(controller);
        return shown ? inWindowPixels(*shown, shown->safeRectWithToolbar(shown->pbview()->drawBehindToolbar()))
                     : std::string();
    });
    platform::ViewTreeDump::setStateLine(layerStripLine, [controller]() -> std::string {
        auto shown = withEffectShown(controller);
        auto scene = shown ? effectSceneOf(*shown) : nullptr;
        return scene ? openLayerStrip(*shown, *scene) : std::string();
    });
    platform::ViewTreeDump::setStateLine(layersLine, [controller]() -> std::string {
        auto shown = withEffectShown(controller);
        auto scene = shown ? effectSceneOf(*shown) : nullptr;
        return scene ? layers(*scene) : std::string();
    });
    platform::ViewTreeDump::setStateLine(effectStateLine, [controller]() -> std::string {
        auto shown = withEffectShown(controller);
        auto scene = shown ? effectSceneOf(*shown) : nullptr;
        return scene ? effectState(*shown, *scene) : std::string();
    });
}

void removeEffectAreaStateLines() {
    platform::ViewTreeDump::setStateLine(effectAreaLine, {});
    platform::ViewTreeDump::setStateLine(freeAreaLine, {});
    platform::ViewTreeDump::setStateLine(layerStripLine, {});
    platform::ViewTreeDump::setStateLine(layersLine, {});
    platform::ViewTreeDump::setStateLine(effectStateLine, {});
}
