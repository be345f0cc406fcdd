/*
 * Registers one named reader per line with the view-tree dump. Each reader looks up the controller
 * and the source handler when it is called and then formats one value, so a line tells the state
 * at that moment and not at registration. Two parallel tables pair the names with the readings.
 */
#include "app/MainScreenStateLines.h"

#include <functional>
#include <string>

#include "app/ZizivEzereViewController.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/ui/ViewTreeDump.h"

namespace {

// Entry i here names entry i of `readings`, so both tables must change together; the static_assert
// catches a difference in length but not in order.
constexpr const char* lineNames[] = {"source class", "sound", "filter", "aspect", "mode", "music"};

using Reading = std::function<std::string(const ZizivEzereViewController&, const SourceHandler&)>;

std::string sourceClass(const ZizivEzereViewController&, const SourceHandler& handler) {
    auto source = handler.mainSource();
    return source ? source->className() : std::string();
}

std::string aspect(const ZizivEzereViewController& controller, const SourceHandler&) {
    // Setting 3 with scaling to fill reads "3 fill".
    return std::to_string(controller.aspectRatioSetting()) + (controller.scaleToFillView() ? " fill" : " fit");
}

const Reading readings[] = {
    sourceClass,
    [](const ZizivEzereViewController&, const SourceHandler& handler) { return std::to_string(handler.audioSource()); },
    [](const ZizivEzereViewController&, const SourceHandler& handler) { return std::to_string(handler.audioFilter()); },
    aspect,
    [](const ZizivEzereViewController& controller, const SourceHandler&) {
        return std::string(controller.inVideoMode() ? "video" : "photo");
    },
    [](const ZizivEzereViewController&, const SourceHandler& handler) { return handler.musicURL().string(); },
};

} // namespace

void addMainScreenStateLines(std::weak_ptr<ZizivEzereViewController> controller) {
    static_assert(std::size(lineNames) == std::size(readings));
    for (std::size_t i = 0; i < std::size(lineNames); ++i)
        platform::ViewTreeDump::setStateLine(lineNames[i], [controller, read = readings[i]]() -> std::string {
            // Holding the controller in `shown` keeps it alive until the reading is done.
            auto shown = controller.lock();
            auto handler = SourceHandler::theHandler();
            return shown && handler ? read(*shown, *handler) : std::string();
        });
}

void removeMainScreenStateLines() {
    for (const char* name : lineNames) platform::ViewTreeDump::setStateLine(name, {});
}
