/*
 * Turns a text into a background, first by the registry and then by making a new one, or into a
 * message that says why neither worked.
 */
#include "engine/layers/BackgroundLookup.h"

#include "engine/layers/Background.h"
#include "engine/layers/BackgroundSpec.h"
#include "platform/foundation/ClassRegistry.h"

BackgroundLookup BackgroundLookup::find(const std::string& specOrRestoreKey) {
    if (auto entry = Background::backgroundByRestoreKey(specOrRestoreKey)) return {entry, {}};
    const std::string className = BackgroundSpec::parse(specOrRestoreKey, true).className;
    const auto& classes = platform::ClassRegistry::shared();
    // Asked before the kind, so that an unknown name and a class of another kind get different
    // messages.
    if (!classes.contains(className)) return {nullptr, "no class named \"" + className + "\""};
    if (!classes.isKindOfClass(className, "Background"))
        return {nullptr, "\"" + className + "\" is not a kind of background"};
    // A user picture is one of the store's, which the registry lists.
    if (className == "UserImageBackground")
        return {nullptr, "no user background \"" + specOrRestoreKey + "\" in the background store"};
    // The new background is not added to the registry, so a second search for the same text makes
    // another.
    if (auto made = Background::createBackgroundFromString(specOrRestoreKey)) return {made, {}};
    return {nullptr, "\"" + className + "\" cannot be made by name"};
}

int backgroundGroupOfIndex(int index) {
    // The last group's range reaches one past the list, so that extra index is refused here: with
    // 23 entries, 23 answers -1.
    if (index < 0 || index >= static_cast<int>(Background::backgrounds().size())) return -1;
    for (int group = 0; group < Background::groupCount; ++group) {
        int low = 0, high = 0;
        Background::getRangeForGroup(group, low, high);
        if (index >= low && index < high) return group;
    }
    return -1;
}
