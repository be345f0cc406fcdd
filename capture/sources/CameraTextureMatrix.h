#pragma once

#include "platform/foundation/Geometry.h"

#include <array>

// The texture base matrix of the camera: a 3 x 3 column-major M with texture coordinate
// M x (u, v, 1) for view coordinates u, v from 0 to 1. The picture fills the view, centred and cropped.

// Interface orientations as the main view controller reports them (0 when unknown).
enum InterfaceOrientation {
    orientationUnknown = 0,
    orientationPortrait = 1,
    orientationPortraitUpsideDown = 2,
    orientationLandscapeRight = 3, // the home side to the right
    orientationLandscapeLeft = 4,
};

// How the camera's pictures reach the matrix.
enum class CameraMounting {
    // A phone-style sensor: its frames are landscape, turned by a quarter turn in the portrait
    // orientations and mirrored on the front camera.
    Sensor,
    // A webcam: upright frames facing the user, always drawn as in landscape and mirrored like a
    // front camera, whatever the view's shape.
    UprightMirrored,
};

// The waiting picture of aspect `fillerRatio` (width / height) over a view.
std::array<float, 9> fillerTextureMatrix(float fillerRatio, platform::Size view);

std::array<float, 9> cameraTextureMatrix(CameraMounting mounting, bool front, platform::Size source,
                                         platform::Size view, int orientation);

// The picture is turned by a quarter turn (so width and height swap in its aspect ratio).
inline bool textureMatrixTurnsPicture(const std::array<float, 9>& m) { return m[1] != 0.0f; }
