#pragma once

#include "capture/sources/CameraCaptureState.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceReadBack.h"
#include "platform/media/capture/CaptureSampleBufferDelegate.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class CaptureAudioDataOutput;
class CaptureConnection;
class CaptureDevice;
class CaptureDeviceInput;
class CaptureSession;
class CaptureStillImageOutput;
class CaptureVideoDataOutput;
}
class Shader;
struct YUVConversion;

// The source that shows the device camera. Its capture session is built, reconfigured and stopped
// on "SourceHandler.startStopQueue"; its frames arrive on "SourceHandler.dispatchQueue", where each
// accepted frame is converted from YCbCr into an RGB render texture of the source size and renders
// one pass at once. While frames do not flow, display-link passes show a waiting countdown.
//
// The capture state (CameraCaptureState) says whether frames flow; only state 2 uses them.
class CameraSource : public Source, public platform::CaptureSampleBufferDelegate {
public:
    CameraSource();
    ~CameraSource() override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // More than one camera is listed.
    static bool hasTwoCameras();
    // The first microphone, or nullptr.
    static std::shared_ptr<platform::CaptureDevice> audioDevice();

    void start() override;
    void stop() override;
    void setCaptureAudio(bool captureAudio) override;
    bool canSwapCameras() const override { return hasTwoCameras(); }
    void swapCameras() override;
    bool takePicture() override;

    // The frame gate: video frames on the render queue, sound on the audio queue.
    void captureOutput(platform::CaptureOutput& output, std::shared_ptr<platform::SampleBuffer> sampleBuffer,
                       const std::shared_ptr<platform::CaptureConnection>& connection) override;
    void startFrame() override;
    void createWaitFrame();
    void queueDisplay() override;
    bool skipBlankFrame() override;
    void flushTexture() override;
    void loadMatrix(std::array<float, 9>& matrix, platform::Size size) override;
    void getTextureInfo(float info[3], platform::Size size) const override;

    // Converts a camera frame or a still (GL lock held); a still's picture pass follows 0.2 s later.
    void processVideoSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer, bool forPicture);
    void processVideoTextureForVideo() { processVideoTextureForPic(false); }
    void processVideoTextureForPicture();
    void processVideoTextureForPic(bool forPicture);
    void convertYUVToRGBOutput();

    // The camera whose side matches `front`, else the default camera (and `front` follows it).
    std::shared_ptr<platform::CaptureDevice> currentDevice();
    bool hasFlash() const override;
    // 0 off, 1 on, 2 automatic, 3 torch.
    void setFlashMode(int mode) override;
    int flashMode() const override;
    bool readyToTakePicture() const override { return state() == CameraCaptureState::running; }
    bool focusOnPoint(platform::Point point) override;
    Metadata metadata() const override;
    bool isCamera() const override { return true; }
    // A copy read back from the converted texture runs from its bottom row up; a four-byte frame's
    // pixels run top down.
    bool dataRowsBottomFirst() const override;
    // An upright webcam rather than a phone-style sensor: its pictures are shown mirrored, upright.
    bool isWebcam() const { return webcam_; }
    bool canTakePicture() const override { return presetPhoto_; }
    platform::Size stillSize() const override;

    bool front() const { return front_; }
    void setFront(bool front) { front_ = front; }
    int state() const { return state_.value(); }
    bool presetPhoto() const { return presetPhoto_; }
    float fillerFrameRatio() const { return fillerFrameRatio_; }
    std::shared_ptr<platform::CaptureSession> captureSession() const;

    // For tests: forgets the side remembered by a swap and whether the access alert was shown.
    static void resetRunStateForTesting();
    // The process-wide conversion target that holds the converted picture.
    static std::shared_ptr<RenderTexture> conversionRenderTexture();

private:
    std::shared_ptr<CameraSource> self();
    void sharedInit();
    void observeSessionNotifications();
    void createCaptureSession();
    bool createCaptureInput();
    void complainAboutCamera();
    void createStillCaptureOutput();
    void createAudioCaptureConnection();
    void setSessionPreset();
    void reconfigureSoundCapture();
    void switchCameraInput();
    void onVideoError();
    void onVideoStart();
    void stillArrived(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer);
    bool uploadPlanes(platform::PixelBuffer& pixels, bool forPicture);
    void releaseSourceData();

    std::atomic<bool> front_{false};
    std::atomic<bool> presetPhoto_{false};
    std::atomic<bool> captureAsYUV_{true};
    std::atomic<bool> webcam_{false};
    std::atomic<float> fillerFrameRatio_{1.0f};
    std::atomic<double> lastCameraFrame_{0};
    std::atomic<bool> fourByteFrameHeld_{false};
    CameraCaptureState state_;

    // The session and its parts: built on the capture queue, read by the frame gate.
    mutable std::mutex sessionMutex_;
    std::shared_ptr<platform::CaptureSession> captureSession_;
    std::shared_ptr<platform::CaptureConnection> audioConnection_, videoConnection_;
    std::shared_ptr<platform::CaptureAudioDataOutput> audioOut_;
    std::shared_ptr<platform::CaptureVideoDataOutput> videoOut_;
    std::shared_ptr<platform::CaptureStillImageOutput> stillOut_;
    std::shared_ptr<platform::CaptureDeviceInput> videoIn_;
    Metadata stillMetadata_;
    bool stillTaken_ = false;

    // Render queue, GL lock.
    const YUVConversion* preferredConversion_ = nullptr;
    std::shared_ptr<Shader> yuvShader_;
    unsigned luminanceTexture_ = 0, chrominanceTexture_ = 0;
    SourceReadBack readBack_;
};
