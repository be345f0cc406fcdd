#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/effect/MultiEffectChild.h"

// The instance side of a child whose group shares its options as attributes: the attribute it
// controls (fixed at its value, or stepping through choices) and the group's dictionary. Taps
// on the main thread set the dictionary while the render queue reads it, hence the lock.
class OptionChild : public MultiEffectChild {
public:
    OptionChild() = default;
    // A child that sets `name` to its fixed `value` when chosen.
    OptionChild(std::string name, AttributeValue value);
    // A child that steps `name` through `choices`.
    OptionChild(std::string name, AttributeChoices choices);

    std::optional<std::string> attributeName() const override;
    std::optional<AttributeChoices> attributeChoices() const override;
    EffectAttributes attributes() const override;
    void setAttributes(const EffectAttributes& attributes) override;

    // The option's word; empty when missing or a number.
    std::string optionText(const std::string& key) const;
    // The option's number; `fallback` when missing or a word.
    double optionNumber(const std::string& key, double fallback) const;
    bool optionIs(const std::string& key, const char* word) const { return optionText(key) == word; }

private:
    mutable std::mutex lock_;
    std::optional<std::string> name_;
    std::optional<AttributeChoices> choices_;
    EffectAttributes attributes_;
};
