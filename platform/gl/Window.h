#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

// The application's one SDL2 window, made for an OpenGL ES 2 context over EGL.
// Create it, poll it and destroy it on the main thread.
class Window {
public:
    // The application's reverse-DNS name: its desktop entry, its icon and its window class.
    static constexpr const char* applicationId = VANTOR_APP_ID;
    // The bundle picture set as the window's icon.
    static constexpr const char* iconResource = "app-icon-128.png";

    // Answers nullptr (with a message on stderr) when SDL cannot open a window, or reaches no
    // display server and could only make one nobody sees.
    static std::shared_ptr<Window> create(const std::string& title = "Vantor", int width = 1280, int height = 800);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }

    // Size in points (what events are measured in) and in pixels (the drawable).
    int width() const;
    int height() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Pixels per point; 1 unless the display scales.
    float contentScale() const;

    // Every event that pollEvents() takes from SDL is handed to this handler.
    void setEventHandler(std::function<void(const SDL_Event&)> handler);
    // Drains SDL's event queue without waiting; answers the number of events seen.
    int pollEvents();

    // Set by SDL_QUIT and by closing the window.
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    void handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    std::function<void(const SDL_Event&)> eventHandler_;
    bool quitRequested_ = false;
};

} // namespace platform
