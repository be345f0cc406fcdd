/*
 * Keeps one child's option name, its choices and a copy of the group's attributes behind a single
 * lock. Getters return copies, so callers hold no reference into guarded data once the lock is
 * released.
 */
#include "effects/shape/slices/OptionChild.h"

#include <cmath>

// The name is needed twice: it is copied into name_ so that the body can still move it into the
// key.
OptionChild::OptionChild(std::string name, AttributeValue value) : name_(name) {
    attributes_[std::move(name)] = std::move(value);
}

// Leaves the dictionary empty until setAttributes is called.
OptionChild::OptionChild(std::string name, AttributeChoices choices)
    : name_(std::move(name)), choices_(std::move(choices)) {}

std::optional<std::string> OptionChild::attributeName() const {
    std::lock_guard lock(lock_);
    return name_;
}

std::optional<AttributeChoices> OptionChild::attributeChoices() const {
    std::lock_guard lock(lock_);
    return choices_;
}

EffectAttributes OptionChild::attributes() const {
    std::lock_guard lock(lock_);
    return attributes_;
}

void OptionChild::setAttributes(const EffectAttributes& attributes) {
    std::lock_guard lock(lock_);
    // Replaces the whole dictionary; keys absent from the new one are gone, not merged.
    attributes_ = attributes;
}

std::string OptionChild::optionText(const std::string& key) const {
    std::lock_guard lock(lock_);
    const auto found = attributes_.find(key);
    return found == attributes_.end() ? std::string() : found->second.text();
}

double OptionChild::optionNumber(const std::string& key, double fallback) const {
    std::lock_guard lock(lock_);
    const auto found = attributes_.find(key);
    // A non-finite number counts as missing, so callers get a finite value whenever their fallback
    // is finite.
    if (found == attributes_.end() || !std::isfinite(found->second.number())) return fallback;
    return found->second.number();
}
