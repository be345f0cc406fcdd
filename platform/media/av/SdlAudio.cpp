/*
 * Starts SDL's audio part once per process and opens devices on it, for output or capture.
 * Failures come back to the caller in `error`, and the user is told on stderr without repeating it
 * at every attempt. openSdlAudioDevice starts the audio itself, so callers need no call before it.
 */
#include "platform/media/av/SdlAudio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/services/CrashReporter.h"

namespace platform {

namespace {

// ALSA prints every failed configuration step of a missing card on stderr. Those lines go to the
// debug log instead; what matters to the user is said once by sayOnceThatSoundIsMissing.
void logAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to fit the buffer, including the closing NUL.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = std::string("ALSA: ") + (function ? function : "") + ": " + text;
    if (err != 0) message += std::string(": ") + snd_strerror(err);
    CrashReporter::shared().debugLog(message);
}

bool sdlListsNoDevice() {
    // SDL takes 0 for output and 1 for capture, and answers -1 when it cannot give a list, so that
    // counts as no device here.
    return SDL_GetNumAudioDevices(0) <= 0 && SDL_GetNumAudioDevices(1) <= 0;
}

void sayOnceThatSoundIsMissing(SoundDirection direction, bool audioStarted, const std::string& reason) {
    static std::mutex mutex;
    static bool saidOutput = false;
    static bool saidCapture = false;
    std::lock_guard lock(mutex);
    bool& said = direction == SoundDirection::Output ? saidOutput : saidCapture;
    if (said) return;
    if (!audioStarted || sdlListsNoDevice()) {
        // With no device at all one line covers both directions, so a later attempt at the other
        // one stays silent. The cases below mark only their own direction.
        saidOutput = saidCapture = true;
        std::fprintf(stderr, "SdlAudio: no sound device (%s); going on without sound\n", reason.c_str());
    } else if (direction == SoundDirection::Output) {
        said = true;
        std::fprintf(stderr, "SdlAudio: cannot open the sound output (%s); going on without sound\n", reason.c_str());
    } else {
        said = true;
        std::fprintf(stderr, "SdlAudio: cannot open the microphone (%s); going on without it\n", reason.c_str());
    }
}

} // namespace

bool startSdlAudio(std::string& error) {
    static std::once_flag once;
    static bool started = false;
    static std::string reason;
    // A failed start is remembered and not tried again; later calls get the same answer and
    // reason. The reason is copied because SDL's error text can change with later SDL calls.
    std::call_once(once, [] {
        // The handler goes in before SDL starts, since looking for cards already makes ALSA print.
        snd_lib_error_set_handler(&logAlsaMessage);
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started) reason = SDL_GetError();
    });
    if (!started) error = "SDL audio: " + reason;
    return started;
}

std::uint32_t openSdlAudioDevice(SoundDirection direction, const std::string& deviceName,
                                 const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained, std::string& error) {
    const bool capture = direction == SoundDirection::Capture;
    if (!startSdlAudio(error)) {
        sayOnceThatSoundIsMissing(direction, false, error);
        return 0;
    }
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), capture ? 1 : 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        sayOnceThatSoundIsMissing(direction, true, error);
    }
    return device;
}

} // namespace platform
