/*
 * Works out how a camera's frame is turned for a given way of holding the device, and copies a
 * picture into a frame with that turn. copyTurned() first has the planes checked, then walks the
 * frame's pixels and asks scenePixel() where each one comes from. Each plane is handled by its own
 * size, so chroma turns by the same formula as luma.
 */
#include "platform/media/capture/SensorTurn.h"

#include "platform/media/capture/PixelBuffer.h"

#include <cstring>
#include <utility>

namespace platform {

namespace {

// The pixel of a w x h scene that lands at (x, y) of the turned frame.
std::pair<int, int> scenePixel(SensorTurn turn, int x, int y, int w, int h)
{
    switch (turn) {
    case SensorTurn::None:
        return {x, y};
    case SensorTurn::HalfTurn:
        return {w - 1 - x, h - 1 - y};
    case SensorTurn::QuarterClockwise:
        // w and h are the scene's, so the turned frame is h wide and w high. With a 4x3 scene,
        // frame pixel (0, 0) reads scene pixel (0, 2): a clockwise turn brings the bottom left
        // corner to the top left.
        return {y, h - 1 - x};
    case SensorTurn::QuarterAnticlockwise:
        return {w - 1 - y, x};
    }
    return {x, y};
}

bool planesFit(const PixelBuffer& scene, const PixelBuffer& frame, SensorTurn turn)
{
    if (scene.format() != frame.format() || scene.planeCount() != frame.planeCount())
        return false;
    // Once the sides match after this exchange, each position scenePixel() answers lies inside the
    // scene's plane.
    const bool exchanged = exchangesSides(turn);
    for (int plane = 0; plane < scene.planeCount(); ++plane) {
        const int w = exchanged ? scene.planeHeight(plane) : scene.planeWidth(plane);
        const int h = exchanged ? scene.planeWidth(plane) : scene.planeHeight(plane);
        if (w != frame.planeWidth(plane) || h != frame.planeHeight(plane))
            return false;
    }
    return true;
}

} // namespace

SensorTurn sensorTurn(CaptureDevicePosition position, DeviceOrientation held)
{
    const bool front = position == CaptureDevicePosition::Front;
    switch (held) {
    case DeviceOrientation::LandscapeHomeRight:
        return front ? SensorTurn::HalfTurn : SensorTurn::None;
    case DeviceOrientation::LandscapeHomeLeft:
        return front ? SensorTurn::None : SensorTurn::HalfTurn;
    // The upright poses turn both cameras' frames alike; only the landscape ones depend on the
    // position.
    case DeviceOrientation::PortraitUpsideDown:
        return SensorTurn::QuarterClockwise;
    case DeviceOrientation::Portrait:
    case DeviceOrientation::Unknown:
        break;
    }
    return SensorTurn::QuarterAnticlockwise;
}

bool copyTurned(PixelBuffer& scene, PixelBuffer& frame, SensorTurn turn)
{
    if (!planesFit(scene, frame, turn))
        return false;
    // A return added between here and the unlocks would leave both buffers locked.
    scene.lockBaseAddress();
    frame.lockBaseAddress();
    for (int plane = 0; plane < scene.planeCount(); ++plane) {
        const int bytes = scene.bytesPerPixel(plane);
        const int sceneWidth = scene.planeWidth(plane), sceneHeight = scene.planeHeight(plane);
        for (int y = 0; y < frame.planeHeight(plane); ++y) {
            std::uint8_t* out = frame.baseAddress(plane) + std::size_t(y) * frame.bytesPerRow(plane);
            for (int x = 0; x < frame.planeWidth(plane); ++x, out += bytes) {
                const auto [sx, sy] = scenePixel(turn, x, y, sceneWidth, sceneHeight);
                std::memcpy(out, scene.baseAddress(plane) + std::size_t(sy) * scene.bytesPerRow(plane) +
                                     std::size_t(sx) * bytes,
                            bytes);
            }
        }
    }
    frame.unlockBaseAddress();
    scene.unlockBaseAddress();
    return true;
}

} // namespace platform
