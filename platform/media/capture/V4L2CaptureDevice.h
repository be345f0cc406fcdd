#pragma once

#include "platform/media/capture/CaptureDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class V4L2DeviceCalls;

// One V4L2 capture node. Its frame sizes are those it lists for the formats this layer turns into
// NV12 (NV12 itself, YUYV, MJPEG); a still is a frame at the largest of them. Flash, torch,
// focus and exposure map onto the node's controls where it has them; a point of interest never
// exists on V4L2. Which way it faces is the backend's choice (V4L2Camera).
class V4L2CaptureDevice final : public CaptureDevice {
public:
    struct Mode {
        PixelSize size;
        double fastestRate = 0; // frames a second; 0 when the node does not say
    };
    struct Format {
        std::uint32_t fourcc = 0;
        std::vector<Mode> modes;
    };

    // nullptr when the node is not a streaming video capture device with a usable format.
    static std::shared_ptr<V4L2CaptureDevice> probe(const std::string& path, std::shared_ptr<V4L2DeviceCalls> calls);

    V4L2CaptureDevice(std::shared_ptr<V4L2DeviceCalls> calls, std::string path, std::string card,
                      std::string busInfo, std::vector<Format> formats, Capabilities capabilities,
                      bool exposureAperturePriority);

    std::string uniqueID() const override { return busInfo_.empty() ? path_ : busInfo_; }
    std::string localizedName() const override { return card_; }
    MediaType mediaType() const override { return MediaType::Video; }
    CaptureDevicePosition position() const override { return position_; }
    // Only while the backend lists its devices, before anyone else sees this one.
    void setPosition(CaptureDevicePosition position) { position_ = position; }
    std::vector<PixelSize> frameSizes() const override;
    PixelSize stillImageSize() const override;
    std::vector<PixelFormat> stillPixelFormats() const override;
    std::optional<CaptureError> checkAccess() const override;
    std::unique_ptr<CaptureDeviceStream> openStream(const CaptureStreamRequest& request,
                                                    std::shared_ptr<CaptureStreamSink> sink,
                                                    CaptureError* error) override;

    const std::string& path() const { return path_; }
    V4L2DeviceCalls& calls() const { return *calls_; }
    const std::vector<Format>& formats() const { return formats_; }
    // The fourcc to stream a size with: of the formats that list it, the one that comes nearest the
    // wanted rate, and of equally fast ones NV12, then YUYV, then MJPEG; 0 when no format lists the size.
    std::uint32_t formatFor(PixelSize size, double framesPerSecond) const;

protected:
    bool applyFlashMode(FlashMode mode) override;
    bool applyTorchMode(TorchMode mode) override;
    bool applyFocus(FocusMode mode, Point point) override;
    bool applyExposure(ExposureMode mode, Point point) override;

private:
    bool setControl(std::uint32_t id, std::int32_t value) const;
    // How fast a format streams a size, up to the wanted rate; -1 when it does not list the size.
    double reachableRate(std::uint32_t fourcc, PixelSize size, double framesPerSecond) const;

    std::shared_ptr<V4L2DeviceCalls> calls_;
    std::string path_, card_, busInfo_;
    std::vector<Format> formats_;
    bool exposureAperturePriority_;
    CaptureDevicePosition position_ = CaptureDevicePosition::Front;
};

} // namespace platform
