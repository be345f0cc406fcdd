#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/effect/AttributeValue.h"

class Effect;
class MultiEffect;

// An effect class whose variants the effect list shows as one group (MultiEffect).
//
// Class operations, registered with the class (VANTOR_REGISTER_CLASS(...).classOperation) and found
// through inheritance; each receives the name of the class it was asked on, as a class method
// sees its receiver:
//   "multiEffectList"            MultiEffectListOperation (required)
//   "notMultiEffect"             std::function<bool()>: the class is never wrapped in a group
//   "multiEffectSelected"        MultiEffectSelectedOperation
//   "multiEffectSetupWithParent" MultiEffectSetupOperation
//
// Instances may answer the optional instance side by deriving from MultiEffectChild.

using EffectList = std::vector<std::shared_ptr<Effect>>;
// String keys; each value a number or a word.
using EffectAttributes = std::map<std::string, AttributeValue>;

// A new list of children in strip order; a MultiChooserEffect in it stands first.
using MultiEffectListOperation = std::function<EffectList(const std::string& receiver)>;
// Before a switch to a tapped child (child, its index, the group): answers whether to switch; may
// edit the group's current child instead.
using MultiEffectSelectedOperation =
    std::function<bool(const std::string& receiver, Effect& child, int index, MultiEffect& parent)>;
// Once, after the group has set up its children.
using MultiEffectSetupOperation = std::function<void(const std::string& receiver, MultiEffect& parent)>;

inline constexpr const char* multiEffectListOperationName = "multiEffectList";
inline constexpr const char* notMultiEffectOperationName = "notMultiEffect";
inline constexpr const char* multiEffectSelectedOperationName = "multiEffectSelected";
inline constexpr const char* multiEffectSetupOperationName = "multiEffectSetupWithParent";

// The optional instance side of a group's child.
class MultiEffectChild {
public:
    virtual ~MultiEffectChild() = default;

    // The key of the attribute this child controls, or none.
    virtual std::optional<std::string> attributeName() const { return std::nullopt; }
    // The values the child's attribute steps through, or none.
    virtual std::optional<AttributeChoices> attributeChoices() const { return std::nullopt; }
    // Draw the result as a pencil sketch on top.
    virtual bool sketch() const { return false; }
    virtual void setSketch(bool /*sketch*/) {}
    virtual EffectAttributes attributes() const { return {}; }
    virtual void setAttributes(const EffectAttributes& /*attributes*/) {}
};
