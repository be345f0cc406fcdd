#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

namespace platform {
class Button;
}

// A choice of the main screen's small popovers: black text on the popover's light box.
std::shared_ptr<platform::Button> popoverChoiceButton(std::string title, platform::Rect frame);
