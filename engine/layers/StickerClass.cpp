/*
 * Implements what sticker kinds share: creation from a spec string, placement, and GL helpers for
 * drawing a quad. A drawing first calls loadAttribsForPosition, which selects the program, finds
 * its attribute locations and uploads the matrix; the helpers for positions and texture
 * coordinates then use those stored locations, and disableAttribs turns the arrays off afterwards.
 * The last placement matrix is shared by the whole process and guarded by a lock.
 */
#include "engine/layers/StickerClass.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <cmath>
#include <mutex>

#include "engine/effect/EffectEnvironment.h"
#include "engine/layers/StickerPlacement.h"
#include "engine/layers/StickerSpec.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/EAGLView.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_ROOT_CLASS(StickerClass);

namespace {

struct SharedMatrix {
    std::mutex lock;
    Mat4 matrix = mat4Identity();
};

SharedMatrix& sharedMatrix() {
    static SharedMatrix instance;
    return instance;
}

void uploadIdentity(Shader& program, const char* name) {
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet(name), 1, GL_FALSE, identity.data());
}

} // namespace

void StickerClass::setup() { defaultWidth_ = 0.5f; }

void StickerClass::setupWithArg(const std::string& /*arg*/) {}

std::shared_ptr<Shader> StickerClass::shader() { return Shader::simpleTextureShader(); }

bool StickerClass::loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y,
                                          float viewWidth, float viewHeight) {
    // The program and the placement are checked before the program is bound. A program without
    // "position" also fails, but by then it is in use, while stickerMatrix() still answers the
    // previous placement.
    const std::shared_ptr<Shader> program = shader();
    if (!program || program->program() == 0) return false;
    const auto matrix =
        stickerPlacementMatrix(transform, x, y, {viewWidth, viewHeight}, EffectEnvironment::current()->yFlip());
    if (!matrix) return false;
    program->useProgram();
    attribPosition_ = program->attributeWithNameQuiet("position");
    attribTcoord_ = program->attributeWithNameQuiet("tcoord");
    if (attribPosition_ < 0) return false;
    glEnableVertexAttribArray(static_cast<GLuint>(attribPosition_));
    {
        auto& shared = sharedMatrix();
        std::lock_guard lock(shared.lock);
        shared.matrix = *matrix;
    }
    glUniformMatrix4fv(program->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix->data());
    // Uniforms keep their values in the program between drawings, so both texture matrices are set
    // to identity here; GL ignores an upload to location -1 if the second is absent.
    if (program->uniformWithNameQuiet("textureBaseMatrix") >= 0) {
        uploadIdentity(*program, "textureBaseMatrix");
        uploadIdentity(*program, "textureEffectMatrix");
    }
    return true;
}

void StickerClass::remove() { removeStickerClass(*this); }

std::shared_ptr<StickerClass> StickerClass::createStickerClassFromString(const std::string& spec) {
    const StickerSpec parsed = StickerSpec::parse(spec);
    const auto& registry = platform::ClassRegistry::shared();
    // Asked before anything is made: a string naming some other class must construct nothing.
    if (!registry.isKindOfClass(parsed.className, "StickerClass")) return nullptr;
    auto kind = registry.createAs<StickerClass>(parsed.className);
    if (!kind) return nullptr;
    // With an argument, setup() is not called here, so the default width stays 0 unless the kind's
    // own code sets it.
    if (parsed.argument)
        kind->setupWithArg(*parsed.argument);
    else
        kind->setup();
    // Options come after the set-up and overwrite what it chose for these four flags; flipX_
    // changes only when its option is given and otherwise stays as it was, 0 by default.
    kind->growShrink_ = parsed.growShrink;
    kind->blackBackground_ = parsed.blackBackground;
    kind->fadedEdges_ = parsed.fadedEdges;
    kind->suppressBlending_ = parsed.noBlend;
    if (parsed.flipX) kind->flipX_ = -1;
    return kind;
}

Mat4 StickerClass::stickerMatrix() {
    auto& shared = sharedMatrix();
    std::lock_guard lock(shared.lock);
    return shared.matrix;
}

int StickerClass::integerArgument(std::string_view argument) {
    int value = 0;
    // A failed parse leaves the value at 0: "12abc" gives 12, while "abc", an empty text or a
    // number too large for int gives 0.
    std::from_chars(argument.data(), argument.data() + argument.size(), value);
    return value;
}

std::array<float, 8> StickerClass::quadCorners(float halfWidth, float halfHeight) {
    return {-halfWidth, -halfHeight, -halfWidth, halfHeight, halfWidth, -halfHeight, halfWidth, halfHeight};
}

// The sine swings between -1 and 1, so the factor runs from 0.8 to 1.0 and back about once a
// second (2 pi / 6 = 1.05).
float StickerClass::widthFactorAt(float t) const { return growShrink_ ? 0.9f + 0.1f * std::sin(6 * t) : 1.0f; }

platform::Point StickerClass::placeOfViewPoint(const EAGLView& view, float x, float y) {
    const platform::Size size = view.bounds().size;
    if (!(size.width > 0) || !(size.height > 0)) return {};
    // In a 400 x 600 view the point (200, 600) becomes (0, 1.5): y is scaled by height over width
    // to share x's unit.
    return {2 * x / size.width - 1, size.height / size.width * (2 * y / size.height - 1)};
}

void StickerClass::beginBlending() const {
    if (suppressBlending_) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void StickerClass::endBlending() { glDisable(GL_BLEND); }

void StickerClass::setPositions(const float* positions) const {
    // Needs a successful loadAttribsForPosition first. With no buffer bound, GL reads the array at
    // the draw call, so it must live until then.
    glVertexAttribPointer(static_cast<GLuint>(attribPosition_), 2, GL_FLOAT, GL_FALSE, 0, positions);
}

void StickerClass::setTcoords(const float* tcoords) const {
    if (attribTcoord_ < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(attribTcoord_));
    glVertexAttribPointer(static_cast<GLuint>(attribTcoord_), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
}

void StickerClass::disableAttribs() const {
    if (attribPosition_ >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribPosition_));
    if (attribTcoord_ >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribTcoord_));
}

int StickerClass::loadFadedEdges(Shader& program, bool identityColorMatrix) {
    // Static because GL reads it after this function has returned; the corners follow the order of
    // quadCorners.
    static constexpr float frameCoordinates[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // Asked before the unit is chosen: a first use loads the disc, which leaves another unit active.
    const unsigned disc = CircleFrameTexture::circleFrameTexture()->name();
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, disc);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.uniformWithNameQuiet("s_frameTexture"), 2);
    if (identityColorMatrix) {
        const Mat4 identity = mat4Identity();
        glUniformMatrix4fv(program.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, identity.data());
    }
    const int attribute = program.attributeWithNameQuiet("tcoordFrame");
    if (attribute < 0) return -1;
    glEnableVertexAttribArray(static_cast<GLuint>(attribute));
    glVertexAttribPointer(static_cast<GLuint>(attribute), 2, GL_FLOAT, GL_FALSE, 0, frameCoordinates);
    return attribute;
}

float StickerClass::shownPictureAspectRatio() {
    const platform::Size shown = EffectEnvironment::current()->sizeWithCorrectAspect({100, 100}, true);
    const float ratio = shown.width > 0 ? shown.height / shown.width : 0;
    // A zero, negative or non-finite ratio also falls back to 1.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1;
}
