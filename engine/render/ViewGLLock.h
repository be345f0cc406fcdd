#pragma once

#include <memory>

namespace platform {
class GLContext;
}
class EAGLView;

// Holds the GL lock of a view's context for a scope, so that work on the main thread which a
// render pass also does comes before or after a pass, never inside one. Without a view or a
// context (nothing is drawn) it holds nothing.
class ViewGLLock {
public:
    explicit ViewGLLock(const EAGLView* view);
    ~ViewGLLock();
    ViewGLLock(const ViewGLLock&) = delete;
    ViewGLLock& operator=(const ViewGLLock&) = delete;

private:
    std::shared_ptr<platform::GLContext> context_;
};
