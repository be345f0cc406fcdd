/*
 * Asks a V4L2 node for its formats, sizes, rates and controls, and keeps the answers as the
 * description of a capture device. probe() opens the node, queries it and closes it again; from
 * then on the device holds only the path, and setControl reopens the node for each change. The
 * size queries read the stored formats, while formatFor ranks them through reachableRate for a
 * given size and rate. openStream uses that choice to turn down a size before it creates a
 * V4L2Stream.
 */
#include "platform/media/capture/V4L2CaptureDevice.h"

#include "platform/media/capture/V4L2DeviceCalls.h"
#include "platform/media/capture/V4L2Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::uint32_t kUsableFormats[] = {V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
// Stepwise size ranges are offered at the preset sizes they contain.
constexpr PixelSize kStepwiseSizes[] = {{480, 360}, {640, 480}, {1280, 720}, {1920, 1080}};

bool onGrid(unsigned value, unsigned minimum, unsigned maximum, unsigned step)
{
    // The minimum is tested before the subtraction, which would otherwise wrap around, and a step
    // of 0 is accepted before it can reach the modulo. With minimum 120 and step 32, 360 is off
    // the grid, since 240 % 32 is 16.
    return value >= minimum && value <= maximum && (step <= 1 || (value - minimum) % step == 0);
}

std::vector<PixelSize> listSizes(V4L2DeviceCalls& calls, int fd, std::uint32_t fourcc)
{
    std::vector<PixelSize> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = fourcc;
    // The driver ends the list by failing the request; the limit of 256 stops the loop for a
    // driver that never does.
    for (size.index = 0; size.index < 256 && calls.request(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({int(size.discrete.width), int(size.discrete.height)});
            continue;
        }
        const auto& range = size.stepwise;
        // A size between the steps would come out at a neighbouring one.
        for (auto preset : kStepwiseSizes)
            if (onGrid(unsigned(preset.width), range.min_width, range.max_width, range.step_width) &&
                onGrid(unsigned(preset.height), range.min_height, range.max_height, range.step_height))
                sizes.push_back(preset);
        // The largest size is offered even when it is no preset, so a range up to 2592 x 1944
        // still gives its full resolution.
        const PixelSize largest{int(range.max_width), int(range.max_height)};
        if (std::find(sizes.begin(), sizes.end(), largest) == sizes.end())
            sizes.push_back(largest);
        // A stepwise or continuous entry describes the whole range by itself, so there are no
        // further indexes to ask for.
        break;
    }
    // Odd widths go because YUYV and NV12 share chroma between two neighbouring columns. A driver
    // value too large for int turned negative in the casts above and is removed here too.
    std::erase_if(sizes, [](PixelSize s) {
        return s.width <= 0 || s.height <= 0 || s.width > PixelBuffer::kMaxDimension ||
               s.height > PixelBuffer::kMaxDimension || s.width % 2 != 0;
    });
    return sizes;
}

// The fastest rate the node lists for a size, or 0 when it does not say.
double fastestRate(V4L2DeviceCalls& calls, int fd, std::uint32_t fourcc, PixelSize size)
{
    double fastest = 0;
    v4l2_frmivalenum interval{};
    interval.pixel_format = fourcc;
    interval.width = std::uint32_t(size.width);
    interval.height = std::uint32_t(size.height);
    for (interval.index = 0; interval.index < 64 && calls.request(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0;
         ++interval.index) {
        // Stepwise ranges are listed once, shortest interval first.
        const v4l2_fract shortest =
            interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete : interval.stepwise.min;
        // An interval is seconds per frame, so the rate is its inverse: 1/30 gives 30. A zero
        // numerator would divide by zero and is passed over.
        if (shortest.numerator > 0)
            fastest = std::max(fastest, double(shortest.denominator) / shortest.numerator);
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            break;
    }
    return fastest;
}

std::vector<V4L2CaptureDevice::Format> listFormats(V4L2DeviceCalls& calls, int fd)
{
    std::vector<V4L2CaptureDevice::Format> formats;
    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (description.index = 0; description.index < 64 && calls.request(fd, VIDIOC_ENUM_FMT, &description) == 0;
         ++description.index) {
        auto usable = std::find(std::begin(kUsableFormats), std::end(kUsableFormats), description.pixelformat);
        if (usable == std::end(kUsableFormats))
            continue;
        V4L2CaptureDevice::Format format{description.pixelformat, {}};
        for (PixelSize size : listSizes(calls, fd, description.pixelformat))
            format.modes.push_back({size, fastestRate(calls, fd, description.pixelformat, size)});
        // A format whose sizes were all filtered out is dropped, so a listed format has at least
        // one mode and probe() can take an empty list to mean an unusable node.
        if (!format.modes.empty())
            formats.push_back(std::move(format));
    }
    return formats;
}

bool hasMenuItem(V4L2DeviceCalls& calls, int fd, std::uint32_t control, std::int64_t item)
{
    // A menu may have gaps between its items, so the item itself is queried instead of being
    // compared with the control's range.
    v4l2_querymenu menu{};
    menu.id = control;
    menu.index = std::uint32_t(item);
    return calls.request(fd, VIDIOC_QUERYMENU, &menu) == 0;
}

bool hasControl(V4L2DeviceCalls& calls, int fd, std::uint32_t id)
{
    v4l2_queryctrl query{};
    query.id = id;
    // A disabled control still answers the query, so the flag has to be checked as well.
    return calls.request(fd, VIDIOC_QUERYCTRL, &query) == 0 && !(query.flags & V4L2_CTRL_FLAG_DISABLED);
}

std::string text(const unsigned char* bytes, std::size_t size)
{
    // The length is bounded by the field's size, so a name that fills the field without a
    // terminating zero is not read past its end.
    return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
}

} // namespace

// Gives null when the node cannot be opened, does not answer the capability query, cannot capture
// and stream, or lists no usable format. After a successful open, all paths run down to the single
// close at the end; an early return in between would leak the descriptor.
std::shared_ptr<V4L2CaptureDevice> V4L2CaptureDevice::probe(const std::string& path,
                                                            std::shared_ptr<V4L2DeviceCalls> calls)
{
    int fd = calls->open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    v4l2_capability capability{};
    std::shared_ptr<V4L2CaptureDevice> device;
    if (calls->request(fd, VIDIOC_QUERYCAP, &capability) == 0) {
        // The capabilities field covers the whole physical device, which may have several nodes,
        // while device_caps covers the opened node alone. The latter is valid only when
        // V4L2_CAP_DEVICE_CAPS is set.
        const std::uint32_t caps =
            (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        auto formats = (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING) ? listFormats(*calls, fd)
                                                                                         : std::vector<Format>{};
        if (!formats.empty()) {
            Capabilities features;
            // Having the LED control is not enough: flash and torch are separate menu items, and a
            // node may offer just one of them.
            if (hasControl(*calls, fd, V4L2_CID_FLASH_LED_MODE)) {
                features.hasFlash = hasMenuItem(*calls, fd, V4L2_CID_FLASH_LED_MODE, V4L2_FLASH_LED_MODE_FLASH);
                features.hasTorch = hasMenuItem(*calls, fd, V4L2_CID_FLASH_LED_MODE, V4L2_FLASH_LED_MODE_TORCH);
            }
            features.singleAutoFocus = hasControl(*calls, fd, V4L2_CID_AUTO_FOCUS_START);
            features.continuousAutoFocus = hasControl(*calls, fd, V4L2_CID_FOCUS_AUTO);
            bool aperturePriority = false;
            if (hasControl(*calls, fd, V4L2_CID_EXPOSURE_AUTO)) {
                // The result is kept beyond the capability flag, because applyExposure must later
                // set a menu item that the node really has.
                aperturePriority = hasMenuItem(*calls, fd, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY);
                features.continuousAutoExposure =
                    aperturePriority || hasMenuItem(*calls, fd, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_AUTO);
            }
            device = std::make_shared<V4L2CaptureDevice>(calls, path, text(capability.card, sizeof capability.card),
                                                         text(capability.bus_info, sizeof capability.bus_info),
                                                         std::move(formats), features, aperturePriority);
        }
    }
    calls->close(fd);
    return device;
}

V4L2CaptureDevice::V4L2CaptureDevice(std::shared_ptr<V4L2DeviceCalls> calls, std::string path, std::string card,
                                     std::string busInfo, std::vector<Format> formats, Capabilities capabilities,
                                     bool exposureAperturePriority)
    : CaptureDevice(capabilities), calls_(std::move(calls)), path_(std::move(path)), card_(std::move(card)),
      busInfo_(std::move(busInfo)), formats_(std::move(formats)), exposureAperturePriority_(exposureAperturePriority)
{
}

std::vector<PixelSize> V4L2CaptureDevice::frameSizes() const
{
    std::vector<PixelSize> sizes;
    // Several formats often list the same size, so only its first appearance is kept, in the order
    // the node gave.
    for (auto& format : formats_)
        for (auto& mode : format.modes)
            if (std::find(sizes.begin(), sizes.end(), mode.size) == sizes.end())
                sizes.push_back(mode.size);
    return sizes;
}

PixelSize V4L2CaptureDevice::stillImageSize() const
{
    PixelSize largest;
    // The strict comparison keeps the first size when two have the same area.
    for (auto size : frameSizes())
        if (size.area() > largest.area())
            largest = size;
    return largest;
}

std::vector<PixelFormat> V4L2CaptureDevice::stillPixelFormats() const
{
    return {PixelFormat::NV12VideoRange, PixelFormat::NV12FullRange, PixelFormat::BGRA};
}

std::optional<CaptureError> V4L2CaptureDevice::checkAccess() const
{
    if (calls_->access(path_, R_OK | W_OK) == 0)
        return std::nullopt;
    // errno is read straight after the access call, before building a message could change it.
    // Failures other than a lack of permission count as the device being gone.
    if (errno == EACCES || errno == EPERM)
        return CaptureError{CaptureError::NotAuthorized, "V4L2CaptureDevice: no permission to use " + path_};
    return CaptureError{CaptureError::DeviceNotAvailable, "V4L2CaptureDevice: " + path_ + " is gone"};
}

// Gives the lower of the listed and the requested rate, or -1 when the format does not have the
// size. For an unlisted rate at 30 requested, YUYV counts as 15 at 1280 x 720 but as 30 at 640 x
// 480, which is not above the limit.
double V4L2CaptureDevice::reachableRate(std::uint32_t fourcc, PixelSize size, double framesPerSecond) const
{
    for (auto& format : formats_) {
        if (format.fourcc != fourcc)
            continue;
        for (auto& mode : format.modes) {
            if (mode.size != size)
                continue;
            double rate = mode.fastestRate;
            // Webcams send large uncompressed pictures slowly; a node that does not say counts as one.
            if (rate <= 0)
                rate = fourcc == V4L2_PIX_FMT_YUYV && size.area() > 640 * 480 ? framesPerSecond / 2 : framesPerSecond;
            return std::min(rate, framesPerSecond);
        }
    }
    return -1;
}

std::uint32_t V4L2CaptureDevice::formatFor(PixelSize size, double framesPerSecond) const
{
    // Zero stands for no match, which openStream tests for. At 30 requested, YUYV listed at 10
    // loses to MJPEG listed at 30; if both reach 30, the strict comparison keeps YUYV, which comes
    // earlier in kUsableFormats.
    std::uint32_t chosen = 0;
    double chosenRate = -1;
    // In the order of preference: among equally fast formats the one that needs the least work.
    for (std::uint32_t fourcc : kUsableFormats)
        if (double rate = reachableRate(fourcc, size, framesPerSecond); rate > chosenRate && rate >= 0)
            chosen = fourcc, chosenRate = rate;
    return chosen;
}

std::unique_ptr<CaptureDeviceStream> V4L2CaptureDevice::openStream(const CaptureStreamRequest& request,
                                                                   std::shared_ptr<CaptureStreamSink> sink,
                                                                   CaptureError* error)
{
    auto size = request.frameSize;
    if (!formatFor(size, request.frameRate)) {
        if (error)
            *error = {CaptureError::FormatUnsupported, "V4L2CaptureDevice: " + card_ + " lists no usable format of that size"};
        return nullptr;
    }
    // shared_from_this() needs the device to be owned by a shared_ptr already, as it is when it
    // comes from probe().
    return std::make_unique<V4L2Stream>(std::static_pointer_cast<V4L2CaptureDevice>(shared_from_this()), request,
                                        std::move(sink));
}

bool V4L2CaptureDevice::setControl(std::uint32_t id, std::int32_t value) const
{
    // V4L2 lets a node be opened more than once, so a control can be set through a short-lived
    // descriptor of its own while a stream holds another.
    int fd = calls_->open(path_, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    v4l2_control control{id, value};
    const bool done = calls_->request(fd, VIDIOC_S_CTRL, &control) == 0;
    calls_->close(fd);
    return done;
}

bool V4L2CaptureDevice::applyFlashMode(FlashMode mode)
{
    // The LED has one mode: a lit torch stays lit until the torch is switched off.
    if (torchMode() == TorchMode::On)
        return true;
    return setControl(V4L2_CID_FLASH_LED_MODE, mode == FlashMode::On ? V4L2_FLASH_LED_MODE_FLASH
                                                                       : V4L2_FLASH_LED_MODE_NONE);
}

bool V4L2CaptureDevice::applyTorchMode(TorchMode mode)
{
    // Without a torch, switching it off is already fulfilled and succeeds without touching the
    // node, while switching it on fails.
    if (!capabilities().hasTorch)
        return mode == TorchMode::Off;
    // Turning the torch off puts the LED into the state flashMode() asks for, since applyFlashMode
    // leaves the LED alone while the torch is lit.
    const std::int32_t off = flashMode() == FlashMode::On ? V4L2_FLASH_LED_MODE_FLASH : V4L2_FLASH_LED_MODE_NONE;
    return setControl(V4L2_CID_FLASH_LED_MODE, mode == TorchMode::On ? V4L2_FLASH_LED_MODE_TORCH : off);
}

bool V4L2CaptureDevice::applyFocus(FocusMode mode, Point)
{
    // The point is ignored in all modes. Locked succeeds at once on a node without continuous
    // focus, as there is nothing to stop.
    switch (mode) {
    case FocusMode::ContinuousAutoFocus: return setControl(V4L2_CID_FOCUS_AUTO, 1);
    case FocusMode::Locked: return !capabilities().continuousAutoFocus || setControl(V4L2_CID_FOCUS_AUTO, 0);
    case FocusMode::AutoFocus:
        // Continuous focus is stopped first, because V4L2 leaves the effect of a single focus run
        // undefined while it is on. Only the start request decides the result.
        if (capabilities().continuousAutoFocus)
            setControl(V4L2_CID_FOCUS_AUTO, 0);
        return setControl(V4L2_CID_AUTO_FOCUS_START, 1);
    }
    return false;
}

bool V4L2CaptureDevice::applyExposure(ExposureMode mode, Point)
{
    if (mode != ExposureMode::ContinuousAutoExposure)
        return false;
    // Aperture priority is used whenever probe() found it, even if the node also has the fully
    // automatic item.
    return setControl(V4L2_CID_EXPOSURE_AUTO,
                      exposureAperturePriority_ ? V4L2_EXPOSURE_APERTURE_PRIORITY : V4L2_EXPOSURE_AUTO);
}

} // namespace platform
