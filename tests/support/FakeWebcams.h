#pragma once

#include "platform/media/capture/V4L2DeviceCalls.h"
#include "tests/support/FakeWebcam.h"
#include "tests/support/FakeWebcamNode.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Webcams as the kernel's V4L2 driver presents them, answering the V4L2 backend's device calls:
// their nodes (named video<N> in a folder), capabilities, formats, frame sizes and intervals,
// controls, and memory-mapped streaming buffers.
//
// Frames come when the test sends them, or by themselves at the node's rate: each is the synthetic
// test picture of the next frame number, packed as the node streams it (FakeWebcamFrames). A
// webcam can be unplugged: its nodes go, and open descriptors then fail as the kernel fails them
// (ENODEV, and poll answering an error and a hang-up).
class FakeWebcams final : public platform::V4L2DeviceCalls {
public:
    enum class Nodes {
        Files,   // empty files in a folder of the webcams' own, removed with them
        Virtual, // paths only, for a folder that is not ours
    };
    enum class Frames { WhenSent, AtTheirRate };
    using Format = FakeWebcamNode::Format;

    explicit FakeWebcams(std::filesystem::path folder, Nodes nodes = Nodes::Files, int firstNodeNumber = 0,
                         Frames frames = Frames::WhenSent);
    ~FakeWebcams() override;

    const std::filesystem::path& folder() const { return folder_; }
    // Plugs a webcam in; answers the path of its video node.
    std::string plugIn(const FakeWebcam& webcam);
    void unplug(const std::string& path);
    // Every node path, in the order they were plugged in.
    std::vector<std::string> nodePaths() const;

    // Fills the oldest buffer the streaming node has queued with the next frame and waits until the
    // backend has taken it and is waiting for another; false when it did not come to that in a few
    // seconds (no stream, or the backend stopped taking frames).
    bool sendFrame(const std::string& path);
    // The frame number of the last frame sent (the first is 0).
    std::uint32_t lastFrameNumber(const std::string& path) const;

    // The node's format and rate now, whether it streams, and every format set on it so far.
    Format format(const std::string& path) const;
    bool isStreaming(const std::string& path) const;
    std::vector<Format> formatsSet(const std::string& path) const;
    std::optional<int> control(const std::string& path, std::uint32_t id) const;
    // Descriptors and mappings the backend has not given back.
    int openDescriptors() const;
    int liveMappings() const;

    int open(const std::string& path, int flags) override;
    int adoptForStreaming(int fd) override { return fd; }
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    void* mmap(std::size_t length, int protection, int fd, std::int64_t offset) override;
    int munmap(void* start, std::size_t length) override;
    int poll(int fd, short events, short& returnedEvents, int timeoutMilliseconds) override;
    int access(const std::string& path, int mode) override;

private:
    std::shared_ptr<FakeWebcamNode> nodeAt(const std::string& path) const;
    std::shared_ptr<FakeWebcamNode> nodeOf(int fd) const;
    // What poll answers for the node now: 0 while nothing happened.
    static short readiness(const FakeWebcamNode& node);

    std::filesystem::path folder_;
    Nodes nodes_;
    Frames frames_;
    int nextNodeNumber_;
    int nextDescriptor_ = 1000;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<FakeWebcamNode>> nodesByPath_;
    std::vector<std::string> pluggedOrder_;
    std::map<int, std::shared_ptr<FakeWebcamNode>> descriptors_;
    std::map<void*, std::shared_ptr<FakeWebcamNode::Memory>> mappings_;
};
