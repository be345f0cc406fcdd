#pragma once

#include <span>

// `--source synthetic|v4l2 [--frames N] [--effect NAME] [--size WxH] --out OUT.png`: runs the camera
// source headless into a GL view whose scene is the effect (NormalEffect unless named), as `--effect`
// draws it, and writes what the view presented after N camera frames as PNG. The synthetic camera
// runs on a manual clock; a V4L2 camera in real time.
int cameraCommand(std::span<char* const> arguments);
