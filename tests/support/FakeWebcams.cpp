/*
 * Keeps the simulated nodes and answers device calls by looking a node up, by path when it is
 * opened and by descriptor afterwards. One mutex guards the nodes, descriptors and mappings, and
 * one condition variable wakes waiters whenever a call may have changed them. That pairing hands
 * frames over: sendFrame on the test's thread waits for the backend to sit in poll, fills a
 * buffer, then waits until the backend polls again. A stream therefore needs a backend polling on
 * another thread while the test sends.
 */
#include "tests/support/FakeWebcams.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <poll.h>
#include <sys/mman.h>

namespace {

// Limits each of the two waits in sendFrame separately, so one call can block for about ten
// seconds before it answers false.
constexpr auto kHandOver = std::chrono::seconds(5);

int fail(int error)
{
    errno = error;
    return -1;
}

void* failMapping(int error)
{
    errno = error;
    return MAP_FAILED;
}

} // namespace

FakeWebcams::FakeWebcams(std::filesystem::path folder, Nodes nodes, int firstNodeNumber, Frames frames)
    : folder_(std::move(folder)), nodes_(nodes), frames_(frames), nextNodeNumber_(firstNodeNumber)
{
    if (nodes_ == Nodes::Files)
        std::filesystem::create_directories(folder_);
}

FakeWebcams::~FakeWebcams()
{
    // The error code keeps a failed removal from throwing out of the destructor. The check on
    // nodes_ matters as much: a Virtual folder may be the system's own /dev and must not be
    // deleted.
    std::error_code ignored;
    if (nodes_ == Nodes::Files)
        std::filesystem::remove_all(folder_, ignored);
}

std::string FakeWebcams::plugIn(const FakeWebcam& webcam)
{
    std::lock_guard lock(mutex_);
    // Expects mutex_ to be held. Numbers count up and are not reused: starting at 0, a webcam with
    // a metadata node takes video0 and video1, and the next webcam gets video2, even if the first
    // was unplugged.
    auto add = [&](bool metadata) {
        const std::string path = (folder_ / ("video" + std::to_string(nextNodeNumber_++))).string();
        nodesByPath_[path] = std::make_shared<FakeWebcamNode>(path, webcam, metadata);
        pluggedOrder_.push_back(path);
        if (nodes_ == Nodes::Files)
            std::ofstream(path).flush();
        return path;
    };
    const std::string path = add(false);
    if (webcam.metadataNode)
        add(true);
    return path;
}

void FakeWebcams::unplug(const std::string& path)
{
    std::lock_guard lock(mutex_);
    auto unplugged = nodeAt(path);
    if (!unplugged)
        return;
    // The metadata node goes with its camera.
    for (auto& [otherPath, other] : nodesByPath_) {
        // Nodes are matched by busInfo, so webcams plugged in with equal busInfo leave together.
        // They stay in the map, marked as gone, so open descriptors can still be answered and
        // nodePaths still lists them.
        if (other->webcam().busInfo != unplugged->webcam().busInfo)
            continue;
        other->unplug();
        std::error_code ignored;
        if (nodes_ == Nodes::Files)
            std::filesystem::remove(otherPath, ignored);
    }
    changed_.notify_all();
}

std::vector<std::string> FakeWebcams::nodePaths() const
{
    std::lock_guard lock(mutex_);
    return pluggedOrder_;
}

// Callers hold mutex_, which is not recursive, so this must not lock it. It also returns unplugged
// nodes; callers check isGone where that matters.
std::shared_ptr<FakeWebcamNode> FakeWebcams::nodeAt(const std::string& path) const
{
    auto found = nodesByPath_.find(path);
    return found == nodesByPath_.end() ? nullptr : found->second;
}

std::shared_ptr<FakeWebcamNode> FakeWebcams::nodeOf(int fd) const
{
    auto found = descriptors_.find(fd);
    return found == descriptors_.end() ? nullptr : found->second;
}

bool FakeWebcams::sendFrame(const std::string& path)
{
    std::unique_lock lock(mutex_);
    auto node = nodeAt(path);
    if (!node)
        return false;
    // A queued buffer is not enough: requiring a poller proves that the backend has finished with
    // earlier frames and is waiting. A gone node ends the wait early.
    auto waiting = [&] {
        return node->isGone() || (node->isStreaming() && node->hasQueuedBuffer() && node->pollers > 0);
    };
    if (!changed_.wait_for(lock, kHandOver, waiting) || node->isGone())
        return false;
    node->fillNextFrame();
    // Read before the lock is released in the next wait. The pollers count could not show that the
    // frame was taken, because the woken poller still counts until it gets the lock back. If
    // pollWaits is 7 here, only an emptied filled queue and a count of 8 or more end the wait with
    // success.
    const std::uint64_t waitsBefore = node->pollWaits;
    changed_.notify_all();
    auto taken = [&] { return node->isGone() || (!node->hasFilledBuffer() && node->pollWaits > waitsBefore); };
    return changed_.wait_for(lock, kHandOver, taken) && !node->isGone();
}

std::uint32_t FakeWebcams::lastFrameNumber(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    // Answers 0 both when one frame was sent and when none was.
    return node && node->framesSent() > 0 ? node->framesSent() - 1 : 0;
}

FakeWebcams::Format FakeWebcams::format(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node ? node->format() : Format{};
}

bool FakeWebcams::isStreaming(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node && node->isStreaming();
}

std::vector<FakeWebcams::Format> FakeWebcams::formatsSet(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node ? node->formatsSet() : std::vector<Format>{};
}

std::optional<int> FakeWebcams::control(const std::string& path, std::uint32_t id) const
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node ? node->control(id) : std::nullopt;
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

// ---------------------------------------------------------------- the device calls

int FakeWebcams::open(const std::string& path, int)
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    if (!node || node->isGone())
        return fail(ENOENT);
    const int fd = nextDescriptor_++;
    descriptors_[fd] = node;
    return fd;
}

int FakeWebcams::close(int fd)
{
    std::lock_guard lock(mutex_);
    auto node = nodeOf(fd);
    if (!node)
        return fail(EBADF);
    // The node gives up this descriptor's buffers before the entry goes. Closing also works on an
    // unplugged node, so a backend can clean up after losing its camera.
    node->descriptorClosed(fd);
    descriptors_.erase(fd);
    changed_.notify_all();
    return 0;
}

int FakeWebcams::access(const std::string& path, int)
{
    std::lock_guard lock(mutex_);
    auto node = nodeAt(path);
    return node && !node->isGone() ? 0 : fail(ENOENT);
}

int FakeWebcams::ioctl(int fd, unsigned long request, void* argument)
{
    std::lock_guard lock(mutex_);
    auto node = nodeOf(fd);
    if (!node)
        return fail(EBADF);
    if (node->isGone())
        return fail(ENODEV);
    const int result = node->answer(fd, request, argument);
    // A request may queue or take a buffer, or switch streaming, and the waits in sendFrame and
    // poll depend on all of these.
    changed_.notify_all();
    return result;
}

void* FakeWebcams::mmap(std::size_t length, int, int fd, std::int64_t offset)
{
    std::lock_guard lock(mutex_);
    auto node = nodeOf(fd);
    if (!node)
        return failMapping(EBADF);
    if (node->isGone())
        return failMapping(ENODEV);
    auto memory = node->bufferAt(offset, length);
    if (!memory)
        return failMapping(EINVAL);
    // A mapping keeps its memory, also once the buffers are freed.
    mappings_[memory->data()] = memory;
    return memory->data();
}

int FakeWebcams::munmap(void* start, std::size_t)
{
    std::lock_guard lock(mutex_);
    // erase answers how many entries it removed, so an unknown address or a second unmap gives
    // EINVAL.
    return mappings_.erase(start) ? 0 : fail(EINVAL);
}

short FakeWebcams::readiness(const FakeWebcamNode& node)
{
    // Tested first because unplugging leaves the streaming flag and any filled buffers as they
    // were.
    if (node.isGone())
        return POLLERR | POLLHUP | POLLPRI;
    if (!node.isStreaming())
        return POLLERR;
    return node.hasFilledBuffer() ? POLLIN | POLLRDNORM : 0;
}

int FakeWebcams::poll(int fd, short, short& returnedEvents, int timeoutMilliseconds)
{
    std::unique_lock lock(mutex_);
    auto node = nodeOf(fd);
    if (!node) {
        returnedEvents = POLLNVAL;
        return 1;
    }
    returnedEvents = readiness(*node);
    if (returnedEvents == 0 && timeoutMilliseconds != 0) {
        // Both counters change before the notification, since sendFrame's two conditions read
        // them: pollers for the first, pollWaits for the second.
        ++node->pollers;
        ++node->pollWaits;
        changed_.notify_all();
        auto wait = std::chrono::milliseconds(timeoutMilliseconds);
        const bool byItself = frames_ == Frames::AtTheirRate && node->hasQueuedBuffer();
        // The wait is cut to one frame interval: at 30 frames per second and a timeout of 2000 ms
        // it lasts 33 ms. The lower bound of 1 prevents a division by zero while no rate is set.
        if (byItself)
            wait = std::min(wait, std::chrono::milliseconds(1000 / std::max(1, node->format().framesPerSecond)));
        const bool woken = changed_.wait_for(lock, wait, [&] { return readiness(*node) != 0; });
        // The lock was released during the wait, so another thread may have stopped the stream or
        // freed the buffers; both are checked again before filling.
        if (!woken && byItself && node->isStreaming() && node->hasQueuedBuffer())
            node->fillNextFrame();
        --node->pollers;
        // Computed anew so that a frame filled just above is reported by this same call.
        returnedEvents = readiness(*node);
    }
    return returnedEvents ? 1 : 0;
}
