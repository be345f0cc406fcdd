#pragma once

#include <memory>

class GaussianBlurEffect;
class PlainColorMapEffect;
class VignetteFrame;

// The shared effects the layered pipeline draws its stages through. The effect loader makes the
// colour and blur stage effects at start; until it has, they are made here at their first use
// (under the GL lock, which the pipeline holds).

// The shared PlainColorMapEffect.
std::shared_ptr<PlainColorMapEffect> colourStageEffect();
// The shared band (type 1) or circle (type 2) blur; none for other types.
std::shared_ptr<GaussianBlurEffect> blurStageEffect(int blurType);
// The pipeline's own vignette, apart from the frame menu's vignette entries, so that the
// adjustments' strength never shows up as the strength of a frame the user picks.
std::shared_ptr<VignetteFrame> adjustmentsVignette();
