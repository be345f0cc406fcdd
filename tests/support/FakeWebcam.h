#pragma once

#include <cstdint>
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
    int lineAlignment = 1; // an uncompressed line's bytes are rounded up to a multiple of this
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
