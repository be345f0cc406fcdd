/*
 * Draws a picture as a textured quad and holds the coordinate maths for effects built on that:
 * matrices, touch mapping, zoom, and the choice between stored and live pictures. A draw goes
 * through loadAttribs, which settles the texture matrices, binds the program, derives the half
 * extents from the size and uploads the results; the vertices follow. Extents and matrices outlive
 * the draw, and touch mapping, point textures and face positions read them, so those depend on an
 * earlier loadAttribs. Zoom, pan and last touch live in GlobalPictureZoom, not in the effect.
 */
#include "engine/effect/StandardEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalPictureZoom.h"
#include "engine/effect/OnePassLook.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/render/GLError.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(StandardEffect, Effect)
    .classOperation(onePassLookOperationName, true);

namespace {

// GL ignores a uniform at location -1, so a program may leave out matrices it has no use for. The
// write goes to the program in use, so that must be `shader`.
void uniformMatrix4(Shader& shader, const char* name, const Mat4& matrix) {
    glUniformMatrix4fv(shader.uniformWithNameQuiet(name), 1, GL_FALSE, matrix.data());
}

void uniformMatrix3(Shader& shader, const char* name, const Mat3& matrix) {
    glUniformMatrix3fv(shader.uniformWithNameQuiet(name), 1, GL_FALSE, matrix.data());
}

// Column-major: elements 0 and 4 scale, 6 and 7 translate, so a point (s, t) becomes (sx * s + tx,
// sy * t + ty).
Mat3 scaleTranslate3(float sx, float sy, float tx, float ty) {
    Mat3 m = mat3Identity();
    m[0] = sx;
    m[4] = sy;
    m[6] = tx;
    m[7] = ty;
    return m;
}

} // namespace

// The members start as all zeros, which would collapse every point; identity makes them usable
// before the first loadAttribs.
StandardEffect::StandardEffect() {
    mvpMatrix_ = mat4Identity();
    textureEffectMatrix_ = mat3Identity();
    textureBaseMatrix_ = mat3Identity();
}

StandardEffect::~StandardEffect() = default;

// The zoom is global, so setting up one zoomable effect also sets the others back to the whole
// picture.
void StandardEffect::setup() {
    textureEffectMatrix_ = mat3Identity();
    mvpMatrixRef_ = &mvpMatrix_;
    GlobalPictureZoom::setZoom(1.0f);
}

void StandardEffect::createShader() { shader_ = Shader::simpleTextureShader(); }

Mat3 StandardEffect::quarterTurnMatrix(int q) {
    switch (positiveModulo(q, 4)) {
    case 1: return {0, 1, 0, -1, 0, 0, 1, 0, 1};  // (s, t) -> (1 - t, s)
    case 2: return {-1, 0, 0, 0, -1, 0, 1, 1, 1}; // (s, t) -> (1 - s, 1 - t)
    case 3: return {0, -1, 0, 1, 0, 0, 0, 1, 1};  // (s, t) -> (t, 1 - s)
    default: return mat3Identity();
    }
}

// Scales effect coordinates to clip space, so it needs non-zero extents. For a 100 x 200 size maxY
// is 2, and the top edge y = 2 lands on 1. The vertical flip applies only while drawing into the
// destination frame buffer.
void StandardEffect::loadMvpMatrix() {
    mvpMatrix_ = mat4Identity();
    mvpMatrix_[0] = 1.0f / maxX_;
    mvpMatrix_[5] = 1.0f / maxY_;
    auto environment = EffectEnvironment::current();
    if (environment->drawingIntoDestFrameBuffer()) mvpMatrix_[5] *= static_cast<float>(environment->yFlip());
}

// Negates the row that yields y, translation included, so it belongs after the matrix is fully
// composed. It suits matrices built without the flip: on one from the base loadMvpMatrix it would
// cancel a yFlip of -1.
void StandardEffect::flipYMatrix(Mat4& matrix) {
    auto environment = EffectEnvironment::current();
    if (environment->yFlip() <= 0 && environment->drawingIntoDestFrameBuffer())
        for (int i : {1, 5, 9, 13}) matrix[i] = -matrix[i];
}

// Must run before any draw that uses the members it sets. The texture matrices come first because
// loadAttribsForShader at the end uploads them.
void StandardEffect::loadAttribs() {
    textureBaseMatrix_.fill(0);
    auto environment = EffectEnvironment::current();
    // Only unit 0 holds the input picture that needs the environment's crop and orientation; a
    // picture on another unit is read as it stands.
    if (sourceTextureUnit() != 0) {
        textureBaseMatrix_ = mat3Identity();
    } else {
        const int q = environment->hasGlobalMods() ? positiveModulo(environment->largeRotation(), 4) : 0;
        platform::Size target = sizeForLoadingTextureBaseMatrix();
        if (q == 0) {
            environment->loadMatrix(textureBaseMatrix_, target);
        } else {
            // After an odd quarter turn the effect's width runs along the picture's height, so the
            // crop is loaded for the swapped size. The turn then applies to the coordinates first
            // and the crop after it.
            if (q == 1 || q == 3) std::swap(target.width, target.height);
            Mat3 m{};
            environment->loadMatrix(m, target);
            textureBaseMatrix_ = mat3Multiply(m, quarterTurnMatrix(q));
        }
        textureAverage_ = environment->average();
    }
    // The visible window is z wide and slides with the pan. With z = 0.5 and pan 0 the offset is
    // 0.5, uploaded as 0.5 * 0.5 = 0.25, so 0..1 reads 0.25..0.75; a pan of maxX gives 0.5..1,
    // still inside the picture.
    if (zoomable()) {
        const float z = GlobalPictureZoom::zoom();
        textureEffectMatrix_[0] = z;
        textureEffectMatrix_[4] = z;
        // The extents here are those of the previous draw, since computeExtents runs later; before
        // the first draw they are 0 and would divide the pan by zero.
        if (maxX_ == 0) maxX_ = maxY_ = 1;
        const platform::Point pan = GlobalPictureZoom::pan();
        tOffsetX_ = (1 - z) * ((pan.x / maxX_ + 1) * 0.5f) / z;
        tOffsetY_ = (1 - z) * ((pan.y / maxY_ + 1) * 0.5f) / z;
    }
    if (shader_) loadAttribsForShader(*shader_);
}

void StandardEffect::resetPictureZoom() {
    textureEffectMatrix_ = mat3Identity();
    tOffsetX_ = tOffsetY_ = 0;
}

// Gives the shorter side a half extent of 1 and the longer one the side ratio: 200 x 100 gives y =
// 0.5, turned into maxX = 2 and maxY = 1. The negated comparisons also catch sizes that are not a
// number.
void StandardEffect::computeExtents() {
    const platform::Size s = size();
    // A collapsed area (zero or unusable width or height) draws with unit extents.
    if (!(s.width > 0) || !(s.height > 0) || !std::isfinite(s.width) || !std::isfinite(s.height)) {
        maxX_ = maxY_ = 1;
        return;
    }
    float x = 1, y = s.height / s.width;
    if (y < 1) {
        x = 1 / y;
        y = 1;
    }
    maxX_ = x;
    maxY_ = y;
}

// The order matters: the program must be in use before its uniforms are written, and the extents
// must be known before loadMvpMatrix divides by them. An override of loadMvpMatrix may replace the
// extents, and its matrix is uploaded right after. The attribute locations stay in members, so
// later vertex calls feed this program.
void StandardEffect::loadAttribsForShader(Shader& shader) {
    shader.useProgram();
    auto environment = EffectEnvironment::current();
    attribPosition_ = shader.attributeWithNameQuiet("position");
    attribTcoord_ = shader.attributeWithNameQuiet("tcoord");
    environment->enableVertexAttribArray(attribPosition_);
    environment->enableVertexAttribArray(attribTcoord_);
    glUniform1i(shader.uniformWithNameQuiet("s_texture"), static_cast<GLint>(sourceTextureUnit()));
    computeExtents();
    loadMvpMatrix();
    uniformMatrix4(shader, "matrix", *mvpMatrixRef_);
    uniformMatrix3(shader, "textureBaseMatrix", textureBaseMatrix_);
    uploadTextureEffectMatrix(shader);
}

// Offsets are kept in units of the scale, so the translation is rebuilt from them at each upload;
// writing elements 6 or 7 of the matrix directly has no lasting effect.
void StandardEffect::uploadTextureEffectMatrix(Shader& shader) {
    textureEffectMatrix_[6] = tOffsetX_ * textureEffectMatrix_[0];
    textureEffectMatrix_[7] = tOffsetY_ * textureEffectMatrix_[4];
    uniformMatrix3(shader, "textureEffectMatrix", textureEffectMatrix_);
}

// Sends mvpMatrix_ itself, even while setMvpMatrixRef points elsewhere. The effect's own program
// must be in use.
void StandardEffect::reloadMvpMatrix() {
    if (shader_) uniformMatrix4(*shader_, "matrix", mvpMatrix_);
}

// Moves add up, since each call starts from the matrix the last one left, until loadMvpMatrix
// builds a new one.
void StandardEffect::translateX(float x, float y) {
    mvpMatrix_ = mat4Translate(mvpMatrix_, x, y, 0);
    reloadMvpMatrix();
}

void StandardEffect::loadDownAndRightPixel() {
    if (shader_) loadDownAndRightPixelForShader(*shader_);
}

// Uploads the texture steps to the pixel below and to the right. The third component is 0, so the
// base matrix turns and scales the steps without adding its translation. At width 200 and
// identity, rightPixel is (0.005, 0). A render texture has no crop or turn, hence identity there.
void StandardEffect::loadDownAndRightPixelForShader(Shader& shader, bool fromRenderTexture) {
    const platform::Size s = fullScreen() ? size() : fullSize();
    const float w = s.width > 0 ? s.width : 1, h = s.height > 0 ? s.height : 1;
    const Mat3 m = fromRenderTexture ? mat3Identity() : textureBaseMatrix_;
    const Vec3 down = mat3MultiplyVec3(m, {0, -1 / h, 0});
    const Vec3 right = mat3MultiplyVec3(m, {1 / w, 0, 0});
    glUniform2f(shader.uniformWithNameQuiet("downPixel"), down[0], down[1]);
    glUniform2f(shader.uniformWithNameQuiet("rightPixel"), right[0], right[1]);
}

// Maps effect coordinates to the source texture; needs the extents, base matrix and bound program
// of a loadAttribs. Only the last corner is read, which takes the picture window as centred on
// 0.5: with s1 = 1 and maxX = 2, x = 2 gives 1 and x = -2 gives 0.
void StandardEffect::loadScreenToTextureMatrix() {
    if (!shader_) return;
    float coords[8];
    getTextureCoords(coords, size().width > 0 ? size().height / size().width : 1, 1);
    const float s1 = coords[6], t1 = coords[7];
    const Mat3 S = scaleTranslate3((s1 - 0.5f) * 2 / maxX_ * 0.5f, (t1 - 0.5f) * 2 / maxY_ * 0.5f, 0.5f, 0.5f);
    uniformMatrix3(*shader_, "screenToTextureMatrix", mat3Multiply(textureBaseMatrix_, S));
}

void StandardEffect::draw() {
    if (!shader_) return;
    loadAttribs();
    standardDraw();
}

// A missing attribute has location -1, which cast to unsigned would be an invalid index. With no
// array buffer bound GL reads the pointer only at the draw call, so the array must live until
// then.
void StandardEffect::setPositions(const float* positions, int components) {
    if (attribPosition_ >= 0)
        glVertexAttribPointer(static_cast<GLuint>(attribPosition_), components, GL_FLOAT, GL_FALSE, 0, positions);
}

void StandardEffect::setTcoords(const float* tcoords) {
    if (attribTcoord_ >= 0)
        glVertexAttribPointer(static_cast<GLuint>(attribTcoord_), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
}

// Null `tcoords` keeps the picture coordinates set earlier, which must then cover `count`
// vertices.
void StandardEffect::drawArrays(unsigned mode, const float* positions, const float* tcoords, int count) {
    setPositions(positions, 2);
    if (tcoords) setTcoords(tcoords);
    glDrawArrays(mode, 0, count);
}

// The corners run bottom left, bottom right, top left, top right, as a triangle strip needs; the
// picture coordinates must follow the same order.
void StandardEffect::standardDraw() {
    const float x = maxX_, y = maxY_;
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, 1);
    drawArrays(GL_TRIANGLE_STRIP, quad, tcoords, 4);
}

// Resets depth by drawing rather than by glClear: a quad over the whole clip space at z = 1, the
// far end, passes under GL_ALWAYS whatever is stored. Depth is written only while the depth test
// is on. It leaves the plain colour program in use and the depth function at GL_LESS, so a
// following draw must bind its own program again.
void StandardEffect::clearDepthBuffer() {
    auto plain = Shader::plainColorShader();
    if (!plain) return;
    plain->useProgram();
    uniformMatrix4(*plain, "matrix", mat4Identity());
    glDepthFunc(GL_ALWAYS);
    const float quad[12] = {-1, -1, 1, -1, 1, 1, 1, -1, 1, 1, 1, 1};
    const GLint position = plain->attributeWithNameQuiet("position");
    const GLint color = plain->attributeWithNameQuiet("color");
    if (position >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 0, quad);
        EffectEnvironment::current()->enableVertexAttribArray(position);
    }
    if (color >= 0) {
        // With its array disabled, the attribute takes one constant value for all four vertices.
        glDisableVertexAttribArray(static_cast<GLuint>(color));
        glVertexAttrib4f(static_cast<GLuint>(color), 0, 0, 0, 0.3f);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthFunc(GL_LESS);
}

// loadAttribs comes first because preloadShader uploads the texture matrices it computes.
void StandardEffect::preload() {
    loadAttribs();
    if (shader_) preloadShader(*shader_);
}

// Draws one real quad with the program, as a driver may put off part of its work on a program
// until the first draw. The checks between steps tell which GL call raised an error.
void StandardEffect::preloadShader(Shader& shader) {
    loadAttribsForShader(shader);
    checkGLError("pls1");
    const float x = maxX_, y = maxY_;
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, 1);
    setPositions(quad, 2);
    checkGLError("pls2");
    setTcoords(tcoords);
    checkGLError("pls3");
    GLint colorIndex = -1;
    // This program takes a matrix index per vertex and an array of eight matrices; zeros are
    // enough for a warm-up draw. The arrays are static, so the pointer stays valid through the
    // draw.
    if (shader.fname() && *shader.fname() == "SwapColorsArray") {
        static const float zeros[4] = {};
        colorIndex = shader.attributeWithNameQuiet("colorIndex");
        if (colorIndex >= 0) {
            glVertexAttribPointer(static_cast<GLuint>(colorIndex), 1, GL_FLOAT, GL_FALSE, 0, zeros);
            glEnableVertexAttribArray(static_cast<GLuint>(colorIndex));
        }
        static const float matrices[8 * 16] = {};
        glUniformMatrix4fv(shader.uniformWithNameQuiet("colorMatrices"), 8, GL_FALSE, matrices);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left enabled, this array would be read past its four values by a later draw with more
    // vertices.
    if (colorIndex >= 0) glDisableVertexAttribArray(static_cast<GLuint>(colorIndex));
    checkGLError("pls4");
}

bool StandardEffect::needsPreload() { return shader_ && !shader_->drawnWith(); }

// Turns a view point into effect coordinates, using the extents of the last draw. With view height
// 400, a touch rectangle of 200 x 400 at the origin and extents 1 and 2, the point (200, 400)
// gives (1, 2) and (100, 200) gives (0, 0). The global flips come last, when 0 is the centre, so a
// sign change mirrors the point.
platform::Point StandardEffect::mapPoint(platform::Point p) {
    auto environment = EffectEnvironment::current();
    const float H = environment->viewHeight();
    const platform::Rect R = environment->effectRectForTouches();
    // An empty touch rectangle has no inside to map from.
    if (!(R.size.width > 0) || !(R.size.height > 0)) return {0, 0};
    float x = ((p.x - R.origin.x) * 2 / R.size.width - 1) * maxX_;
    float y = -((H - p.y - R.origin.y) * 2 / R.size.height - 1) * maxY_;
    if (environment->hasGlobalMods()) {
        x *= static_cast<float>(environment->flipHorizontal());
        y *= static_cast<float>(environment->flipVertical());
    }
    return {x, y};
}

// Until the first reading both values stay at 0.01, and hasAccelerometerReading tells them from
// real ones.
void StandardEffect::startAccelerometer() {
    accelerometerRunning_ = true;
    accelerometerReading_ = false;
    accelX_ = accelY_ = 0.01f;
}

void StandardEffect::stopAccelerometer() { accelerometerRunning_ = false; }

// Readings are dropped while stopped, and the last values remain. Otherwise the axes turn with the
// interface: in orientation 3 a reading of (0, 1) becomes (-1, 0).
void StandardEffect::accelerometer(float x, float y) {
    if (!accelerometerRunning_) return;
    accelerometerReading_ = true;
    switch (EffectEnvironment::current()->statusBarOrientation()) {
    case 2: accelX_ = -x; accelY_ = -y; break;
    case 3: accelX_ = -y; accelY_ = x; break;
    case 4: accelX_ = y; accelY_ = -x; break;
    default: accelX_ = x; accelY_ = y; break;
    }
}

// Maps point coordinates, 0..1 across a point, onto the centred square of the picture: with maxX =
// 2, 0..1 reads 0.25..0.75. They run downwards, so t is reversed when yFlip is 1. Needs extents
// from an earlier draw.
void StandardEffect::loadPointTextureMatrixForShader(Shader& shader) {
    const float f = static_cast<float>(EffectEnvironment::current()->yFlip());
    const Mat3 m = scaleTranslate3(1 / maxX_, -f / maxY_, 0.5f - 0.5f / maxX_, 0.5f + 0.5f * f / maxY_);
    uniformMatrix3(shader, "textureMatrix", m);
}

// Takes the window from the first corner alone, as centred on 0.5: tcoords[0] = 0.25 gives a =
// 0.5, so s runs 0.25..0.75. The sign of b carries the vertical direction of the coordinates.
void StandardEffect::loadPointTextureMatrixForShader(Shader& shader, const float tcoords[8]) {
    const float f = static_cast<float>(EffectEnvironment::current()->yFlip());
    const float a = (0.5f - tcoords[0]) * 2, b = (tcoords[1] - 0.5f) * 2;
    uniformMatrix3(shader, "textureMatrix", scaleTranslate3(a, -f * b, 0.5f - 0.5f * a, 0.5f + 0.5f * f * b));
}

// Handing the unit to `effect` also decides its base matrix: on a non-zero unit its loadAttribs
// uses identity, on 0 the environment's crop.
int StandardEffect::selectTextureForEffect(Effect& effect, int index, float tcoords[8], float aspectRatio) {
    const int unit = selectTextureForShader(nullptr, index, tcoords, aspectRatio, 2);
    effect.setSourceTextureUnit(static_cast<unsigned>(unit));
    return unit;
}

int StandardEffect::selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio) {
    return selectTextureForShader(shader, index, tcoords, aspectRatio, 2);
}

int StandardEffect::selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio,
                                           int textureUnit) {
    return selectTextureForShader(shader, index, tcoords, aspectRatio, textureUnit, nullptr);
}

// Counts the live picture, if any, ahead of the stored ones and wraps larger indices. With 3
// stored and 1 live, index 4 wraps to 0, the live picture, and 5 wraps to 1, stored picture 0. A
// negative index stays live, and so does everything when there is a second effect.
StandardEffect::PictureChoice StandardEffect::choosePicture(int index, int n, int c, bool hasSecondEffect) {
    const int available = n + c;
    if (index >= 0 && available > 0) index %= available;
    const bool stored = available > 0 && ((index == 0 && c == 0) || index > 0);
    if (!stored || hasSecondEffect) return {};
    return {false, index - c};
}

// neverUseCamera outranks the store's own wish for the live picture.
int StandardEffect::livePictureCount(PictureStoreInterface* store, int pictureCount) {
    if (neverUseCamera()) return 0;
    return (store && store->alwaysUseCamera()) || useCameraForPictureCount(pictureCount) ? 1 : 0;
}

// The live picture counts as one, so 2 stored pictures and a live one are enough for k = 3.
bool StandardEffect::hasUniqueTextures(int k) {
    auto store = PictureStoreInterface::userPictures();
    const int n = store ? store->count() : 0;
    return n + livePictureCount(store.get(), n) >= k;
}

// Fills `tcoords` and, if given, `info` for the chosen picture, and answers its unit. A stored
// picture that is absent or not loaded leads to one repeat with index -1, which choosePicture
// always answers with the live picture, so the recursion ends there. When `shader` is given it
// must be in use, as its uniforms are written here.
int StandardEffect::selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio,
                                           int textureUnit, float* info) {
    auto store = PictureStoreInterface::userPictures();
    const int n = store ? store->count() : 0;
    const int c = livePictureCount(store.get(), n);
    const bool layered = effectMods() && effectMods()->secondEffect();
    const PictureChoice choice = choosePicture(index, n, c, layered);

    if (!choice.live) {
        if (auto picture = store ? store->textureForIndex(choice.storedIndex) : nullptr) {
            picture->setFullScreen(fullScreen());
            picture->update();
            const float ratio = aspectRatio == 0 ? picture->aspectRatio() : aspectRatio;
            if (picture->loaded()) {
                getTextureCoords(tcoords, ratio, picture->aspectRatio(), 1);
                textureAverage_ = picture->average();
                // For an aspectRatio of 0 the first two values match the picture's half extents: a
                // height to width ratio of 0.5 gives 2 and 1.
                if (info) {
                    info[0] = 1;
                    info[1] = 1;
                    info[2] = picture->average();
                    if (picture->aspectRatio() <= 1)
                        info[0] = 1 / ratio;
                    else
                        info[1] = ratio;
                }
                // A negative textureUnit asks for coordinates only and leaves the bindings alone.
                // Otherwise the chosen unit stays active on return.
                if (textureUnit >= 0) {
                    const int unit = textureUnit == 2 ? 2 : 4;
                    glActiveTexture(GL_TEXTURE0 + unit);
                    glBindTexture(GL_TEXTURE_2D, picture->name());
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    if (shader) {
                        uniformMatrix3(*shader, "textureBaseMatrix", mat3Identity());
                        glUniform1i(shader->uniformWithNameQuiet("s_texture"), unit);
                    }
                }
                return textureUnit;
            }
        }
        // Until the stored picture has loaded the piece shows the live picture.
        return selectTextureForShader(shader, -1, tcoords, aspectRatio, textureUnit, info);
    }

    auto environment = EffectEnvironment::current();
    const float ratio = aspectRatio == 0 ? (size().width > 0 ? size().height / size().width : 1) : aspectRatio;
    if (info) environment->getTextureInfo(info, size());
    getTextureCoords(tcoords, ratio, -1);
    // With a second effect the piece keeps reading the unit this effect already reads.
    if (textureUnit < 0 || layered) return static_cast<int>(sourceTextureUnit());
    glActiveTexture(GL_TEXTURE0);
    if (shader) {
        uniformMatrix3(*shader, "textureBaseMatrix", textureBaseMatrix_);
        glUniform1i(shader->uniformWithNameQuiet("s_texture"), 0);
        textureAverage_ = environment->average();
    }
    return 0;
}

// Sets where a drag starts; without it the first drag step would be measured from an older touch.
void StandardEffect::tapAtPointForZoom(platform::Point point) {
    if (zoomable()) GlobalPictureZoom::setLastTouch(point);
}

// The pan moves against the finger, scaled by the zoom: at z = 0.5 a drag of 0.4 to the right
// lowers pan.x by 0.2. The clamp to the extents keeps the window inside the picture.
void StandardEffect::dragToPointForZoom(platform::Point p) {
    if (!zoomable()) return;
    const float z = GlobalPictureZoom::zoom();
    const platform::Point last = GlobalPictureZoom::lastTouch();
    platform::Point pan = GlobalPictureZoom::pan();
    const float x = maxX_, y = maxY_;
    pan.x = std::clamp(pan.x - (p.x - last.x) * z, -x, x);
    pan.y = std::clamp(pan.y - (p.y - last.y) * z, -y, y);
    GlobalPictureZoom::setPan(pan);
    GlobalPictureZoom::setLastTouch(p);
}

// The factor is exponential, so equal and opposite pinches cancel unless a limit cuts in. A value
// of 0.35 multiplies the zoom by about 0.5, halving the window and so doubling the picture; 1 is
// the whole picture.
void StandardEffect::zoomForZoom(float value) {
    // A pinch that is not a number would leave every zoomable effect without a picture.
    if (!zoomable() || !std::isfinite(value)) return;
    const float z = GlobalPictureZoom::zoom() * std::exp(-2 * value);
    GlobalPictureZoom::setZoom(std::clamp(z, GlobalPictureZoom::minimumZoom, 1.0f));
}

// Applies the same window as loadAttribs to a point in 0..1: at z = 0.5 and pan 0, 0 becomes 0.25.
// Extents still at 0 count as 1 to avoid dividing by zero.
platform::Point StandardEffect::adjustPointForZoom(platform::Point p) {
    if (!zoomable()) return p;
    const float z = GlobalPictureZoom::zoom();
    const platform::Point pan = GlobalPictureZoom::pan();
    const float x = maxX_ > 0 ? maxX_.load() : 1, y = maxY_ > 0 ? maxY_.load() : 1;
    return {z * p.x + (1 - z) * ((pan.x / x + 1) * 0.5f), z * p.y + (1 - z) * ((pan.y / y + 1) * 0.5f)};
}

void StandardEffect::resetZoom() { GlobalPictureZoom::reset(); }

// Takes the first face from source pixels to effect coordinates by undoing the base matrix of the
// last loadAttribs. Without a face or source size it answers an empty default and keeps the stored
// rectangle.
platform::Rect StandardEffect::faceRect(bool raw) {
    auto environment = EffectEnvironment::current();
    const auto faces = environment->faceFeatures();
    const float w = environment->sourceWidth(), h = environment->sourceHeight();
    if (faces.empty() || !(w > 0) || !(h > 0)) return {};
    const platform::Rect& bounds = faces.front().bounds;
    const Mat3 inverse = mat3Invert(textureBaseMatrix_);
    auto corner = [&](float x, float y) {
        float t = y / h;
        // The picture's rows run the other way for live input, so t is mirrored there.
        if (!environment->isStillPicture()) t = 1 - t;
        return mat3MultiplyVec3(inverse, {x / w, t, 1});
    };
    const Vec3 a = corner(bounds.origin.x, bounds.origin.y);
    const Vec3 b = corner(bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height);
    const float x = maxX_, y = maxY_;
    // A turn or mirror in the matrix can swap the corners, hence the minimum and the absolute
    // differences.
    const platform::Rect rect{{(std::min(a[0], b[0]) * 2 - 1) * x, (std::min(a[1], b[1]) * 2 - 1) * y},
                              {std::fabs(b[0] - a[0]) * 2 * x, std::fabs(b[1] - a[1]) * 2 * y}};
    if (raw) return rect;
    // Blends with the previous answer to steady the rectangle, so the result depends on earlier
    // calls; `raw` neither reads nor changes that state.
    face0_ = lerpRect(rect, face0_, 0.7f);
    return face0_;
}

// Same path as faceRect for a single point, but never smoothed. An `eye` of 0 picks the left eye,
// any other value the right.
platform::Point StandardEffect::faceEyePosition(int, int eye) {
    auto environment = EffectEnvironment::current();
    const auto faces = environment->faceFeatures();
    const float w = environment->sourceWidth(), h = environment->sourceHeight();
    if (faces.empty() || !(w > 0) || !(h > 0)) return {};
    const platform::Point p = eye == 0 ? faces.front().leftEye : faces.front().rightEye;
    float t = p.y / h;
    if (!environment->isStillPicture()) t = 1 - t;
    const Vec3 q = mat3MultiplyVec3(mat3Invert(textureBaseMatrix_), {p.x / w, t, 1});
    return {(q[0] * 2 - 1) * maxX_, (q[1] * 2 - 1) * maxY_};
}
