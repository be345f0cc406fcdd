#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Effect;

// Looks that the colour effects define and the layers beneath them draw with. The effects register
// them as class operations, so that those layers find them by class name and never include the
// effects themselves:
//   "blackAndWhiteEffect" of SwapColorsEffect    BlackAndWhiteEffectOperation
//   "loadColorForMatrix" of SingleColorEffect     ColorPairMatrixOperation
using LookColor = std::array<float, 3>;
// Column-major, as the colour-matrix programs read it.
using LookColorMatrix = std::array<float, 16>;
using BlackAndWhiteEffectOperation = std::function<std::shared_ptr<Effect>()>;
using ColorPairMatrixOperation = std::function<LookColorMatrix(const LookColor& black, const LookColor& white)>;

inline constexpr const char* blackAndWhiteEffectOperationName = "blackAndWhiteEffect";
inline constexpr const char* loadColorForMatrixOperationName = "loadColorForMatrix";

// The one black-and-white effect of the run (made on first use, under the GL lock); none while no
// class defines it.
std::shared_ptr<Effect> sharedBlackAndWhiteEffect();
// The matrix that shows a picture's grey levels from `black` to `white`; none while no class
// defines it.
std::optional<LookColorMatrix> colorPairMatrix(const LookColor& black, const LookColor& white);
