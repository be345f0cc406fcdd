/*
 * Plays the driver's side of one V4L2 node in memory. answer() hands each request to a handler,
 * which returns 0, or sets errno and returns -1 as ioctl does. Setting a format fixes the mode and
 * its layout, and requesting buffers allocates them from that layout. A buffer then goes from
 * dequeued to queued, is filled by fillNextFrame(), and is dequeued again. The descriptor that
 * requested the buffers owns them until it frees them or closes. A metadata node describes itself
 * but refuses the capture requests.
 */
#include "tests/support/FakeWebcamNode.h"

#include "tests/support/FakeWebcamFrames.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <linux/videodev2.h>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::uint32_t kFewestBuffers = 2, kMostBuffers = 32;
// uvcvideo counts frame intervals in 100 ns.
constexpr std::uint32_t kIntervalUnits = 10'000'000;
// Menu indices 1 and 3; indices 0 and 2 are holes that queryMenu() and accessControl() refuse.
constexpr std::uint32_t kExposureMenu[] = {V4L2_EXPOSURE_MANUAL, V4L2_EXPOSURE_APERTURE_PRIORITY};

int fail(int error)
{
    errno = error;
    return -1;
}

std::size_t roundUp(std::size_t value, std::size_t step)
{
    // Rounds up by whole steps: 352 with step 256 gives 512. A step of 0 or 1 leaves the value
    // alone and avoids dividing by zero.
    return step <= 1 ? value : (value + step - 1) / step * step;
}

bool compressed(std::uint32_t fourcc) { return fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_H264; }

bool onGrid(int value, int minimum, int maximum, int step)
{
    // Steps count from the minimum, not from zero.
    return value >= minimum && value <= maximum && (value - minimum) % step == 0;
}

int nearestOnGrid(int value, int minimum, int maximum, int step)
{
    value = std::clamp(value, minimum, maximum);
    // Adding half a step rounds to the nearest point, ties upward: with minimum 32 and step 16,
    // 100 becomes 96 and 40 becomes 48. The result stays within the maximum only if that is itself
    // on the grid.
    return minimum + (value - minimum + step / 2) / step * step;
}

bool isExposureMenuItem(std::uint32_t item)
{
    return std::find(std::begin(kExposureMenu), std::end(kExposureMenu), item) != std::end(kExposureMenu);
}

void copyName(std::uint8_t* destination, std::size_t size, const std::string& text)
{
    std::memset(destination, 0, size);
    // Copying at most size - 1 bytes into cleared memory keeps the text terminated. The 31
    // characters of the yuyv() card name just fit its 32 bytes.
    std::memcpy(destination, text.data(), std::min(size - 1, text.size()));
}

const char* formatName(std::uint32_t fourcc)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return "YUYV 4:2:2";
    case V4L2_PIX_FMT_NV12: return "Y/UV 4:2:0";
    case V4L2_PIX_FMT_MJPEG: return "Motion-JPEG";
    default: return "H.264";
    }
}

} // namespace

FakeWebcamNode::FakeWebcamNode(std::string path, FakeWebcam webcam, bool metadata)
    : path_(std::move(path)), webcam_(std::move(webcam)), metadata_(metadata)
{
    // A metadata node gets no mode and no controls, so control requests on it fail with EINVAL.
    if (metadata_)
        return;
    setMode(nearestMode(0, 640, 480)); // the first format, near VGA
    controls_[V4L2_CID_BRIGHTNESS] = 128;
    controls_[V4L2_CID_EXPOSURE_AUTO] = V4L2_EXPOSURE_APERTURE_PRIORITY;
    if (webcam_.continuousAutoFocus)
        controls_[V4L2_CID_FOCUS_AUTO] = 1;
}

// The request number alone decides what `argument` is cast to, so the caller must pass the
// structure that belongs to it. An unhandled request gives ENOTTY, as from the kernel.
int FakeWebcamNode::answer(int fd, unsigned long request, void* argument)
{
    switch (request) {
    case VIDIOC_QUERYCAP: return queryCapability(*static_cast<v4l2_capability*>(argument));
    case VIDIOC_ENUM_FMT: return enumerateFormat(*static_cast<v4l2_fmtdesc*>(argument));
    case VIDIOC_ENUM_FRAMESIZES: return enumerateFrameSize(*static_cast<v4l2_frmsizeenum*>(argument));
    case VIDIOC_ENUM_FRAMEINTERVALS: return enumerateFrameInterval(*static_cast<v4l2_frmivalenum*>(argument));
    case VIDIOC_G_FMT: return currentFormat(*static_cast<v4l2_format*>(argument));
    case VIDIOC_TRY_FMT: return negotiateFormat(*static_cast<v4l2_format*>(argument), false);
    case VIDIOC_S_FMT: return negotiateFormat(*static_cast<v4l2_format*>(argument), true);
    case VIDIOC_G_PARM: return streamParameters(*static_cast<v4l2_streamparm*>(argument), false);
    case VIDIOC_S_PARM: return streamParameters(*static_cast<v4l2_streamparm*>(argument), true);
    case VIDIOC_REQBUFS: return requestBuffers(fd, *static_cast<v4l2_requestbuffers*>(argument));
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF:
    case VIDIOC_DQBUF: return handleBuffer(fd, request, *static_cast<v4l2_buffer*>(argument));
    case VIDIOC_STREAMON: return switchStreaming(fd, *static_cast<std::uint32_t*>(argument), true);
    case VIDIOC_STREAMOFF: return switchStreaming(fd, *static_cast<std::uint32_t*>(argument), false);
    case VIDIOC_QUERYCTRL: return queryControl(*static_cast<v4l2_queryctrl*>(argument));
    case VIDIOC_QUERYMENU: return queryMenu(*static_cast<v4l2_querymenu*>(argument));
    case VIDIOC_G_CTRL: return accessControl(*static_cast<v4l2_control*>(argument), false);
    case VIDIOC_S_CTRL: return accessControl(*static_cast<v4l2_control*>(argument), true);
    default: return fail(ENOTTY);
    }
}

void FakeWebcamNode::descriptorClosed(int fd)
{
    // Closing a descriptor that does not own the buffers leaves a running stream untouched.
    if (bufferOwner_ == fd)
        freeBuffers();
}

std::shared_ptr<FakeWebcamNode::Memory> FakeWebcamNode::bufferAt(std::int64_t offset, std::size_t length) const
{
    // The check for a zero length comes first, because the remainder below would otherwise divide
    // by zero.
    if (!bufferLength_ || offset < 0 || std::size_t(offset) % bufferLength_ != 0 || length > bufferLength_)
        return nullptr;
    // Reverses the offsets handleBuffer() gives out: with buffers of 614400 bytes, offset 1228800
    // is buffer 2. The shared pointer lets the memory outlive freeBuffers() while a mapping holds
    // it.
    const std::size_t index = std::size_t(offset) / bufferLength_;
    return index < buffers_.size() ? buffers_[index].memory : nullptr;
}

void FakeWebcamNode::fillNextFrame()
{
    // Needs at least one queued buffer; the caller has to make sure of that, as front() on an
    // empty queue is undefined.
    const int index = queued_.front();
    queued_.pop_front();
    auto& buffer = buffers_[std::size_t(index)];
    auto bytes = fakeWebcamFrame(mode_.fourcc, mode_.width, mode_.height, layout_.bytesPerLine, nextFrame_++);
    // Cuts a frame that is larger than the buffer. A shorter one leaves old bytes behind it, which
    // is why bytesUsed records the real length.
    bytes.resize(std::min(bytes.size(), buffer.memory->size()));
    std::copy(bytes.begin(), bytes.end(), buffer.memory->begin());
    buffer.bytesUsed = std::uint32_t(bytes.size());
    buffer.sequence = sequence_++;
    buffer.state = BufferState::Filled;
    // Filled buffers are handed out in this order, oldest first.
    filled_.push_back(index);
}

std::optional<int> FakeWebcamNode::control(std::uint32_t id) const
{
    auto found = controls_.find(id);
    return found == controls_.end() ? std::nullopt : std::optional(found->second);
}

// ---------------------------------------------------------------- modes

std::vector<std::uint32_t> FakeWebcamNode::formats() const
{
    if (metadata_)
        return {};
    if (webcam_.steps)
        return {webcam_.steps->fourcc};
    // Keeps the order of first appearance: mjpeg() gives YUYV, H.264, MJPEG. The first entry
    // doubles as the fallback in nearestMode().
    std::vector<std::uint32_t> listed;
    for (auto& mode : webcam_.modes)
        if (std::find(listed.begin(), listed.end(), mode.fourcc) == listed.end())
            listed.push_back(mode.fourcc);
    return listed;
}

std::optional<FakeWebcam::Mode> FakeWebcamNode::findMode(std::uint32_t fourcc, int width, int height) const
{
    // With a grid present, the list of modes is not consulted, and a matching size becomes a mode
    // with one rate.
    if (const auto& s = webcam_.steps) {
        if (fourcc == s->fourcc && onGrid(width, s->minWidth, s->maxWidth, s->widthStep) &&
            onGrid(height, s->minHeight, s->maxHeight, s->heightStep))
            return FakeWebcam::Mode{fourcc, width, height, {s->framesPerSecond}};
        return std::nullopt;
    }
    for (auto& mode : webcam_.modes)
        if (mode.fourcc == fourcc && mode.width == width && mode.height == height)
            return mode;
    return std::nullopt;
}

// As uvcvideo chooses: an unlisted format becomes the first, a size the listed one nearest in area.
FakeWebcam::Mode FakeWebcamNode::nearestMode(std::uint32_t fourcc, int width, int height) const
{
    // The webcam must offer at least one format, since the fallback takes the front of this list.
    const auto listed = formats();
    if (std::find(listed.begin(), listed.end(), fourcc) == listed.end())
        fourcc = listed.front();
    // Dereferencing is valid because both sizes were just moved onto the grid, provided the
    // maximum sizes lie on it too.
    if (const auto& s = webcam_.steps)
        return *findMode(fourcc, nearestOnGrid(width, s->minWidth, s->maxWidth, s->widthStep),
                         nearestOnGrid(height, s->minHeight, s->maxHeight, s->heightStep));
    const FakeWebcam::Mode* best = nullptr;
    long long bestDistance = 0;
    for (auto& mode : webcam_.modes) {
        if (mode.fourcc != fourcc)
            continue;
        // The distance is the area the two sizes do not share when laid corner on corner. For 800
        // × 600 on yuyv(), 640 × 480 scores 307200 + 480000 - 614400 = 172800 and 1280 × 720
        // scores 441600, so 640 × 480 wins.
        const long long common = (long long)std::min(mode.width, width) * std::min(mode.height, height);
        const long long distance = (long long)mode.width * mode.height + (long long)width * height - 2 * common;
        // The strict comparison lets the mode listed first win a tie.
        if (!best || distance < bestDistance)
            best = &mode, bestDistance = distance;
    }
    // Not null: the format came from this same list, so at least one mode matched.
    return *best;
}

FakeWebcamNode::Layout FakeWebcamNode::layoutOf(const FakeWebcam::Mode& mode) const
{
    const std::size_t width = std::size_t(mode.width), height = std::size_t(mode.height);
    const std::size_t alignment = std::size_t(webcam_.lineAlignment);
    switch (mode.fourcc) {
    case V4L2_PIX_FMT_YUYV: {
        // Two bytes a pixel before padding: 176 × 144 with alignment 256 gives lines of 512 bytes
        // and an image of 73728.
        const std::size_t line = roundUp(width * 2, alignment);
        return {line, line * height};
    }
    case V4L2_PIX_FMT_NV12: {
        // One byte a pixel in a line; the chroma plane adds half as many lines of the same length.
        const std::size_t line = roundUp(width, alignment);
        return {line, line * (height + height / 2)};
    }
    default: return {0, width * height * 2}; // compressed: at most two bytes a pixel
    }
}

void FakeWebcamNode::setMode(const FakeWebcam::Mode& mode)
{
    mode_ = mode;
    // Falls back to the mode's default rate, so a rate chosen earlier is lost and has to be set
    // again after the format.
    framesPerSecond_ = mode.framesPerSecond.front();
    layout_ = layoutOf(mode);
}

// Works from the mode passed in rather than the current one, so a format can be tried without
// being adopted.
void FakeWebcamNode::describe(const FakeWebcam::Mode& mode, v4l2_pix_format& pix) const
{
    const Layout layout = layoutOf(mode);
    pix = {};
    pix.width = std::uint32_t(mode.width);
    pix.height = std::uint32_t(mode.height);
    pix.pixelformat = mode.fourcc;
    pix.field = V4L2_FIELD_NONE;
    pix.bytesperline = std::uint32_t(layout.bytesPerLine);
    pix.sizeimage = std::uint32_t(layout.sizeImage);
    pix.colorspace = V4L2_COLORSPACE_SRGB;
}

// ---------------------------------------------------------------- buffers

void FakeWebcamNode::stopStreaming()
{
    // Frames not yet collected are dropped and all buffers return to the application, which must
    // queue them again before the next stream can deliver.
    streaming_ = false;
    queued_.clear();
    filled_.clear();
    for (auto& buffer : buffers_)
        buffer.state = BufferState::Dequeued;
}

void FakeWebcamNode::freeBuffers()
{
    stopStreaming();
    buffers_.clear();
    bufferLength_ = 0;
    // No owner: the next descriptor to request buffers may have them.
    bufferOwner_ = -1;
}

bool FakeWebcamNode::isCaptureType(std::uint32_t type) const
{
    // Handlers that check the type through here refuse everything on a metadata node.
    return !metadata_ && type == V4L2_BUF_TYPE_VIDEO_CAPTURE;
}

int FakeWebcamNode::ownsBuffers(int fd) const
{
    if (bufferOwner_ == fd)
        return 0;
    // EINVAL when nobody has requested buffers yet, EBUSY when another descriptor holds them.
    return fail(bufferOwner_ < 0 ? EINVAL : EBUSY);
}

// ---------------------------------------------------------------- requests

int FakeWebcamNode::queryCapability(v4l2_capability& capability) const
{
    const std::uint32_t video = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    const std::uint32_t meta = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    capability = {};
    copyName(capability.driver, sizeof capability.driver, "uvcvideo");
    copyName(capability.card, sizeof capability.card, webcam_.card);
    copyName(capability.bus_info, sizeof capability.bus_info, webcam_.busInfo);
    capability.version = 0x060100;
    // `capabilities` speaks for the whole device and is the same on both nodes; `device_caps` is
    // what tells the picture node from the metadata node.
    capability.capabilities = video | meta | V4L2_CAP_DEVICE_CAPS;
    capability.device_caps = metadata_ ? meta : video;
    return 0;
}

int FakeWebcamNode::enumerateFormat(v4l2_fmtdesc& description) const
{
    const auto listed = formats();
    if (!isCaptureType(description.type) || description.index >= listed.size())
        return fail(EINVAL);
    const std::uint32_t fourcc = listed[description.index];
    // Fields are written singly rather than clearing the structure, because type and index are the
    // caller's input and must survive.
    std::memset(description.reserved, 0, sizeof description.reserved);
    description.pixelformat = fourcc;
    description.flags = compressed(fourcc) ? V4L2_FMT_FLAG_COMPRESSED : 0;
    copyName(description.description, sizeof description.description, formatName(fourcc));
    return 0;
}

int FakeWebcamNode::enumerateFrameSize(v4l2_frmsizeenum& size) const
{
    if (metadata_)
        return fail(EINVAL);
    if (const auto& s = webcam_.steps) {
        // A grid is a single entry, so index 1 already ends the enumeration.
        if (size.pixel_format != s->fourcc || size.index != 0)
            return fail(EINVAL);
        size.type = V4L2_FRMSIZE_TYPE_STEPWISE;
        size.stepwise = {std::uint32_t(s->minWidth),  std::uint32_t(s->maxWidth),  std::uint32_t(s->widthStep),
                         std::uint32_t(s->minHeight), std::uint32_t(s->maxHeight), std::uint32_t(s->heightStep)};
        return 0;
    }
    // Counts sizes within the requested format, since the increment runs on a format match alone:
    // index 1 of MJPEG on mjpeg() is 1280 × 720.
    std::uint32_t seen = 0;
    for (auto& mode : webcam_.modes)
        if (mode.fourcc == size.pixel_format && seen++ == size.index) {
            size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
            size.discrete = {std::uint32_t(mode.width), std::uint32_t(mode.height)};
            return 0;
        }
    return fail(EINVAL);
}

int FakeWebcamNode::enumerateFrameInterval(v4l2_frmivalenum& interval) const
{
    const auto mode = metadata_ ? std::nullopt
                                : findMode(interval.pixel_format, int(interval.width), int(interval.height));
    if (!mode || interval.index >= mode->framesPerSecond.size())
        return fail(EINVAL);
    interval.type = V4L2_FRMIVAL_TYPE_DISCRETE;
    // Seconds per frame as a fraction, rounded down: 30 frames a second becomes 333333 / 10000000.
    // Read back, that is slightly more than 30.
    interval.discrete = {kIntervalUnits / std::uint32_t(mode->framesPerSecond[interval.index]), kIntervalUnits};
    return 0;
}

int FakeWebcamNode::currentFormat(v4l2_format& format) const
{
    if (!isCaptureType(format.type))
        return fail(EINVAL);
    describe(mode_, format.fmt.pix);
    return 0;
}

int FakeWebcamNode::negotiateFormat(v4l2_format& format, bool set)
{
    if (!isCaptureType(format.type))
        return fail(EINVAL);
    auto& pix = format.fmt.pix;
    const auto chosen = nearestMode(pix.pixelformat, int(pix.width), int(pix.height));
    if (set) {
        // Existing buffers were sized for the current layout, so the format stays locked until
        // they are freed.
        if (!buffers_.empty())
            return fail(EBUSY);
        setMode(chosen);
        // Keeps a history of the formats set. `this->` is needed because the parameter hides the
        // method of the same name.
        formatsSet_.push_back(this->format());
    }
    describe(chosen, pix);
    return 0;
}

int FakeWebcamNode::streamParameters(v4l2_streamparm& parameters, bool set)
{
    if (!isCaptureType(parameters.type))
        return fail(EINVAL);
    auto& capture = parameters.parm.capture;
    if (set) {
        if (streaming_)
            return fail(EBUSY);
        const auto& rates = mode_.framesPerSecond;
        // The rate is the inverse of the interval. A zero numerator states no wish and selects the
        // mode's default, which also avoids a division by zero.
        const double wanted = capture.timeperframe.numerator
                                  ? double(capture.timeperframe.denominator) / capture.timeperframe.numerator
                                  : rates.front();
        // Takes the closest rate, the earlier one on a tie: 1/20 s against {30, 15} differs by 10
        // and 5, so 15 is chosen. This also absorbs the rounding of the intervals reported.
        framesPerSecond_ = *std::min_element(rates.begin(), rates.end(), [&](int a, int b) {
            return std::abs(a - wanted) < std::abs(b - wanted);
        });
        // Amends the latest format record instead of adding one; before any format has been set
        // there is none to amend.
        if (!formatsSet_.empty())
            formatsSet_.back().framesPerSecond = framesPerSecond_;
    }
    // Reading and setting both answer with the rate in effect, which may differ from the one asked
    // for.
    capture = {};
    capture.capability = V4L2_CAP_TIMEPERFRAME;
    capture.timeperframe = {kIntervalUnits / std::uint32_t(framesPerSecond_), kIntervalUnits};
    return 0;
}

int FakeWebcamNode::requestBuffers(int fd, v4l2_requestbuffers& request)
{
    if (!isCaptureType(request.type) || request.memory != V4L2_MEMORY_MMAP)
        return fail(EINVAL);
    // Another descriptor's buffers cannot be taken over, and even the owner must stop the stream
    // first.
    if ((bufferOwner_ >= 0 && bufferOwner_ != fd) || streaming_)
        return fail(EBUSY);
    // Buffers still mapped stay with their mappings.
    freeBuffers();
    // A count of zero is the way to release the buffers; the node is left without an owner.
    if (request.count == 0)
        return 0;
    // The caller reads the granted number back: 1 becomes 2 and 100 becomes 32.
    request.count = std::clamp(request.count, kFewestBuffers, kMostBuffers);
    // Whole pages keep every buffer's offset usable for mmap, which accepts page multiples: 3072
    // bytes become 4096.
    bufferLength_ = roundUp(layout_.sizeImage, kPage);
    buffers_.resize(request.count);
    for (auto& buffer : buffers_)
        buffer.memory = std::make_shared<Memory>(bufferLength_);
    bufferOwner_ = fd;
    return 0;
}

int FakeWebcamNode::handleBuffer(int fd, unsigned long request, v4l2_buffer& buffer)
{
    if (!isCaptureType(buffer.type) || buffer.memory != V4L2_MEMORY_MMAP)
        return fail(EINVAL);
    if (ownsBuffers(fd) < 0)
        return -1;
    // Dequeuing ignores the index passed in and answers with that of the oldest filled buffer.
    if (request == VIDIOC_DQBUF) {
        if (!streaming_)
            return fail(EINVAL);
        if (filled_.empty())
            return fail(EAGAIN); // the backend's descriptors never block
        buffer.index = std::uint32_t(filled_.front());
        filled_.pop_front();
        buffers_[buffer.index].state = BufferState::Dequeued;
    }
    // For querying and queuing the index comes from the caller, so it is checked before use.
    if (buffer.index >= buffers_.size())
        return fail(EINVAL);
    auto& held = buffers_[buffer.index];
    if (request == VIDIOC_QBUF) {
        // Refuses a buffer that is already queued or still waiting to be collected, which would
        // otherwise stand in the queues twice.
        if (held.state != BufferState::Dequeued)
            return fail(EINVAL);
        held.state = BufferState::Queued;
        queued_.push_back(int(buffer.index));
    }
    buffer.length = std::uint32_t(bufferLength_);
    // The offset to pass to mmap; bufferAt() turns it back into the buffer.
    buffer.m.offset = std::uint32_t(buffer.index * bufferLength_);
    buffer.bytesused = request == VIDIOC_DQBUF ? held.bytesUsed : 0;
    buffer.sequence = held.sequence;
    buffer.field = V4L2_FIELD_NONE;
    // Reflects the state after the request: a buffer just queued reports QUEUED, one just dequeued
    // neither flag.
    buffer.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | (held.state == BufferState::Queued ? V4L2_BUF_FLAG_QUEUED : 0) |
                   (held.state == BufferState::Filled ? V4L2_BUF_FLAG_DONE : 0);
    return 0;
}

int FakeWebcamNode::switchStreaming(int fd, std::uint32_t type, bool on)
{
    if (!isCaptureType(type))
        return fail(EINVAL);
    if (ownsBuffers(fd) < 0)
        return -1;
    // Buffers queued before the start keep their place and are filled first.
    if (on)
        streaming_ = true;
    else
        stopStreaming();
    return 0;
}

int FakeWebcamNode::queryControl(v4l2_queryctrl& query) const
{
    // Saved because clearing the structure wipes the id too. Clearing also sets each control's
    // minimum to 0.
    const std::uint32_t id = query.id;
    if (!controls_.count(id))
        return fail(EINVAL);
    query = {};
    query.id = id;
    query.step = 1;
    if (id == V4L2_CID_EXPOSURE_AUTO) {
        query.type = V4L2_CTRL_TYPE_MENU;
        // The highest menu index, not the number of items; callers find the holes by asking
        // queryMenu() for each index.
        query.maximum = 3;
        query.default_value = V4L2_EXPOSURE_APERTURE_PRIORITY;
        copyName(query.name, sizeof query.name, "Auto Exposure");
    } else if (id == V4L2_CID_FOCUS_AUTO) {
        query.type = V4L2_CTRL_TYPE_BOOLEAN;
        query.maximum = query.default_value = 1;
        copyName(query.name, sizeof query.name, "Focus, Auto");
    } else {
        query.type = V4L2_CTRL_TYPE_INTEGER;
        query.maximum = 255;
        query.default_value = 128;
        copyName(query.name, sizeof query.name, "Brightness");
    }
    return 0;
}

int FakeWebcamNode::queryMenu(v4l2_querymenu& menu) const
{
    if (menu.id != V4L2_CID_EXPOSURE_AUTO || !controls_.count(menu.id) || !isExposureMenuItem(menu.index))
        return fail(EINVAL);
    copyName(menu.name, sizeof menu.name,
             menu.index == V4L2_EXPOSURE_MANUAL ? "Manual Mode" : "Aperture Priority Mode");
    return 0;
}

int FakeWebcamNode::accessControl(v4l2_control& control, bool set)
{
    auto value = controls_.find(control.id);
    if (value == controls_.end())
        return fail(EINVAL);
    if (!set) {
        control.value = value->second;
        return 0;
    }
    // The limits match what queryControl() reports: exposure takes 1 or 3, focus 0 or 1,
    // brightness 0 to 255. A negative exposure turns into a huge unsigned number and matches no
    // item.
    const bool valid = control.id == V4L2_CID_EXPOSURE_AUTO ? isExposureMenuItem(std::uint32_t(control.value))
                       : control.id == V4L2_CID_FOCUS_AUTO  ? control.value == 0 || control.value == 1
                                                            : control.value >= 0 && control.value <= 255;
    // A menu item that does not exist is an invalid argument, a number outside its limits a range
    // error; the stored value stays as it was.
    if (!valid)
        return fail(control.id == V4L2_CID_EXPOSURE_AUTO ? EINVAL : ERANGE);
    value->second = control.value;
    return 0;
}
