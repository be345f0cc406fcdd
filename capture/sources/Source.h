#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/MediaTime.h"
#include "platform/media/FaceFeature.h"

namespace platform {
class DisplayLink;
class PixelBuffer;
class SampleBuffer;
class VideoTexture;
class VideoTextureCache;
}
class FaceDetection;
class GLViewInterface;
class VideoWriterInterface;

// The base of every picture source. It paces rendering (its display link starts render passes on
// "SourceHandler.dispatchQueue" and drops ticks that find a pass in flight), holds the current
// picture (a GL texture of the source size on texture unit 0 during a pass, optionally a CPU copy
// in sourceData) and answers what the GL view, the writers and the effects ask about the picture.
//
// Threads: start, stop and the ticks run on the main thread; display and processSampleBuffer on the
// render queue. Every GL use takes the GL lock of the view's context first.
class Source : public platform::Object, public platform::Coding, public std::enable_shared_from_this<Source> {
public:
    using Metadata = std::map<std::string, std::string>;

    Source();
    ~Source() override;

    static int standardWidth() { return 360; }
    static int standardHeight() { return 480; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    virtual void start();
    virtual void stop();
    virtual bool canSwapCameras() const { return false; }
    virtual void swapCameras() {}
    // Stops and starts the source once after a capture-session error raised the flag.
    virtual void restartSession();
    // The display-link tick, on the main thread.
    virtual void queueDisplay();
    virtual void load();
    // One display-link render pass, on the render queue.
    virtual void display();
    virtual bool skipBlankFrame() { return false; }
    // Fills the 3 x 3 column-major texture base matrix for a view of `size`; here the identity.
    virtual void loadMatrix(std::array<float, 9>& matrix, platform::Size size);
    // The 4-byte pixel at normalised (x, y), each wrapped once into range; (0, 0) when still outside.
    // nullptr when there is no CPU copy.
    std::uint8_t* getPixelAtX(float x, float y) const;
    // Uploads a four-byte (BGRA) frame and renders a pass with it.
    virtual void processSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer, bool forPicture);
    // The process-wide texture cache that makes GL textures of pixel buffers; needs the GL lock.
    static platform::VideoTextureCache& textureCache();
    // Releases the held four-byte sample buffer and its texture; needs the GL lock.
    virtual void flushTexture();
    bool gotSourceData() const { return sourceData_ != nullptr; }
    virtual void calcAverage();
    virtual void dragX(float /*x*/, float /*y*/) {}
    virtual void zoom(float /*scale*/) {}
    virtual bool hasMotion() const { return true; }
    // Asks for a separate full-size still; false when none is taken.
    virtual bool takePicture() { return false; }
    // At the start of every pass.
    virtual void startFrame();
    virtual void startRecording();
    virtual void setCaptureAudio(bool captureAudio);
    virtual bool hasFlash() const { return false; }
    virtual void setFlashMode(int /*mode*/) {}
    // 2: automatic.
    virtual int flashMode() const { return 2; }
    virtual bool readyToTakePicture() const { return true; }
    virtual bool focusOnPoint(platform::Point /*point*/) { return false; }
    virtual Metadata metadata() const { return {}; }
    virtual void setMetadata(const Metadata& /*metadata*/) {}
    // The photo-library access prompt, then the microphone prompt (main thread).
    virtual void askForAuthorization();
    virtual void askForAudioAccess();
    virtual bool isCamera() const { return false; }
    virtual bool isImage() const { return false; }
    virtual bool isVideo() const { return false; }
    virtual bool canTakePicture() const { return false; }
    virtual platform::Size stillSize() const;
    // {x scale, y scale, average}: the longer side of the picture gets the scale above 1.
    virtual void getTextureInfo(float info[3], platform::Size size) const;
    // Width over height (inverse when dataRotated); a picture without area counts as square.
    virtual float aspectRatio() const;

    int redOffset() const { return redOffset_; }
    int greenOffset() const { return greenOffset_; }
    int blueOffset() const { return blueOffset_; }
    float average() const { return average_; }
    const std::uint8_t* sourceData() const { return sourceData_; }
    int dataWidth() const { return dataWidth_; }
    int dataHeight() const { return dataHeight_; }
    int dataRowSkip() const { return dataRowSkip_; }
    bool dataRotated() const { return dataRotated_; }
    bool gotStillFrame() const { return gotStillFrame_; }
    bool loaded() const { return loaded_; }
    bool animating() const { return animating_; }
    unsigned textureName() const { return textureName_; }

    std::shared_ptr<GLViewInterface> view() const;
    virtual void setView(std::shared_ptr<GLViewInterface> view);
    std::shared_ptr<VideoWriterInterface> videoWriter() const;
    void setVideoWriter(std::shared_ptr<VideoWriterInterface> writer);
    platform::MediaTime videoPresentationTime() const;
    void setVideoPresentationTime(platform::MediaTime time);
    bool fillerFrame() const { return fillerFrame_; }
    void setFillerFrame(bool filler) { fillerFrame_ = filler; }
    bool captureAudio() const { return captureAudio_; }
    std::int64_t frameNumber() const { return frameNumber_; }
    int yFlip() const { return yFlip_; }
    void setYFlip(int yFlip) { yFlip_ = yFlip; }
    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    int destFrameBuffer() const { return destFrameBuffer_; }
    void setDestFrameBuffer(int framebuffer) { destFrameBuffer_ = framebuffer; }
    bool takingPictureOrVideo() const { return takingPictureOrVideo_; }
    void setTakingPictureOrVideo(bool taking) { takingPictureOrVideo_ = taking; }
    // The faces last found, in the source's pixels with y counting up from the picture's bottom row
    // (for a source other than a still picture whose texture is stored bottom row first, down from
    // its top: the effects count such sources' rows from the top); written by the face detection's
    // queue, read by the render pass.
    std::vector<platform::FaceFeature> faceFeatures() const;
    void setFaceFeatures(std::vector<platform::FaceFeature> faces);
    // The CPU copy's rows run from the picture's bottom row up (as GL numbers texture rows).
    virtual bool dataRowsBottomFirst() const { return false; }
    // Changes whenever the picture does: here every pass brings a new one.
    virtual std::uint64_t pictureVersion() const { return std::uint64_t(frameNumber_.load()); }
    // Off: effects that ask for faces get those set by hand (tools and checks).
    void setDetectsFaces(bool detects) { detectsFaces_ = detects; }
    // Waits until the faces of the picture handed to the detector last are in; called once the
    // render queue is idle (the tool between passes, tests).
    void finishFaceDetection();
    platform::Size stillSizeNeeded() const;
    void setStillSizeNeeded(platform::Size size);
    bool readyToRecord() const { return readyToRecord_; }
    void setReadyToRecord(bool ready) { readyToRecord_ = ready; }
    // The one-shot flag that a capture-session error raises; the next tick restarts the source.
    bool restartSessionRequested() const { return restartSession_; }
    void setRestartSessionRequested(bool requested) { restartSession_ = requested; }

    // Frames delivered by the camera and movie sources, read by the frame-rate line.
    static void countDeliveredFrame();
    // Answers the count and starts again from 0.
    static int takeDeliveredFrameCount();

    // Whether the photo-library and microphone prompts were shown in this run (tests reset them).
    static bool photoPromptShown();
    static bool audioPromptShown();
    static void resetPromptFlagsForTesting();

protected:
    void setOffsets(int red, int green, int blue);
    void setAverage(float average) { average_ = average; }
    // Points at pixels the subclass keeps alive: 4 bytes a pixel, rows of rowSkip pixels.
    void setSourceData(std::uint8_t* data, int width, int height, int rowSkip);
    void setSourceSize(int width, int height);
    // Keeps the value without telling observers, for a subclass that announces the change itself.
    void storeCaptureAudio(bool captureAudio);
    void setDataRotated(bool rotated) { dataRotated_ = rotated; }
    void setTextureName(unsigned name) { textureName_ = name; }
    void setLoaded(bool loaded) { loaded_ = loaded; }
    void countFrame() { ++frameNumber_; }
    // The pass for the current picture: true when the view accepted it.
    bool renderPass(bool forPicture);
    // Between the effects' drawing and presenting: when an effect asked for faces during the pass,
    // hands the CPU copy to the face detection unless it is still busy with an earlier one.
    void lookForFacesIfAsked();

private:
    bool uploadSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer);
    void unlockImageBuffer();
    void deleteOwnTexture();

    std::atomic<float> average_{0};
    int redOffset_ = 0, greenOffset_ = 0, blueOffset_ = 0;
    int dataWidth_ = 0, dataHeight_ = 0, dataRowSkip_ = 0;
    std::atomic<int> sourceWidth_{0}, sourceHeight_{0};
    std::atomic<int> yFlip_{1};
    std::uint8_t* sourceData_ = nullptr;
    std::atomic<std::int64_t> frameNumber_{0};
    std::atomic<unsigned> textureName_{0};
    std::atomic<int> destFrameBuffer_{0};
    std::atomic<bool> animating_{false};
    std::atomic<bool> restartSession_{false};
    std::atomic<bool> gotStillFrame_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> dataRotated_{false};
    std::atomic<bool> fillerFrame_{false};
    std::atomic<bool> captureAudio_{false};
    std::atomic<bool> takingPictureOrVideo_{false};
    std::atomic<bool> readyToRecord_{false};
    std::atomic<bool> detectsFaces_{true};

    // Guards the shared references and compound values below.
    mutable std::mutex mutex_;
    std::shared_ptr<GLViewInterface> view_;
    std::shared_ptr<VideoWriterInterface> videoWriter_;
    platform::MediaTime videoPresentationTime_;
    std::vector<platform::FaceFeature> faceFeatures_;
    platform::Size stillSizeNeeded_;

    std::unique_ptr<platform::DisplayLink> displayLink_;  // main thread only
    std::unique_ptr<FaceDetection> faceDetection_;         // made at the first ask, render queue
    std::optional<std::uint64_t> facesLookedFor_;          // the picture version last handed over

    // The four-byte frame held from its upload until the next flush (render queue, GL lock).
    std::shared_ptr<platform::SampleBuffer> storedSampleBuffer_;
    std::shared_ptr<platform::PixelBuffer> imageBuffer_;
    std::shared_ptr<platform::VideoTexture> sampleBufferTexture_;
    bool imageBufferLocked_ = false;
};
