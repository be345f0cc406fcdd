#include "library/ResolutionSettingsViewController.h"

#include <GLES2/gl2.h>
#include <EGL/egl.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/render/TextureCache.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/GLContext.h"

namespace {

using Controller = ResolutionSettingsViewController;

constexpr float levelTable[Controller::tableSize] = {0.5f, 0.7f, 1, 2, 3, 4, 6, 8, 12, 16};
constexpr const char* levelLabels[Controller::tableSize] = {".5 MP", ".7 MP", "1 MP",  "2 MP",  "3 MP",
                                                            "4 MP",  "6 MP",  "8 MP", "12 MP", "16 MP"};
// Listing never goes above this many megapixels, whatever the machine can do.
constexpr float listingCeiling = 2.0f;

struct ClassState {
    std::mutex lock;
    bool setUp = false;
    Controller::Levels levels;
};

ClassState& classState() {
    static ClassState state;
    return state;
}

void machineDefaults(std::string_view id, Controller::Levels& levels) {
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
    return 0;
}

Controller::Levels& setUpLevels(ClassState& state) {
    if (!state.setUp) {
        state.setUp = true;
        const float stored = platform::UserDefaults::standard().floatForKey(Controller::defaultsKey);
        state.levels = Controller::computeLevels(machineIdentifier(), largestTextureSide(), stored);
    }
    return state.levels;
}

std::string replaceObjectPlaceholder(std::string format, const std::string& value) {
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

Controller::Levels Controller::computeLevels(std::string_view machine, int maxTextureSize, float storedCap) {
    Levels levels;
    machineDefaults(machine, levels);
    const float listingLimit = std::min(levels.deviceLimit, listingCeiling);
    // A stored value the user could have edited: nothing usable means no stored value at all.
    if (!std::isfinite(storedCap) || storedCap < 0) storedCap = 0;
    levels.currentCap = storedCap == 0 ? levels.defaultCap : std::min(storedCap, uncapped);
    const double area = static_cast<double>(static_cast<float>(maxTextureSize) * static_cast<float>(maxTextureSize));
    int i = 0;
    for (; i < listableLevels; ++i) {
        const float level = levelTable[i];
        if (level > listingLimit || static_cast<double>(level) * 1'000'000.0 > area) break;
        if (level <= levels.currentCap) levels.currentIndex = i;
    }
    levels.levelCount = i;
    if (levels.levelCount > 0 && levels.currentIndex == levels.levelCount - 1) levels.currentCap = uncapped;
    return levels;
}

float Controller::currentMP() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    return setUpLevels(state).currentCap;
}

std::vector<std::string> Controller::settingList() {
    int count = 0;
    {
        auto& state = classState();
        std::lock_guard lock(state.lock);
        count = setUpLevels(state).levelCount;
    }
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(stringForSetting(i));
    return list;
}

std::string Controller::stringForSetting(int index) {
    if (index < 0 || index >= tableSize) return {};
    int count = 0;
    {
        auto& state = classState();
        std::lock_guard lock(state.lock);
        count = state.levels.levelCount;
    }
    const std::string label = platform::localized(levelLabels[index]);
    if (index == 0) return replaceObjectPlaceholder(platform::localized("<%@ (faster)"), label);
    if (index == count - 1) return replaceObjectPlaceholder(platform::localized(">%@ (slower)"), label);
    return label;
}

int Controller::indexOfCurrentSetting() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    return setUpLevels(state).currentIndex;
}

void Controller::setIndex(int index) {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    Levels& levels = setUpLevels(state);
    if (index < 0 || index >= listableLevels) return;
    levels.currentIndex = index;
    levels.currentCap = index == levels.levelCount - 1 ? uncapped : levelTable[index];
    platform::UserDefaults::standard().setFloat(defaultsKey, levels.currentCap);
}

bool Controller::useVideoPreset() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    const Levels& levels = setUpLevels(state);
    return levels.currentCap <= levels.defaultCap || levels.slowDevice || levels.currentIndex == 0;
}

bool Controller::isHDSupported() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    return setUpLevels(state).defaultCap >= 2;
}

void Controller::resetForTesting() {
    auto& state = classState();
    std::lock_guard lock(state.lock);
    state.setUp = false;
    state.levels = {};
}
