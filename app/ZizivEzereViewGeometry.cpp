// The GL view's aspect-ratio geometry, viewports and drawing helpers.
#include "app/ZizivEzereView.h"

#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/Matrix.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureInterface.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/Window.h"

#include <GLES2/gl2.h>

#include <cmath>

namespace {

// Strict comparisons refuse zero, negative and NaN sizes alike, so a caller that passes this check
// can divide by either side.
bool hasArea(platform::Size size) { return size.width > 0 && size.height > 0; }

// Width over height of the chosen fixed ratio (settings 2 to 7).
float fixedAspect(int setting) {
    // Setting 2 has no case of its own and gets the square of the default, while settings 0 and 1
    // are dealt with by sizeWithCorrectAspect and don't reach this. The ratios are in portrait
    // form, at most 1: setting 4 makes a picture 160 high 90 wide. The caller inverts them for
    // landscape.
    switch (setting) {
    case 3: return 0.75f;
    case 4: return 0.5625f;
    case 5: return 2.0f / 3.0f;
    case 6: return 5.0f / 7.0f;
    case 7: return 0.8f;
    default: return 1.0f;
    }
}

bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

// Loads the shared shaders on first need. The result can still be null or have no program after a
// failed load, so callers test both before drawing.
std::shared_ptr<Shader> simpleTextureShader() {
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    return Shader::simpleTextureShader();
}

// glUniform calls write to the program in use, so the shader must be made current first. The
// identity texture matrices leave the texture coordinates as the caller gave them.
void loadIdentityMatrices(Shader& shader, const Mat4& matrix) {
    const Mat3 identity = mat3Identity();
    glUniformMatrix4fv(shader.uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    glUniformMatrix3fv(shader.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(shader.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
}

// The sampler uniform must name the same unit the texture is bound to, here 1. Linear filters are
// set because GL's default minifying filter expects mipmaps, without which the texture would be
// incomplete. Unit 1 stays active afterwards.
void bindOnUnit1(unsigned texture, Shader& shader) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glUniform1i(shader.uniformWithNameQuiet("s_texture"), 1);
}

} // namespace

// Works out a width-over-height ratio from the setting, the source and the orientation, then
// returns the largest size of that ratio that fits inside the given one.
platform::Size ZizivEzereView::sizeWithCorrectAspect(platform::Size size, bool background) const {
    auto controller = MainViewControllerInterface::current();
    auto source = SourceHandler::currentMainSource();
    int setting = controller->aspectRatioSetting();
    // A source other than a camera is shown in its own ratio, whatever is chosen, unless the
    // caller asks for the background size.
    if (!background && source && !source->isCamera()) setting = 1;

    float d = 1;
    bool followsSource = false;
    switch (setting) {
    case 0:
        d = controller->aspectRatioOfMaxSafeRectWithToolbar(drawBehindToolbar());
        // Brought to portrait form like the fixed ratios, because the landscape step below inverts
        // it again: 1.5 becomes 0.667 here and 1.5 once more when the device lies on its side.
        if (d > 1) d = 1 / d;
        break;
    case 1:
        d = source && source->sourceWidth() > 0 && source->sourceHeight() > 0 ? source->aspectRatio() : 1;
        if (source && source->isCamera()) {
            if (d > 1) d = 1 / d;
        } else {
            // Such a source keeps its shape however the device is held, so this flag holds back
            // the landscape inversion. A camera's ratio is put in portrait form instead and does
            // turn with the device.
            followsSource = true;
            auto mods = SourceHandler::theHandler()->globalMods();
            const int turns = mods ? mods->largeRotation() : 0;
            // An odd number of quarter turns swaps width and height, so a ratio of 1.5 becomes
            // 0.667.
            if (turns == 1 || turns == 3) d = 1 / d;
        }
        break;
    default:
        d = fixedAspect(setting);
        break;
    }
    // Nothing below may divide by a ratio without a value.
    if (!(d > 0) || !std::isfinite(d)) d = 1;

    float f = d;
    if (isLandscape(controller->statusBarOrientation()) && !followsSource) f = 1 / d;

    if (!hasArea(size)) return {0, 0};
    // A box wider than the ratio is limited by its height, otherwise by its width. An 800 by 600
    // box gives 450 by 600 for 0.75, and 800 by 533.3 for 1.5.
    if (size.width / size.height >= f) return {size.height * f, size.height};
    return {size.width, size.width / f};
}

// The flag picks the safe area instead of the touch rectangle as the base, and is also passed on
// as the background argument, so the chosen setting then holds for sources that aren't cameras
// too. A 400 by 400 result in a 400 by 600 base starts 100 below the base's top.
platform::Rect ZizivEzereView::centeredEffectRectWithCorrectAspect(bool flag) const {
    auto controller = MainViewControllerInterface::current();
    if (controller->scaleToFillView()) flag = true;
    const platform::Rect base = flag ? controller->safeRectWithToolbar(drawBehindToolbar()) : effectRectForTouches();
    const platform::Size size = sizeWithCorrectAspect(base.size, flag);
    return platform::Rect::make(base.origin.x + (base.size.width - size.width) / 2,
                                base.origin.y + (base.size.height - size.height) / 2, size.width, size.height);
}

// Takes view points measured from the top left and turns them into GL pixels measured from the
// bottom. On screen at scale 2, in a view 500 high, a top of 100 and a height of 50 give 1000 -
// 200 - 100 = 700.
void ZizivEzereView::setFlippedViewportX(float x, float topy, float width, float height) {
    const auto framebuffer = static_cast<unsigned>(boundFramebuffer());
    const bool onScreen = framebuffer == defaultFramebuffer();
    float sx = contentScale(), sy = contentScale();
    float targetHeight = bounds().height() * contentScale();
    if (!onScreen) {
        // Off screen the view is mapped onto the scene's size rather than the display's pixels: a
        // target 1080 wide for a view 360 wide scales x by 3. The scene being drawn takes
        // precedence over the current one, and without either the viewport is empty.
        const auto targetScene = drawScene_ ? drawScene_ : scene();
        const platform::Size target = targetScene ? targetScene->sceneSize() : platform::Size{};
        // A view without area maps onto nothing rather than dividing by zero.
        sx = bounds().width() > 0 ? target.width / bounds().width() : 0;
        sy = bounds().height() > 0 ? target.height / bounds().height() : 0;
        targetHeight = target.height;
    }
    auto source = SourceHandler::currentMainSource();
    const bool upsideDownTarget = source && source->yFlip() <= 0 && !onScreen;
    // For a source that isn't flipped, an offscreen target is filled upside down, so the distance
    // from the top serves directly as GL's y.
    const float glY = upsideDownTarget ? sy * topy : targetHeight - sy * topy - sy * height;
    glViewport(GLint(sx * x), GLint(glY), GLsizei(sx * width), GLsizei(sy * height));
}

void ZizivEzereView::setFlippedViewport(const platform::Rect& rect) {
    setFlippedViewportX(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

// Takes y from the bottom and converts it to a distance from the top: in a view 500 high, y 100
// with height 50 becomes 350.
void ZizivEzereView::setFlippedViewportGL(const platform::Rect& rect) {
    setFlippedViewportX(rect.origin.x, bounds().height() - rect.origin.y - rect.size.height, rect.size.width,
                        rect.size.height);
}

// Uses the display scale whatever framebuffer is bound, unlike setFlippedViewportX, which adapts
// to offscreen targets.
void ZizivEzereView::setViewportX(float x, float topy, float width, float height) {
    const float s = contentScale();
    glViewport(GLint(s * x), GLint(s * (bounds().height() - topy - height)), GLsizei(s * width), GLsizei(s * height));
}

// Here y already counts from the bottom, so it is scaled but not flipped.
void ZizivEzereView::setViewportXGly(float x, float gly, float width, float height) {
    const float s = contentScale();
    glViewport(GLint(s * x), GLint(s * gly), GLsizei(s * width), GLsizei(s * height));
}

bool ZizivEzereView::hasRetinaDisplay() const {
    const auto& window = context() ? context()->window() : nullptr;
    return window && window->contentScale() >= 2;
}

// With an identity matrix the positions are taken as clip space, -1 to 1, in triangle strip order.
// GL reads both arrays from client memory during the draw call, so they must stay valid until then
// and no array buffer may be bound.
void ZizivEzereView::drawWithSimpleTexture(unsigned texture, const float positions[8], const float tcoords[8]) {
    auto shader = simpleTextureShader();
    if (!shader || shader->program() == 0) return;
    shader->useProgram();
    bindOnUnit1(texture, *shader);
    loadIdentityMatrices(*shader, mat4Identity());
    const int position = shader->attributeWithNameQuiet("position");
    const int tcoord = shader->attributeWithNameQuiet("tcoord");
    enableVertexAttribArray(position);
    enableVertexAttribArray(tcoord);
    if (position >= 0) glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    disableVertexAttribArray(position);
    disableVertexAttribArray(tcoord);
}

// Draws with the caller's shader in points from the bottom left. A null texture leaves out binding
// and texture coordinates, and a negative flipX mirrors the picture.
void ZizivEzereView::drawRect(const platform::Rect& rect, platform::Size viewSize, Shader& shader,
                              TextureInterface* texture, int flipX) {
    if (!hasArea(viewSize)) return;
    shader.useProgram();
    if (texture) bindOnUnit1(texture->name(), shader);
    // Points with a bottom-left origin onto clip space.
    Mat4 matrix = mat4Identity();
    // The matrix is column-major, so 12 and 13 hold the translation. With a view 400 wide, x 0
    // lands on -1, 200 on 0 and 400 on 1.
    matrix[0] = 2 / viewSize.width;
    matrix[5] = 2 / viewSize.height;
    matrix[12] = -1;
    matrix[13] = -1;
    loadIdentityMatrices(shader, matrix);

    const float positions[8] = {rect.minX(), rect.minY(), rect.minX(), rect.maxY(),
                                rect.maxX(), rect.minY(), rect.maxX(), rect.maxY()};
    // The lower corners get v = 1 and the upper ones v = 0, which puts the texture's first row at
    // the top.
    static const float upright[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    static const float mirrored[8] = {1, 1, 1, 0, 0, 1, 0, 0};
    const int position = shader.attributeWithNameQuiet("position");
    enableVertexAttribArray(position);
    if (position >= 0) glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    int tcoord = -1;
    if (texture) {
        tcoord = shader.attributeWithNameQuiet("tcoord");
        enableVertexAttribArray(tcoord);
        if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, flipX < 0 ? mirrored : upright);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The positions live on this stack frame, so no later draw may read through this attribute's
    // pointer.
    disableVertexAttribArray(position);
    if (texture) disableVertexAttribArray(tcoord);
}

void ZizivEzereView::drawTexture(TextureInterface& texture, platform::Size viewSize, platform::Point atPoint,
                                 float width, int flipX) {
    auto shader = simpleTextureShader();
    if (!shader || shader->program() == 0) return;
    // The texture's ratio is used as height over width, the reverse of the ratios in
    // sizeWithCorrectAspect: 0.5 with a width of 100 gives a height of 50. The point is the centre
    // of the result.
    const float height = texture.aspectRatio() * width;
    glEnable(GL_BLEND);
    drawRect(platform::Rect::make(atPoint.x - width / 2, atPoint.y - height / 2, width, height), viewSize, *shader,
             &texture, flipX);
    glDisable(GL_BLEND);
}

// Returns a copy made under the lock, so a reader can't see a rectangle half replaced by the
// setter. The touch rectangle shares the mutex, but the two are set in separate calls and may
// briefly disagree.
platform::Rect ZizivEzereView::effectRect() const {
    std::lock_guard lock(rectMutex_);
    return effectRect_;
}

void ZizivEzereView::setEffectRect(const platform::Rect& rect) {
    std::lock_guard lock(rectMutex_);
    effectRect_ = rect;
}

platform::Rect ZizivEzereView::effectRectForTouches() const {
    std::lock_guard lock(rectMutex_);
    return effectRectForTouches_;
}

void ZizivEzereView::setEffectRectForTouches(const platform::Rect& rect) {
    std::lock_guard lock(rectMutex_);
    effectRectForTouches_ = rect;
}
