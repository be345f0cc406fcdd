#pragma once

#include <string>

namespace platform {

// Why a capture operation failed; the codes are what callers compare against.
struct CaptureError {
    enum Code : int {
        NotAuthorized = -11852,       // the application may not use this device
        DeviceNotAvailable = -11814,  // missing, busy or gone
        DeviceWasDisconnected = -11808, // unplugged while in use
        FormatUnsupported = -11800,   // the device cannot deliver what was asked
        MediaServicesFailed = -11819, // the stream broke while running
        SessionNotRunning = -11803,   // a still was asked of a session that delivers nothing
        StillCaptureFailed = -11810,
        DeviceLocked = -11817,        // another client holds the configuration lock
    };

    int code = 0;
    std::string message;
};

} // namespace platform
