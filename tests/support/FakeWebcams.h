#pragma once

#include "platform/media/capture/V4L2DeviceCalls.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What one simulated webcam offers, in the order its driver lists it.
struct FakeWebcam {
    struct Mode {
        std::uint32_t fourcc = 0;
        int width = 0, height = 0;
        std::vector<int> framesPerSecond; // the first is the mode's default
    };

    // Any size on a grid, in one format, instead of a list.
    struct Steps {
        std::uint32_t fourcc = 0;
        int minWidth = 0, maxWidth = 0, widthStep = 1;
        int minHeight = 0, maxHeight = 0, heightStep = 1;
        int framesPerSecond = 30;
    };

    std::string card, busInfo;
    std::vector<Mode> modes; // formats are listed in the order of their first mode
    std::optional<Steps> steps;
    int lineAlignment = 1;   // an uncompressed line's bytes are rounded up to a multiple of this
    bool continuousAutoFocus = false;
    // uvcvideo gives every camera a second node that streams metadata, not pictures.
    bool metadataNode = true;

    // An uncompressed camera: YUYV only, its large mode slow, its lines padded.
    static FakeWebcam yuyv();
    // A compressed camera: MJPEG at every size at full rate, a slow YUYV at the small ones, and H.264
    // besides; with auto focus. Its MJPEG frames carry no Huffman tables, as such cameras send them.
    static FakeWebcam mjpeg();
    // A camera behind a capture chip rather than USB: NV12 at any size on a grid of 16, lines padded.
    static FakeWebcam nv12Steps();
};

// Webcams as the kernel's V4L2 driver presents them, answering the V4L2 backend's device calls:
// their nodes (named video<N> in a folder), capabilities, formats, frame sizes and intervals,
// controls, and memory-mapped streaming buffers.
//
// Frames come when the test sends them, or by themselves at the node's rate: each is the synthetic
// test picture of the next frame number, packed as the node streams (YUYV lines padded to the
// webcam's alignment; MJPEG encoded 4:2:2 with libjpeg-turbo). A webcam can be unplugged: its nodes
// go, and open descriptors then fail as the kernel fails them (ENODEV, and poll answering an error
// and a hang-up).
class FakeWebcams final : public platform::V4L2DeviceCalls {
public:
    enum class Nodes {
        Files,   // empty files in a folder of the webcams' own, removed with them
        Virtual, // paths only, for a folder that is not ours
    };
    enum class Frames { WhenSent, AtTheirRate };

    explicit FakeWebcams(std::filesystem::path folder, Nodes nodes = Nodes::Files, int firstNodeNumber = 0,
                         Frames frames = Frames::WhenSent);
    ~FakeWebcams() override;

    const std::filesystem::path& folder() const { return folder_; }
    // Plugs a webcam in; answers the path of its video node.
    std::string plugIn(const FakeWebcam& webcam);
    void unplug(const std::string& path);

    // Fills the oldest buffer the streaming node has queued with the next frame and waits until the
    // backend has taken it and is waiting for another; false when it did not come to that in a few
    // seconds (no stream, or the backend stopped taking frames).
    bool sendFrame(const std::string& path);
    // The frame number of the last frame sent (the first is 0).
    std::uint32_t lastFrameNumber(const std::string& path) const;

    // What the node streams now (the last format set), and its frame rate.
    struct Streaming {
        std::uint32_t fourcc = 0;
        int width = 0, height = 0;
        int framesPerSecond = 0;
        bool on = false;
    };
    Streaming streaming(const std::string& path) const;
    // The formats set on the node so far, in order.
    std::vector<Streaming> formatsSet(const std::string& path) const;
    int control(const std::string& path, std::uint32_t id) const;
    // Descriptors and mappings the backend has not given back.
    int openDescriptors() const;
    int liveMappings() const;

    // The node paths, in the order they were plugged in.
    std::vector<std::string> nodePaths() const;

    // The packed bytes of a frame as the node would send it.
    static std::vector<std::uint8_t> frameBytes(std::uint32_t fourcc, int width, int height, std::size_t bytesPerLine,
                                                std::uint32_t frame);

    int open(const std::string& path, int flags) override;
    int adoptForStreaming(int fd) override { return fd; }
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    void* mmap(std::size_t length, int protection, int fd, std::int64_t offset) override;
    int munmap(void* start, std::size_t length) override;
    int poll(int fd, short events, short& returnedEvents, int timeoutMilliseconds) override;
    int access(const std::string& path, int mode) override;

private:
    struct Node;
    struct Descriptor {
        std::shared_ptr<Node> node;
    };

    std::shared_ptr<Node> nodeAt(const std::string& path) const;
    // Fills the oldest queued buffer with the next frame.
    void fillNextFrame(Node& node);
    int answer(Descriptor& descriptor, int fd, unsigned long request, void* argument);

    std::filesystem::path folder_;
    Nodes nodes_;
    Frames frames_;
    int nextNodeNumber_ = 0;
    int nextDescriptor_ = 1000;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<Node>> nodesByPath_;
    std::vector<std::string> pluggedOrder_;
    std::map<int, Descriptor> descriptors_;
    std::map<void*, std::shared_ptr<std::vector<std::uint8_t>>> mappings_;
};
