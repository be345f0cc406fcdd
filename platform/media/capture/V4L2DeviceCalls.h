#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Every call the V4L2 backend makes of a device node, so that a simulated node can stand in for
// the kernel's. Each answers as its system call does: -1 (or MAP_FAILED) with errno set.
//
// The system's calls go through libv4l2: a descriptor handed to adoptForStreaming is libv4l2's
// from then on (its plugins and quirks apply), and any other passes straight to the kernel.
class V4L2DeviceCalls {
public:
    virtual ~V4L2DeviceCalls() = default;

    virtual int open(const std::string& path, int flags) = 0;
    // Answers the descriptor to stream with, in place of `fd`.
    virtual int adoptForStreaming(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual void* mmap(std::size_t length, int protection, int fd, std::int64_t offset) = 0;
    virtual int munmap(void* start, std::size_t length) = 0;
    // As poll(2) on the one descriptor; `returnedEvents` is set when the answer is above 0.
    virtual int poll(int fd, short events, short& returnedEvents, int timeoutMilliseconds) = 0;
    virtual int access(const std::string& path, int mode) = 0;

    // ioctl, tried again when a signal interrupted it.
    int request(int fd, unsigned long request, void* argument);

    static std::shared_ptr<V4L2DeviceCalls> system();
};

} // namespace platform
