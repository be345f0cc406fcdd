#pragma once

#include "ToolOptions.h"
#include "engine/layers/Background.h"

// A plain colour behind the effect, alpha included, so that the gaps an effect leaves (between its
// circles, outside its lenses) show apart from a black picture. The tool's own: no user picks it.
class ClearColorBackground : public Background {
public:
    explicit ClearColorBackground(ClearColor colour) : colour_(colour) {}

    // Fills the viewport it is drawn in; needs the GL lock.
    void draw() override;

private:
    ClearColor colour_;
};
