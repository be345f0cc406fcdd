/*
 * Keeps one process-wide handler that holds the main source and the settings shared by rendering
 * and recording, and passes start, stop and view calls on to that source. The static functions
 * reach the handler through a singleton behind its own mutex, while each handler guards its
 * references and strings with mutex_ and keeps its flags in atomics. Calls into a source or its
 * adjustments are made on a copied shared pointer after the lock is released. An archived handler
 * can take the singleton's place, and a camera source can be made by a factory or by class name.
 */
#include "capture/sources/SourceHandler.h"

#include "capture/sources/Source.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"

VANTOR_REGISTER_ROOT_CLASS(SourceHandler);

namespace {

constexpr platform::MediaTime zeroTime{0, 1};

// One mutex covers both the handler and the camera factory. It is not recursive, so code that may
// call back into theHandler must run after it is released.
struct Singleton {
    std::mutex mutex;
    std::shared_ptr<SourceHandler> handler;
    SourceHandler::SourceFactory cameraFactory;
};

// A function-local static is built on first use and exactly once even with several threads, so the
// singleton does not depend on the order of static initialisation.
Singleton& singleton() {
    static Singleton instance;
    return instance;
}

std::shared_ptr<Source> makeCameraSource() {
    // The factory is copied out and called without the lock: a factory that asks for theHandler
    // would otherwise wait for a mutex its own thread holds.
    SourceHandler::SourceFactory factory;
    {
        std::lock_guard lock(singleton().mutex);
        factory = singleton().cameraFactory;
    }
    if (factory) return factory();
    return platform::ClassRegistry::shared().createAs<Source>("CameraSource");
}

} // namespace

SourceHandler::SourceHandler() : globalMods_(std::make_shared<GlobalMods>()), musicPosition_(zeroTime) {
    createQueues();
}

SourceHandler::~SourceHandler() = default;

std::shared_ptr<SourceHandler> SourceHandler::theHandler() {
    std::lock_guard lock(singleton().mutex);
    // The handler is constructed while the singleton mutex is held, so two threads cannot make one
    // each. For the same reason the constructor must not call theHandler.
    if (!singleton().handler) singleton().handler = std::make_shared<SourceHandler>();
    return singleton().handler;
}

std::shared_ptr<Source> SourceHandler::currentMainSource() {
    std::shared_ptr<SourceHandler> handler;
    {
        std::lock_guard lock(singleton().mutex);
        handler = singleton().handler;
    }
    return handler ? handler->mainSource() : nullptr;
}

void SourceHandler::decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder) {
    // Decoding runs before the lock is taken, because a decoded object may ask for theHandler on
    // its way in.
    auto restored = coder.decodeObjectAs<SourceHandler>("SourceHandler");
    std::shared_ptr<SourceHandler> replaced;
    {
        std::lock_guard lock(singleton().mutex);
        replaced = std::move(singleton().handler);
        singleton().handler = std::move(restored);
    }
    // `replaced` is dropped here, outside the lock: its queues finish their work on the way out.
}

void SourceHandler::resetForTesting() {
    // Declared before the lock guard, so it is destroyed after it: the old handler goes away once
    // the mutex is free again.
    std::shared_ptr<SourceHandler> replaced;
    std::lock_guard lock(singleton().mutex);
    replaced = std::move(singleton().handler);
    singleton().cameraFactory = nullptr;
}

void SourceHandler::setCameraSourceFactory(SourceFactory factory) {
    std::lock_guard lock(singleton().mutex);
    singleton().cameraFactory = std::move(factory);
}

// The queue and semaphore accessors dereference their pointers without a check, so the constructor
// calls this first. The semaphore starts at 1 and so admits one display pass at a time.
void SourceHandler::createQueues() {
    dispatchQueue_ = std::make_shared<platform::SerialQueue>("SourceHandler.dispatchQueue");
    audioQueue_ = std::make_shared<platform::SerialQueue>("SourceHandler.audioQueue");
    startStopQueue_ = std::make_shared<platform::SerialQueue>("SourceHandler.startStopQueue");
    displaySemaphore_ = std::make_unique<platform::Semaphore>(1);
}

void SourceHandler::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // Each getter takes mutex_ for itself, so this must not be called with that lock held.
    coder.encodeMediaTime(musicPosition(), "musicPosition");
    coder.encodeBool(canCaptureAudio(), "canCaptureAudio");
    coder.encodeObject(mainSource(), "mainSource");
    coder.encodeString(musicName(), "musicName");
    coder.encodeURL(musicURL(), "musicURL");
    coder.encodeObject(globalMods(), "globalMods");
    coder.encodeInt32(audioSource(), "audioSource");
}

// "canCaptureAudio" and "globalMods" are written but not read back: the restored handler starts
// with the microphone allowed and neutral adjustments. The constructor already made new queues.
bool SourceHandler::initWithCoder(platform::KeyedUnarchiver& coder) {
    setMusicPosition(coder.containsValueForKey("musicPosition") ? coder.decodeMediaTime("musicPosition") : zeroTime);
    // Set before setAudioSource below, which would turn an archived 0 into 1 while the microphone
    // is not allowed.
    canCaptureAudio_ = true;
    {
        // The source is decoded outside the lock and stored directly. setMainSource would also
        // reset the adjustments, which are replaced further down anyway.
        auto source = coder.decodeObjectAs<Source>("mainSource");
        std::lock_guard lock(mutex_);
        mainSource_ = std::move(source);
    }
    setMusicName(coder.decodeString("musicName"));
    setMusicURL(coder.decodeURL("musicURL"));
    setAudioSource(coder.decodeInt32("audioSource"));
    setGlobalMods(std::make_shared<GlobalMods>());
    return true;
}

void SourceHandler::start() {
    auto source = mainSource();
    if (!source) return;
    // The source learns the stored sound flag before it starts, since setCaptureAudio may have
    // been called while there was no source to tell.
    source->setCaptureAudio(captureAudio());
    source->start();
}

void SourceHandler::stop() {
    if (auto source = mainSource()) source->stop();
}

void SourceHandler::useCamera() {
    auto current = mainSource();
    // A camera already in place is kept, and so are the sound source, filter and aspect ratio.
    if (current && current->isCamera()) return;
    auto camera = makeCameraSource();
    // Without a camera class there is nothing to switch to; the current source stays.
    if (!camera) return;
    setMainSource(std::move(camera));
    setAudioSource(0);
    setAudioFilter(0);
    MainViewControllerInterface::current()->setAspectRatioSetting(0);
    platform::NotificationCenter::defaultCenter().post("aspectRatioChanged");
}

void SourceHandler::loadDefaultSource() {
    // Unlike useCamera this replaces a camera that is already there and leaves the sound settings
    // and aspect ratio alone.
    if (auto camera = makeCameraSource()) setMainSource(std::move(camera));
}

void SourceHandler::setView(const std::shared_ptr<GLViewInterface>& view) {
    if (auto source = mainSource()) source->setView(view);
}

std::shared_ptr<Source> SourceHandler::mainSource() const {
    // The caller gets its own reference, so the source stays alive for the call even if another
    // thread replaces it meanwhile.
    std::lock_guard lock(mutex_);
    return mainSource_;
}

void SourceHandler::setMainSource(std::shared_ptr<Source> source) {
    std::shared_ptr<GlobalMods> mods;
    {
        std::lock_guard lock(mutex_);
        mainSource_ = std::move(source);
        mods = globalMods_;
    }
    // The adjustments belong to the picture that was shown, so a new source starts from reset
    // ones. The pointer can be null after setGlobalMods(nullptr).
    if (mods) mods->reset();
}

void SourceHandler::setCaptureAudio(bool captureAudio) {
    captureAudio_ = captureAudio;
    if (auto source = mainSource()) {
        source->setCaptureAudio(captureAudio);
        return;
    }
    // The main screen waits for this answer before it lets the shutter go again; without a source
    // nothing needs reconfiguring, so the answer comes at once.
    platform::NotificationCenter::defaultCenter().post("audioCaptureStartedStopped");
}

void SourceHandler::setCanCaptureAudio(bool can) {
    canCaptureAudio_ = can;
    // With the microphone chosen (0) the choice falls to none (1); music (2) stays 2. Allowing the
    // microphone again does not bring the 0 back.
    if (!can && audioSource_ == 0) audioSource_ = 1;
}

void SourceHandler::setAudioSource(int audioSource) {
    // While the microphone is not allowed, 0 is stored as 1 and 3 is stored as 3.
    audioSource_ = (audioSource == 0 && !canCaptureAudio_) ? 1 : audioSource;
}

platform::Size SourceHandler::recordingSize() const {
    std::lock_guard lock(mutex_);
    return recordingSize_;
}

void SourceHandler::setRecordingSize(platform::Size size) {
    std::lock_guard lock(mutex_);
    recordingSize_ = size;
}

std::filesystem::path SourceHandler::musicURL() const {
    // Returned by value: a reference would be read after the lock is gone, while a setter may be
    // rewriting the path.
    std::lock_guard lock(mutex_);
    return musicURL_;
}

void SourceHandler::setMusicURL(std::filesystem::path url) {
    std::lock_guard lock(mutex_);
    musicURL_ = std::move(url);
}

std::string SourceHandler::musicName() const {
    std::lock_guard lock(mutex_);
    return musicName_;
}

void SourceHandler::setMusicName(std::string name) {
    std::lock_guard lock(mutex_);
    musicName_ = std::move(name);
}

platform::MediaTime SourceHandler::musicPosition() const {
    std::lock_guard lock(mutex_);
    return musicPosition_;
}

void SourceHandler::setMusicPosition(platform::MediaTime position) {
    std::lock_guard lock(mutex_);
    musicPosition_ = position;
}

std::shared_ptr<GlobalMods> SourceHandler::globalMods() const {
    std::lock_guard lock(mutex_);
    return globalMods_;
}

void SourceHandler::setGlobalMods(std::shared_ptr<GlobalMods> mods) {
    std::lock_guard lock(mutex_);
    globalMods_ = std::move(mods);
}
