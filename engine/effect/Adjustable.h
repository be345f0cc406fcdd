#pragma once

#include <optional>
#include <string>
#include <variant>

class EffectMods;
class GlobalMods;

// One row of the adjustment panel: its name, its button's picture (and the picture while chosen
// for a custom row), and what it works on. A value row reads and writes one float of the current
// effect's adjustments (EffectMods) or of the source-wide ones (GlobalMods); an action row changes
// the source-wide ones at once. Which of the two a row works on is fixed by the operations it is
// made with.
class Adjustable {
public:
    using EffectGetter = float (EffectMods::*)() const;
    using EffectSetter = void (EffectMods::*)(float);
    using GlobalGetter = float (GlobalMods::*)() const;
    using GlobalSetter = void (GlobalMods::*)(float);
    using GlobalChanger = void (GlobalMods::*)();

    // A value row with a normal and a selected picture: a custom row.
    Adjustable(std::string name, std::string iconName, std::string selectedIconName, EffectSetter setter,
               EffectGetter getter);
    Adjustable(std::string name, std::string iconName, EffectSetter setter, EffectGetter getter);
    Adjustable(std::string name, std::string iconName, GlobalSetter setter, GlobalGetter getter);
    Adjustable(std::string name, std::string iconName, GlobalChanger changer);

    const std::string& name() const { return name_; }
    const std::string& iconName() const { return iconName_; }
    const std::optional<std::string>& selectedIconName() const { return selectedIconName_; }
    bool custom() const { return custom_; }
    // A value row (the slider shows), not an action row.
    bool hasValue() const { return !std::holds_alternative<GlobalChanger>(operations_); }
    bool worksOnGlobalMods() const { return !std::holds_alternative<EffectValue>(operations_); }

    // The row's value in whichever of the two it works on; nothing for an action row or a missing target.
    std::optional<float> value(const EffectMods* effectMods, const GlobalMods* globalMods) const;
    // False when the row has no value or its target is missing.
    bool setValue(EffectMods* effectMods, GlobalMods* globalMods, float value) const;
    // An action row's change; false for a value row or a missing target.
    bool change(GlobalMods* globalMods) const;

private:
    struct EffectValue {
        EffectSetter setter;
        EffectGetter getter;
    };
    struct GlobalValue {
        GlobalSetter setter;
        GlobalGetter getter;
    };

    std::string name_;
    std::string iconName_;
    std::optional<std::string> selectedIconName_;
    bool custom_ = false;
    std::variant<EffectValue, GlobalValue, GlobalChanger> operations_;
};
