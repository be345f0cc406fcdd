#pragma once

class Effect;
class MultiEffect;
class Shader;

// What a tap on a child of a sketch or contour group does.
enum class SketchControl { none, paperStepper, lineStepper, swapToggle, levelStepper };

// The settings a sketch or contour look draws with.
struct SketchSettings {
    int foreground = 0;  // dark palette index: the lines
    int background = 0;  // light palette index: the paper
    int swap = 0;        // 1: dark paper and light lines
    int multIndex = 0;   // contour levels per unit of brightness, less one
};

// The part of a child of a sketch or contour group that the group's controls edit.
class SketchControlled {
public:
    virtual ~SketchControlled() = default;

    SketchSettings& settings() { return settings_; }
    const SketchSettings& settings() const { return settings_; }
    SketchControl control() const { return control_; }
    void setControl(SketchControl control) { control_ = control; }

private:
    SketchSettings settings_;
    SketchControl control_ = SketchControl::none;
};

// A tap on a control gives the group's current child the value the control previewed and moves
// the control on to the next value (wrapping); then every child shows the current child's
// settings except the one value its own control steps, so each control always previews the next
// setting. Answers false for a control (the group keeps its child), true for any other child.
bool selectSketchControl(Effect& tapped, MultiEffect& group);

// "foregroundColor" and "backgroundColor" into the program in use: light paper where the picture
// is flat, dark lines at its edges; swap exchanges the two.
void loadSketchColors(Shader& shader, const SketchSettings& settings);
