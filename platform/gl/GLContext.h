#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <atomic>

namespace platform {

class Window;
class EGLBinding;

// The OpenGL ES 2.0 rendering context and the GL lock that guards it.
//
// The GL lock is recursive. The outermost lock() on a thread makes the context
// current there and the outermost unlock() un-binds it again, because EGL
// refuses a context that is current on two threads at once. GL is only ever
// called while holding it (see GLLock).
class GLContext : public std::enable_shared_from_this<GLContext> {
public:
    enum class Backend {
        Auto,     // Headless when VANTOR_HEADLESS=1 or no display is reachable, else Window.
        Window,   // An SDL2 window with an EGL window surface.
        Headless, // EGL surfaceless on Mesa: rendering into framebuffer objects only.
    };

    // Answers nullptr (with a message on stderr) when no context can be made.
    // For the Window backend a default window is made when none is given.
    static std::shared_ptr<GLContext> create(Backend backend = Backend::Auto,
                                             std::shared_ptr<Window> window = nullptr);
    // What Backend::Auto means in this process's environment.
    static Backend resolve(Backend backend);

    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    void lock();
    void unlock();
    bool tryLock();
    // How often the calling thread holds the lock (0 when it does not).
    int lockDepth() const;
    bool isLockedByCurrentThread() const { return lockDepth() > 0; }

    Backend backend() const { return backend_; }
    // The window of the Window backend; nullptr when headless.
    const std::shared_ptr<Window>& window() const { return window_; }

    // Shows the window surface's back buffer (with the lock held); headless does nothing.
    bool swapBuffers();

    const std::string& vendor() const { return vendor_; }
    const std::string& renderer() const { return renderer_; }
    const std::string& version() const { return version_; }
    const std::string& shadingLanguageVersion() const { return shadingLanguageVersion_; }
    const std::string& extensions() const { return extensions_; }
    const std::string& eglVendor() const { return eglVendor_; }
    const std::string& eglVersion() const { return eglVersion_; }
    const std::string& eglExtensions() const { return eglExtensions_; }
    bool hasExtension(std::string_view name) const;    // GL extension
    bool hasEGLExtension(std::string_view name) const; // EGL display extension
    int maxTextureSize() const { return maxTextureSize_; }

    // The EGLDisplay and EGLContext handles (kept opaque so this header stays light).
    void* eglDisplay() const;
    void* eglContext() const;

private:
    GLContext(Backend backend, std::unique_ptr<EGLBinding> binding, std::shared_ptr<Window> window);
    void readInfo();
    void enter();

    Backend backend_;
    // The window outlives the EGL context made on it, hence this order.
    std::shared_ptr<Window> window_;
    std::unique_ptr<EGLBinding> binding_;
    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0; // guarded by mutex_

    std::string vendor_, renderer_, version_, shadingLanguageVersion_, extensions_;
    std::string eglVendor_, eglVersion_, eglExtensions_;
    int maxTextureSize_ = 0;
};

} // namespace platform
