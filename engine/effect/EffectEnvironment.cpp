#include "engine/effect/EffectEnvironment.h"

#include <GLES2/gl2.h>

#include <mutex>

#include "app/MainViewControllerInterface.h"
#include "app/VertexAttribTable.h"
#include "app/ZizivEzereView.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/GlobalMods.h"

namespace {

std::mutex environmentMutex;
std::shared_ptr<EffectEnvironment> installedEnvironment;

const std::shared_ptr<EffectEnvironment>& frameLoopEnvironment() {
    static const auto environment = std::make_shared<EffectEnvironment>();
    return environment;
}

std::shared_ptr<Source> mainSource() { return SourceHandler::currentMainSource(); }

std::shared_ptr<GlobalMods> globalMods() {
    // Only a handler that exists has global mods; asking must not make one.
    if (!SourceHandler::currentMainSource()) return nullptr;
    return SourceHandler::theHandler()->globalMods();
}

} // namespace

std::shared_ptr<EffectEnvironment> EffectEnvironment::current() {
    std::lock_guard lock(environmentMutex);
    return installedEnvironment ? installedEnvironment : frameLoopEnvironment();
}

void EffectEnvironment::setCurrent(std::shared_ptr<EffectEnvironment> environment) {
    std::lock_guard lock(environmentMutex);
    installedEnvironment = std::move(environment);
}

void EffectEnvironment::loadMatrix(Mat3& matrix, platform::Size size) const {
    if (auto source = mainSource())
        source->loadMatrix(matrix, size);
    else
        matrix = mat3Identity();
}

int EffectEnvironment::yFlip() const {
    auto source = mainSource();
    return source ? source->yFlip() : 1;
}

int EffectEnvironment::destFrameBuffer() const {
    auto source = mainSource();
    return source ? source->destFrameBuffer() : -1;
}

float EffectEnvironment::average() const {
    auto source = mainSource();
    return source ? source->average() : 0.5f;
}

bool EffectEnvironment::gotSourceData() const {
    auto source = mainSource();
    return source && source->gotSourceData();
}

void EffectEnvironment::getTextureInfo(float info[3], platform::Size size) const {
    if (auto source = mainSource()) {
        source->getTextureInfo(info, size);
        return;
    }
    info[0] = info[1] = 1;
    info[2] = average();
}

bool EffectEnvironment::hasMotion() const {
    auto source = mainSource();
    return source && source->hasMotion();
}

bool EffectEnvironment::isStillPicture() const {
    auto source = mainSource();
    return source && source->isImage();
}

float EffectEnvironment::sourceWidth() const {
    auto source = mainSource();
    return source ? static_cast<float>(source->sourceWidth()) : 0.0f;
}

float EffectEnvironment::sourceHeight() const {
    auto source = mainSource();
    return source ? static_cast<float>(source->sourceHeight()) : 0.0f;
}

std::vector<EffectEnvironment::Face> EffectEnvironment::faceFeatures() const {
    std::vector<Face> faces;
    if (auto source = mainSource())
        for (const platform::Rect& bounds : source->faceFeatures()) faces.push_back({bounds, {}, {}});
    return faces;
}

std::int64_t EffectEnvironment::frameNumber() const {
    auto source = mainSource();
    return source ? source->frameNumber() : -1;
}

bool EffectEnvironment::fillerFrame() const {
    auto source = mainSource();
    return source && source->fillerFrame();
}

bool EffectEnvironment::takingPictureOrVideo() const {
    auto source = mainSource();
    return source && source->takingPictureOrVideo();
}

std::shared_ptr<GlobalMods> EffectEnvironment::globalMods() const { return ::globalMods(); }

bool EffectEnvironment::hasGlobalMods() const { return globalMods() != nullptr; }

int EffectEnvironment::largeRotation() const {
    auto mods = globalMods();
    return mods ? mods->largeRotation() : 0;
}

int EffectEnvironment::flipHorizontal() const {
    auto mods = globalMods();
    return mods ? mods->flipHorizontal() : 1;
}

int EffectEnvironment::flipVertical() const {
    auto mods = globalMods();
    return mods ? mods->flipVertical() : 1;
}

float EffectEnvironment::viewHeight() const {
    auto view = ZizivEzereView::theView();
    return view ? view->bounds().size.height : 0.0f;
}

platform::Rect EffectEnvironment::effectRectForTouches() const {
    auto view = ZizivEzereView::theView();
    return view ? view->effectRectForTouches() : platform::Rect{};
}

void EffectEnvironment::enableVertexAttribArray(int index) const { ::enableVertexAttribArray(index); }

int EffectEnvironment::statusBarOrientation() const {
    return MainViewControllerInterface::current()->statusBarOrientation();
}

bool EffectEnvironment::drawingIntoDestFrameBuffer() const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound == destFrameBuffer();
}
