/*
 * Answers a capture device's queries from a shared SyntheticCamera that it holds only weakly. Each
 * method that needs the camera locks the weak pointer first and keeps the resulting shared pointer
 * until it returns, so the camera cannot be destroyed halfway through a call. Once the camera is
 * gone, the size queries give empty values, while access checks and stream opening report
 * DeviceNotAvailable.
 */
#include "platform/media/capture/SyntheticCameraDevice.h"

#include "platform/media/capture/SyntheticCamera.h"

namespace platform {

SyntheticCameraDevice::SyntheticCameraDevice(std::weak_ptr<SyntheticCamera> camera, CaptureDevicePosition position,
                                             Capabilities capabilities)
    : CaptureDevice(capabilities), camera_(std::move(camera)), position_(position)
{
}

std::string SyntheticCameraDevice::uniqueID() const
{
    return position_ == CaptureDevicePosition::Back ? "synthetic:back" : "synthetic:front";
}

std::string SyntheticCameraDevice::localizedName() const
{
    return position_ == CaptureDevicePosition::Back ? "Synthetic Back Camera" : "Synthetic Front Camera";
}

std::vector<PixelSize> SyntheticCameraDevice::frameSizes() const
{
    auto camera = camera_.lock();
    return camera ? camera->configuration().frameSizes : std::vector<PixelSize>{};
}

PixelSize SyntheticCameraDevice::stillImageSize() const
{
    auto camera = camera_.lock();
    return camera ? camera->configuration().stillSize : PixelSize{};
}

std::vector<PixelFormat> SyntheticCameraDevice::stillPixelFormats() const
{
    return {PixelFormat::NV12VideoRange, PixelFormat::NV12FullRange, PixelFormat::BGRA};
}

std::optional<CaptureError> SyntheticCameraDevice::checkAccess() const
{
    auto camera = camera_.lock();
    if (!camera)
        return CaptureError{CaptureError::DeviceNotAvailable, "SyntheticCamera: the camera is gone"};
    // The order of the tests decides which error is reported: a camera with both faults set
    // answers NotAuthorized, because the refusal is looked at before the input error.
    if (camera->hasFault(SyntheticCamera::Fault::AccessRefused))
        return CaptureError{CaptureError::NotAuthorized, "SyntheticCamera: access to the camera was refused"};
    if (camera->hasFault(SyntheticCamera::Fault::InputError))
        return CaptureError{CaptureError::DeviceNotAvailable, "SyntheticCamera: the camera cannot be opened"};
    return std::nullopt;
}

std::unique_ptr<CaptureDeviceStream> SyntheticCameraDevice::openStream(const CaptureStreamRequest& request,
                                                                       std::shared_ptr<CaptureStreamSink> sink,
                                                                       CaptureError* error)
{
    auto camera = camera_.lock();
    if (!camera) {
        if (error)
            *error = {CaptureError::DeviceNotAvailable, "SyntheticCamera: the camera is gone"};
        return nullptr;
    }
    // The device passes itself along because the microphone opens its stream through the same
    // camera object.
    return camera->openStream(*this, request, std::move(sink));
}

bool SyntheticCameraDevice::canLockForConfiguration() const
{
    auto camera = camera_.lock();
    // An expired camera refuses the lock just as the fault does, and testing the pointer first
    // keeps hasFault from being called through null.
    return camera && !camera->hasFault(SyntheticCamera::Fault::ConfigurationLockRefused);
}

} // namespace platform
