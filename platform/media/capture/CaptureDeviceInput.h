#pragma once

#include "platform/media/capture/CaptureError.h"

#include <memory>

namespace platform {

class CaptureDevice;

// A device made ready to feed a session.
class CaptureDeviceInput {
public:
    // nullptr with `error` set when the device may not be used (CaptureError::NotAuthorized when
    // access is refused) or is missing.
    static std::shared_ptr<CaptureDeviceInput> create(std::shared_ptr<CaptureDevice> device, CaptureError* error);

    const std::shared_ptr<CaptureDevice>& device() const { return device_; }

    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}

private:
    std::shared_ptr<CaptureDevice> device_;
};

} // namespace platform
