#pragma once

#include "platform/foundation/DeviceOrientation.h"
#include "platform/media/capture/CaptureTypes.h"

namespace platform {

class PixelBuffer;

// How a camera sensor fixed in a hand-held device shows an upright scene in its frames, turned
// as seen with rows top first; the synthetic cameras deliver their frames so. The frames stay
// landscape whichever way the device is held: the back camera's are upright in landscape with the
// home side to the right, and turning the device turns them the other way. The front camera looks
// the other way, so the same landscape pose gives it a half turn and turning the device turns its
// frames the opposite way to the back camera's.
// Neither mirrors: a front camera's picture is mirrored where it is shown, not in the sensor.
enum class SensorTurn { None, HalfTurn, QuarterClockwise, QuarterAnticlockwise };

// An unknown pose counts as portrait; a camera of unspecified position as a back camera.
SensorTurn sensorTurn(CaptureDevicePosition position, DeviceOrientation held);

inline bool exchangesSides(SensorTurn turn)
{
    return turn == SensorTurn::QuarterClockwise || turn == SensorTurn::QuarterAnticlockwise;
}

// Copies `scene` into `frame` turned by `turn`, plane by plane (NV12's chroma pairs move whole).
// False, with `frame` untouched, unless both have the same format and `frame` has the scene's
// size, exchanged for a quarter turn.
bool copyTurned(PixelBuffer& scene, PixelBuffer& frame, SensorTurn turn);

} // namespace platform
