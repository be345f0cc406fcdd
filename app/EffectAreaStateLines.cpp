#include "app/EffectAreaStateLines.h"

#include <cstdio>

#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/FastSwitchItem.h"
#include "app/scenes/PreviewMenu.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/PreviewItem.h"
#include "engine/layers/Background.h"
#include "engine/layers/Frame.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/ViewGLLock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTreeDump.h"

namespace {

constexpr const char* effectAreaLine = "effect area";
constexpr const char* freeAreaLine = "free area";
constexpr const char* layerStripLine = "layer strip";
constexpr const char* layerStripItemsLine = "layer strip items";
constexpr const char* layersLine = "effect layers";
constexpr const char* effectStateLine = "effect state";
constexpr const char* fastSwitchStripLine = "fast switch strip";
constexpr const char* fastSwitchItemsLine = "fast switch items";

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

// The items of the open background or sticker strip by what each shows: a background or sticker
// kind by its class, the item that adds the user's pictures, past the registry, as "add".
template <class Entry>
std::string itemsOf(const PreviewMenu& strip, const std::vector<std::shared_ptr<Entry>>& entries) {
    std::string line;
    for (const auto& item : strip.items()) {
        if (!line.empty()) line += ' ';
        const int index = item->index();
        line += index >= 0 && index < int(entries.size()) && entries[std::size_t(index)]
                    ? entries[std::size_t(index)]->className()
                    : std::string("add");
    }
    return line;
}

std::string openUserPictureStripItems(const ZizivEzereViewController&, const EffectScene& scene) {
    const auto open = [](const std::shared_ptr<PreviewMenu>& strip) { return strip && !strip->UIdisabled(); };
    if (open(scene.backgroundMenu())) return itemsOf(*scene.backgroundMenu(), Background::backgrounds());
    if (open(scene.stickerStrip())) return itemsOf(*scene.stickerStrip(), StickerClass::stickerClasses());
    return {};
}

// An effect as the effect list names it; the plain effect that heads the class-level list has
// no entry there and goes by its class.
std::string nameOf(const std::shared_ptr<Effect>& effect) {
    if (!effect) return "none";
    return effect->uniqueName().empty() ? effect->className() : effect->uniqueName();
}

// The fast-switch strip while a recording shows it.
std::string openFastSwitchStrip(const ZizivEzereViewController& controller, const EffectScene& scene) {
    const auto& strip = scene.fastSwitchMenu();
    if (!strip || strip->UIdisabled() || !strip->scrollView()) return {};
    return inWindowPixels(controller, strip->scrollView()->frame());
}

// The effects behind the fast-switch strip's items, in the strip's order (a favourite by its effect),
// read under the GL lock, which the recording's start takes to fill them.
std::string fastSwitchItems(const ZizivEzereViewController& controller, const EffectScene& scene) {
    ViewGLLock lock(controller.pbview().get());
    std::string line;
    for (const auto& item : scene.fastSwitchItems()) {
        if (!line.empty()) line += ' ';
        line += nameOf(item->favorite() ? item->favorite()->effect() : item->effect());
    }
    return line;
}

// What the user has added over the effect: the shown effect, the second effect, the frame, the
// background (by its class), the placed stickers and whether the focus mark shows.
std::string layers(const EffectScene& scene) {
    const auto& mods = scene.effectMods();
    const auto second = mods ? mods->secondEffect() : nullptr;
    const auto background = mods ? mods->background() : nullptr;
    std::size_t stickers = 0;
    if (mods) {
        std::lock_guard lock(mods->stickersLock());
        stickers = mods->stickers().size();
    }
    return "effect " + nameOf(scene.shownEffect()) + " second " +
           (second ? second->className() : std::string("none")) + " frame " +
           (scene.frame() ? scene.frame()->restoreKey() : std::string("none")) + " background " +
           (background ? background->className() : std::string("none")) + " stickers " +
           std::to_string(stickers) + " focus " + (scene.focusTimer() != 0 ? "1" : "0");
}

// What the effect says it is doing, read under the GL lock: the render queue moves what it tells.
std::string effectState(const ZizivEzereViewController& controller, const EffectScene& scene) {
    ViewGLLock lock(controller.pbview().get());
    const Effect* effect = scene.effect();
    return effect ? effect->stateDescription() : std::string();
}

// A line about the shown effect scene, empty while none shows.
using SceneLine = std::string (*)(const ZizivEzereViewController&, const EffectScene&);
void setSceneLine(const char* name, const std::weak_ptr<ZizivEzereViewController>& controller, SceneLine line) {
    platform::ViewTreeDump::setStateLine(name, [controller, line]() -> std::string {
        auto shown = withEffectShown(controller);
        auto scene = shown ? effectSceneOf(*shown) : nullptr;
        return scene ? line(*shown, *scene) : std::string();
    });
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
    setSceneLine(layerStripLine, controller, openLayerStrip);
    setSceneLine(layerStripItemsLine, controller, openUserPictureStripItems);
    setSceneLine(layersLine, controller,
                 [](const ZizivEzereViewController&, const EffectScene& scene) { return layers(scene); });
    setSceneLine(fastSwitchStripLine, controller, openFastSwitchStrip);
    setSceneLine(fastSwitchItemsLine, controller, [](const ZizivEzereViewController& shown, const EffectScene& scene) {
        return openFastSwitchStrip(shown, scene).empty() ? std::string() : fastSwitchItems(shown, scene);
    });
    setSceneLine(effectStateLine, controller, effectState);
}

void removeEffectAreaStateLines() {
    for (const char* line : {effectAreaLine, freeAreaLine, layerStripLine, layerStripItemsLine, layersLine,
                             fastSwitchStripLine, fastSwitchItemsLine, effectStateLine})
        platform::ViewTreeDump::setStateLine(line, {});
}
