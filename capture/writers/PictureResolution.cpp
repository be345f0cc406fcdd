/*
 * Works out which megapixel levels this machine may list and which cap is in force, then answers
 * questions about that state and changes it. The state is one static ClassState. Its getters and
 * setIndex take the lock and go through setUpLevels, so whichever call comes first pays for the
 * set-up and later ones reuse the result. computeLevels does the arithmetic from its arguments
 * alone and touches no shared state.
 */
#include "capture/writers/PictureResolution.h"

#include <GLES2/gl2.h>
#include <EGL/egl.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/render/TextureCache.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/GLContext.h"

namespace {

// Must stay in ascending order: computeLevels stops at the first level that is too large, and a
// level's position here is the index that setIndex takes.
constexpr float levelTable[PictureResolution::tableSize] = {0.5f, 0.7f, 1, 2, 3, 4, 6, 8, 12, 16};
// Listing never goes above this many megapixels, whatever the machine can do.
constexpr float listingCeiling = 2.0f;

struct ClassState {
    std::mutex lock;
    bool setUp = false;
    PictureResolution::Levels levels;
};

ClassState& classState() {
    static ClassState state;
    return state;
}

void machineDefaults(std::string_view id, PictureResolution::Levels& levels) {
    auto set = [&](float cap, float limit, bool slow) {
        levels.defaultCap = cap;
        levels.deviceLimit = limit;
        levels.slowDevice = slow;
    };
    if (id == "iPhone2,1") return set(0.5f, 3, false);
    if (id.starts_with("iPhone3,")) return set(0.5f, 5, false);
    if (id == "iPhone4,1" || id.starts_with("iPhone5,") || id.starts_with("iPhone6,") || id.starts_with("iPhone7,") ||
        id.starts_with("iPhone8,"))
        return set(2, 8, false);
    if (id == "iPod4,1") return set(0.5f, 0.7f, true);
    // The order of the tests matters from here on: "iPad2,5" has to be met before the wider
    // "iPad2," test, and that one before plain "iPad", or the narrower cases would never be
    // reached.
    if (id == "iPod5,1" || id.starts_with("iPad2,5") || id.starts_with("iPad3,")) return set(2, 5, false);
    if (id.starts_with("iPad2,")) return set(0.7f, 0.7f, true);
    if (id.starts_with("iPad")) return set(2, 5, false);
    set(2, 8, false);
}

std::string machineIdentifier() {
    utsname name{};
    if (uname(&name) != 0) return {};
    return name.machine;
}

// The GL context current on this thread, else the texture cache's: a first call from a thread
// without a current context must not fix a cap of zero-sized textures for the whole run.
int largestTextureSide() {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        if (size > 0) return size;
    }
    if (auto cache = TextureCache::theCache())
        if (auto context = cache->context()) return context->maxTextureSize();
    // A side of 0 gives an area of 0, so computeLevels then lists no level at all and leaves the
    // cap at the stored or default value.
    return 0;
}

PictureResolution::Levels& setUpLevels(ClassState& state) {
    if (!state.setUp) {
        state.setUp = true;
        const float stored = platform::UserDefaults::standard().floatForKey(PictureResolution::defaultsKey);
        state.levels = PictureResolution::computeLevels(machineIdentifier(), largestTextureSide(), stored);
    }
    return state.levels;
}

// The levels after the one-time set-up, read under the class lock.
template <class Read>
auto readLevels(Read read) {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    return read(setUpLevels(state));
}

} // namespace

PictureResolution::Levels PictureResolution::computeLevels(std::string_view machine, int maxTextureSize,
                                                           float storedCap) {
    Levels levels;
    machineDefaults(machine, levels);
    const float listingLimit = std::min(levels.deviceLimit, listingCeiling);
    // A stored value the user could have edited: nothing usable means no stored value at all.
    if (!std::isfinite(storedCap) || storedCap < 0) storedCap = 0;
    levels.currentCap = storedCap == 0 ? levels.defaultCap : std::min(storedCap, uncapped);
    // Multiplied as floats because the square of a large side could overflow an int. A side of
    // 1024 gives 1,048,576 pixels, so level 1 still fits and level 2 ends the list.
    const double area = static_cast<double>(static_cast<float>(maxTextureSize) * static_cast<float>(maxTextureSize));
    int i = 0;
    for (; i < listableLevels; ++i) {
        const float level = levelTable[i];
        if (level > listingLimit || static_cast<double>(level) * 1'000'000.0 > area) break;
        // The last listed level not above the cap wins: a stored 1.5 selects index 2 (level 1),
        // while the cap itself stays 1.5.
        if (level <= levels.currentCap) levels.currentIndex = i;
    }
    levels.levelCount = i;
    // Mirrors setIndex, where the last listed level means no practical cap. With 0.5, 0.7, 1 and 2
    // listed, a cap of 2 lands on index 3 and becomes 16.
    if (levels.levelCount > 0 && levels.currentIndex == levels.levelCount - 1) levels.currentCap = uncapped;
    return levels;
}

float PictureResolution::currentMP() {
    return readLevels([](const Levels& levels) { return levels.currentCap; });
}

int PictureResolution::levelCount() {
    return readLevels([](const Levels& levels) { return levels.levelCount; });
}

int PictureResolution::indexOfCurrentSetting() {
    return readLevels([](const Levels& levels) { return levels.currentIndex; });
}

void PictureResolution::setIndex(int index) {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    Levels& levels = setUpLevels(state);
    if (index < 0 || index >= listableLevels) return;
    levels.currentIndex = index;
    // With four levels listed, index 1 stores 0.7 and index 3 stores 16. Read back at the next
    // set-up, 16 is above every listed level, so the last one is selected again.
    levels.currentCap = index == levels.levelCount - 1 ? uncapped : levelTable[index];
    platform::UserDefaults::standard().setFloat(defaultsKey, levels.currentCap);
}

bool PictureResolution::useVideoPreset() {
    return readLevels([](const Levels& levels) {
        return levels.currentCap <= levels.defaultCap || levels.slowDevice || levels.currentIndex == 0;
    });
}

bool PictureResolution::isHDSupported() {
    // Judged by the machine's default, so the user's choice of level does not change the answer.
    return readLevels([](const Levels& levels) { return levels.defaultCap >= 2; });
}

void PictureResolution::resetForTesting() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    state.setUp = false;
    state.levels = {};
}
