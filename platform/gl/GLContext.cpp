/*
 * Creates an EGL context with or without a window and lets threads take turns with it under a
 * recursive lock. create() settles the backend, gets the matching EGLBinding and has readInfo()
 * store the driver's strings and texture limit, so that later queries need no GL call. lock() and
 * tryLock() both pass through enter(), which counts the nesting in depth_ and makes the context
 * current at the first level; unlock() undoes this at the last.
 */
#include "platform/gl/GLContext.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl/EGLBinding.h"
#include "platform/gl/ExtensionList.h"
#include "platform/gl/GLLock.h"
#include "platform/gl/Window.h"

namespace platform {

namespace {

bool environmentSays(const char* name, const char* value) {
    const char* actual = std::getenv(name);
    return actual && std::strcmp(actual, value) == 0;
}

bool environmentHas(const char* name) {
    const char* actual = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return actual && *actual;
}

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString answers null on failure, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string eglString(EGLDisplay display, EGLint name) {
    const char* text = eglQueryString(display, name);
    return text ? text : "";
}

} // namespace

GLContext::Backend GLContext::resolve(Backend backend) {
    if (backend != Backend::Auto) {
        return backend;
    }
    // Only the exact value 1 forces headless here, and it wins over a display that is present.
    if (environmentSays("VANTOR_HEADLESS", "1")) {
        return Backend::Headless;
    }
    bool hasDisplay = environmentHas("DISPLAY") || environmentHas("WAYLAND_DISPLAY");
    return hasDisplay ? Backend::Window : Backend::Headless;
}

std::shared_ptr<GLContext> GLContext::create(Backend backend, std::shared_ptr<Window> window) {
    backend = resolve(backend);
    std::unique_ptr<EGLBinding> binding;
    if (backend == Backend::Headless) {
        window.reset();
        binding = EGLBinding::surfaceless();
    } else {
        if (!window) {
            window = Window::create();
        }
        if (!window) {
            std::fprintf(stderr, "GLContext: no window for the window backend\n");
            return nullptr;
        }
        binding = EGLBinding::forWindow(*window);
    }
    if (!binding) {
        return nullptr;
    }
    std::shared_ptr<GLContext> context(new GLContext(backend, std::move(binding), std::move(window)));
    context->readInfo();
    return context;
}

GLContext::GLContext(Backend backend, std::unique_ptr<EGLBinding> binding, std::shared_ptr<Window> window)
    : backend_(backend), window_(std::move(window)), binding_(std::move(binding)) {}

GLContext::~GLContext() = default;

void GLContext::readInfo() {
    // The GL queries below need a current context, which the lock provides.
    GLLock lock(*this);
    vendor_ = glString(GL_VENDOR);
    renderer_ = glString(GL_RENDERER);
    version_ = glString(GL_VERSION);
    shadingLanguageVersion_ = glString(GL_SHADING_LANGUAGE_VERSION);
    extensions_ = glString(GL_EXTENSIONS);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;
    EGLDisplay display = binding_->display();
    eglVendor_ = eglString(display, EGL_VENDOR);
    eglVersion_ = eglString(display, EGL_VERSION);
    eglExtensions_ = eglString(display, EGL_EXTENSIONS);
}

void GLContext::lock() {
    mutex_.lock();
    enter();
}

bool GLContext::tryLock() {
    if (!mutex_.try_lock()) {
        return false;
    }
    enter();
    return true;
}

void GLContext::enter() {
    // Only the outermost level makes the context current: depth_ goes from 0 to 1 there, while a
    // nested lock goes from 1 to 2 and returns.
    if (depth_++ > 0) {
        return;
    }
    owner_ = std::this_thread::get_id();
    if (!binding_->makeCurrent()) {
        std::fprintf(stderr, "GLContext: cannot make the context current (EGL error 0x%x)\n", eglGetError());
    }
}

void GLContext::unlock() {
    // The owner is compared first, as depth_ may be read only by the thread that holds mutex_.
    if (owner_.load() != std::this_thread::get_id() || depth_ == 0) {
        std::fprintf(stderr, "GLContext: unlock() by a thread that does not hold the GL lock\n");
        std::abort();
    }
    if (--depth_ == 0) {
        // The context is un-bound before the mutex is freed, or the next thread could try to make
        // it current while it is still bound here.
        binding_->releaseCurrent();
        owner_ = std::thread::id();
    }
    mutex_.unlock();
}

int GLContext::lockDepth() const {
    // owner_ is atomic, so a thread without the lock can ask too; it gets 0 without touching
    // depth_.
    return owner_.load() == std::this_thread::get_id() ? depth_ : 0;
}

bool GLContext::swapBuffers() {
    return binding_->swapBuffers();
}

bool GLContext::hasExtension(std::string_view name) const {
    return extensionListContains(extensions_, name);
}

bool GLContext::hasEGLExtension(std::string_view name) const {
    return extensionListContains(eglExtensions_, name);
}

void* GLContext::eglDisplay() const {
    return binding_->display();
}

void* GLContext::eglContext() const {
    return binding_->context();
}

} // namespace platform
