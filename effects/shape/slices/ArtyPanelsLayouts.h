#pragma once

#include <array>
#include <vector>

#include "effects/color/ColorMatrix.h"
#include "effects/shape/slices/Panel.h"

// The built-in posters of the arty panels: the twelve layouts and fifteen matrices of the first
// effect, the three layouts of the duotone one (whose matrices are made from its colours).
std::vector<PanelInfo> artyPanelsLayouts();
std::vector<ColorMatrix> artyPanelsMatrices();
std::vector<PanelInfo> artyPanels2Layouts();
// The colours the duotones take black to (white stays white).
const std::vector<std::array<float, 3>>& artyPanels2Colors();
