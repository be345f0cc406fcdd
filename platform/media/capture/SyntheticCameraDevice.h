#pragma once

#include "platform/media/capture/CaptureDevice.h"

namespace platform {

class SyntheticCamera;

// One camera of the synthetic backend; it records the flash, torch, focus and exposure values it
// is given, so tests can read them back through CaptureDevice's getters.
class SyntheticCameraDevice final : public CaptureDevice {
public:
    SyntheticCameraDevice(std::weak_ptr<SyntheticCamera> camera, CaptureDevicePosition position,
                          Capabilities capabilities);

    std::string uniqueID() const override;
    std::string localizedName() const override;
    MediaType mediaType() const override { return MediaType::Video; }
    CaptureDevicePosition position() const override { return position_; }
    std::vector<PixelSize> frameSizes() const override;
    PixelSize stillImageSize() const override;
    std::vector<PixelFormat> stillPixelFormats() const override;
    std::optional<CaptureError> checkAccess() const override;
    std::unique_ptr<CaptureDeviceStream> openStream(const CaptureStreamRequest& request,
                                                    std::shared_ptr<CaptureStreamSink> sink,
                                                    CaptureError* error) override;

protected:
    bool canLockForConfiguration() const override;

private:
    std::weak_ptr<SyntheticCamera> camera_;
    CaptureDevicePosition position_;
};

} // namespace platform
