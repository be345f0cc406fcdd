#pragma once

// Posted on the default notification centre with the session as sender, on whatever thread the
// event happened (the capture thread for failures and starts).
namespace platform {

inline constexpr const char* CaptureSessionDidStartRunningNotification = "CaptureSessionDidStartRunningNotification";
inline constexpr const char* CaptureSessionDidStopRunningNotification = "CaptureSessionDidStopRunningNotification";
inline constexpr const char* CaptureSessionRuntimeErrorNotification = "CaptureSessionRuntimeErrorNotification";
inline constexpr const char* CaptureSessionWasInterruptedNotification = "CaptureSessionWasInterruptedNotification";
inline constexpr const char* CaptureSessionInterruptionEndedNotification =
    "CaptureSessionInterruptionEndedNotification";

} // namespace platform
