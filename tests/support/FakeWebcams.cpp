#include "tests/support/FakeWebcams.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <jpeglib.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

using platform::PixelBuffer;
using platform::PixelFormat;
using platform::SyntheticTestPicture;

namespace {

constexpr auto kHandOver = std::chrono::seconds(5);
constexpr std::size_t kPage = 4096;
constexpr int kMostBuffers = 32;
// uvcvideo counts frame intervals in 100 ns.
constexpr std::uint32_t kIntervalUnits = 10'000'000;

constexpr std::uint32_t kExposureMenu[] = {V4L2_EXPOSURE_MANUAL, V4L2_EXPOSURE_APERTURE_PRIORITY};

std::size_t roundUp(std::size_t value, std::size_t step)
{
    return step <= 1 ? value : (value + step - 1) / step * step;
}

bool compressed(std::uint32_t fourcc) { return fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_H264; }

void copyName(std::uint8_t* destination, std::size_t size, const std::string& text)
{
    std::memset(destination, 0, size);
    std::memcpy(destination, text.data(), std::min(size - 1, text.size()));
}

// What a camera of this kind sends: every segment but the Huffman tables, which the decoder must
// supply itself.
std::vector<std::uint8_t> withoutHuffmanTables(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (marker == 0xDA) // the scan runs to the end
            break;
        if (marker != 0xC4)
            out.insert(out.end(), jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + long(at), jpeg.end());
    return out;
}

std::shared_ptr<PixelBuffer> testPicturePlanes(int width, int height, std::uint32_t frame)
{
    auto planes = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height);
    planes->setYCbCrMatrix(platform::YCbCrMatrix::ITU_R_601);
    SyntheticTestPicture::draw(*planes, frame);
    return planes;
}

// Both planes one after the other, every line padded to `bytesPerLine`.
std::vector<std::uint8_t> nv12Frame(int width, int height, std::size_t bytesPerLine, std::uint32_t frame)
{
    auto planes = testPicturePlanes(width, height, frame);
    std::vector<std::uint8_t> bytes(bytesPerLine * std::size_t(height + height / 2), 0xA5);
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < planes->planeHeight(plane); ++y)
            std::memcpy(bytes.data() + (std::size_t(plane * height) + y) * bytesPerLine,
                        planes->baseAddress(plane) + std::size_t(y) * planes->bytesPerRow(plane), std::size_t(width));
    return bytes;
}

std::vector<std::uint8_t> yuyvFrame(int width, int height, std::size_t bytesPerLine, std::uint32_t frame)
{
    auto planes = testPicturePlanes(width, height, frame);
    // Padding holds what the driver left there, never picture.
    std::vector<std::uint8_t> bytes(bytesPerLine * std::size_t(height), 0xA5);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* luma = planes->baseAddress(0) + std::size_t(y) * planes->bytesPerRow(0);
        const std::uint8_t* chroma = planes->baseAddress(1) + std::size_t(y / 2) * planes->bytesPerRow(1);
        std::uint8_t* line = bytes.data() + std::size_t(y) * bytesPerLine;
        for (int x = 0; x < width; x += 2) {
            line[2 * x] = luma[x];
            line[2 * x + 1] = chroma[x];
            line[2 * x + 2] = luma[x + 1];
            line[2 * x + 3] = chroma[x + 1];
        }
    }
    return bytes;
}

// As webcams encode: chroma halved across only (4:2:2).
std::vector<std::uint8_t> mjpegFrame(int width, int height, std::uint32_t frame)
{
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, width, height);
    SyntheticTestPicture::draw(*bgra, frame);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = bgra->baseAddress(0) + std::size_t(info.next_scanline) * bgra->bytesPerRow(0);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> jpeg(output, output + size);
    std::free(output);
    return withoutHuffmanTables(jpeg);
}

} // namespace

FakeWebcam FakeWebcam::yuyv()
{
    FakeWebcam webcam;
    webcam.card = "Integrated Camera: Integrated C";
    webcam.busInfo = "usb-0000:00:14.0-8";
    webcam.modes = {{V4L2_PIX_FMT_YUYV, 640, 480, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 160, 120, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 176, 144, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 320, 240, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 640, 360, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 1280, 720, {10, 5}}};
    webcam.lineAlignment = 256;
    return webcam;
}

FakeWebcam FakeWebcam::mjpeg()
{
    FakeWebcam webcam;
    webcam.card = "HD Pro Webcam C920";
    webcam.busInfo = "usb-0000:00:14.0-2";
    webcam.modes = {{V4L2_PIX_FMT_YUYV, 640, 480, {15, 10}},
                    {V4L2_PIX_FMT_YUYV, 320, 240, {30, 15}},
                    {V4L2_PIX_FMT_H264, 1920, 1080, {30}},
                    {V4L2_PIX_FMT_H264, 640, 480, {30}},
                    {V4L2_PIX_FMT_MJPEG, 1920, 1080, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 1280, 720, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 640, 480, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 320, 240, {30, 15}}};
    webcam.continuousAutoFocus = true;
    return webcam;
}

FakeWebcam FakeWebcam::nv12Steps()
{
    FakeWebcam webcam;
    webcam.card = "Capture Chip Camera";
    webcam.busInfo = "platform:capture-chip";
    webcam.steps = Steps{V4L2_PIX_FMT_NV12, 32, 1280, 16, 32, 720, 16, 30};
    webcam.lineAlignment = 64;
    webcam.metadataNode = false;
    return webcam;
}

struct FakeWebcams::Node {
    enum class BufferState { Dequeued, Queued, Done };
    struct Buffer {
        std::shared_ptr<std::vector<std::uint8_t>> memory;
        BufferState state = BufferState::Dequeued;
        std::uint32_t bytesUsed = 0, sequence = 0;
    };

    std::string path;
    FakeWebcam webcam;
    bool metadata = false;
    bool gone = false;

    FakeWebcam::Mode mode;
    int framesPerSecond = 0;
    std::size_t bytesPerLine = 0, sizeImage = 0;
    std::vector<Streaming> formatsSet;

    std::vector<Buffer> buffers;
    std::size_t bufferLength = 0;
    int bufferOwner = -1;
    std::deque<int> queued, done;
    bool streaming = false;
    std::uint32_t nextFrame = 0, sequence = 0;
    int polling = 0;
    std::uint64_t pollWaits = 0;

    std::map<std::uint32_t, int> controls;

    std::vector<std::uint32_t> formats() const
    {
        if (webcam.steps)
            return {webcam.steps->fourcc};
        std::vector<std::uint32_t> list;
        for (auto& m : webcam.modes)
            if (std::find(list.begin(), list.end(), m.fourcc) == list.end())
                list.push_back(m.fourcc);
        return list;
    }

    static bool onGrid(int value, int minimum, int maximum, int step)
    {
        return value >= minimum && value <= maximum && (value - minimum) % step == 0;
    }

    std::optional<FakeWebcam::Mode> findMode(std::uint32_t fourcc, int width, int height) const
    {
        if (const auto& s = webcam.steps) {
            if (fourcc == s->fourcc && onGrid(width, s->minWidth, s->maxWidth, s->widthStep) &&
                onGrid(height, s->minHeight, s->maxHeight, s->heightStep))
                return FakeWebcam::Mode{fourcc, width, height, {s->framesPerSecond}};
            return std::nullopt;
        }
        for (auto& m : webcam.modes)
            if (m.fourcc == fourcc && m.width == width && m.height == height)
                return m;
        return std::nullopt;
    }

    static int nearestOnGrid(int value, int minimum, int maximum, int step)
    {
        value = std::clamp(value, minimum, maximum);
        return minimum + (value - minimum + step / 2) / step * step;
    }

    // As uvcvideo chooses: an unlisted format becomes the first, a size the listed one nearest in area.
    FakeWebcam::Mode nearestMode(std::uint32_t fourcc, int width, int height) const
    {
        auto listed = formats();
        if (std::find(listed.begin(), listed.end(), fourcc) == listed.end())
            fourcc = listed.front();
        if (const auto& s = webcam.steps)
            return *findMode(fourcc, nearestOnGrid(width, s->minWidth, s->maxWidth, s->widthStep),
                             nearestOnGrid(height, s->minHeight, s->maxHeight, s->heightStep));
        const FakeWebcam::Mode* best = nullptr;
        long long bestDistance = 0;
        for (auto& m : webcam.modes) {
            if (m.fourcc != fourcc)
                continue;
            const long long common = (long long)std::min(m.width, width) * std::min(m.height, height);
            const long long distance = (long long)m.width * m.height + (long long)width * height - 2 * common;
            if (!best || distance < bestDistance)
                best = &m, bestDistance = distance;
        }
        return *best;
    }

    void setMode(const FakeWebcam::Mode& chosen)
    {
        mode = chosen;
        framesPerSecond = chosen.framesPerSecond.front();
        const std::size_t width = std::size_t(chosen.width), height = std::size_t(chosen.height);
        switch (chosen.fourcc) {
        case V4L2_PIX_FMT_YUYV:
            bytesPerLine = roundUp(width * 2, webcam.lineAlignment);
            sizeImage = bytesPerLine * height;
            break;
        case V4L2_PIX_FMT_NV12:
            bytesPerLine = roundUp(width, webcam.lineAlignment);
            sizeImage = bytesPerLine * (height + height / 2);
            break;
        default: // compressed: at most two bytes a pixel
            bytesPerLine = 0;
            sizeImage = width * height * 2;
        }
    }

    void fillFormat(v4l2_pix_format& pix) const
    {
        pix = {};
        pix.width = std::uint32_t(mode.width);
        pix.height = std::uint32_t(mode.height);
        pix.pixelformat = mode.fourcc;
        pix.field = V4L2_FIELD_NONE;
        pix.bytesperline = std::uint32_t(bytesPerLine);
        pix.sizeimage = std::uint32_t(sizeImage);
        pix.colorspace = V4L2_COLORSPACE_SRGB;
    }

    void stopStreaming()
    {
        streaming = false;
        queued.clear();
        done.clear();
        for (auto& buffer : buffers)
            buffer.state = BufferState::Dequeued;
    }

    void freeBuffers()
    {
        stopStreaming();
        buffers.clear();
        bufferLength = 0;
        bufferOwner = -1;
    }
};

FakeWebcams::FakeWebcams(std::filesystem::path folder, Nodes nodes, int firstNodeNumber, Frames frames)
    : folder_(std::move(folder)), nodes_(nodes), frames_(frames), nextNodeNumber_(firstNodeNumber)
{
    if (nodes_ == Nodes::Files)
        std::filesystem::create_directories(folder_);
}

FakeWebcams::~FakeWebcams()
{
    std::error_code ignored;
    if (nodes_ == Nodes::Files)
        std::filesystem::remove_all(folder_, ignored);
}

std::string FakeWebcams::plugIn(const FakeWebcam& webcam)
{
    std::lock_guard lock(mutex_);
    auto add = [&](bool metadata) {
        auto node = std::make_shared<Node>();
        node->path = (folder_ / ("video" + std::to_string(nextNodeNumber_++))).string();
        node->webcam = webcam;
        node->metadata = metadata;
        if (!metadata) {
            node->setMode(node->nearestMode(0, 640, 480)); // the first format, near VGA
            node->controls[V4L2_CID_BRIGHTNESS] = 128;
            node->controls[V4L2_CID_EXPOSURE_AUTO] = V4L2_EXPOSURE_APERTURE_PRIORITY;
            if (webcam.continuousAutoFocus)
                node->controls[V4L2_CID_FOCUS_AUTO] = 1;
        }
        if (nodes_ == Nodes::Files)
            std::ofstream(node->path).flush();
        nodesByPath_[node->path] = node;
        pluggedOrder_.push_back(node->path);
        return node->path;
    };
    const std::string path = add(false);
    if (webcam.metadataNode)
        add(true);
    return path;
}

void FakeWebcams::unplug(const std::string& path)
{
    std::lock_guard lock(mutex_);
    auto node = nodesByPath_.find(path);
    if (node == nodesByPath_.end())
        return;
    // The metadata node goes with its camera.
    for (auto& [otherPath, other] : nodesByPath_)
        if (other->webcam.busInfo == node->second->webcam.busInfo) {
            other->gone = true;
            std::error_code ignored;
            if (nodes_ == Nodes::Files)
                std::filesystem::remove(otherPath, ignored);
        }
    changed_.notify_all();
}

std::shared_ptr<FakeWebcams::Node> FakeWebcams::nodeAt(const std::string& path) const
{
    auto found = nodesByPath_.find(path);
    return found == nodesByPath_.end() ? nullptr : found->second;
}

bool FakeWebcams::sendFrame(const std::string& path)
{
    std::unique_lock lock(mutex_);
    auto node = nodeAt(path);
    if (!node)
        return false;
    auto waiting = [&] { return node->gone || (node->streaming && !node->queued.empty() && node->polling > 0); };
    if (!changed_.wait_for(lock, kHandOver, waiting) || node->gone)
        return false;

    fillNextFrame(*node);
    const std::uint64_t waitsBefore = node->pollWaits;
    changed_.notify_all();

    auto taken = [&] { return node->gone || (node->done.empty() && node->pollWaits > waitsBefore); };
    return changed_.wait_for(lock, kHandOver, taken) && !node->gone;
}

void FakeWebcams::fillNextFrame(Node& node)
{
    const int index = node.queued.front();
    node.queued.pop_front();
    auto& buffer = node.buffers[std::size_t(index)];
    auto bytes = frameBytes(node.mode.fourcc, node.mode.width, node.mode.height, node.bytesPerLine, node.nextFrame);
    bytes.resize(std::min(bytes.size(), buffer.memory->size()));
    std::copy(bytes.begin(), bytes.end(), buffer.memory->begin());
    buffer.bytesUsed = std::uint32_t(bytes.size());
    buffer.sequence = node.sequence++;
    buffer.state = Node::BufferState::Done;
    node.done.push_back(index);
    ++node.nextFrame;
}

std::vector<std::string> FakeWebcams::nodePaths() const
{
    std::lock_guard lock(mutex_);
    return pluggedOrder_;
}

std::uint32_t FakeWebcams::lastFrameNumber(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node && node->nextFrame > 0 ? node->nextFrame - 1 : 0;
}

FakeWebcams::Streaming FakeWebcams::streaming(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    if (!node)
        return {};
    return {node->mode.fourcc, node->mode.width, node->mode.height, node->framesPerSecond, node->streaming};
}

std::vector<FakeWebcams::Streaming> FakeWebcams::formatsSet(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node ? node->formatsSet : std::vector<Streaming>{};
}

int FakeWebcams::control(const std::string& path, std::uint32_t id) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    if (!node || !node->controls.count(id))
        return -1;
    return node->controls.at(id);
}

int FakeWebcams::openDescriptors() const
{
    std::lock_guard lock(mutex_);
    return int(descriptors_.size());
}

int FakeWebcams::liveMappings() const
{
    std::lock_guard lock(mutex_);
    return int(mappings_.size());
}

std::vector<std::uint8_t> FakeWebcams::frameBytes(std::uint32_t fourcc, int width, int height,
                                                  std::size_t bytesPerLine, std::uint32_t frame)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return yuyvFrame(width, height, bytesPerLine, frame);
    case V4L2_PIX_FMT_NV12: return nv12Frame(width, height, bytesPerLine, frame);
    case V4L2_PIX_FMT_MJPEG: return mjpegFrame(width, height, frame);
    default: return std::vector<std::uint8_t>(64, 0); // nothing this layer could decode
    }
}

// ---------------------------------------------------------------- the device calls

int FakeWebcams::open(const std::string& path, int)
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    if (!node || node->gone) {
        errno = ENOENT;
        return -1;
    }
    const int fd = nextDescriptor_++;
    descriptors_[fd] = {node};
    return fd;
}

int FakeWebcams::close(int fd)
{
    std::lock_guard lock(mutex_);
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end()) {
        errno = EBADF;
        return -1;
    }
    auto& node = *found->second.node;
    if (node.bufferOwner == fd)
        node.freeBuffers();
    descriptors_.erase(found);
    changed_.notify_all();
    return 0;
}

int FakeWebcams::access(const std::string& path, int)
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    if (!node || node->gone) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

void* FakeWebcams::mmap(std::size_t length, int, int fd, std::int64_t offset)
{
    std::lock_guard lock(mutex_);
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end()) {
        errno = EBADF;
        return MAP_FAILED;
    }
    auto& node = *found->second.node;
    if (node.gone) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    const std::size_t index = node.bufferLength ? std::size_t(offset) / node.bufferLength : 0;
    if (!node.bufferLength || offset < 0 || std::size_t(offset) % node.bufferLength != 0 ||
        index >= node.buffers.size() || length > node.bufferLength) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    auto memory = node.buffers[index].memory;
    mappings_[memory->data()] = memory;
    return memory->data();
}

int FakeWebcams::munmap(void* start, std::size_t)
{
    std::lock_guard lock(mutex_);
    if (!mappings_.erase(start)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

int FakeWebcams::poll(int fd, short, short& returnedEvents, int timeoutMilliseconds)
{
    std::unique_lock lock(mutex_);
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end()) {
        returnedEvents = POLLNVAL;
        return 1;
    }
    auto node = found->second.node;
    auto ready = [&]() -> short {
        if (node->gone)
            return POLLERR | POLLHUP | POLLPRI;
        if (!node->streaming)
            return POLLERR;
        return node->done.empty() ? 0 : POLLIN | POLLRDNORM;
    };
    returnedEvents = ready();
    if (returnedEvents == 0 && timeoutMilliseconds != 0) {
        ++node->polling;
        ++node->pollWaits;
        changed_.notify_all();
        auto wait = std::chrono::milliseconds(timeoutMilliseconds);
        const bool byItself = frames_ == Frames::AtTheirRate && !node->queued.empty();
        if (byItself)
            wait = std::min(wait, std::chrono::milliseconds(1000 / std::max(1, node->framesPerSecond)));
        if (!changed_.wait_for(lock, wait, [&] { return ready() != 0; }) && byItself && node->streaming &&
            !node->queued.empty())
            fillNextFrame(*node);
        --node->polling;
        returnedEvents = ready();
    }
    return returnedEvents ? 1 : 0;
}

int FakeWebcams::ioctl(int fd, unsigned long request, void* argument)
{
    std::lock_guard lock(mutex_);
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end()) {
        errno = EBADF;
        return -1;
    }
    if (found->second.node->gone) {
        errno = ENODEV;
        return -1;
    }
    const int result = answer(found->second, fd, request, argument);
    changed_.notify_all();
    return result;
}

namespace {

int fail(int error)
{
    errno = error;
    return -1;
}

} // namespace

int FakeWebcams::answer(Descriptor& descriptor, int fd, unsigned long request, void* argument)
{
    Node& node = *descriptor.node;
    const std::uint32_t videoCaps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    const std::uint32_t metaCaps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    auto captureType = [&](std::uint32_t type) { return !node.metadata && type == V4L2_BUF_TYPE_VIDEO_CAPTURE; };

    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto& caps = *static_cast<v4l2_capability*>(argument);
        caps = {};
        copyName(caps.driver, sizeof caps.driver, "uvcvideo");
        copyName(caps.card, sizeof caps.card, node.webcam.card);
        copyName(caps.bus_info, sizeof caps.bus_info, node.webcam.busInfo);
        caps.version = 0x060100;
        caps.capabilities = videoCaps | metaCaps | V4L2_CAP_DEVICE_CAPS;
        caps.device_caps = node.metadata ? metaCaps : videoCaps;
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        auto& description = *static_cast<v4l2_fmtdesc*>(argument);
        if (!captureType(description.type))
            return fail(EINVAL);
        const auto formats = node.formats();
        if (description.index >= formats.size())
            return fail(EINVAL);
        const std::uint32_t fourcc = formats[description.index];
        std::memset(description.reserved, 0, sizeof description.reserved);
        description.pixelformat = fourcc;
        description.flags = compressed(fourcc) ? V4L2_FMT_FLAG_COMPRESSED : 0;
        copyName(description.description, sizeof description.description,
                 fourcc == V4L2_PIX_FMT_YUYV ? "YUYV 4:2:2" : fourcc == V4L2_PIX_FMT_MJPEG ? "Motion-JPEG" : "H.264");
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto& size = *static_cast<v4l2_frmsizeenum*>(argument);
        if (const auto& s = node.webcam.steps; s && !node.metadata) {
            if (size.pixel_format != s->fourcc || size.index != 0)
                return fail(EINVAL);
            size.type = V4L2_FRMSIZE_TYPE_STEPWISE;
            size.stepwise = {std::uint32_t(s->minWidth),  std::uint32_t(s->maxWidth),  std::uint32_t(s->widthStep),
                             std::uint32_t(s->minHeight), std::uint32_t(s->maxHeight), std::uint32_t(s->heightStep)};
            return 0;
        }
        std::uint32_t seen = 0;
        for (auto& m : node.metadata ? std::vector<FakeWebcam::Mode>{} : node.webcam.modes)
            if (m.fourcc == size.pixel_format && seen++ == size.index) {
                size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
                size.discrete = {std::uint32_t(m.width), std::uint32_t(m.height)};
                return 0;
            }
        return fail(EINVAL);
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto& interval = *static_cast<v4l2_frmivalenum*>(argument);
        const auto m = node.findMode(interval.pixel_format, int(interval.width), int(interval.height));
        if (!m || interval.index >= m->framesPerSecond.size())
            return fail(EINVAL);
        interval.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        interval.discrete = {kIntervalUnits / std::uint32_t(m->framesPerSecond[interval.index]), kIntervalUnits};
        return 0;
    }
    case VIDIOC_G_FMT: {
        auto& format = *static_cast<v4l2_format*>(argument);
        if (!captureType(format.type))
            return fail(EINVAL);
        node.fillFormat(format.fmt.pix);
        return 0;
    }
    case VIDIOC_TRY_FMT:
    case VIDIOC_S_FMT: {
        auto& format = *static_cast<v4l2_format*>(argument);
        if (!captureType(format.type))
            return fail(EINVAL);
        auto chosen = node.nearestMode(format.fmt.pix.pixelformat, int(format.fmt.pix.width),
                                       int(format.fmt.pix.height));
        if (request == VIDIOC_TRY_FMT) {
            Node trial;
            trial.webcam = node.webcam;
            trial.setMode(chosen);
            trial.fillFormat(format.fmt.pix);
            return 0;
        }
        if (!node.buffers.empty())
            return fail(EBUSY);
        node.setMode(chosen);
        node.fillFormat(format.fmt.pix);
        node.formatsSet.push_back({chosen.fourcc, chosen.width, chosen.height, node.framesPerSecond, false});
        return 0;
    }
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM: {
        auto& parameters = *static_cast<v4l2_streamparm*>(argument);
        if (!captureType(parameters.type))
            return fail(EINVAL);
        auto& capture = parameters.parm.capture;
        if (request == VIDIOC_S_PARM) {
            if (node.streaming)
                return fail(EBUSY);
            const auto& rates = node.mode.framesPerSecond;
            const double wanted = capture.timeperframe.numerator
                                      ? double(capture.timeperframe.denominator) / capture.timeperframe.numerator
                                      : rates.front();
            node.framesPerSecond = *std::min_element(rates.begin(), rates.end(), [&](int a, int b) {
                return std::abs(a - wanted) < std::abs(b - wanted);
            });
            if (!node.formatsSet.empty())
                node.formatsSet.back().framesPerSecond = node.framesPerSecond;
        }
        capture = {};
        capture.capability = V4L2_CAP_TIMEPERFRAME;
        capture.timeperframe = {kIntervalUnits / std::uint32_t(node.framesPerSecond), kIntervalUnits};
        capture.readbuffers = 0;
        return 0;
    }
    case VIDIOC_REQBUFS: {
        auto& buffers = *static_cast<v4l2_requestbuffers*>(argument);
        if (!captureType(buffers.type) || buffers.memory != V4L2_MEMORY_MMAP)
            return fail(EINVAL);
        if (node.bufferOwner >= 0 && node.bufferOwner != fd)
            return fail(EBUSY);
        if (node.streaming)
            return fail(EBUSY);
        node.freeBuffers();
        if (buffers.count == 0)
            return 0;
        buffers.count = std::clamp<std::uint32_t>(buffers.count, 2, kMostBuffers);
        node.bufferLength = roundUp(node.sizeImage, kPage);
        node.buffers.resize(buffers.count);
        for (auto& buffer : node.buffers)
            buffer.memory = std::make_shared<std::vector<std::uint8_t>>(node.bufferLength);
        node.bufferOwner = fd;
        return 0;
    }
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF:
    case VIDIOC_DQBUF: {
        auto& buffer = *static_cast<v4l2_buffer*>(argument);
        if (!captureType(buffer.type) || buffer.memory != V4L2_MEMORY_MMAP)
            return fail(EINVAL);
        if (node.bufferOwner != fd)
            return fail(node.bufferOwner < 0 ? EINVAL : EBUSY);
        if (request == VIDIOC_DQBUF) {
            if (!node.streaming)
                return fail(EINVAL);
            if (node.done.empty())
                return fail(EAGAIN); // the backend's descriptors never block
            buffer.index = std::uint32_t(node.done.front());
            node.done.pop_front();
        }
        if (buffer.index >= node.buffers.size())
            return fail(EINVAL);
        auto& held = node.buffers[buffer.index];
        if (request == VIDIOC_QBUF) {
            if (held.state != Node::BufferState::Dequeued)
                return fail(EINVAL);
            held.state = Node::BufferState::Queued;
            node.queued.push_back(int(buffer.index));
        } else if (request == VIDIOC_DQBUF) {
            held.state = Node::BufferState::Dequeued;
        }
        buffer.length = std::uint32_t(node.bufferLength);
        buffer.m.offset = std::uint32_t(buffer.index * node.bufferLength);
        buffer.bytesused = request == VIDIOC_DQBUF ? held.bytesUsed : 0;
        buffer.sequence = held.sequence;
        buffer.field = V4L2_FIELD_NONE;
        buffer.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC |
                       (held.state == Node::BufferState::Queued ? V4L2_BUF_FLAG_QUEUED : 0) |
                       (held.state == Node::BufferState::Done ? V4L2_BUF_FLAG_DONE : 0);
        if (mappings_.count(held.memory->data()))
            buffer.flags |= V4L2_BUF_FLAG_MAPPED;
        return 0;
    }
    case VIDIOC_STREAMON:
    case VIDIOC_STREAMOFF: {
        const auto type = *static_cast<int*>(argument);
        if (!captureType(std::uint32_t(type)))
            return fail(EINVAL);
        if (node.bufferOwner != fd)
            return fail(node.bufferOwner < 0 ? EINVAL : EBUSY);
        if (request == VIDIOC_STREAMOFF)
            node.stopStreaming();
        else
            node.streaming = true;
        return 0;
    }
    case VIDIOC_QUERYCTRL: {
        auto& query = *static_cast<v4l2_queryctrl*>(argument);
        if (!node.controls.count(query.id))
            return fail(EINVAL);
        const std::uint32_t id = query.id;
        query = {};
        query.id = id;
        if (id == V4L2_CID_EXPOSURE_AUTO) {
            query.type = V4L2_CTRL_TYPE_MENU;
            query.minimum = 0;
            query.maximum = 3;
            query.default_value = V4L2_EXPOSURE_APERTURE_PRIORITY;
            copyName(query.name, sizeof query.name, "Auto Exposure");
        } else if (id == V4L2_CID_FOCUS_AUTO) {
            query.type = V4L2_CTRL_TYPE_BOOLEAN;
            query.maximum = 1;
            query.default_value = 1;
            copyName(query.name, sizeof query.name, "Focus, Auto");
        } else {
            query.type = V4L2_CTRL_TYPE_INTEGER;
            query.maximum = 255;
            query.default_value = 128;
            copyName(query.name, sizeof query.name, "Brightness");
        }
        query.step = 1;
        return 0;
    }
    case VIDIOC_QUERYMENU: {
        auto& menu = *static_cast<v4l2_querymenu*>(argument);
        if (menu.id != V4L2_CID_EXPOSURE_AUTO || !node.controls.count(menu.id) ||
            std::find(std::begin(kExposureMenu), std::end(kExposureMenu), menu.index) == std::end(kExposureMenu))
            return fail(EINVAL);
        copyName(menu.name, sizeof menu.name,
                 menu.index == V4L2_EXPOSURE_MANUAL ? "Manual Mode" : "Aperture Priority Mode");
        return 0;
    }
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL: {
        auto& control = *static_cast<v4l2_control*>(argument);
        auto value = node.controls.find(control.id);
        if (value == node.controls.end())
            return fail(EINVAL);
        if (request == VIDIOC_G_CTRL) {
            control.value = value->second;
            return 0;
        }
        const bool menuItem = std::find(std::begin(kExposureMenu), std::end(kExposureMenu),
                                        std::uint32_t(control.value)) != std::end(kExposureMenu);
        if ((control.id == V4L2_CID_EXPOSURE_AUTO && !menuItem) ||
            (control.id == V4L2_CID_FOCUS_AUTO && (control.value < 0 || control.value > 1)))
            return fail(EINVAL);
        value->second = control.value;
        return 0;
    }
    default: return fail(ENOTTY);
    }
}
