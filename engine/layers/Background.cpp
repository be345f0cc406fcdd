#include "engine/layers/Background.h"

#include <algorithm>
#include <mutex>

#include "engine/effect/EffectMods.h"
#include "engine/layers/BackgroundSpec.h"
#include "engine/layers/BackgroundTable.h"

VANTOR_REGISTER_CLASS(Background, StandardEffect);

namespace {

struct Registry {
    std::mutex lock;
    bool built = false;
    std::vector<std::shared_ptr<Background>> list;
    std::array<int, Background::groupCount + 1> starts{};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Made outside the registry's lock: set-up may draw on other registries.
std::vector<std::shared_ptr<Background>> buildFromTable(std::array<int, Background::groupCount + 1>& starts) {
    std::vector<std::shared_ptr<Background>> list;
    starts.fill(0);
    int nextStart = 1;
    for (std::string_view row : backgroundTable()) {
        if (row == "newgroup") {
            if (nextStart < Background::groupCount) starts[nextStart++] = static_cast<int>(list.size());
            continue;
        }
        const std::string spec(row);
        if (auto background = Background::createBackgroundFromString(spec)) {
            background->setRestoreKey(spec);
            list.push_back(std::move(background));
        }
    }
    return list;
}

std::shared_ptr<Background> entry(std::size_t index) {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    return index < r.list.size() ? r.list[index] : nullptr;
}

const bool hooksInstalled = [] {
    EffectMods::hooks().backgroundRestoreKey = [](const Background& background) { return background.restoreKey(); };
    EffectMods::hooks().backgroundByRestoreKey = &Background::backgroundByRestoreKey;
    return true;
}();

} // namespace

void Background::remove() { removeBackground(*this); }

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
    if (!r.built) {
        r.built = true;
        r.list = std::move(list);
        r.starts = starts;
    }
    return r.list;
}

std::shared_ptr<Background> Background::createBackgroundFromString(const std::string& spec) {
    const BackgroundSpec parsed = BackgroundSpec::parse(spec, true);
    auto background = platform::ClassRegistry::shared().createAs<Background>(parsed.className);
    if (!background) return nullptr;
    if (parsed.argument)
        background->setupWithArg(*parsed.argument);
    else
        background->setup();
    background->createShader();
    background->setFlags(0);
    return background;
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

void Background::removeBackground(const Background& background) {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    std::erase_if(r.list, [&](const std::shared_ptr<Background>& entry) { return entry.get() == &background; });
}

void Background::getRangeForGroup(int group, int& low, int& high) {
    backgrounds();
    auto& r = registry();
    std::lock_guard lock(r.lock);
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
