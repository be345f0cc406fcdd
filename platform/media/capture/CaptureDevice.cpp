/*
 * Finds devices through the current backend and keeps each one's flash, torch, focus and exposure
 * settings. A setter goes through the same gates in order: the configuration lock is held, the
 * capabilities allow the value, the backend hook accepts it. Only then is the value stored, so the
 * getters report what was last accepted. One recursive mutex covers the settings and the lock
 * flag, and stays held while a hook runs.
 */
#include "platform/media/capture/CaptureDevice.h"

#include "platform/media/capture/CaptureBackend.h"

#include <algorithm>

namespace platform {

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devices(MediaType type)
{
    std::vector<std::shared_ptr<CaptureDevice>> matching;
    // devices() returns its list by value, so the loop doesn't depend on the backend staying
    // current.
    for (auto& device : CaptureBackend::current()->devices())
        if (device && device->mediaType() == type)
            matching.push_back(device);
    return matching;
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice(MediaType type)
{
    auto all = devices(type);
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice(CaptureDevicePosition position)
{
    for (auto& device : devices(MediaType::Video))
        if (device->position() == position)
            return device;
    return nullptr;
}

bool CaptureDevice::supportsSessionPreset(CapturePreset preset) const
{
    auto sizes = frameSizes();
    // Only an exact match counts here, while frameSize() also settles for a near one.
    return std::find(sizes.begin(), sizes.end(), capturePresetSize(preset)) != sizes.end();
}

PixelSize CaptureDevice::frameSize(CapturePreset preset) const
{
    auto wanted = capturePresetSize(preset);
    auto sizes = frameSizes();
    // A device that lists no sizes is asked for the preset's own size.
    if (sizes.empty())
        return wanted;
    std::optional<PixelSize> fitting, smallest;
    for (auto size : sizes) {
        if (size == wanted)
            return size;
        // For a wanted 1280x720 and a list of 640x480, 1920x1080 and 800x600, 640x480 fits first,
        // 1920x1080 is too large, and 800x600 replaces the first with 480000 pixels against
        // 307200. Equal areas keep the earlier entry.
        if (size.width <= wanted.width && size.height <= wanted.height && (!fitting || size.area() > fitting->area()))
            fitting = size;
        if (!smallest || size.area() < smallest->area())
            smallest = size;
    }
    // The list isn't empty here, so `smallest` is set whenever nothing fits.
    return fitting ? *fitting : *smallest;
}

bool CaptureDevice::lockForConfiguration(CaptureError* error)
{
    std::lock_guard lock(mutex_);
    if (!canLockForConfiguration()) {
        if (error)
            *error = {CaptureError::DeviceLocked, "CaptureDevice: " + localizedName() + " is locked by another client"};
        return false;
    }
    // A flag, not a count: locking twice succeeds, and one unlock ends it.
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration()
{
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool CaptureDevice::isLockedForConfiguration() const
{
    std::lock_guard lock(mutex_);
    return locked_;
}

bool CaptureDevice::isFlashModeSupported(FlashMode mode) const
{
    // Without a flash even Off is refused, whereas a device without a torch still accepts
    // TorchMode::Off.
    if (!capabilities_.hasFlash)
        return false;
    return mode != FlashMode::Auto || capabilities_.flashAuto;
}

bool CaptureDevice::isTorchModeSupported(TorchMode mode) const
{
    return mode == TorchMode::Off || capabilities_.hasTorch;
}

bool CaptureDevice::isFocusModeSupported(FocusMode mode) const
{
    switch (mode) {
    // Holding focus needs a device that can focus by itself in at least one way.
    case FocusMode::Locked: return capabilities_.singleAutoFocus || capabilities_.continuousAutoFocus;
    case FocusMode::AutoFocus: return capabilities_.singleAutoFocus;
    case FocusMode::ContinuousAutoFocus: return capabilities_.continuousAutoFocus;
    }
    return false;
}

bool CaptureDevice::isExposureModeSupported(ExposureMode mode) const
{
    // Locked and AutoExpose are refused whatever the device offers.
    return mode == ExposureMode::ContinuousAutoExposure && capabilities_.continuousAutoExposure;
}

CaptureDevice::FlashMode CaptureDevice::flashMode() const { std::lock_guard l(mutex_); return flashMode_; }
CaptureDevice::TorchMode CaptureDevice::torchMode() const { std::lock_guard l(mutex_); return torchMode_; }
CaptureDevice::FocusMode CaptureDevice::focusMode() const { std::lock_guard l(mutex_); return focusMode_; }
CaptureDevice::ExposureMode CaptureDevice::exposureMode() const { std::lock_guard l(mutex_); return exposureMode_; }
Point CaptureDevice::focusPointOfInterest() const { std::lock_guard l(mutex_); return focusPoint_; }
Point CaptureDevice::exposurePointOfInterest() const { std::lock_guard l(mutex_); return exposurePoint_; }

// Reads the flag without locking, so callers must already hold mutex_.
bool CaptureDevice::acceptsChange() const { return locked_; }

bool CaptureDevice::setFlashMode(FlashMode mode)
{
    std::lock_guard lock(mutex_);
    // The hook comes last, so the backend never sees a value the device doesn't support.
    if (!acceptsChange() || !isFlashModeSupported(mode) || !applyFlashMode(mode))
        return false;
    flashMode_ = mode;
    return true;
}

bool CaptureDevice::setTorchMode(TorchMode mode)
{
    std::lock_guard lock(mutex_);
    if (!acceptsChange() || !isTorchModeSupported(mode) || !applyTorchMode(mode))
        return false;
    torchMode_ = mode;
    return true;
}

bool CaptureDevice::setFocusMode(FocusMode mode)
{
    std::lock_guard lock(mutex_);
    // The hook gets mode and point together, so a new mode goes out with the point already stored.
    if (!acceptsChange() || !isFocusModeSupported(mode) || !applyFocus(mode, focusPoint_))
        return false;
    focusMode_ = mode;
    return true;
}

bool CaptureDevice::setExposureMode(ExposureMode mode)
{
    std::lock_guard lock(mutex_);
    if (!acceptsChange() || !isExposureModeSupported(mode) || !applyExposure(mode, exposurePoint_))
        return false;
    exposureMode_ = mode;
    return true;
}

namespace {
// The edges count as inside, and a NaN coordinate fails the comparisons and is refused.
bool isUnitPoint(Point p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }
} // namespace

bool CaptureDevice::setFocusPointOfInterest(Point point)
{
    std::lock_guard lock(mutex_);
    // The counterpart of setFocusMode(): the new point is applied with the current mode.
    if (!acceptsChange() || !capabilities_.focusPointOfInterest || !isUnitPoint(point) ||
        !applyFocus(focusMode_, point))
        return false;
    focusPoint_ = point;
    return true;
}

bool CaptureDevice::setExposurePointOfInterest(Point point)
{
    std::lock_guard lock(mutex_);
    if (!acceptsChange() || !capabilities_.exposurePointOfInterest || !isUnitPoint(point) ||
        !applyExposure(exposureMode_, point))
        return false;
    exposurePoint_ = point;
    return true;
}

} // namespace platform
