/*
 * Keeps the one shared screen object, built on first use.
 */
#include "platform/ui/Screen.h"

namespace platform {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

} // namespace platform
