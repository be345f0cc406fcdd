#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "effects/sketch/HalftoneScreenText.h"

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class RenderTexture;

// A halftone screen: rows of round dots on paper, each dot as large as the picture is dark under
// it, drawn in one full-screen pass that covers each pixel as the dots' GL points did. In colour,
// three screens (one a channel, each offset) take their channel away in black; otherwise one
// screen of dots in a dark palette colour. Optionally the picture's pencil lines on top, in the
// same pass. Its group holds only controls: a colour toggle, a sketch toggle,
// a paper stepper and a dot-colour stepper (hidden in colour mode) that change a hidden current
// halftone.
class HalftoneEffect : public StandardEffect, public MultiEffectChild {
public:
    enum class Control { none, colorToggle, sketchToggle, paperStepper, dotStepper };

    // The dot screen for an effect of w x h pixels at a scale factor.
    struct Grid {
        float e = 1;        // 0.5 for small previews
        int dx = 8, dy = 6; // dot spacing in pixels
        int nx = 0, ny = 0; // dots a row, rows
        float msize = 8.9f; // the largest dot, in pixels
    };

    HalftoneEffect();

    static std::shared_ptr<HalftoneEffect> controlChild(Control control);
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    static bool multiEffectSelected(Effect& child, int index, MultiEffect& parent);
    static Grid gridFor(platform::Size pixels, float scaleFactor);

    void createShader() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void draw() override;

    bool sketch() const override { return sketch_; }
    void setSketch(bool sketch) override { sketch_ = sketch; }
    bool useColor() const { return useColor_; }
    void setUseColor(bool useColor) { useColor_ = useColor; }
    int foreground() const { return foreground_; }
    void setForeground(int index) { foreground_ = index; }
    int background() const { return background_; }
    void setBackground(int index) { background_ = index; }
    Control control() const { return control_; }
    // For tests: dots that reach past their edges by an edge slack of n (halftoneScreenText). Set
    // before the first draw.
    void setEdgeSlackForTesting(int n) { edgeSlack_ = n; }

private:
    // How many dot steps from a pixel, along a row and across rows, a dot may cover it.
    struct Reach {
        float x, y;
    };
    struct ScreenProgram {
        HalftoneScreenShape shape;
        bool sketch = false;
    };

    // The full-screen program for the shape, sketched or not as the look is.
    std::shared_ptr<Shader> screenProgram(const HalftoneScreenShape& shape);
    HalftoneScreenShape screenShape(Reach reach) const;
    Reach reachFor(const Grid& grid) const;
    // Each dot's point size into sizeTable_, as the screens' points would have had them.
    bool drawSizeTable(const Grid& grid);
    void loadScreenGrid(Shader& program, const Grid& grid);
    void loadScreens(Shader& program, const Grid& grid, Reach reach);
    void loadScreenPlacing(Shader& program);

    std::vector<std::pair<ScreenProgram, std::shared_ptr<Shader>>> screenPrograms_;
    std::shared_ptr<Shader> sizesProgram_;
    std::shared_ptr<RenderTexture> sizeTable_;
    Control control_ = Control::none;
    bool useColor_ = true;
    int foreground_ = 0;
    int background_ = 0;
    bool sketch_ = false;
    int edgeSlack_ = 0;
};
