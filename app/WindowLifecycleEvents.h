#pragma once

#include <cstdint>

class ZizivEzereAppDelegate;

// Turns the window's state changes into the delegate's lifecycle calls: minimising, hiding or
// closing the window resigns active and enters the background (so a recording is finished and a
// countdown cancelled); showing or restoring it enters the foreground and becomes active. Losing the
// keyboard focus is not resigning: a click in another window must not stop a recording.
class WindowLifecycleEvents {
public:
    explicit WindowLifecycleEvents(ZizivEzereAppDelegate& delegate) : delegate_(delegate) {}

    // `windowEvent` is the SDL_WINDOWEVENT_* code of a window event.
    void handle(std::uint8_t windowEvent);
    // A quit that came without a close event (a signal) leaves as closing the window does.
    void windowClosing() { leave(); }

private:
    void leave();
    void come();

    ZizivEzereAppDelegate& delegate_;
};
