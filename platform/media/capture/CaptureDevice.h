#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/media/capture/CaptureDeviceStream.h"
#include "platform/media/capture/CapturePreset.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a device's hardware offers; backends fill it in when they make the device.
struct CaptureDeviceCapabilities {
    bool hasFlash = false;
    bool hasTorch = false;
    bool flashAuto = false; // FlashMode::Auto besides Off and On
    bool focusPointOfInterest = false;
    bool singleAutoFocus = false;
    bool continuousAutoFocus = false;
    bool exposurePointOfInterest = false;
    bool continuousAutoExposure = false;
};

// A camera or a microphone of the current capture backend.
//
// Flash, torch, focus and exposure change only while the caller holds the configuration lock
// (lockForConfiguration); a setter answers false when the lock is not held or the device lacks the
// feature. Points of interest run from (0, 0) to (1, 1) over the sensor.
class CaptureDevice : public std::enable_shared_from_this<CaptureDevice> {
public:
    enum class FlashMode { Off = 0, On = 1, Auto = 2 };
    enum class TorchMode { Off, On };
    enum class FocusMode { Locked, AutoFocus, ContinuousAutoFocus };
    enum class ExposureMode { Locked, AutoExpose, ContinuousAutoExposure };

    using Capabilities = CaptureDeviceCapabilities;

    // The devices of the current backend (CaptureBackend::current()).
    static std::vector<std::shared_ptr<CaptureDevice>> devices(MediaType type = MediaType::Video);
    // The first device of that type, or nullptr.
    static std::shared_ptr<CaptureDevice> defaultDevice(MediaType type = MediaType::Video);
    // The first camera facing that way, or nullptr.
    static std::shared_ptr<CaptureDevice> defaultDevice(CaptureDevicePosition position);

    virtual ~CaptureDevice() = default;

    virtual std::string uniqueID() const = 0;
    virtual std::string localizedName() const = 0;
    virtual MediaType mediaType() const = 0;
    virtual CaptureDevicePosition position() const { return CaptureDevicePosition::Unspecified; }

    // Camera frame sizes the device lists, in any order.
    virtual std::vector<PixelSize> frameSizes() const { return {}; }
    bool supportsSessionPreset(CapturePreset preset) const;
    // The listed size a preset streams at: the preset's own size when listed, else the largest
    // listed size that fits inside it, else the smallest listed size.
    PixelSize frameSize(CapturePreset preset) const;
    // The size of a full-size still.
    virtual PixelSize stillImageSize() const = 0;
    virtual std::vector<PixelFormat> stillPixelFormats() const = 0;

    // Backend: answers an error when the application may not open the device now.
    virtual std::optional<CaptureError> checkAccess() const { return std::nullopt; }
    // Backend: a stream producing into `sink`, or nullptr with `error` set.
    virtual std::unique_ptr<CaptureDeviceStream> openStream(const CaptureStreamRequest& request,
                                                            std::shared_ptr<CaptureStreamSink> sink,
                                                            CaptureError* error) = 0;

    bool lockForConfiguration(CaptureError* error = nullptr);
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;

    const Capabilities& capabilities() const { return capabilities_; }
    bool hasFlash() const { return capabilities_.hasFlash; }
    bool hasTorch() const { return capabilities_.hasTorch; }
    bool isFlashModeSupported(FlashMode mode) const;
    bool isTorchModeSupported(TorchMode mode) const;
    bool isFocusModeSupported(FocusMode mode) const;
    bool isExposureModeSupported(ExposureMode mode) const;
    bool isFocusPointOfInterestSupported() const { return capabilities_.focusPointOfInterest; }
    bool isExposurePointOfInterestSupported() const { return capabilities_.exposurePointOfInterest; }

    FlashMode flashMode() const;
    TorchMode torchMode() const;
    FocusMode focusMode() const;
    ExposureMode exposureMode() const;
    Point focusPointOfInterest() const;
    Point exposurePointOfInterest() const;

    bool setFlashMode(FlashMode mode);
    bool setTorchMode(TorchMode mode);
    // AutoFocus focuses once and then holds.
    bool setFocusMode(FocusMode mode);
    bool setExposureMode(ExposureMode mode);
    bool setFocusPointOfInterest(Point point);
    bool setExposurePointOfInterest(Point point);

protected:
    explicit CaptureDevice(Capabilities capabilities = {}) : capabilities_(capabilities) {}

    // Backend hooks, called under the configuration lock after a setter accepted a value; answer
    // false when the hardware refused it (the value is then not kept).
    virtual bool applyFlashMode(FlashMode) { return true; }
    virtual bool applyTorchMode(TorchMode) { return true; }
    virtual bool applyFocus(FocusMode, Point) { return true; }
    virtual bool applyExposure(ExposureMode, Point) { return true; }
    // Answers false to refuse the configuration lock (another client holds the device).
    virtual bool canLockForConfiguration() const { return true; }

private:
    bool acceptsChange() const;

    Capabilities capabilities_;
    // Recursive: the backend hooks run under it and may read the other settings.
    mutable std::recursive_mutex mutex_;
    bool locked_ = false;
    FlashMode flashMode_ = FlashMode::Off;
    TorchMode torchMode_ = TorchMode::Off;
    FocusMode focusMode_ = FocusMode::ContinuousAutoFocus;
    ExposureMode exposureMode_ = ExposureMode::ContinuousAutoExposure;
    Point focusPoint_{0.5f, 0.5f};
    Point exposurePoint_{0.5f, 0.5f};
};

} // namespace platform
