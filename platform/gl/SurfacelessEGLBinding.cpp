/*
 * Makes an OpenGL ES 2 context with no window or pbuffer behind it and wraps it in the EGLBinding
 * interface. The steps run in a fixed order: open and initialise the display, select the ES API,
 * choose a config, create the context. A step that fails prints a message to stderr and ends in
 * nullptr, so a binding is made only around a context that exists. The new context is not current
 * until makeCurrent() is called.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/gl/EGLBinding.h"
#include "platform/gl/ExtensionList.h"

namespace platform {

namespace {

// A context without any surface: everything is drawn into framebuffer objects.
class SurfacelessEGLBinding : public EGLBinding {
public:
    // Takes over the context, which the destructor destroys; the display is only borrowed.
    SurfacelessEGLBinding(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}

    // The display stays initialised: EGL displays are shared by the whole
    // process, and terminating one would break every other context on it.
    ~SurfacelessEGLBinding() override {
        eglDestroyContext(display_, context_);
    }

    // With no surface bound, framebuffer 0 is incomplete, so a framebuffer object has to be bound
    // before anything is drawn.
    bool makeCurrent() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    bool releaseCurrent() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    }
    // There is no back buffer to present, so this succeeds without doing anything.
    bool swapBuffers() override { return true; }
    void* display() const override { return display_; }
    void* context() const override { return context_; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

// eglQueryString answers null when the query fails, for instance for EGL_NO_DISPLAY without client
// extension support; a null list counts as lacking the extension.
bool hasExtension(const char* list, const char* name) {
    return list && extensionListContains(list, name);
}

EGLDisplay openSurfacelessDisplay() {
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        std::fprintf(stderr, "EGLBinding: EGL_MESA_platform_surfaceless is not available\n");
        return EGL_NO_DISPLAY;
    }
    // eglGetProcAddress may answer non-null for a function the driver does not support, so the
    // extension check above has to come first.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        std::fprintf(stderr, "EGLBinding: eglGetPlatformDisplayEXT is missing\n");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        std::fprintf(stderr, "EGLBinding: cannot initialise the surfaceless display (EGL error 0x%x)\n", eglGetError());
        return EGL_NO_DISPLAY;
    }
    return display;
}

// An RGBA8 ES 2 config when the driver lists one; otherwise the context is
// made without a config, which surfaceless rendering never needs.
EGLConfig chooseConfig(EGLDisplay display) {
    // Left out, EGL_SURFACE_TYPE would default to EGL_WINDOW_BIT. The colour sizes are minimums,
    // not exact matches.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call also succeeds when no config matches, leaving count at 0 and config unset, so both
    // results are tested.
    if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) {
        return config;
    }
    return EGL_NO_CONFIG_KHR;
}

} // namespace

std::unique_ptr<EGLBinding> EGLBinding::surfaceless() {
    EGLDisplay display = openSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, so this has to precede the
    // context's creation.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        std::fprintf(stderr, "EGLBinding: OpenGL ES is not available (EGL error 0x%x)\n", eglGetError());
        return nullptr;
    }
    EGLConfig config = chooseConfig(display);
    // EGL accepts EGL_NO_CONFIG_KHR for a new context only with this extension.
    if (config == EGL_NO_CONFIG_KHR && !hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        std::fprintf(stderr, "EGLBinding: no RGBA8 OpenGL ES 2 config on the surfaceless display\n");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "EGLBinding: cannot create an OpenGL ES 2 context (EGL error 0x%x)\n", eglGetError());
        return nullptr;
    }
    return std::make_unique<SurfacelessEGLBinding>(display, context);
}

} // namespace platform
