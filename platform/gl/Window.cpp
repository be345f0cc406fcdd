#include "platform/gl/Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"

namespace platform {

namespace {

// Desktops match a window to its desktop entry by the class it reports (WM_CLASS on X11, the
// app id on Wayland); SDL takes both from the environment when video starts. A value the user
// set is left alone.
void reportTheApplicationsIdentity() {
    ::setenv("SDL_VIDEO_X11_WMCLASS", Window::applicationId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", Window::applicationId, 0);
}

// The icon the window manager shows in task lists and title bars; without it the window has none.
void setApplicationIcon(SDL_Window* window) {
    std::string error;
    auto icon = ImageCodec::decodeFile(BundleResources::pathFor(Window::iconResource), {}, &error);
    if (!icon) {
        std::fprintf(stderr, "Window: no application icon: %s\n", error.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "Window: no application icon: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// SDL falls back to its offscreen driver when it cannot reach the display server, and the
// window it then makes is one nobody sees. Only a driver the user named may be one of those.
bool driverShowsWindows() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0')
        return true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// A busy X server refuses a connection now and then; the next attempt is usually taken.
bool startVideo(std::string& error) {
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            continue;
        }
        if (driverShowsWindows())
            return true;
        error = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return false;
}

// EGL rather than GLX, so that the window's context can share EGLImages with
// the rest of the GL layer exactly as the headless one does.
void requestES2OverEGL() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

std::shared_ptr<Window> Window::create(const std::string& title, int width, int height) {
    reportTheApplicationsIdentity();
    std::string error;
    if (!startVideo(error)) {
        std::fprintf(stderr, "Window: cannot reach the display: %s\n", error.c_str());
        return nullptr;
    }
    requestES2OverEGL();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        std::fprintf(stderr, "Window: cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    setApplicationIcon(window);
    return std::shared_ptr<Window>(new Window(window));
}

Window::~Window() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int width = 0;
    SDL_GetWindowSize(window_, &width, nullptr);
    return width;
}

int Window::height() const {
    int height = 0;
    SDL_GetWindowSize(window_, nullptr, &height);
    return height;
}

int Window::pixelWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int Window::pixelHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

float Window::contentScale() const {
    int points = width();
    return points > 0 ? float(pixelWidth()) / float(points) : 1.0f;
}

void Window::setEventHandler(std::function<void(const SDL_Event&)> handler) {
    eventHandler_ = std::move(handler);
}

int Window::pollEvents() {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ++count;
        handle(event);
    }
    return count;
}

void Window::handle(const SDL_Event& event) {
    bool closesThisWindow = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                            event.window.windowID == SDL_GetWindowID(window_);
    if (event.type == SDL_QUIT || closesThisWindow) {
        quitRequested_ = true;
    }
    if (eventHandler_) {
        eventHandler_(event);
    }
}

} // namespace platform
