#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class CaptureDevice;

// Where cameras and microphones come from: V4L2 devices or the synthetic camera.
//
// The current backend is, in this order: the one set with setCurrent(); the one named by the
// environment variable VANTOR_CAMERA ("synthetic" or "v4l2"); V4L2 when it lists a camera; else
// the synthetic camera, pumping frames on its own thread.
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    virtual std::string name() const = 0;
    virtual std::vector<std::shared_ptr<CaptureDevice>> devices() = 0;

    static std::shared_ptr<CaptureBackend> current();
    // nullptr goes back to the automatic choice (made again on the next current()).
    static void setCurrent(std::shared_ptr<CaptureBackend> backend);
    // The automatic choice for an environment value (nullptr or empty: none given).
    static std::shared_ptr<CaptureBackend> choose(const char* environmentChoice);
};

} // namespace platform
