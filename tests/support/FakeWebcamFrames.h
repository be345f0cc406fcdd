#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of frame number `frame` of the synthetic test picture as a webcam sends it in `fourcc`:
// YUYV and NV12 lines padded to `bytesPerLine` (BT.601, video range); MJPEG encoded 4:2:2 without
// Huffman tables. Formats this layer cannot decode give a few bytes of nothing.
std::vector<std::uint8_t> fakeWebcamFrame(std::uint32_t fourcc, int width, int height, std::size_t bytesPerLine,
                                          std::uint32_t frame);
