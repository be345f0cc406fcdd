/*
 * Turns a device into a session input after asking it for permission. Both ways to fail go through
 * one helper, which tolerates a null `error`.
 */
#include "platform/media/capture/CaptureDeviceInput.h"

#include "platform/media/capture/CaptureDevice.h"

namespace platform {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::create(std::shared_ptr<CaptureDevice> device,
                                                               CaptureError* error)
{
    auto fail = [&](CaptureError reason) -> std::shared_ptr<CaptureDeviceInput> {
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    if (!device)
        return fail({CaptureError::DeviceNotAvailable, "CaptureDeviceInput: no device"});
    // Access is checked once, here; the public constructor doesn't ask.
    if (auto refused = device->checkAccess())
        return fail(*refused);
    return std::make_shared<CaptureDeviceInput>(std::move(device));
}

} // namespace platform
