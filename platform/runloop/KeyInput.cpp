/*
 * Turns an SDL key-down event into the application's own key values, folding keypad Enter into
 * Return and Backspace into Delete.
 */
#include "platform/runloop/KeyInput.h"

#include <SDL.h>

namespace platform {

std::optional<KeyPress> keyPressFrom(const SDL_Event& event) {
    // SDL_Event is a union, so the type is checked before `key` is read.
    if (event.type != SDL_KEYDOWN) return std::nullopt;
    KeyPress press;
    press.repeat = event.key.repeat != 0;
    press.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
    switch (event.key.keysym.sym) {
    case SDLK_SPACE: press.key = Key::Space; break;
    case SDLK_ESCAPE: press.key = Key::Escape; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: press.key = Key::Return; break;
    case SDLK_UP: press.key = Key::Up; break;
    case SDLK_DOWN: press.key = Key::Down; break;
    case SDLK_LEFT: press.key = Key::Left; break;
    case SDLK_RIGHT: press.key = Key::Right; break;
    case SDLK_DELETE:
    case SDLK_BACKSPACE: press.key = Key::Delete; break;
    // Unmapped keys still count as a press.
    default: press.key = Key::Other; break;
    }
    return press;
}

} // namespace platform
