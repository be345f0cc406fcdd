#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/gl/EGLBinding.h"
#include "platform/gl/Window.h"

namespace platform {

namespace {

// SDL's own EGL context on the window (Window asked SDL for an ES 2 profile
// over EGL), made current through SDL so that SDL's per-thread bookkeeping
// stays right.
class WindowEGLBinding : public EGLBinding {
public:
    WindowEGLBinding(SDL_Window* window, SDL_GLContext context, EGLDisplay display, EGLContext eglContext)
        : window_(window), context_(context), display_(display), eglContext_(eglContext) {}

    ~WindowEGLBinding() override { SDL_GL_DeleteContext(context_); }

    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    bool releaseCurrent() override { return SDL_GL_MakeCurrent(window_, nullptr) == 0; }
    bool swapBuffers() override {
        SDL_GL_SwapWindow(window_);
        return true;
    }
    void* display() const override { return display_; }
    void* context() const override { return eglContext_; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    EGLDisplay display_;
    EGLContext eglContext_;
};

} // namespace

std::unique_ptr<EGLBinding> EGLBinding::forWindow(Window& window) {
    SDL_GLContext context = SDL_GL_CreateContext(window.sdlWindow());
    if (!context) {
        std::fprintf(stderr, "EGLBinding: cannot create an OpenGL ES 2 context on the window: %s\n", SDL_GetError());
        return nullptr;
    }
    // SDL leaves the new context current; the EGL handles are only known while it is.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext eglContext = eglGetCurrentContext();
    SDL_GL_MakeCurrent(window.sdlWindow(), nullptr);
    if (display == EGL_NO_DISPLAY || eglContext == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "EGLBinding: the window's context is not an EGL context\n");
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return std::make_unique<WindowEGLBinding>(window.sdlWindow(), context, display, eglContext);
}

} // namespace platform
