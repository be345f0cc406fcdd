/*
 * Picks the process's source of capture devices on first use and keeps it until another is set.
 * The choice and its mutex are function-local statics, so they are built on first call. Clearing
 * the slot makes the next reader choose afresh.
 */
#include "platform/media/capture/CaptureBackend.h"

#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/V4L2Camera.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace platform {

namespace {
std::mutex& backendMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CaptureBackend>& currentBackend()
{
    static std::shared_ptr<CaptureBackend> backend;
    return backend;
}

std::shared_ptr<CaptureBackend> liveSyntheticCamera()
{
    SyntheticCamera::Configuration configuration;
    configuration.pumpsOnOwnThread = true;
    return SyntheticCamera::create(configuration);
}
} // namespace

std::shared_ptr<CaptureBackend> CaptureBackend::choose(const char* environmentChoice)
{
    std::string_view choice = environmentChoice ? environmentChoice : "";
    if (choice == "synthetic")
        return liveSyntheticCamera();
    if (choice == "v4l2")
        return V4L2Camera::create();
    auto v4l2 = V4L2Camera::create();
    // An explicit "v4l2" is returned even with no cameras; only this automatic path, also taken
    // for an unknown name, falls back.
    if (!v4l2->devices().empty())
        return v4l2;
    return liveSyntheticCamera();
}

std::shared_ptr<CaptureBackend> CaptureBackend::current()
{
    std::lock_guard lock(backendMutex());
    auto& backend = currentBackend();
    // Choosing under the lock gives simultaneous first callers the same backend.
    if (!backend)
        backend = choose(std::getenv("VANTOR_CAMERA"));
    return backend;
}

void CaptureBackend::setCurrent(std::shared_ptr<CaptureBackend> backend)
{
    std::shared_ptr<CaptureBackend> previous;
    {
        std::lock_guard lock(backendMutex());
        previous = std::move(currentBackend());
        currentBackend() = std::move(backend);
    }
    // The old backend (and its pump thread) goes outside the lock.
}

} // namespace platform
