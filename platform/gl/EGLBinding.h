#pragma once

#include <memory>

namespace platform {

class Window;

// How one backend makes its EGL context current, un-binds it and shows a frame.
// Only GLContext uses it; the two implementations are in EGLBinding.cpp.
class EGLBinding {
public:
    virtual ~EGLBinding() = default;
    virtual bool makeCurrent() = 0;
    virtual bool releaseCurrent() = 0;
    virtual bool swapBuffers() = 0;
    virtual void* display() const = 0;
    virtual void* context() const = 0;

    // Both answer nullptr with a message on stderr when EGL refuses.
    static std::unique_ptr<EGLBinding> surfaceless();
    static std::unique_ptr<EGLBinding> forWindow(Window& window);
};

} // namespace platform
