#pragma once

#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {

class Clock;
class PixelBuffer;

// How a SyntheticCamera behaves.
struct SyntheticCameraConfiguration {
    // 0, 1 (a front camera) or 2 (front, then back).
    int cameraCount = 2;
    // What each camera lists; by default the four preset sizes.
    std::vector<PixelSize> frameSizes = {{480, 360}, {640, 480}, {1280, 720}, {1920, 1080}};
    PixelSize stillSize = {3264, 2448};
    // From a stream's start() to its first frame.
    double startupDelay = 0.5;
    // From a still request to its completion.
    double stillDelay = 0.3;
    // The attachment of YCbCr frames; None leaves it off.
    YCbCrMatrix matrix = YCbCrMatrix::ITU_R_601;
    // Bytes added to every row, so consumers must honour the row stride.
    int rowPadding = 64;
    bool hasMicrophone = true;
    double toneFrequency = 440.0;
    int audioBlockFrames = 1024;
    CaptureDeviceCapabilities frontCapabilities = {};
    CaptureDeviceCapabilities backCapabilities = {
        .hasFlash = true, .hasTorch = true, .flashAuto = true, .focusPointOfInterest = true,
        .singleAutoFocus = true, .continuousAutoFocus = true, .exposurePointOfInterest = true,
        .continuousAutoExposure = true};
    // nullptr reads Clock::current() at each use.
    std::shared_ptr<Clock> clock;
    bool pumpsOnOwnThread = false;
};

// A capture backend without hardware: cameras that draw SyntheticTestPicture and a microphone that
// plays a sine, all timed on a platform::Clock. The test picture is the scene in front of a device
// held as currentDeviceOrientation() says: each camera delivers it turned as its sensor would
// (SensorTurn), so that the camera texture matrix shows it upright.
//
// Nothing moves by itself unless the configuration says so: tests call pump() after moving a
// ManualClock (start-ups, frames at the stream's rate, sound blocks and stills fall due on that
// clock), or deliverFrame() for one frame at once. The application lets a thread of its own pump.
// Stills complete on CaptureStillImageOutput::completionQueue().
class SyntheticCamera final : public CaptureBackend, public std::enable_shared_from_this<SyntheticCamera> {
public:
    using Configuration = SyntheticCameraConfiguration;

    enum class Fault {
        AccessRefused,            // device inputs fail with CaptureError::NotAuthorized
        InputError,               // device inputs fail with CaptureError::DeviceNotAvailable
        NoStill,                  // stills complete without a picture
        ConfigurationLockRefused, // lockForConfiguration fails
    };

    static constexpr int kSampleRate = 44100;

    static std::shared_ptr<SyntheticCamera> create();
    static std::shared_ptr<SyntheticCamera> create(Configuration configuration);
    ~SyntheticCamera() override;

    std::string name() const override { return "synthetic"; }
    std::vector<std::shared_ptr<CaptureDevice>> devices() override;
    const Configuration& configuration() const { return configuration_; }

    void setFault(Fault fault, bool active);
    bool hasFault(Fault fault) const;
    // Every started stream fails as if the hardware went away.
    void injectRuntimeError();
    void beginInterruption();
    void endInterruption();

    // Runs whatever fell due on the clock: start-ups, at most one frame per camera stream (the
    // newest: frames missed while nobody pumped are skipped), sound blocks and stills.
    void pump();
    // One frame now on every started camera stream; answers how many streams got one.
    int deliverFrame();
    std::uint64_t framesDelivered() const { return framesDelivered_; }
    // Streams opened and not yet stopped.
    int activeStreamCount() const;

    double now() const;

    // For the devices.
    std::unique_ptr<CaptureDeviceStream> openStream(const CaptureDevice& device, const CaptureStreamRequest& request,
                                                    std::shared_ptr<CaptureStreamSink> sink);

    struct Tag {};
    SyntheticCamera(Tag, Configuration configuration);

private:
    struct Stream;
    class StreamHandle;
    friend class StreamHandle;

    void makeDevices();
    void startThread();
    void startStream(Stream& stream);
    void stopStream(const std::shared_ptr<Stream>& stream);
    void requestStill(const std::shared_ptr<Stream>& stream, PixelFormat format, StillCompletion completion);
    void pumpStream(Stream& stream, double now);
    void deliverVideo(Stream& stream, double now);
    void deliverAudio(Stream& stream, double now);
    // The test picture as the camera at `position` delivers it with the device held as it is now.
    std::shared_ptr<PixelBuffer> sensorPicture(CaptureDevicePosition position, PixelFormat format, PixelSize size,
                                               std::uint32_t frame) const;
    void completeDueStills(Stream& stream, double now, bool all);

    Configuration configuration_;
    std::vector<std::shared_ptr<CaptureDevice>> devices_;
    std::set<Fault> faults_;
    mutable std::mutex faultMutex_;
    // Held while pumping and while streams come and go; recursive because a delivery may stop
    // the session that receives it.
    mutable std::recursive_mutex pumpMutex_;
    std::vector<std::shared_ptr<Stream>> streams_;
    bool interrupted_ = false;
    std::atomic<std::uint64_t> framesDelivered_{0};

    std::thread thread_;
    std::mutex threadMutex_;
    std::condition_variable threadWake_;
    bool quitting_ = false;
};

} // namespace platform
