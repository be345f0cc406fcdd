#pragma once

#include <string>

namespace platform {

// SDL's audio subsystem, started once for the process. False (with SDL's reason in `error`) when
// there is no usable audio driver; players then keep time without sound.
bool startSdlAudio(std::string& error);

} // namespace platform
