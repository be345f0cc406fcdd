#pragma once

#include "platform/media/capture/CaptureTypes.h"

#include <cstdint>
#include <vector>

// The picture shown while no camera frames flow: a grey countdown like a film leader. Over a grey
// of 0.8 a darker sector sweeps once a second from straight up, with a black hand at its moving
// edge, black cross hairs, two white rings and a black digit that counts 4, 3, 2, 1, 0 once a second.
namespace CameraWaitFrame {

// The short side is 270 on a tall screen, else 320 on a phone, else 360; the long side 480, upright
// in the portrait orientations.
platform::PixelSize size(bool tallScreen, bool phone, bool portrait);

// The digit shown `elapsed` seconds after the last camera frame.
int digit(double elapsed);
// The sector's sweep in radians, 0 to 2 pi.
float sweep(double elapsed);

// One grey byte a pixel, rows top first.
std::vector<std::uint8_t> draw(int width, int height, double elapsed);

} // namespace CameraWaitFrame
