/*
 * Runs an adjustment row by calling stored member-function pointers on whichever adjustments
 * object the caller passes. Each constructor fills one alternative of the operations_ variant, and
 * value, setValue and change look up that alternative before touching a target. A row of the wrong
 * kind and a null target end the same way, with nullopt or false and nothing changed.
 */
#include "engine/effect/Adjustable.h"

#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalMods.h"

// The one constructor that sets custom_ and fills selectedIconName_; the others leave them false
// and nullopt.
Adjustable::Adjustable(std::string name, std::string iconName, std::string selectedIconName, EffectSetter setter,
                       EffectGetter getter)
    : name_(std::move(name)), iconName_(std::move(iconName)), selectedIconName_(std::move(selectedIconName)),
      custom_(true), operations_(EffectValue{setter, getter}) {}

Adjustable::Adjustable(std::string name, std::string iconName, EffectSetter setter, EffectGetter getter)
    : name_(std::move(name)), iconName_(std::move(iconName)), operations_(EffectValue{setter, getter}) {}

Adjustable::Adjustable(std::string name, std::string iconName, GlobalSetter setter, GlobalGetter getter)
    : name_(std::move(name)), iconName_(std::move(iconName)), operations_(GlobalValue{setter, getter}) {}

Adjustable::Adjustable(std::string name, std::string iconName, GlobalChanger changer)
    : name_(std::move(name)), iconName_(std::move(iconName)), operations_(changer) {}

std::optional<float> Adjustable::value(const EffectMods* effectMods, const GlobalMods* globalMods) const {
    // A null effectMods falls through to nullopt, because the variant cannot hold a GlobalValue at
    // the same time.
    if (const auto* row = std::get_if<EffectValue>(&operations_); row && effectMods) return (effectMods->*row->getter)();
    if (const auto* row = std::get_if<GlobalValue>(&operations_); row && globalMods) return (globalMods->*row->getter)();
    return std::nullopt;
}

bool Adjustable::setValue(EffectMods* effectMods, GlobalMods* globalMods, float value) const {
    if (const auto* row = std::get_if<EffectValue>(&operations_); row && effectMods) {
        (effectMods->*row->setter)(value);
        return true;
    }
    if (const auto* row = std::get_if<GlobalValue>(&operations_); row && globalMods) {
        (globalMods->*row->setter)(value);
        return true;
    }
    return false;
}

bool Adjustable::change(GlobalMods* globalMods) const {
    // get_if yields a pointer to the stored member pointer, hence the double dereference in the
    // call below.
    const auto* changer = std::get_if<GlobalChanger>(&operations_);
    if (!changer || !globalMods) return false;
    (globalMods->**changer)();
    return true;
}
