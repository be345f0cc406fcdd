#pragma once

#include "platform/media/capture/CaptureBackend.h"

#include <string>
#include <vector>

namespace platform {

class V4L2DeviceCalls;

// Cameras reached through V4L2 (libv4l2): every video capture node that streams YUYV, MJPEG or NV12.
// The first camera counts as the front one and every other as a back one, so that swapping the
// cameras goes from the first to the second and back. There is no microphone here.
class V4L2Camera final : public CaptureBackend {
public:
    // Enumerates the video* nodes of `directory` once, in the order of their numbers, through
    // `calls` (the system's when none is given).
    static std::shared_ptr<V4L2Camera> create(const std::string& directory = "/dev",
                                              std::shared_ptr<V4L2DeviceCalls> calls = nullptr);

    std::string name() const override { return "v4l2"; }
    std::vector<std::shared_ptr<CaptureDevice>> devices() override { return devices_; }

    // The paths of the directory's video* nodes, by number (video2 before video10).
    static std::vector<std::string> deviceNodes(const std::string& directory);

private:
    std::vector<std::shared_ptr<CaptureDevice>> devices_;
};

} // namespace platform
