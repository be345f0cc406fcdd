#include "platform/media/av/SdlAudio.h"

#include <SDL.h>

#include <mutex>

namespace platform {

bool startSdlAudio(std::string& error) {
    static std::once_flag once;
    static bool started = false;
    static std::string reason;
    std::call_once(once, [] {
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started) reason = SDL_GetError();
    });
    if (!started) error = "SDL audio: " + reason;
    return started;
}

} // namespace platform
