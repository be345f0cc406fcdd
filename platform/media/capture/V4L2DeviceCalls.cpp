/*
 * Forwards V4L2 device work to the kernel and libv4l2, keeping no state of its own. A node is
 * opened and polled with plain system calls, while ioctl, mapping and closing go through libv4l2,
 * which recognises the descriptors adopted for streaming.
 */
#include "platform/media/capture/V4L2DeviceCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <libv4l2.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

class SystemDeviceCalls final : public V4L2DeviceCalls {
public:
    int open(const std::string& path, int flags) override { return ::open(path.c_str(), flags); }
    // This layer converts by itself; libv4l2's emulated formats would only add copies.
    int adoptForStreaming(int fd) override { return v4l2_fd_open(fd, V4L2_DISABLE_CONVERSION); }
    int close(int fd) override { return v4l2_close(fd); }
    int ioctl(int fd, unsigned long request, void* argument) override { return v4l2_ioctl(fd, request, argument); }
    void* mmap(std::size_t length, int protection, int fd, std::int64_t offset) override
    {
        return v4l2_mmap(nullptr, length, protection, MAP_SHARED, fd, offset);
    }
    int munmap(void* start, std::size_t length) override { return v4l2_munmap(start, length); }
    int poll(int fd, short events, short& returnedEvents, int timeoutMilliseconds) override
    {
        pollfd waiting{fd, events, 0};
        const int ready = ::poll(&waiting, 1, timeoutMilliseconds);
        // A timeout leaves revents at 0, so the caller can tell error flags from mere silence.
        returnedEvents = waiting.revents;
        return ready;
    }
    int access(const std::string& path, int mode) override { return ::access(path.c_str(), mode); }
};

} // namespace

int V4L2DeviceCalls::request(int fd, unsigned long request, void* argument)
{
    int result;
    // Only EINTR is retried; any other errno reaches the caller, including the EAGAIN that a
    // non-blocking dequeue gives when no buffer is filled.
    do
        result = ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

std::shared_ptr<V4L2DeviceCalls> V4L2DeviceCalls::system()
{
    // The object has no members, so one shared instance can serve any number of devices.
    static const auto calls = std::make_shared<SystemDeviceCalls>();
    return calls;
}

} // namespace platform
