/*
 * Maps SDL window events onto paired lifecycle calls, using the delegate's active flag to drop
 * repeats.
 */
#include "app/WindowLifecycleEvents.h"

#include "app/ZizivEzereAppDelegate.h"

#include <SDL2/SDL_video.h>

void WindowLifecycleEvents::handle(std::uint8_t windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_CLOSE: leave(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: come(); break;
    default: break;
    }
}

void WindowLifecycleEvents::leave() {
    // Minimising and then closing gives two events, but the first clears the flag, so the delegate
    // resigns once.
    if (!delegate_.active()) return;
    delegate_.applicationWillResignActive();
    delegate_.applicationDidEnterBackground();
}

void WindowLifecycleEvents::come() {
    // The flag is already set by the first of the two calls below.
    if (delegate_.active()) return;
    delegate_.applicationWillEnterForeground();
    delegate_.applicationDidBecomeActive();
}
