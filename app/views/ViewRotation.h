#pragma once

#include <memory>
#include <vector>

namespace platform {
class View;
}

// Turns every view to the angle (radians, about its centre), over 0.25 s or at once.
void performRotationWithAngle(float angle, const std::vector<std::shared_ptr<platform::View>>& views, bool animated);
