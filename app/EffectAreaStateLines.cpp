#include "app/EffectAreaStateLines.h"

#include <cstdio>

#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTreeDump.h"

namespace {

constexpr const char* effectAreaLine = "effect area";
constexpr const char* freeAreaLine = "free area";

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
}

void removeEffectAreaStateLines() {
    platform::ViewTreeDump::setStateLine(effectAreaLine, {});
    platform::ViewTreeDump::setStateLine(freeAreaLine, {});
}
