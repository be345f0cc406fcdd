#pragma once

#include <optional>

union SDL_Event;

namespace platform {

// The keys the application gives a meaning to; every other key is Other.
enum class Key { Space, Escape, Return, Up, Down, Left, Right, Delete, Other };

struct KeyPress {
    Key key = Key::Other;
    // Sent again by the keyboard's auto-repeat while the key stays down.
    bool repeat = false;
    bool shift = false;
};

// A key going down, or nothing for any other event.
std::optional<KeyPress> keyPressFrom(const SDL_Event& event);

} // namespace platform
