#pragma once

#include <cstdint>
#include <memory>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class RenderTexture;

// Heat vision: the Sobel edge strength of each colour channel, glowing through a colour matrix
// per type. Drawn full screen at its stable size (types other than 1), it finds its edges in a
// quarter-size copy of the picture, which gives the coarse outline; that copy is made once per
// source frame for every heat-vision effect together. Type 1 always works at full size.
class PredatorEffect : public StandardEffect {
public:
    static constexpr int typeCount = 5;

    static std::shared_ptr<PredatorEffect> withType(int type);
    static EffectList multiEffectList();
    // The matrix of a type, applied to the strengths (sr, sg, sb, 1); a type outside 0 to 4 wraps.
    static ColorMatrix matrixForType(int type);
    // The copy all heat-vision effects share (empty before the first set-up).
    static std::shared_ptr<RenderTexture> sharedCoarseCopy();
    // The source frame the shared copy was last made for, -1 before the first.
    static std::int64_t coarseCopyFrame();
    static void resetSharedCopyForTesting();

    void setup() override;
    void createShader() override;
    void createRenderShader();
    void draw() override;

    int type() const { return type_; }
    const std::shared_ptr<Shader>& renderShader() const { return renderShader_; }
    // Whether a draw now reads the coarse copy.
    bool drawsFromCoarseCopy() const;

private:
    void refreshCoarseCopy(platform::Size pictureSize, std::int64_t frame);

    std::shared_ptr<Shader> renderShader_;
    int type_ = 0;
};
