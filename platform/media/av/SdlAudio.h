#pragma once

#include <cstdint>
#include <string>

struct SDL_AudioSpec;

namespace platform {

// SDL's audio subsystem, started once for the process. False (with SDL's reason in `error`) when
// there is no usable audio driver; players then keep time without sound.
bool startSdlAudio(std::string& error);

enum class SoundDirection { Output, Capture };

// Opens an SDL audio device of that direction (`deviceName` empty: the default one) and answers its
// id, or 0 with the reason in `error`. The first failure of each direction is also said on stderr,
// in one line, so that a machine without sound goes on quietly after telling its user once.
std::uint32_t openSdlAudioDevice(SoundDirection direction, const std::string& deviceName,
                                 const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained, std::string& error);

} // namespace platform
