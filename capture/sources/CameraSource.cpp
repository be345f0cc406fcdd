/*
 * Runs a camera from session to screen. start() builds the capture session on the start/stop
 * queue, and each later rebuild or stop goes through that same queue in order. Buffers enter at
 * captureOutput(), pass the gate in state_, are uploaded as two planes, converted to RGB in a
 * shared texture and drawn; stills take the same path with the drawing put off. Display ticks draw
 * a waiting picture while no frames may be used. sessionMutex_ guards the session's parts and the
 * still's metadata, and GL work on frames holds the context's GLLock.
 */
#include "capture/sources/CameraSource.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/CameraPresets.h"
#include "capture/sources/CameraStillSize.h"
#include "capture/sources/CameraTextureMatrix.h"
#include "capture/sources/CameraWaitFrame.h"
#include "capture/sources/FaceDetection.h"
#include "capture/sources/RecordingAudioInterface.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/YUVConversion.h"
#include "capture/writers/VideoWriterInterface.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/GLError.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/capture/CaptureAudioDataOutput.h"
#include "platform/media/capture/CaptureConnection.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureError.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/CaptureStillImageOutput.h"
#include "platform/media/capture/CaptureVideoDataOutput.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/V4L2CaptureDevice.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

#include <GLES2/gl2.h>

#include <algorithm>

VANTOR_REGISTER_CLASS(CameraSource, Source);

namespace {

// Process-wide for the run: the side chosen by the last swap, and whether the access alert was shown.
std::atomic<bool> sideRemembered{false};
// Means something only once sideRemembered is set. Writers store this first and the flag second,
// so whoever sees the flag also sees the side that belongs to it.
std::atomic<bool> rememberedFront{false};
std::atomic<bool> accessAlertShown{false};

// Seconds between a still's colour conversion and the pass that draws it. The two are separate
// tasks, and the converted picture stays in the shared conversion texture in between.
constexpr double pictureConversionDelay = 0.2;
// A scene that wants passes between camera frames gets them only right after a frame or once frames
// have stopped for a while, so they never compete with a flowing camera.
constexpr double interFrameWindow = 1.0 / 15.0;
constexpr double interFrameStall = 1.0;

double now() { return platform::Clock::current().now(); }

void leaveBreadcrumb(std::string_view text) { platform::CrashReporter::shared().leaveBreadcrumb(text); }

// One texture serves all camera sources. It is handed out as a reference so that renderTextureIn()
// can fill the empty slot at first use; until then conversionRenderTexture() answers null.
std::shared_ptr<RenderTexture>& conversionTextureSlot() {
    static std::shared_ptr<RenderTexture> texture;
    return texture;
}

// Kept apart from the conversion texture because the read-back draws from that one into this one,
// and GL cannot sample a texture while rendering into it.
std::shared_ptr<RenderTexture>& readBackTextureSlot() {
    static std::shared_ptr<RenderTexture> texture;
    return texture;
}

std::shared_ptr<RenderTexture> renderTextureIn(std::shared_ptr<RenderTexture>& slot) {
    if (!slot) slot = RenderTexture::cachedRenderTexture();
    return slot;
}

// GLES 2 samples a texture whose sides are not powers of two only when it is clamped and filtered
// without mipmaps. Camera planes can have such sizes, and the default settings would make them
// read as black.
void setClampedLinear(unsigned target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int interfaceOrientation() { return MainViewControllerInterface::current()->statusBarOrientation(); }

} // namespace

CameraSource::CameraSource() {
    // A guess that sharedInit() may replace with the side of the last swap, so it has to be set
    // before that call.
    front_ = hasTwoCameras();
    sharedInit();
}

CameraSource::~CameraSource() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void CameraSource::encodeWithCoder(platform::KeyedArchiver& coder) const { coder.encodeBool(front_, "front"); }

bool CameraSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    // The archived side gives way to one chosen by a swap during this run, which sharedInit() puts
    // in its place.
    front_ = coder.decodeBool("front");
    sharedInit();
    return true;
}

void CameraSource::sharedInit() {
    if (sideRemembered) front_ = bool(rememberedFront);
    state_.set(CameraCaptureState::stopped);
    // Selects the two-plane path for both video frames and stills. With false, the outputs are set
    // to BGRA and the buffers go to processSampleBuffer() instead.
    captureAsYUV_ = true;
}

std::shared_ptr<CameraSource> CameraSource::self() {
    return std::static_pointer_cast<CameraSource>(shared_from_this());
}

bool CameraSource::hasTwoCameras() { return platform::CaptureDevice::devices(platform::MediaType::Video).size() > 1; }

std::shared_ptr<platform::CaptureDevice> CameraSource::audioDevice() {
    return platform::CaptureDevice::defaultDevice(platform::MediaType::Audio);
}

std::shared_ptr<platform::CaptureSession> CameraSource::captureSession() const {
    std::lock_guard lock(sessionMutex_);
    return captureSession_;
}

std::shared_ptr<RenderTexture> CameraSource::conversionRenderTexture() { return conversionTextureSlot(); }

void CameraSource::resetRunStateForTesting() {
    sideRemembered = false;
    rememberedFront = false;
    accessAlertShown = false;
}

// ---------------------------------------------------------------- session

void CameraSource::start() {
    leaveBreadcrumb("CameraSource start");
    // Gives the waiting picture a starting point: its elapsed time is counted from here until the
    // first frame arrives.
    lastCameraFrame_ = now();
    Source::start();
    observeSessionNotifications();
    setRestartSessionRequested(false);
    setOffsets(0, 1, 2);
    state_.set(CameraCaptureState::starting);
    // The strong reference keeps the source alive until the queue has built its session.
    auto me = self();
    SourceHandler::theHandler()->startStopQueue().async([me] {
        // Set a second time because a stop() still waiting in this queue ends by storing
        // `stopped`, which would otherwise shut the gate on the new session's frames.
        me->state_.set(CameraCaptureState::starting);
        me->createCaptureSession();
    });
}

void CameraSource::observeSessionNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // A source that is started again would otherwise add to the observers it already has. The
    // blocks hold weak references, so being registered does not keep the source alive.
    center.removeObserver(this);
    std::weak_ptr<CameraSource> weakSelf = self();
    center.addObserver(this, platform::CaptureSessionRuntimeErrorNotification, [weakSelf](const auto&) {
        if (auto me = weakSelf.lock()) me->onVideoError();
    });
    center.addObserver(this, platform::CaptureSessionDidStartRunningNotification, [weakSelf](const auto&) {
        if (auto me = weakSelf.lock()) me->onVideoStart();
    });
    // Interruptions, their end and a stop need nothing: a runtime error restarts, a start prompts.
}

void CameraSource::onVideoError() {
    leaveBreadcrumb("onVideoError");
    // An unplugged camera is not there to restart: a restart would only swap its last picture for
    // the waiting one.
    auto session = captureSession();
    const auto error = session ? session->lastRuntimeError() : std::nullopt;
    if (error && error->code == platform::CaptureError::DeviceWasDisconnected) return;
    // Also reached when there is no session or it recorded no error: only a known disconnection
    // holds the restart back.
    setRestartSessionRequested(true);
}

void CameraSource::onVideoStart() {
    std::weak_ptr<CameraSource> weakSelf = self();
    // The question is put on the main thread; a source that is gone by then is simply not asked.
    platform::dispatchAsyncMain([weakSelf] {
        if (auto me = weakSelf.lock()) me->askForAuthorization();
    });
}

void CameraSource::createCaptureSession() {
    auto handler = SourceHandler::theHandler();
    auto session = platform::CaptureSession::create();
    auto videoOut = std::make_shared<platform::CaptureVideoDataOutput>();
    videoOut->setAlwaysDiscardsLateVideoFrames(true);
    videoOut->setSampleBufferDelegate(std::weak_ptr<platform::CaptureSampleBufferDelegate>(self()),
                                      handler->sharedDispatchQueue());
    {
        std::lock_guard lock(sessionMutex_);
        // The new session is stored before anything is added to it, because setSessionPreset() and
        // createCaptureInput() fetch it through captureSession(). The old parts go in the same
        // lock hold, so captureOutput() cannot match a buffer against a connection of the previous
        // session.
        captureSession_ = session;
        videoIn_.reset();
        audioOut_.reset();
        stillOut_.reset();
        audioConnection_.reset();
        videoConnection_.reset();
    }
    setSessionPreset();
    if (session->canAddOutput(videoOut)) session->addOutput(videoOut);
    {
        std::lock_guard lock(sessionMutex_);
        videoOut_ = videoOut;
    }

    // A failed input has already put the state to `stopped`; the session stays in place but is
    // never started.
    if (!createCaptureInput()) return;
    {
        std::lock_guard lock(sessionMutex_);
        // A connection joins an input to an output, so it is asked for only after both have been
        // added.
        videoConnection_ = videoOut->connection(platform::MediaType::Video);
    }
    // Sound and stills exclude each other: a session gets either the audio parts or the still
    // output.
    if (captureAudio()) createAudioCaptureConnection();
    else createStillCaptureOutput();
    // Started last, so that the first buffer finds the connections it is compared with already
    // stored.
    session->startRunning();
}

// Serves both the first build and a camera switch. The old input is taken out before the new one
// is tried and is not put back on failure: the state becomes `stopped` and the caller has to wind
// up the session.
bool CameraSource::createCaptureInput() {
    auto session = captureSession();
    if (!session) return false;
    std::shared_ptr<platform::CaptureDeviceInput> old;
    {
        std::lock_guard lock(sessionMutex_);
        old = std::move(videoIn_);
    }
    if (old) session->removeInput(old);

    auto device = currentDevice();
    platform::CaptureError error;
    auto input = platform::CaptureDeviceInput::create(device, &error);
    if (input) {
        // Decided anew for every input, since a switch can go from a V4L2 webcam to another kind
        // of device.
        webcam_ = dynamic_cast<platform::V4L2CaptureDevice*>(device.get()) != nullptr;
        // Chosen for this device before its input is offered; during a switch the session still
        // carries the preset picked for the other camera.
        setSessionPreset();
        if (session->canAddInput(input)) session->addInput(input);
        std::lock_guard lock(sessionMutex_);
        videoIn_ = input;
        return true;
    }
    // Only a refusal of access leads to the alert; other failures leave just the breadcrumb. The
    // flag is merely looked at here, and complainAboutCamera() makes the binding test.
    if (error.code == platform::CaptureError::NotAuthorized && !accessAlertShown) {
        std::weak_ptr<CameraSource> weakSelf = self();
        platform::dispatchAsyncMain([weakSelf] {
            if (auto me = weakSelf.lock()) me->complainAboutCamera();
        });
    }
    leaveBreadcrumb("can't get device input");
    state_.set(CameraCaptureState::stopped);
    return false;
}

void CameraSource::complainAboutCamera() {
    // Testing and setting in one step lets a single alert through even when several failures have
    // queued this call.
    if (accessAlertShown.exchange(true)) return;
    MainViewControllerInterface::logProblem("camera-access-denied");
    auto presenter = CameraAlertPresenter::current();
    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized("Can't Use Camera");
    alert.message = platform::localized("This app has been denied access to your camera.  Please go to the Settings "
                                        "app and select Privacy, then Camera, then grant Vantor access.");
    alert.cancelButton = platform::localized("OK");
    alert.otherButtons = {platform::localized("Help")};
    // The presenter may keep the completion for as long as the alert is up; a strong reference in
    // it would make the two hold each other.
    std::weak_ptr<CameraAlertPresenter> weakPresenter = presenter;
    alert.completion = [weakPresenter](int button) {
        // 0 is the index of Help in otherButtons; the cancel button answers -1.
        if (button != 0) return;
        if (auto shown = weakPresenter.lock()) shown->openURL(photosHelpPageURL());
    };
    presenter->showAlert(std::move(alert));
}

void CameraSource::setSessionPreset() {
    auto session = captureSession();
    if (!session) return;
    // Fetched before front_ is used below: when the wanted side has no camera, currentDevice()
    // changes front_, and the choice must see the corrected side.
    auto device = currentDevice();
    const CameraPresetChoice choice =
        chooseCameraPreset(platform::deviceClass(), captureAudio(), front_, [&device](platform::CapturePreset preset) {
            return device && device->supportsSessionPreset(preset);
        });
    // takePicture() goes by this flag, so a mode or side change has to come through here before
    // stills are allowed or refused correctly.
    presetPhoto_ = choice.presetPhoto;
    session->setSessionPreset(choice.preset);
}

void CameraSource::createStillCaptureOutput() {
    auto session = captureSession();
    if (!session) return;
    auto stillOut = std::make_shared<platform::CaptureStillImageOutput>();
    // GLES 2 always samples one- and two-channel (luminance) textures, so the planes can go to the GPU.
    if (captureAsYUV_) {
        auto device = currentDevice();
        const auto formats = device ? device->stillPixelFormats() : std::vector<platform::PixelFormat>{};
        // Full range is used only when the device lists it. Video range is the fallback, also when
        // there is no device or its list is empty.
        const bool fullRange =
            std::find(formats.begin(), formats.end(), platform::PixelFormat::NV12FullRange) != formats.end();
        stillOut->setOutputPixelFormat(fullRange ? platform::PixelFormat::NV12FullRange
                                                 : platform::PixelFormat::NV12VideoRange);
    } else {
        stillOut->setOutputPixelFormat(platform::PixelFormat::BGRA);
        std::lock_guard lock(sessionMutex_);
        // Video frames must have the stills' format, because processVideoSampleBuffer() picks its
        // path for both from captureAsYUV_ alone.
        if (videoOut_) videoOut_->setPixelFormat(platform::PixelFormat::BGRA);
    }
    if (session->canAddOutput(stillOut)) session->addOutput(stillOut);
    std::lock_guard lock(sessionMutex_);
    stillOut_ = stillOut;
}

void CameraSource::createAudioCaptureConnection() {
    leaveBreadcrumb("createAudioCaptureConnection");
    auto session = captureSession();
    if (!session) return;
    std::shared_ptr<platform::CaptureStillImageOutput> stillOut;
    {
        std::lock_guard lock(sessionMutex_);
        // Moved out under the lock so that takePicture() stops finding it, then removed from the
        // session without holding the lock.
        stillOut = std::move(stillOut_);
    }
    if (stillOut) session->removeOutput(stillOut);

    auto handler = SourceHandler::theHandler();
    auto clearAudio = [this] {
        std::lock_guard lock(sessionMutex_);
        audioConnection_.reset();
        audioOut_.reset();
    };
    // With any audio source other than 0 the session gets no microphone, and the audio pointers
    // are cleared so that no buffer counts as sound.
    if (handler->audioSource() != 0) {
        clearAudio();
        return;
    }
    platform::CaptureError error;
    auto input = platform::CaptureDeviceInput::create(audioDevice(), &error);
    if (!input) {
        // A microphone that cannot be opened does not stop the camera: video goes on, and the
        // handler is told that sound is not to be had.
        handler->setCanCaptureAudio(false);
        clearAudio();
        return;
    }
    handler->setCanCaptureAudio(true);
    if (session->canAddInput(input)) session->addInput(input);
    auto audioOut = std::make_shared<platform::CaptureAudioDataOutput>();
    audioOut->setSampleBufferDelegate(std::weak_ptr<platform::CaptureSampleBufferDelegate>(self()),
                                      handler->sharedAudioQueue());
    // Filled only when the session really took the output, since later code treats a non-null
    // audioOut_ as part of the session, to be removed or asked for its connection.
    std::shared_ptr<platform::CaptureAudioDataOutput> added;
    if (session->canAddOutput(audioOut) && session->addOutput(audioOut)) added = audioOut;
    std::lock_guard lock(sessionMutex_);
    audioOut_ = added;
    audioConnection_ = added ? added->connection(platform::MediaType::Audio) : nullptr;
}

// Without a running session the new value is only stored, and the next start() builds the session
// to suit. With one, the value is stored first and the rebuild on the start/stop queue reads it
// back through captureAudio().
void CameraSource::setCaptureAudio(bool captureAudio) {
    auto session = captureSession();
    const bool changed = captureAudio != this->captureAudio();
    if (!changed || !session || !session->isRunning()) {
        Source::setCaptureAudio(captureAudio);
        return;
    }
    // Observers hear of it once, from the rebuilt session, naming this source.
    storeCaptureAudio(captureAudio);
    // Set on the calling thread, so frames are dropped from now on and not just once the queue
    // reaches the rebuild.
    state_.set(CameraCaptureState::reconfiguring);
    auto me = self();
    SourceHandler::theHandler()->startStopQueue().async([me] { me->reconfigureSoundCapture(); });
}

void CameraSource::reconfigureSoundCapture() {
    auto session = captureSession();
    std::weak_ptr<CameraSource> weakSelf = self();
    auto announce = [weakSelf] {
        platform::dispatchAsyncMain([weakSelf] {
            if (auto me = weakSelf.lock())
                platform::NotificationCenter::defaultCenter().post("audioCaptureStartedStopped", me.get());
        });
    };
    // The session went while this waited (the camera stopped): nothing to rebuild, but whoever
    // waits for the answer still hears it.
    if (!session) {
        announce();
        return;
    }
    session->beginConfiguration();
    // The preset depends on the mode: on the back camera, turning sound on moves from 1920 x 1080
    // to the class preset, and turning it off moves back, as far as the device allows.
    setSessionPreset();
    if (captureAudio()) {
        createAudioCaptureConnection();
    } else {
        std::shared_ptr<platform::CaptureAudioDataOutput> audioOut;
        {
            std::lock_guard lock(sessionMutex_);
            audioOut = audioOut_;
        }
        if (audioOut) session->removeOutput(audioOut);
        createStillCaptureOutput();
        std::lock_guard lock(sessionMutex_);
        audioOut_.reset();
        audioConnection_.reset();
    }
    session->commitConfiguration();
    // Frames stay out for another 0.25 seconds; a later queueDisplay() tick then returns the state
    // to `running`.
    state_.beginSettling(now());
    announce();
}

void CameraSource::swapCameras() {
    leaveBreadcrumb("swapCameras");
    // Nothing is running, so flipping the side is enough and it can be remembered at once. While
    // animating, switchCameraInput() remembers it only after the new input is in.
    if (!animating()) {
        front_ = !front_;
        rememberedFront = bool(front_);
        sideRemembered = true;
        return;
    }
    if (auto mods = SourceHandler::theHandler()->globalMods()) mods->reset();
    front_ = !front_;
    auto me = self();
    SourceHandler::theHandler()->startStopQueue().async([me] { me->switchCameraInput(); });
}

void CameraSource::switchCameraInput() {
    if (!state_.beginSwitchFromRunning()) return;
    auto session = captureSession();
    if (!session) return;
    session->beginConfiguration();
    if (!createCaptureInput()) {
        // The opened configuration has to be closed on this path too before the session is
        // stopped; createCaptureInput() has already set the state.
        session->commitConfiguration();
        session->stopRunning();
        return;
    }
    setSessionPreset();
    session->commitConfiguration();
    {
        std::lock_guard lock(sessionMutex_);
        // Replacing the input makes new connections. captureOutput() compares by pointer, so with
        // the old ones kept it would recognise no buffer.
        if (videoOut_) videoConnection_ = videoOut_->connection(platform::MediaType::Video);
        if (audioOut_) audioConnection_ = audioOut_->connection(platform::MediaType::Audio);
    }
    state_.beginSettling(now());
    // Read after the switch, because currentDevice() may have corrected front_ to the camera
    // actually in use.
    rememberedFront = bool(front_);
    sideRemembered = true;
}

void CameraSource::stop() {
    leaveBreadcrumb("CameraSource stop");
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Closes the frame gate at once on the calling thread, while the session itself is stopped
    // later, in its turn on the queue.
    state_.set(CameraCaptureState::stopping);
    lastCameraFrame_ = now();
    auto me = self();
    SourceHandler::theHandler()->startStopQueue().async([me] {
        std::shared_ptr<platform::CaptureSession> session;
        {
            std::lock_guard lock(me->sessionMutex_);
            // Dropped before the session stops, so a late buffer no longer matches as video.
            me->videoConnection_.reset();
            session = me->captureSession_;
        }
        if (session) session->stopRunning();
        me->state_.set(CameraCaptureState::stopped);
    });
    Source::stop();
    {
        std::lock_guard lock(sessionMutex_);
        audioOut_.reset();
    }
    auto view = this->view();
    if (!view || !view->context()) return;
    // The shared textures can only be touched with the context held; without a view or context
    // they are left as they are.
    platform::GLLock lock(*view->context());
    if (auto& texture = conversionTextureSlot()) texture->flush();
    if (auto& texture = readBackTextureSlot()) texture->flush();
}

// ---------------------------------------------------------------- devices

std::shared_ptr<platform::CaptureDevice> CameraSource::currentDevice() {
    const auto wanted = front_ ? platform::CaptureDevicePosition::Front : platform::CaptureDevicePosition::Back;
    for (auto& device : platform::CaptureDevice::devices(platform::MediaType::Video))
        if (device->position() == wanted) return device;
    auto device = platform::CaptureDevice::defaultDevice(platform::MediaType::Video);
    // With no camera on the wanted side the default one is used, and front_ follows it so that
    // preset, matrix and flash fit the real device. Asking for the device can therefore change the
    // side.
    if (device) front_ = device->position() == platform::CaptureDevicePosition::Front;
    return device;
}

bool CameraSource::hasFlash() const {
    // Flash is offered only for stills from the back camera.
    if (captureAudio() || front_) return false;
    // The cast is needed because currentDevice() may correct front_ and so is not const.
    auto device = const_cast<CameraSource*>(this)->currentDevice();
    return device && device->hasFlash();
}

void CameraSource::setFlashMode(int mode) {
    auto device = currentDevice();
    if (!device || !device->lockForConfiguration()) return;
    using Device = platform::CaptureDevice;
    // Mode 3 is the steady torch with the flash off; 0 to 2 are passed on as the device's own
    // flash modes. Other numbers change nothing.
    if (mode == 3) {
        if (device->isTorchModeSupported(Device::TorchMode::On)) device->setTorchMode(Device::TorchMode::On);
        if (device->isFlashModeSupported(Device::FlashMode::Off)) device->setFlashMode(Device::FlashMode::Off);
    } else if (mode >= 0 && mode <= 2) {
        // The torch goes off first, because flashMode() answers 3 for as long as it burns,
        // whatever the flash is set to.
        if (device->isTorchModeSupported(Device::TorchMode::Off)) device->setTorchMode(Device::TorchMode::Off);
        const auto flash = Device::FlashMode(mode);
        if (device->isFlashModeSupported(flash)) device->setFlashMode(flash);
    }
    device->unlockForConfiguration();
}

int CameraSource::flashMode() const {
    auto device = const_cast<CameraSource*>(this)->currentDevice();
    if (!device) return int(platform::CaptureDevice::FlashMode::Off);
    if (device->torchMode() == platform::CaptureDevice::TorchMode::On) return 3;
    return int(device->flashMode());
}

bool CameraSource::focusOnPoint(platform::Point point) {
    using Device = platform::CaptureDevice;
    auto device = currentDevice();
    if (!device || !device->isFocusPointOfInterestSupported() ||
        !device->isFocusModeSupported(Device::FocusMode::AutoFocus))
        return false;
    if (!device->lockForConfiguration()) return false;
    // The point is set before the mode, so that the focusing the mode asks for already aims at it.
    device->setFocusPointOfInterest(point);
    device->setFocusMode(Device::FocusMode::AutoFocus);
    // Exposure is an extra: a device without it still focuses, and the answer stays true.
    if (device->isExposurePointOfInterestSupported() &&
        device->isExposureModeSupported(Device::ExposureMode::ContinuousAutoExposure)) {
        device->setExposurePointOfInterest(point);
        device->setExposureMode(Device::ExposureMode::ContinuousAutoExposure);
    }
    device->unlockForConfiguration();
    return true;
}

Source::Metadata CameraSource::metadata() const {
    std::lock_guard lock(sessionMutex_);
    // Until a still has been taken there is nothing of its own to tell, so the base class answers.
    return stillTaken_ ? stillMetadata_ : Source::metadata();
}

platform::Size CameraSource::stillSize() const {
    auto session = captureSession();
    // Without a session the size is worked out as if the high preset were in use.
    const auto preset = session ? session->sessionPreset() : platform::CapturePreset::High;
    auto device = const_cast<CameraSource*>(this)->currentDevice();
    const platform::PixelSize size = cameraStillSize(device.get(), preset);
    return {float(size.width), float(size.height)};
}

// ---------------------------------------------------------------- stills

bool CameraSource::takePicture() {
    // False means that no still is taken in this mode. Past this point the answer is true even if
    // the capture fails, and the view hears of a failure through pictureFailed().
    if (!presetPhoto_) return false;
    std::shared_ptr<platform::CaptureStillImageOutput> stillOut;
    {
        std::lock_guard lock(sessionMutex_);
        stillOut = stillOut_;
    }
    std::weak_ptr<CameraSource> weakSelf = self();
    auto failPicture = [weakSelf] {
        if (auto me = weakSelf.lock())
            if (auto view = me->view()) view->pictureFailed();
    };
    if (!stillOut) {
        failPicture();
        return true;
    }
    stillOut->captureStillImageAsynchronously(
        stillOut->connection(platform::MediaType::Video),
        [weakSelf, failPicture](std::shared_ptr<platform::SampleBuffer> buffer, const platform::CaptureError*) {
            platform::CrashReporter::shared().debugLog("captured");
            auto me = weakSelf.lock();
            // Without a picture the view would wait for it for ever, dropping every camera frame.
            if (!me || !buffer || !buffer->imageBuffer()) {
                failPicture();
                return;
            }
            me->stillArrived(buffer);
            platform::CrashReporter::shared().debugLog("capture done");
        });
    return true;
}

void CameraSource::stillArrived(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer) {
    auto view = this->view();
    if (!view || !view->context()) {
        // A view without a context cannot draw the still, so it is told to stop waiting.
        if (view) view->pictureFailed();
        return;
    }
    platform::GLLock lock(*view->context());
    view->deleteFramebuffer();
    processVideoSampleBuffer(sampleBuffer, true);
}

void CameraSource::processVideoTextureForPicture() {
    auto view = this->view();
    if (!view || !view->context()) return;
    // Taken afresh because this runs as a later task, after stillArrived() has let go of its own
    // lock.
    platform::GLLock lock(*view->context());
    processVideoTextureForPic(true);
}

// ---------------------------------------------------------------- frames

void CameraSource::captureOutput(platform::CaptureOutput&, std::shared_ptr<platform::SampleBuffer> sampleBuffer,
                                 const std::shared_ptr<platform::CaptureConnection>& connection) {
    if (!animating() || !sampleBuffer) return;
    // Comes after the cheaper tests because it can change the state: the first buffer admitted,
    // sound included, moves `starting` to `running`.
    if (!state_.admitFrame()) return;
    std::shared_ptr<platform::CaptureConnection> video, audio;
    {
        // Only the pointers are copied under the lock, so drawing a whole frame does not block a
        // thread that changes the session.
        std::lock_guard lock(sessionMutex_);
        video = videoConnection_;
        audio = audioConnection_;
    }
    auto writer = videoWriter();
    auto* sound = dynamic_cast<RecordingAudioInterface*>(writer.get());
    if (connection && connection == video) {
        auto view = this->view();
        if (!view || !view->context() || !view->readyForFrame()) return;
        // While a recording has an audio time, frames are stamped with it so that picture and
        // sound share one clock; otherwise the buffer's own time is used.
        setVideoPresentationTime(sound && sound->hasAudioTime() ? sound->audioTime()
                                                                : sampleBuffer->presentationTime());
        lastCameraFrame_ = now();
        auto handler = SourceHandler::theHandler();
        // Ticks that arrive while this frame is processed are dropped; the frame goes on regardless.
        const bool tookSemaphore = handler->displaySemaphore().tryWait();
        {
            platform::GLLock lock(*view->context());
            processVideoSampleBuffer(sampleBuffer, false);
        }
        // Counted once drawn, as a movie's frames are: whoever waits for N frames then sees the Nth.
        countDeliveredFrame();
        // Given back only if it was taken above; a signal without that would let an extra tick
        // through.
        if (tookSemaphore) handler->displaySemaphore().signal();
        return;
    }
    if (sound && sound->needsAudio() && connection && connection == audio) sound->processAudioSampleBuffer(sampleBuffer);
}

void CameraSource::processVideoSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer,
                                            bool forPicture) {
    if (!sampleBuffer || !sampleBuffer->imageBuffer()) return;
    if (forPicture) {
        std::lock_guard lock(sessionMutex_);
        stillMetadata_ = Metadata(sampleBuffer->propagatingAttachments().begin(),
                                  sampleBuffer->propagatingAttachments().end());
        stillTaken_ = true;
    }
    platform::PixelBuffer& pixels = *sampleBuffer->imageBuffer();
    // Picked for every buffer, since matrix and range belong to the buffer. Only the address is
    // kept, so the table entry has to outlive the conversion.
    preferredConversion_ = &preferredConversion(pixels.ycbcrMatrix(), pixels.isFullRange());

    if (!captureAsYUV_) {
        // Makes skipBlankFrame() answer false until flushTexture() clears it.
        fourByteFrameHeld_ = true;
        processSampleBuffer(sampleBuffer, forPicture);
        return;
    }
    // Brightness and colour need a plane each, so a buffer with fewer is dropped; for a still the
    // view is told.
    if (pixels.planeCount() < 2) {
        if (forPicture)
            if (auto view = this->view()) view->pictureFailed();
        return;
    }
    if (!uploadPlanes(pixels, forPicture) && forPicture)
        if (auto view = this->view()) view->pictureFailed();
}

bool CameraSource::uploadPlanes(platform::PixelBuffer& pixels, bool forPicture) {
    // Stays locked until the conversion has been drawn, as the plane textures are made from this
    // memory.
    pixels.lockBaseAddress();
    const int width = pixels.width(), height = pixels.height();
    platform::PixelSize size{width, height};
    if (forPicture) {
        const platform::Size needed = stillSizeNeeded();
        // Only the source size shrinks. The planes go up at full size, and the conversion draws
        // them into the smaller target, which does the scaling on the GPU.
        size = shrunkStillSize(width, height, needed.width, needed.height);
    }
    setSourceSize(size.width, size.height);

    auto& cache = textureCache();
    glActiveTexture(GL_TEXTURE4);
    auto luma = cache.createTextureFromImage(pixels, GL_TEXTURE_2D, GL_LUMINANCE, width, height, GL_LUMINANCE,
                                             GL_UNSIGNED_BYTE, 0);
    if (luma) setClampedLinear(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE5);
    // Each texel holds two colour values, one in the luminance and one in the alpha channel. In
    // NV12 this plane has half the size each way: 960 x 540 for a 1920 x 1080 picture.
    auto chroma = cache.createTextureFromImage(pixels, GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, pixels.planeWidth(1),
                                               pixels.planeHeight(1), GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1);
    if (chroma) setClampedLinear(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    // One plane alone cannot be converted; the clean-up below runs in either case.
    const bool uploaded = luma && chroma;
    if (uploaded) {
        luminanceTexture_ = luma->name();
        chrominanceTexture_ = chroma->name();
        checkGLError("before convert yuv");
        convertYUVToRGBOutput();
        if (!forPicture) {
            processVideoTextureForVideo();
        } else {
            // The still's completion thread has no run loop: the pass waits on the render queue.
            std::weak_ptr<CameraSource> weakSelf = self();
            SourceHandler::theHandler()->dispatchQueue().asyncAfter(pictureConversionDelay, [weakSelf] {
                if (auto me = weakSelf.lock()) me->processVideoTextureForPicture();
            });
        }
    }
    pixels.unlockBaseAddress();
    luma.reset();
    chroma.reset();
    // The RGB copy is all that later passes need. The names are cleared so that none of them binds
    // a texture that has just been released.
    luminanceTexture_ = chrominanceTexture_ = 0;
    return uploaded;
}

void CameraSource::convertYUVToRGBOutput() {
    if (!yuvShader_) yuvShader_ = makeYUVShader();
    // Without a linked program nothing is drawn and the conversion texture is left untouched.
    if (!yuvShader_ || yuvShader_->program() == 0) return;
    auto target = renderTextureIn(conversionTextureSlot());
    // BT.601 video range stands in when no buffer has chosen a conversion yet.
    const YUVConversion& conversion = preferredConversion_ ? *preferredConversion_ : conversionBT601VideoRange();
    convertYUVToRGB(*yuvShader_, *target, luminanceTexture_, chrominanceTexture_, conversion, sourceWidth(),
                    sourceHeight());
}

void CameraSource::processVideoTextureForPic(bool forPicture) {
    auto view = this->view();
    auto converted = renderTextureIn(conversionTextureSlot());
    // The face detector looks at the CPU copy too: an effect that asked in the last pass gets one,
    // as large as the detector looks at, since a face at a webcam's distance spans too few of the
    // small copy's pixels for its eyes to be found.
    const bool faces = SourceHandler::theHandler()->needFaceDetection();
    // Copying pixels back from the GPU is slow, so it is done only while the scene or the face
    // detector wants them.
    if (view && (view->sceneNeedsSourceData() || faces)) {
        auto target = renderTextureIn(readBackTextureSlot());
        int width = SourceReadBack::side, height = SourceReadBack::side;
        // Without faces the small square copy is enough; with them the size follows the picture's
        // shape and the side the detector works at.
        if (faces) SourceReadBack::sizeForPicture(sourceWidth(), sourceHeight(), FaceDetection::detectedSide, width, height);
        if (readBack_.read(converted->name(), *target, width, height)) {
            setSourceData(readBack_.data(), width, height, width);
            calcAverage();
        }
    } else if (readBack_.allocated()) {
        // Once nobody asks any more, the copy is freed and the average returns to its neutral
        // value.
        releaseSourceData();
    }
    checkGLError("convert yuv");

    glActiveTexture(GL_TEXTURE0);
    // Bound again because the read-back may have left another texture on this unit.
    glBindTexture(GL_TEXTURE_2D, converted->name());
    setClampedLinear(GL_TEXTURE_2D);
    renderPass(forPicture);
    if (forPicture) converted->flush();
    countFrame();
}

bool CameraSource::dataRowsBottomFirst() const {
    // GL reads the lowest row first. Comparing the pointers makes this true only while the source
    // data really is the read-back copy and not some other picture.
    return readBack_.allocated() && sourceData() == readBack_.data();
}

void CameraSource::releaseSourceData() {
    readBack_.free();
    setSourceData(nullptr, 0, 0, 0);
    // With no pixels to average, effects get the middle brightness.
    setAverage(0.5f);
}

void CameraSource::flushTexture() {
    Source::flushTexture();
    fourByteFrameHeld_ = false;
}

// ---------------------------------------------------------------- display-link passes

void CameraSource::queueDisplay() {
    const double time = now();
    // No timer ends the settling after a rebuild: this tick does.
    state_.settle(time);
    if (state() == CameraCaptureState::running) {
        auto handler = SourceHandler::theHandler();
        const double sinceFrame = time - lastCameraFrame_;
        // A tick 0.05 seconds after a frame passes (the window is about 0.067), one at 0.3 is
        // dropped, and one at 1.2 passes because the camera has stalled.
        const bool betweenFrames = sinceFrame <= interFrameWindow || sinceFrame >= interFrameStall;
        if (!handler->needInterFrames() || handler->recording() || !betweenFrames) return;
    }
    // In any other state no frames are used, so ticks go through and can show the waiting picture.
    Source::queueDisplay();
}

bool CameraSource::skipBlankFrame() { return !fourByteFrameHeld_ && state() == CameraCaptureState::running; }

void CameraSource::startFrame() {
    // A still counts as a real picture even when the camera is not running, so the waiting picture
    // does not cover it.
    if (state() == CameraCaptureState::running || gotStillFrame()) {
        setFillerFrame(false);
        return;
    }
    createWaitFrame();
    setFillerFrame(true);
}

void CameraSource::createWaitFrame() {
    flushTexture();
    const int orientation = interfaceOrientation();
    const bool portrait = orientation == orientationPortrait || orientation == orientationPortraitUpsideDown;
    const platform::PixelSize size = CameraWaitFrame::size(platform::isTallScreen(), platform::isPhone(), portrait);
    // Kept for loadMatrix(), which fits the waiting picture by this ratio instead of the camera's
    // size.
    fillerFrameRatio_ = float(size.width) / float(size.height);
    // start() and stop() both reset lastCameraFrame_, so the drawing's time runs from whichever
    // came last, or from a later frame.
    const double elapsed = now() - lastCameraFrame_;
    // Bottom row first, as GL numbers texture rows: the waiting picture's matrix does not turn it over.
    const std::vector<std::uint8_t> pixels =
        platform::rowsReversed(CameraWaitFrame::draw(size.width, size.height, elapsed), std::size_t(size.width));

    unsigned name = textureName();
    // The texture name is created once and stored, so further waiting pictures can reuse it.
    if (name == 0) {
        glGenTextures(1, &name);
        setTextureName(name);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    setClampedLinear(GL_TEXTURE_2D);
    // Rows are one byte per pixel without padding. With the default alignment of 4, a row of 321
    // bytes would be read as 324, slanting the picture and running past the end of the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, size.width, size.height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 pixels.data());
    // There is no CPU copy of the waiting picture, so effects must not go on reading the last
    // camera frame.
    setSourceData(nullptr, 0, 0, 0);
}

void CameraSource::loadMatrix(std::array<float, 9>& matrix, platform::Size size) {
    if (fillerFrame()) {
        matrix = fillerTextureMatrix(fillerFrameRatio_, size);
        return;
    }
    const CameraMounting mounting = isWebcam() ? CameraMounting::UprightMirrored : CameraMounting::Sensor;
    matrix = cameraTextureMatrix(mounting, front_, {float(sourceWidth()), float(sourceHeight())}, size,
                                 interfaceOrientation());
    // Follows the matrix just built, so the flag changes with orientation, side and mounting; the
    // waiting picture leaves it alone.
    setDataRotated(textureMatrixTurnsPicture(matrix));
}

void CameraSource::getTextureInfo(float info[3], platform::Size size) const {
    // The longer side is given relative to the shorter: 1920 x 1080 gives about 1.78 and 1, the
    // upright size gives 1 and 1.78. A zero width leaves both at 1.
    info[0] = info[1] = 1;
    if (size.width > size.height && size.height > 0) info[0] = size.width / size.height;
    else if (size.width > 0) info[1] = size.height / size.width;
    info[2] = average();
}
