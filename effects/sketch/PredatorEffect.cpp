/*
 * Draws the edge strength of the picture's channels, recoloured by a matrix chosen by type. draw()
 * either reads the picture directly or first has refreshCoarseCopy shrink it into a quarter-size
 * texture, which all effects of this class share so that it is drawn once per frame and size.
 * setup() must have made that texture for the coarse path to be taken. shader() makes the copy and
 * renderShader_ finds the edges.
 */
#include "effects/sketch/PredatorEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <mutex>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PredatorEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PredatorEffect::multiEffectList(); }));

namespace {

// The Sobel strength of each channel separately, through the type's matrix.
constexpr const char* edgeMain = R"glsl(
uniform mat4 colorMatrix;

void main() {
    vec3 gx, gy;
    sobel(gx, gy);
    gl_FragColor = vec4(sqrt(gx * gx + gy * gy), 1.0) * colorMatrix;
}
)glsl";

// Shared by every heat-vision effect; drawn and read on the render queue only.
struct CoarseCopy {
    std::mutex lock;
    std::shared_ptr<RenderTexture> texture;
    // The source frame the copy was drawn from; -1 before the first.
    std::int64_t frame = -1;
};

CoarseCopy& coarseCopy() {
    static CoarseCopy copy;
    return copy;
}

// Output channel j takes the strength of channel sources[j].
ColorMatrix channelsFrom(int red, int green, int blue) {
    // Each group of four entries holds one output channel's weights: channelsFrom(1, 2, 0) sets
    // m[1], m[6] and m[8], so red shows the green strength, green the blue and blue the red. m[15]
    // keeps alpha.
    ColorMatrix m{};
    m[static_cast<std::size_t>(0 + red)] = 1;
    m[static_cast<std::size_t>(4 + green)] = 1;
    m[static_cast<std::size_t>(8 + blue)] = 1;
    m[15] = 1;
    return m;
}

} // namespace

std::shared_ptr<PredatorEffect> PredatorEffect::withType(int type) {
    auto effect = std::make_shared<PredatorEffect>();
    effect->type_ = type;
    return effect;
}

EffectList PredatorEffect::multiEffectList() {
    EffectList list;
    for (int type = 0; type < typeCount; ++type) list.push_back(withType(type));
    return list;
}

ColorMatrix PredatorEffect::matrixForType(int type) {
    // C++ keeps the sign in %, so adding typeCount and reducing again makes -1 the last type.
    // Types 0 and 1 share the default matrix and differ in drawsFromCoarseCopy.
    switch (((type % typeCount) + typeCount) % typeCount) {
    case 2: return channelsFrom(2, 0, 1);
    case 3: return identityColorMatrix();
    case 4: return negativeColorMatrix();
    default: return channelsFrom(1, 2, 0);
    }
}

std::shared_ptr<RenderTexture> PredatorEffect::sharedCoarseCopy() {
    // The mutex is not recursive, so this must not be called with the lock already held.
    std::lock_guard guard(coarseCopy().lock);
    return coarseCopy().texture;
}

std::int64_t PredatorEffect::coarseCopyFrame() {
    std::lock_guard guard(coarseCopy().lock);
    return coarseCopy().frame;
}

void PredatorEffect::resetSharedCopyForTesting() {
    std::lock_guard guard(coarseCopy().lock);
    coarseCopy().texture.reset();
    coarseCopy().frame = -1;
}

void PredatorEffect::setup() {
    StandardEffect::setup();
    std::lock_guard guard(coarseCopy().lock);
    if (!coarseCopy().texture) coarseCopy().texture = RenderTexture::cachedRenderTexture();
}

void PredatorEffect::createShader() {
    setShader(Shader::simpleTextureShader());
    createRenderShader();
}

void PredatorEffect::createRenderShader() {
    renderShader_ = Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, sobelFragment(edgeMain));
}

bool PredatorEffect::drawsFromCoarseCopy() const {
    // Type 1 reads the picture itself, as does any effect that is not full screen.
    if (!fullScreen() || type_ == 1) return false;
    return EffectEnvironment::current()->takingPictureOrVideo() || size() == stableSize();
}

// The caller holds the coarse copy's lock and has checked that the texture exists.
void PredatorEffect::refreshCoarseCopy(platform::Size pictureSize, std::int64_t frame) {
    CoarseCopy& copy = coarseCopy();
    // A picture of 1080 x 1917 gives 270 x 479; the floor of 1 keeps tiny pictures from a
    // zero-sized texture.
    const platform::Size quarter{std::max(1.0f, std::floor(pictureSize.width / 4)),
                                 std::max(1.0f, std::floor(pictureSize.height / 4))};
    // A flush or a new size loses the copy; otherwise one copy serves the whole frame.
    if (copy.frame == frame && copy.texture->size() == quarter && !copy.texture->flushed()) return;
    copy.texture->setSize(quarter);
    copy.texture->setFlushed(false);
    copy.texture->saveAndBind();
    StandardEffect::loadAttribs();
    standardDraw();
    copy.texture->restore();
    copy.frame = frame;
}

void PredatorEffect::draw() {
    if (!renderShader_ || !shader() || !hasDrawableSize(*this)) return;
    const std::shared_ptr<EffectEnvironment> environment = EffectEnvironment::current();
    // sharedCoarseCopy() takes and releases the lock here, before it is taken again below.
    const bool coarse = drawsFromCoarseCopy() && sharedCoarseCopy();
    std::shared_ptr<RenderTexture> copy;
    if (coarse) {
        std::lock_guard guard(coarseCopy().lock);
        // Holding a reference keeps the texture alive for the edge pass, which runs after the lock
        // is released.
        copy = coarseCopy().texture;
        refreshCoarseCopy(environment->takingPictureOrVideo() ? size() : stableSize(),
                          environment->sourceFrameNumber());
    } else {
        // The picture's mapping, for reading the picture itself.
        StandardEffect::loadAttribs();
    }
    Shader& program = *renderShader_;
    // Has to follow the refresh, which loads attributes for a draw of its own.
    loadAttribsForShader(program);
    const platform::Size s = size();
    // Steps of one pixel of the effect, not of the copy: at width 400 the step is 1/400, while the
    // copy's texels are 1/100 wide.
    glUniform2f(program.uniformWithNameQuiet("downPixel"), 0, 1 / s.height);
    glUniform2f(program.uniformWithNameQuiet("rightPixel"), 1 / s.width, 0);
    uploadColorMatrix(program, matrixForType(type_));
    if (copy) {
        readFromRenderTexture(*copy, program);
        // Nearest keeps the copy's texels as hard blocks instead of blending neighbours.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    standardDraw();
    if (copy) glActiveTexture(GL_TEXTURE0);
}
