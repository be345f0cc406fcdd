/*
 * Looks up an effect's exact class in the registry to see whether it declares itself a one-pass
 * look, behind a process-wide switch.
 */
#include "engine/effect/OnePassLook.h"

#include <any>
#include <atomic>
#include <typeinfo>

#include "engine/effect/Effect.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

std::atomic<bool> onePassLooks{true};

} // namespace

void setOnePassLooksForTesting(bool enabled) { onePassLooks = enabled; }

bool isOnePassLook(const Effect& effect) {
    if (!onePassLooks) return false;
    // By the C++ type itself: a subclass registered or not is another class.
    const platform::ClassRegistry& registry = platform::ClassRegistry::shared();
    // typeid on a reference yields the object's most derived type, so a subclass does not pick up
    // its superclass's answer.
    const platform::ClassInfo* info = registry.find(registry.nameForType(typeid(effect)));
    if (!info) return false;
    const auto op = info->classOps.find(onePassLookOperationName);
    if (op == info->classOps.end()) return false;
    // The pointer form of any_cast gives null for a value of another type, so an int 1 counts as
    // no instead of throwing.
    const bool* answer = std::any_cast<bool>(&op->second);
    return answer && *answer;
}
