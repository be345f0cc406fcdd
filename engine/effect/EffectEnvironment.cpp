/*
 * Answers what an effect asks about its source, the view and the device while it draws. current()
 * picks one environment out of two slots that share a mutex, with a neutral instance as the last
 * resort. The base methods return constants, forward to the view, the main view controller or the
 * platform, or build on another virtual method, so overriding globalMods() or average() also
 * changes the answers derived from it.
 */
#include "engine/effect/EffectEnvironment.h"

#include <GLES2/gl2.h>

#include <mutex>

#include "engine/effect/GlobalMods.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/foundation/DeviceQueries.h"

namespace {

// Both slots are read and written under the one mutex, and a null pointer marks a slot as empty.
struct Environments {
    std::mutex mutex;
    std::shared_ptr<EffectEnvironment> installed;
    std::shared_ptr<EffectEnvironment> frameLoop;
};

// Made on first use: the frame loop's environment is installed while the program starts.
Environments& environments() {
    static Environments slots;
    return slots;
}

const std::shared_ptr<EffectEnvironment>& neutralEnvironment() {
    static const auto environment = std::make_shared<EffectEnvironment>();
    return environment;
}

} // namespace

std::shared_ptr<EffectEnvironment> EffectEnvironment::current() {
    Environments& slots = environments();
    std::lock_guard lock(slots.mutex);
    // The installed slot wins over the frame loop's, so clearing it with nullptr uncovers the
    // frame loop's environment again. The caller gets its own shared reference, which keeps the
    // environment alive even if another thread replaces the slot during a draw.
    if (slots.installed) return slots.installed;
    return slots.frameLoop ? slots.frameLoop : neutralEnvironment();
}

void EffectEnvironment::setCurrent(std::shared_ptr<EffectEnvironment> environment) {
    Environments& slots = environments();
    std::lock_guard lock(slots.mutex);
    slots.installed = std::move(environment);
}

void EffectEnvironment::setFrameLoop(std::shared_ptr<EffectEnvironment> environment) {
    Environments& slots = environments();
    std::lock_guard lock(slots.mutex);
    slots.frameLoop = std::move(environment);
}

void EffectEnvironment::loadMatrix(Mat3& matrix, platform::Size) const { matrix = mat3Identity(); }

int EffectEnvironment::yFlip() const { return 1; }

int EffectEnvironment::destFrameBuffer() const { return -1; }

float EffectEnvironment::average() const { return 0.5f; }

bool EffectEnvironment::gotSourceData() const { return false; }

// Base answer {1, 1, 0.5}: unscaled in x and y, then the brightness from average(), so an override
// of average() shows up here too.
void EffectEnvironment::getTextureInfo(float info[3], platform::Size) const {
    info[0] = info[1] = 1;
    info[2] = average();
}

bool EffectEnvironment::hasMotion() const { return false; }

bool EffectEnvironment::isStillPicture() const { return false; }
bool EffectEnvironment::isCamera() const { return false; }

float EffectEnvironment::sourceWidth() const { return 0.0f; }

float EffectEnvironment::sourceHeight() const { return 0.0f; }

std::vector<EffectEnvironment::Face> EffectEnvironment::faceFeatures() const { return {}; }

std::optional<EffectEnvironment::SourcePixel> EffectEnvironment::sourcePixelAt(float, float) const { return std::nullopt; }

void EffectEnvironment::setNeedFaceDetection(bool) const {}

std::int64_t EffectEnvironment::sourceFrameNumber() const { return 0; }

bool EffectEnvironment::takingPictureOrVideo() const { return false; }

bool EffectEnvironment::fillerFrame() const { return false; }

bool EffectEnvironment::suppressUI() const { return false; }

std::shared_ptr<GlobalMods> EffectEnvironment::globalMods() const { return nullptr; }

bool EffectEnvironment::hasGlobalMods() const { return globalMods() != nullptr; }

int EffectEnvironment::largeRotation() const {
    // Fetched once into a local, so the null test and the call use the same object and it stays
    // alive between them.
    auto mods = globalMods();
    return mods ? mods->largeRotation() : 0;
}

int EffectEnvironment::flipHorizontal() const {
    auto mods = globalMods();
    // 1 is the unflipped value, as in yFlip(), whereas the neutral rotation is 0.
    return mods ? mods->flipHorizontal() : 1;
}

int EffectEnvironment::flipVertical() const {
    auto mods = globalMods();
    return mods ? mods->flipVertical() : 1;
}

float EffectEnvironment::viewHeight() const {
    auto view = GLViewInterface::theView();
    // Without a view the height is 0, so a caller that divides by it has to test for that first.
    return view ? view->bounds().size.height : 0.0f;
}

platform::Rect EffectEnvironment::effectRectForTouches() const {
    auto view = GLViewInterface::theView();
    return view ? view->effectRectForTouches() : platform::Rect{};
}

platform::Size EffectEnvironment::sizeWithCorrectAspect(platform::Size size, bool background) const {
    auto view = GLViewInterface::theView();
    return view ? view->sizeWithCorrectAspect(size, background) : size;
}

// The leading :: picks the free function; without it the method would call itself without end.
void EffectEnvironment::enableVertexAttribArray(int index) const { ::enableVertexAttribArray(index); }

int EffectEnvironment::statusBarOrientation() const {
    return MainViewControllerInterface::current()->statusBarOrientation();
}

bool EffectEnvironment::isPhone() const { return platform::isPhone(); }

bool EffectEnvironment::isTallScreen() const { return platform::isTallScreen(); }
platform::Size EffectEnvironment::portraitScreenSize() const { return platform::portraitScreenSize(); }

bool EffectEnvironment::drawingIntoDestFrameBuffer() const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The base destFrameBuffer() is -1, which no framebuffer name equals: with the default
    // framebuffer 0 bound the test is 0 == -1, hence false. An override that returns 0 would make
    // it true.
    return bound == destFrameBuffer();
}
