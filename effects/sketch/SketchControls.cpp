/*
 * Keeps the children of a sketch or contour group in step when one of its controls is tapped. The
 * tapped control's kind picks a row of the stepper table, which names the one setting to edit and
 * how many values it has; that value goes to the current child, whose settings then spread to the
 * others. Drawing turns the same settings into two palette colours.
 */
#include "effects/sketch/SketchControls.h"

#include <GLES2/gl2.h>

#include "effects/sketch/SketchPalette.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

namespace {

// Each control steps one setting through a number of values.
struct Stepper {
    SketchControl control;
    // A pointer to member, so that one code path can edit whichever setting the row names.
    int SketchSettings::*value;
    int count;
};

constexpr Stepper steppers[] = {
    {SketchControl::paperStepper, &SketchSettings::background, SketchPalette::lightCount},
    {SketchControl::lineStepper, &SketchSettings::foreground, SketchPalette::darkCount},
    {SketchControl::swapToggle, &SketchSettings::swap, 2},
    {SketchControl::levelStepper, &SketchSettings::multIndex, 4},
};

const Stepper* stepperFor(SketchControl control) {
    for (const Stepper& stepper : steppers)
        if (stepper.control == control) return &stepper;
    return nullptr;
}

SketchControlled* controlled(Effect* effect) { return dynamic_cast<SketchControlled*>(effect); }

} // namespace

bool selectSketchControl(Effect& tapped, MultiEffect& group) {
    SketchControlled* control = controlled(&tapped);
    const Stepper* stepper = control ? stepperFor(control->control()) : nullptr;
    if (!stepper) return true;
    const std::shared_ptr<Effect> current = group.currentEffect();
    SketchControlled* shown = controlled(current.get());
    // With no sketch or contour child showing there is nothing to edit, so the control does not
    // step either.
    if (!shown) return false;
    // A reference into the control's own settings: the shown child must take the value before it
    // is stepped below.
    int& next = control->settings().*stepper->value;
    shown->settings().*stepper->value = next;
    // With a count of 4, 2 becomes 3 and 3 becomes 0; the second modulo brings a negative value
    // into range.
    next = ((next + 1) % stepper->count + stepper->count) % stepper->count;
    for (const std::shared_ptr<Effect>& child : group.effects()) {
        SketchControlled* other = controlled(child.get());
        if (!other || other == shown) continue;
        const Stepper* own = stepperFor(other->control());
        // For the tapped control this is the value just stepped, which the copy of all settings
        // would otherwise overwrite.
        const int kept = own ? other->settings().*own->value : 0;
        other->settings() = shown->settings();
        if (own) other->settings().*own->value = kept;
    }
    return false;
}

// The program must be the one in use, since glUniform4fv writes to the current program.
void loadSketchColors(Shader& shader, const SketchSettings& settings) {
    const SketchPalette::Color paper = SketchPalette::light(settings.background);
    const SketchPalette::Color line = SketchPalette::dark(settings.foreground);
    // The sketch programs paint "foregroundColor" where the picture is flat.
    glUniform4fv(shader.uniformWithNameQuiet("foregroundColor"), 1, (settings.swap ? line : paper).data());
    glUniform4fv(shader.uniformWithNameQuiet("backgroundColor"), 1, (settings.swap ? paper : line).data());
}
