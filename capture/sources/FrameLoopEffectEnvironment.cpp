/*
 * Answers the effects' questions about the current picture by forwarding each one to the main
 * source of the moment. Without a main source the answer is the base class's or an empty one:
 * false, 0, no faces, no pixel. Nothing is cached, so two questions in the same pass may reach
 * different sources if the main source changes between them. suppressUI() goes straight to the
 * handler, whether or not there is a main source.
 */
#include "capture/sources/FrameLoopEffectEnvironment.h"

#include <algorithm>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"

namespace {

// The callers keep the returned shared pointer in a local, so the source cannot be destroyed in
// the middle of an answer even if another becomes the main one.
std::shared_ptr<Source> mainSource() { return SourceHandler::currentMainSource(); }

// Nobody reads the value; its initializer is there for the side effect of installing the
// environment during static initialization. The comma expression turns the call into the bool that
// is stored.
[[maybe_unused]] const bool installed =
    (EffectEnvironment::setFrameLoop(std::make_shared<FrameLoopEffectEnvironment>()), true);

} // namespace

// The fallback names the base class explicitly, here and in the methods below, because an
// unqualified call would be dispatched back to this override and recurse without end.
void FrameLoopEffectEnvironment::loadMatrix(Mat3& matrix, platform::Size size) const {
    if (auto source = mainSource())
        source->loadMatrix(matrix, size);
    else
        EffectEnvironment::loadMatrix(matrix, size);
}

int FrameLoopEffectEnvironment::yFlip() const {
    auto source = mainSource();
    return source ? source->yFlip() : EffectEnvironment::yFlip();
}

int FrameLoopEffectEnvironment::destFrameBuffer() const {
    auto source = mainSource();
    return source ? source->destFrameBuffer() : EffectEnvironment::destFrameBuffer();
}

float FrameLoopEffectEnvironment::average() const {
    auto source = mainSource();
    return source ? source->average() : EffectEnvironment::average();
}

// False stands both for no main source and for a source that has no data yet, so an effect need
// not tell the two apart.
bool FrameLoopEffectEnvironment::gotSourceData() const {
    auto source = mainSource();
    return source && source->gotSourceData();
}

void FrameLoopEffectEnvironment::getTextureInfo(float info[3], platform::Size size) const {
    if (auto source = mainSource())
        source->getTextureInfo(info, size);
    else
        EffectEnvironment::getTextureInfo(info, size);
}

bool FrameLoopEffectEnvironment::hasMotion() const {
    auto source = mainSource();
    return source && source->hasMotion();
}

bool FrameLoopEffectEnvironment::isStillPicture() const {
    auto source = mainSource();
    return source && source->isImage();
}

bool FrameLoopEffectEnvironment::isCamera() const {
    auto source = mainSource();
    return source && source->isCamera();
}

float FrameLoopEffectEnvironment::sourceWidth() const {
    auto source = mainSource();
    return source ? static_cast<float>(source->sourceWidth()) : EffectEnvironment::sourceWidth();
}

float FrameLoopEffectEnvironment::sourceHeight() const {
    auto source = mainSource();
    return source ? static_cast<float>(source->sourceHeight()) : EffectEnvironment::sourceHeight();
}

std::vector<EffectEnvironment::Face> FrameLoopEffectEnvironment::faceFeatures() const {
    auto source = mainSource();
    return source ? source->faceFeatures() : std::vector<Face>{};
}

// Nothing is returned when there is no source or when the source has no pixel at that place. The
// three bytes are copied out while `source` is still held, so the result does not depend on the
// source's buffer afterwards.
std::optional<EffectEnvironment::SourcePixel> FrameLoopEffectEnvironment::sourcePixelAt(float x, float y) const {
    auto source = mainSource();
    if (!source) return std::nullopt;
    const std::uint8_t* pixel = source->getPixelAtX(x, y);
    if (!pixel) return std::nullopt;
    // A pixel is 4 bytes; an offset outside it would read past the copy.
    auto channel = [pixel](int offset) { return pixel[std::clamp(offset, 0, 3)]; };
    // The source's offsets put the channels in order: with offsets 2, 1, 0 the third byte is
    // returned as red and the first as blue.
    return SourcePixel{channel(source->redOffset()), channel(source->greenOffset()), channel(source->blueOffset())};
}

// Without a main source the request is dropped, not remembered here, so an effect that still needs
// faces has to ask again later.
void FrameLoopEffectEnvironment::setNeedFaceDetection(bool need) const {
    // Only a handler that exists is asked; asking must not make one.
    if (SourceHandler::currentMainSource()) SourceHandler::theHandler()->setNeedFaceDetection(need);
}

// A source's own count may also be 0, so 0 alone does not prove that there is no source.
std::int64_t FrameLoopEffectEnvironment::sourceFrameNumber() const {
    auto source = mainSource();
    return source ? source->frameNumber() : 0;
}

bool FrameLoopEffectEnvironment::takingPictureOrVideo() const {
    auto source = mainSource();
    return source && source->takingPictureOrVideo();
}

bool FrameLoopEffectEnvironment::fillerFrame() const {
    auto source = mainSource();
    return source && source->fillerFrame();
}

bool FrameLoopEffectEnvironment::suppressUI() const { return SourceHandler::theHandler()->suppressUI(); }

// The main source serves only as the sign that a handler exists; the mods themselves come from the
// handler. Callers must expect null.
std::shared_ptr<GlobalMods> FrameLoopEffectEnvironment::globalMods() const {
    // Only a handler that exists has global mods; asking must not make one.
    if (!mainSource()) return nullptr;
    return SourceHandler::theHandler()->globalMods();
}
