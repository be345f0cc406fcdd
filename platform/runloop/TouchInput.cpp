#include "platform/runloop/TouchInput.h"

namespace platform {
void TouchInput::setWindowSize(Size size) { windowSize_ = size; }
std::vector<InputRecord> TouchInput::translate(const SDL_Event&) { return {}; }
bool TouchInput::handleEvent(const SDL_Event& event) {
    auto records = translate(event);
    deliver(records);
    return !records.empty();
}
std::vector<InputRecord> TouchInput::cancelAll() { return {}; }
void TouchInput::deliver(const std::vector<InputRecord>&) const {}
} // namespace platform
