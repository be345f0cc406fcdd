#pragma once

#include <functional>

#include "platform/gl/GLContext.h"

// Runs `draw` over and over on a render thread, each time under the GL lock, while `change` runs
// `rounds` times on the calling thread (which holds the GL lock as the fixtures do); returns once
// both have finished and the render thread has drawn at least three times. For registries that
// must hand out snapshots while entries come and go.
void drawWhileChanging(platform::GLContext& context, const std::function<void()>& draw,
                       const std::function<void()>& change, int rounds = 3);
