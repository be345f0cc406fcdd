/*
 * Builds the camera list once, by collecting the directory's numbered video nodes, probing them in
 * numeric order and keeping those that yield a device. The order matters, because it decides which
 * camera becomes the front one.
 */
#include "platform/media/capture/V4L2Camera.h"

#include "platform/media/capture/V4L2CaptureDevice.h"
#include "platform/media/capture/V4L2DeviceCalls.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace platform {

std::vector<std::string> V4L2Camera::deviceNodes(const std::string& directory)
{
    std::vector<std::pair<int, std::string>> numbered;
    std::error_code error;
    // With the error code given, a directory that cannot be opened yields an empty list instead of
    // an exception.
    for (auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) != 0)
            continue;
        int number = 0;
        const char* digits = name.data() + 5;
        auto [end, failure] = std::from_chars(digits, name.data() + name.size(), number);
        // The whole rest of the name must be a number that fits an int, so "video" and "video2x"
        // are skipped.
        if (failure != std::errc() || end != name.data() + name.size() || digits == end)
            continue;
        numbered.emplace_back(number, entry.path().string());
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : numbered)
        paths.push_back(path);
    return paths;
}

std::shared_ptr<V4L2Camera> V4L2Camera::create(const std::string& directory, std::shared_ptr<V4L2DeviceCalls> calls)
{
    if (!calls)
        calls = V4L2DeviceCalls::system();
    auto camera = std::make_shared<V4L2Camera>();
    for (auto& path : deviceNodes(directory))
        if (auto device = V4L2CaptureDevice::probe(path, calls)) {
            // Positions follow the devices kept so far, not the node numbers: if video0 fails the
            // probe, video1 becomes the front camera.
            device->setPosition(camera->devices_.empty() ? CaptureDevicePosition::Front : CaptureDevicePosition::Back);
            camera->devices_.push_back(std::move(device));
        }
    return camera;
}

} // namespace platform
