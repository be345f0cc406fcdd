/*
 * Builds the shared list of backgrounds on demand, looks entries up in it and draws their
 * pictures. Most lookups go through backgrounds(), which builds the list once and hands out a copy
 * whose pointers keep the entries alive. The lock covers only short steps on the list, while
 * parsing, set-up and program making run outside it. An entry made without a GL context gets its
 * program later, through programMade().
 */
#include "engine/layers/Background.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "engine/effect/EffectMods.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/layers/BackgroundSpec.h"
#include "engine/layers/BackgroundTable.h"
#include "engine/layers/GroupedTable.h"
#include "engine/layers/UserImageBackground.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Background, StandardEffect);

namespace {

struct Registry {
    std::mutex lock;
    bool built = false;
    std::vector<std::shared_ptr<Background>> list;
    // Group g runs from starts[g] up to starts[g + 1]; the last bound is worked out anew in
    // getRangeForGroup.
    std::array<int, Background::groupCount + 1> starts{};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Made outside the registry's lock: set-up may draw on other registries.
std::vector<std::shared_ptr<Background>> buildFromTable(std::array<int, Background::groupCount + 1>& starts) {
    std::vector<std::shared_ptr<Background>> list = entriesFromGroupedTable<Background>(
        backgroundTable(), starts, "Background",
        [](const std::string& spec) { return Background::createBackgroundFromString(spec); });
    // User pictures go behind the table's entries, so they do not shift the group starts.
    if (auto store = PictureStoreInterface::backgroundPictures())
        for (const std::string& file : store->files()) list.push_back(UserImageBackground::withFile(file));
    return list;
}

// The bounds check and the copy of the pointer share one lock, so a removal on another thread
// cannot come between them.
std::shared_ptr<Background> entry(std::size_t index) {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    return index < r.list.size() ? r.list[index] : nullptr;
}

// The constant exists for its initialiser, which installs the hooks during static initialisation.
const bool hooksInstalled = [] {
    EffectMods::hooks().backgroundRestoreKey = [](const Background& background) { return background.restoreKey(); };
    EffectMods::hooks().backgroundByRestoreKey = &Background::backgroundByRestoreKey;
    EffectMods::hooks().backgroundRemoved = [](const Background& background) { return background.removedFromRegistry(); };
    return true;
}();

} // namespace

void Background::remove() { removeBackground(*this); }

void Background::draw() {
    if (programMade()) StandardEffect::draw();
}

// A missing program is tried again at each call, so an earlier failure to make one does not settle
// the matter here.
bool Background::programMade() {
    if (!shader()) createShader();
    return shader() != nullptr;
}

std::shared_ptr<Background> Background::blackBackground() { return entry(0); }

std::shared_ptr<Background> Background::whiteBackground() { return entry(1); }

std::vector<std::shared_ptr<Background>> Background::backgrounds() {
    auto& r = registry();
    {
        std::lock_guard lock(r.lock);
        if (r.built) return r.list;
    }
    std::array<int, groupCount + 1> starts{};
    auto list = buildFromTable(starts);
    std::lock_guard lock(r.lock);
    // Two threads may both have built a list. The first to get here publishes its own and the
    // other's is dropped, so all callers share the same entries.
    if (!r.built) {
        r.built = true;
        r.list = std::move(list);
        r.starts = starts;
    }
    return r.list;
}

std::shared_ptr<Background> Background::backgroundAtIndex(int index) {
    backgrounds();
    return index >= 0 ? entry(static_cast<std::size_t>(index)) : nullptr;
}

std::shared_ptr<Background> Background::createBackgroundFromString(const std::string& spec) {
    const BackgroundSpec parsed = BackgroundSpec::parse(spec, true);
    // Asked before anything is made: a name of another class must not construct that class.
    if (!platform::ClassRegistry::shared().isKindOfClass(parsed.className, "Background")) return nullptr;
    auto background = platform::ClassRegistry::shared().createAs<Background>(parsed.className);
    if (!background) return nullptr;
    if (parsed.argument)
        background->setupWithArg(*parsed.argument);
    else
        background->setup();
    // Without a current context (a registry built while archived adjustments are read on the
    // main thread) a program would fail and stay failed in the program cache: each entry makes
    // its program at its first draw instead.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) background->createShader();
    // Comes after the set-up, so a new background starts with flags of 0 whatever the set-up did
    // to them.
    background->setFlags(0);
    return background;
}

void Background::loadBackgrounds() {
    for (auto& background : backgrounds()) background->createShader();
}

std::shared_ptr<Background> Background::backgroundByClassName(const std::string& className) {
    for (auto& background : backgrounds())
        if (background->className() == className) return background;
    return nullptr;
}

std::shared_ptr<Background> Background::backgroundByRestoreKey(const std::string& restoreKey) {
    for (auto& background : backgrounds())
        if (background->restoreKey() == restoreKey) return background;
    return nullptr;
}

std::shared_ptr<Background> Background::addUserDefinedBackground(const std::string& file) {
    // Must come before the lock below: backgrounds() takes the same mutex, which is not recursive.
    backgrounds();
    const std::string key = UserImageBackground::restoreKeyForFile(file);
    auto added = UserImageBackground::withFile(file);
    auto& r = registry();
    std::lock_guard lock(r.lock);
    // Checked under the same lock as the append, so two calls for one file cannot add it twice;
    // the spare entry is simply dropped.
    for (auto& background : r.list)
        if (background->restoreKey() == key) return background;
    r.list.push_back(added);
    return added;
}

// Matches by identity, not by restore key. The erase may release the last reference, so the flag
// is set first and the entry is not touched afterwards.
void Background::removeBackground(Background& background) {
    background.removed_ = true;
    auto& r = registry();
    std::lock_guard lock(r.lock);
    std::erase_if(r.list, [&](const std::shared_ptr<Background>& entry) { return entry.get() == &background; });
}

void Background::getRangeForGroup(int group, int& low, int& high) {
    backgrounds();
    auto& r = registry();
    std::lock_guard lock(r.lock);
    // Refreshed at each call because user pictures come and go: with 23 entries the bound is 24,
    // and index 23 is the menu's extra item.
    r.starts[groupCount] = static_cast<int>(r.list.size()) + 1;
    const int g = group >= 0 && group < groupCount ? group : 0;
    low = r.starts[g];
    high = r.starts[g + 1];
}

void Background::resetForTesting() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    r.built = false;
    r.list.clear();
    r.starts.fill(0);
}

// Reading stops at the first character that is not part of the number: "12,3" gives 12. Text such
// as "abc", a leading space or a number too large for int gives 0.
int Background::integerArgument(std::string_view argument) {
    int value = 0;
    std::from_chars(argument.data(), argument.data() + argument.size(), value);
    return value;
}

void Background::drawPicture(unsigned unit, unsigned textureName, const float quad[8], const float tcoords[8]) {
    if (!shader()) return;
    bindPictureTexture(unit, textureName);
    glUniformMatrix3fv(shader()->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, mat3Identity().data());
    // The sampler stays on this unit after the draw, so a later draw of the live picture with this
    // program must set it again.
    glUniform1i(shader()->uniformWithNameQuiet("s_texture"), static_cast<GLint>(unit));
    setPositions(quad, 2);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
