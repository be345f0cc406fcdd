/*
 * Shows one effect on the full screen and draws it with its background, frame, crosshairs and
 * menus. createUIInView builds the views, loadEffect takes the effect, transitionDone sets up its
 * strip, directions and stickers, and back returns the view to the grid. In each draw,
 * setViewportForDrawing stores a rectangle in the view and effectSize reads it back, so the two
 * must run in that order with the same argument. sceneLock_ guards the frame-change animation and
 * the mods' own lock guards the stickers. Callbacks hold the scene weakly through self_, which
 * create() fills in.
 */
#include "app/scenes/EffectScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/DirectionsLabel.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/PreviewMenu.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/GlobalMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "engine/layers/Frame.h"
#include "engine/layers/Sticker.h"
#include "platform/foundation/NotificationCenter.h"
#include "engine/render/GLError.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/Matrix.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"
#include "engine/render/VertexAttribTable.h"
#include "engine/render/ViewGLLock.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/UsageLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

VANTOR_REGISTER_CLASS(EffectScene, Scene);

namespace {

// State is written and read back under these keys; after a change to one, restoreState passes over
// what was saved under the old key without an error.
constexpr const char* effectModsKey = "EffectScene.effectMods";
constexpr const char* frameKey = "EffectScene.frameRK";
// Above 0 because 0 means "no animation" in effectRectAnimationStartTime_, which
// startAnimatedFrameChange fills from this clock.
constexpr float firstSceneTime = 0.00000001f;
constexpr float backgroundGrey = 0.15f;

// Scales only the alpha, leaving the colour as it is, which fits the GL_SRC_ALPHA blending set
// before the draw. tcoordVarying has to match the varying of the vertex shader it is linked with.
constexpr const char* crosshairsFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float alpha;
varying vec2 tcoordVarying;

void main() {
    vec4 colour = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(colour.rgb, colour.a * alpha);
}
)glsl";

platform::Rect boundsOf(const ZizivEzereView& view) {
    return platform::Rect::make(0, 0, view.bounds().width(), view.bounds().height());
}

// Reads the viewport from GL when constructed, so it needs a current context. It has no restoring
// destructor: the caller decides when, and how often, to call restore.
class SavedViewport {
public:
    SavedViewport() { glGetIntegerv(GL_VIEWPORT, viewport); }
    void restore() const { glViewport(viewport[0], viewport[1], viewport[2], viewport[3]); }
    GLint viewport[4] = {0, 0, 0, 0};
};

} // namespace

EffectScene::EffectScene() = default;

EffectScene::~EffectScene() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (fullScrollView_) fullScrollView_->removeFromSuperview();
}

// Use this instead of make_shared: with self_ empty, the tap, notification and main-queue
// callbacks find no scene to lock and do nothing.
std::shared_ptr<EffectScene> EffectScene::create() {
    auto scene = std::make_shared<EffectScene>();
    scene->self_ = scene;
    return scene;
}

bool EffectScene::takingPictureOrVideo() const {
    auto source = SourceHandler::currentMainSource();
    return source && source->takingPictureOrVideo();
}

bool EffectScene::recordingRuns() const { return SourceHandler::theHandler()->recording(); }

std::shared_ptr<PreviewMenu> EffectScene::makeMenu(const std::shared_ptr<platform::View>& host) {
    auto menu = std::make_shared<PreviewMenu>();
    menu->createUIInView(view(), host);
    menu->setUIHidden(true);
    return menu;
}

void EffectScene::createUIInView(const std::shared_ptr<ZizivEzereView>& glView,
                                 const std::shared_ptr<platform::View>& host) {
    setT(firstSceneTime);
    setView(glView);
    host_ = host;
    const platform::Rect bounds = glView ? boundsOf(*glView) : platform::Rect{};
    fullScrollView_ = std::make_shared<platform::ScrollView>(bounds);
    fullScrollView_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    fullScrollView_->setHidden(true);
    // The scene owns the scroll view, which holds the recognizer; a strong pointer in the callback
    // would close a cycle and keep the scene alive.
    std::weak_ptr<EffectScene> weak = self_;
    fullScrollView_->addGestureRecognizer(
        std::make_shared<platform::TapGestureRecognizer>([weak](platform::GestureRecognizer& recognizer) {
            if (auto self = weak.lock()) self->tappedFullScrollView(recognizer);
        }));
    if (host) host->addSubview(fullScrollView_);

    multiMenu_ = makeMenu(host);
    fastSwitchMenu_ = makeMenu(host);
    fastSwitchMenu_->setIgnoreSuppressUI(true);
    directionsLabel_ = std::make_shared<DirectionsLabel>();
    directionsLabel_->createUIInView(host);
    directionsLabel_->setUIHidden(true);
    embeddedMenu_ = makeMenu(host);
    frameMenu_ = makeMenu(host);
    backgroundMenu_ = makeMenu(host);
    stickerMenu_ = makeMenu(host);
    setEmbeddedMenuHidden(true);
    setFrameMenuHidden(true);
    setMultiMenuHidden(true);
    setBackgroundMenuHidden(true);
    setStickerMenuHidden(true);
    // Starts from the shared mods; loadEffect may put a favorite's copy in their place.
    effectMods_ = EffectMods::theEffectMods();
    EffectSceneServices::install(std::static_pointer_cast<EffectSceneServices>(weak.lock()));
    observeNotifications();
}

// Recording may start and stop on any thread; the sticker views follow a new picture shape.
void EffectScene::observeNotifications() {
    auto& centre = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<EffectScene> weak = self_;
    // Turns a member function into a notification handler that locks the scene first, so a
    // notification arriving after the scene is gone is ignored.
    const auto call = [weak](void (EffectScene::*operation)()) {
        return [weak, operation](const platform::Notification&) {
            if (auto self = weak.lock()) ((*self).*operation)();
        };
    };
    // Resuming is handled like starting, and pausing like stopping. `this` is the observer key
    // that the destructor passes to removeObserver.
    centre.addObserver(this, "recordingWillStart", call(&EffectScene::recordingWillStart));
    centre.addObserver(this, "recordingUnpaused", call(&EffectScene::recordingWillStart));
    centre.addObserver(this, "recordingDidStop", call(&EffectScene::recordingDidStop));
    centre.addObserver(this, "recordingPaused", call(&EffectScene::recordingDidStop));
    centre.addObserver(this, "aspectRatioChanged", call(&EffectScene::positionStickerViews));
}

// A null effect is stored and logged, but the view, mods and timer stay as they were.
void EffectScene::loadEffect(const std::shared_ptr<Effect>& effect, const std::shared_ptr<MenuScene>& menu,
                             const std::shared_ptr<Favorite>& favorite) {
    effect_ = effect;
    platform::CrashReporter::shared().leaveBreadcrumb(effect ? effect->className() : "nil");
    platform::UsageLog::shared().logEvent(
        "loadEffect", {{"event_category", "ui_action"}, {"label", effect ? effect->description() : "nil"}});
    menu_ = menu;
    favorite_ = favorite;
    if (!effect) return;
    if (favorite) {
        effect->loadFromFavorite(*favorite);
        // Takes a copy, so edits on screen do not reach the mods stored in the favorite. A
        // favorite without mods leaves the current ones in use.
        if (favorite->mods() && favorite->mods()->hasMods()) effectMods_ = favorite->mods()->copy();
        effect->setDirectionsDone(true);
    }
    if (menu) setView(menu->view());
    effect->setScene(self_);
    effect->setFullScreen(true);
    // Must follow the favorite's mods: set earlier, the default background would go to the object
    // they replace. A background already chosen is kept.
    if (effectMods_ && !effectMods_->background()) effectMods_->setBackground(effect->realEffect().defaultBackground());
    needsMultiMenu_ = false;
    // The toolbar setting is left alone while a recording runs; otherwise only a phone can get
    // true here, and only if the effect asks for it.
    if (!recordingRuns())
        if (auto glView = view())
            glView->setDrawBehindToolbar(platform::isPhone() ? effect->realEffect().drawBehindToolbar() : false);
    timeSpent_ = 0;
}

void EffectScene::transitionDone() {
    setupForNewEffect();
    if (!effectMods_) return;
    // Held for the whole loop, so the sticker list cannot change under it while views are
    // attached. back removes these views again.
    std::lock_guard lock(effectMods_->stickersLock());
    for (const auto& sticker : effectMods_->stickers()) {
        if (!sticker) continue;
        sticker->setStickerView(createStickerView());
        positionViewForSticker(*sticker);
    }
}

void EffectScene::setupForNewEffect() {
    auto glView = view();
    const platform::Rect bounds = glView ? boundsOf(*glView) : platform::Rect{};
    needsMultiMenu_ = false;
    auto* group = dynamic_cast<MultiEffect*>(effect_.get());
    if (group && multiMenu_) {
        multiMenu_->setT(t());
        // The group fills the strip and answers whether it is wanted. The answer is kept in
        // needsMultiMenu_, so later calls to show the strip have no effect for an effect without
        // one.
        if (group->setupMultiMenu(*multiMenu_)) {
            multiMenu_->positionUIInRect(bounds, false);
            multiMenu_->setUIHidden(false);
            needsMultiMenu_ = true;
        } else {
            multiMenu_->setUIHidden(true);
        }
    } else if (multiMenu_) {
        multiMenu_->setUIHidden(true);
    }
    if (effect_ && directionsLabel_ && !effect_->directions().empty() && !recordingRuns()) {
        // The order matters: the label is measured from its text, so the text comes before the
        // placing, and setUIHidden reads the done flag, so directions already dismissed for this
        // effect stay hidden.
        directionsLabel_->setText(effect_->directions());
        directionsLabel_->setDirectionsDone(effect_->directionsDone());
        directionsLabel_->positionUIInRect(bounds, false);
        directionsLabel_->setUIHidden(false);
        hasDirections_ = true;
    }
    // Drops a running frame change: the next background pass goes straight to its target
    // rectangle.
    std::lock_guard lock(sceneLock_);
    effectRectAnimationStartTime_ = 0;
}

void EffectScene::setMultiMenuHidden(bool hidden) {
    if (multiMenu_) multiMenu_->setUIHidden(hidden || !needsMultiMenu_);
}

// On a 3x screen an ordinary retina effect gets 2, and one with a native scale flag or an image as
// source gets 3. A 1x screen, or an effect that does not use retina, gets 1.
void EffectScene::setScaleFactor() {
    auto glView = view();
    if (!glView) return;
    const float screen = platform::Screen::main().scale();
    float scale = 1;
    if (screen >= 2 && effect_ && effect_->useRetina()) {
        auto source = SourceHandler::currentMainSource();
        const bool native = (effect_->flags() & nativeScaleFlags) || (source && source->isImage());
        scale = native ? screen : 2;
    }
    glView->setContentScaleFactor(scale);
}

// --- the pass

platform::Size EffectScene::effectSize(bool background) const {
    auto glView = view();
    if (!glView) return {};
    const platform::Size rect = glView->effectRect().size;
    return takingPictureOrVideo() ? glView->sizeWithCorrectAspect(rect, background) : rect;
}

void EffectScene::setEffectSizes(platform::Size size) {
    auto glView = view();
    if (!glView || !effect_) return;
    effect_->setSize(size);
    effect_->setStableSize(size);
    effect_->setFullSize(glView->bounds().size);
    effect_->setStableScaleFactor(glView->contentScaleFactor());
    const float W = glView->bounds().width();
    // Scene pixels per view unit: a scene 1125 wide in a view 375 wide gives 3. A view without
    // width gives 1 instead of a division by zero.
    effect_->setScaleFactor(W > 0 ? sceneSize().width / W : 1);
}

void EffectScene::draw() {
    auto glView = view();
    if (!glView) return;
    SavedViewport v0;
    glClearColor(backgroundGrey, backgroundGrey, backgroundGrey, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The background comes first with its own rectangle and sizes; drawBackground then copies the
    // size from the effect, so setEffectSizes has to run before it.
    setViewportForDrawing(true);
    if (effect_) {
        SourceHandler::theHandler()->setNeedInterFrames(effect_->needInterFrames());
        setEffectSizes(effectSize(true));
        effect_->setSourceTextureUnit(0);
        effect_->setEffectMods(effectMods_);
    }
    drawBackground();
    const bool fill = MainViewControllerInterface::current()->scaleToFillView();
    // Narrows the viewport and sizes to the effect's own picture. When the view is filled, or the
    // effect is never scaled to fill, those of the background pass stay in force.
    if (effect_ && !fill && !effect_->neverScaleToFillView()) {
        setViewportForDrawing(false);
        setEffectSizes(effectSize(false));
    }
    // Remembers the viewport the effect is drawn in, for drawing the frame a second time below.
    SavedViewport v1;
    if (effect_) {
        try {
            effect_->processWithEmbed(true, false, true, true);
        } catch (...) {
            // A failing effect still leaves the frame, crosshairs and menus to draw.
        }
    }
    drawFrame();
    // Left out during a capture, so the crosshairs do not end up in the picture.
    if (!takingPictureOrVideo()) drawCrosshairsInScene(true);
    v0.restore();
    if (SourceHandler::theHandler()->suppressUI()) return;

    drawMenus();
    drawStickerFlyIn();
    // The strip's transition is drawn over the frame, so the frame is drawn again on top, in the
    // effect's viewport.
    if (multiMenu_ && multiMenu_->drewTransition()) {
        v1.restore();
        drawFrame();
    }
    v0.restore();
}

// Later menus cover earlier ones. The fast switch menu is not in this list because
// drawPostRecording draws it.
void EffectScene::drawMenus() {
    for (const auto* menu : {&multiMenu_, &embeddedMenu_, &frameMenu_, &backgroundMenu_, &stickerMenu_}) {
        if (!*menu) continue;
        (*menu)->setT(t());
        (*menu)->draw();
    }
}

// The choice falls from the mods' background to the effect's default and then to black.
void EffectScene::drawBackground() {
    std::shared_ptr<Background> background = effectMods_ ? effectMods_->background() : nullptr;
    if (!background && effect_) background = effect_->realEffect().defaultBackground();
    if (!background) background = Background::blackBackground();
    if (!background) return;
    background->setBackgroundMenu(false);
    if (effect_) {
        background->setSize(effect_->size());
        background->setEffectMods(effect_->effectMods());
    }
    // The background gets its time here, at the draw, with the frame number that advanceTime
    // stored.
    background->advanceTime(dt(), timeFrame_);
    background->draw();
}

// On screen, one rectangle serves for size, viewport and touches. During a capture the effect
// rectangle is the whole view, touches still follow the centred picture, and the background pass
// keeps the viewport it finds.
void EffectScene::setViewportForDrawing(bool background) {
    auto glView = view();
    if (!glView) return;
    if (!takingPictureOrVideo()) {
        platform::Rect rect = glView->centeredEffectRectWithCorrectAspect(background);
        if (background) {
            bool finished = false;
            {
                std::lock_guard lock(sceneLock_);
                // While idle, the last rectangle follows the target, so the next animation starts
                // from what was on screen.
                if (effectRectAnimationStartTime_ == 0) {
                    lastEffectRect_ = rect;
                } else {
                    // p runs from 0 to 1 over frameChangeDuration. Halfway, p is 0.5, and a width
                    // going from 300 to 400 is drawn at 350.
                    const float p = std::min((t() - effectRectAnimationStartTime_) / frameChangeDuration, 1.0f);
                    rect = lerpRect(lastEffectRect_, rect, p);
                    if (p >= 1) {
                        effectRectAnimationStartTime_ = 0;
                        lastEffectRect_ = rect;
                        finished = true;
                    }
                }
            }
            // Posted after the lock is released and to the main queue, because finishing the
            // animation moves the sticker views.
            if (finished) {
                std::weak_ptr<EffectScene> weak = self_;
                platform::dispatchAsyncMain([weak] {
                    if (auto self = weak.lock()) self->frameChangeAnimationDone();
                });
            }
        }
        glView->setEffectRect(rect);
        glView->setFlippedViewport(rect);
        glView->setEffectRectForTouches(rect);
        return;
    }
    glView->setEffectRect(boundsOf(*glView));
    glView->setEffectRectForTouches(glView->centeredEffectRectWithCorrectAspect(background));
    {
        std::lock_guard lock(sceneLock_);
        effectRectAnimationStartTime_ = 0;
    }
    if (background) return;
    const platform::Size scene = sceneSize();
    const platform::Size picture = glView->sizeWithCorrectAspect(scene, false);
    // Centres the picture in the scene: one of 1080 by 1440 in a scene of 1080 by 1920 starts at x
    // 0 and y 240.
    glViewport(GLint((scene.width - picture.width) / 2), GLint((scene.height - picture.height) / 2),
               GLsizei(picture.width), GLsizei(picture.height));
}

// Only stamps the start time; the next background passes move the rectangle from lastEffectRect_
// to its new place.
void EffectScene::startAnimatedFrameChange() {
    {
        std::lock_guard lock(sceneLock_);
        effectRectAnimationStartTime_ = t();
    }
    deselectSticker();
}

void EffectScene::frameChangeAnimationDone() { positionStickerViews(); }

// Takes its size from the effect, so it fits whatever the latest setEffectSizes call gave.
void EffectScene::drawFrame() {
    if (!frame_ || !effect_) return;
    frame_->copySizeFrom(*effect_);
    frame_->draw();
}

void EffectScene::drawCrosshairsInScene(bool inScene) {
    if (focusTimer_ == 0) return;
    auto glView = view();
    if (!glView) return;
    const float d = t() - focusTimer_;
    // Full strength for 0.6 seconds, then a straight fall to 0 at crosshairsDuration; midway
    // between the two it is 0.5. Once it is negative, the timer returns to 0, which means no
    // crosshairs.
    const float fade = d <= 0.6f ? 1 : 1 - (d - 0.6f) / (crosshairsDuration - 0.6f);
    if (fade < 0) {
        focusTimer_ = 0;
        return;
    }
    // Texture and shader are fetched at the first draw that needs them and kept. If either is
    // unusable, the crosshairs are skipped before any GL state is touched.
    if (!crosshairsTexture_) crosshairsTexture_ = TextureFile::cachedTextureFile(crosshairsFile);
    if (!crosshairsShader_)
        crosshairsShader_ = Shader::shaderWithVertexName(std::string("MosaicZoomPlain"), std::nullopt, std::nullopt,
                                                         std::string(crosshairsFragment));
    if (!crosshairsShader_ || crosshairsShader_->program() == 0 || !crosshairsTexture_) return;

    // Works on texture unit 1 and selects unit 0 again at the end, since the effect takes its
    // source from unit 0. The sampler uniform must name the same unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, crosshairsTexture_->name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    crosshairsShader_->useProgram();
    glUniform1i(crosshairsShader_->uniformWithNameQuiet("s_texture"), 1);
    glUniform1f(crosshairsShader_->uniformWithNameQuiet("alpha"), fade);
    const Mat3 identity3 = mat3Identity();
    glUniformMatrix3fv(crosshairsShader_->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity3.data());
    glUniformMatrix3fv(crosshairsShader_->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity3.data());

    const platform::Size size = inScene ? glView->effectRect().size : sceneSize();
    // Keeps the crosshairs square. For 300 by 400, a is 1.33, ex 1 and ey 1.33, so y is scaled by
    // 0.75 and one unit covers 150 on both axes.
    const float a = size.width > 0 ? size.height / size.width : 1;
    const float ex = std::max(1 / a, 1.0f), ey = std::max(a, 1.0f);
    Mat4 matrix = mat4Identity();
    matrix[0] = 1 / ex;
    matrix[5] = 1 / ey;
    glUniformMatrix4fv(crosshairsShader_->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());

    // Half the side of the square: it starts at 0.32, passes 0.26 after 0.15 seconds and settles
    // at 0.2 after 0.3. Devices other than phones get half of that.
    float g = d < 0.3f ? 0.2f * (1 + 0.6f * (1 - d / 0.3f)) : 0.2f;
    if (!platform::isPhone()) g /= 2;
    // focusPoint_ counts from 0 to 1 with y downwards, while GL's y goes up, hence the swapped
    // sign: (0, 0) lands in the top left corner and (0.5, 0.5) in the centre.
    const float x = ex * (2 * focusPoint_.x - 1), y = ey * (1 - 2 * focusPoint_.y);
    // Corners in strip order, paired one by one with tcoords. GL reads both arrays from client
    // memory during glDrawArrays, so they must live until then and no array buffer may be bound.
    const float positions[8] = {x - g, y - g, x - g, y + g, x + g, y - g, x + g, y + g};
    static const float tcoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    const int position = crosshairsShader_->attributeWithNameQuiet("position");
    const int tcoord = crosshairsShader_->attributeWithNameQuiet("tcoord");
    if (position >= 0) {
        glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
        enableVertexAttribArray(position);
    }
    if (tcoord >= 0) {
        glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
        enableVertexAttribArray(tcoord);
    }
    // Blending is on for this one draw and off afterwards, so it does not leak into what is drawn
    // next.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

// A separate pass from draw, with the menu that draw leaves out. Without crosshairs the viewport
// is not touched; with them, it is set to the centred picture and stays so.
void EffectScene::drawPostRecording() {
    if (fastSwitchMenu_) {
        fastSwitchMenu_->setT(t());
        fastSwitchMenu_->draw();
    }
    if (focusTimer_ == 0) return;
    if (auto glView = view()) glView->setFlippedViewport(glView->centeredEffectRectWithCorrectAspect(false));
    drawCrosshairsInScene(false);
}

// timeFrame_ is kept for drawBackground. The scene's clock moves first, then the time shared by
// effects, then the loaded effect.
void EffectScene::advanceTime(float dt, std::int64_t frame) {
    timeSpent_ = timeSpent_ + dt;
    timeFrame_ = frame;
    Scene::advanceTime(dt, frame);
    Effect::advanceTimeForEffects(dt, frame);
    if (effect_) effect_->advanceTime(dt, frame);
}

void EffectScene::handleResize() {
    auto glView = view();
    if (!glView) return;
    const platform::Rect bounds = boundsOf(*glView);
    if (effect_) effect_->positionUIInRect(bounds, false);
    if (directionsLabel_) directionsLabel_->positionUIInRect(bounds, false);
    for (const auto* menu : {&embeddedMenu_, &frameMenu_, &backgroundMenu_, &stickerMenu_, &multiMenu_, &fastSwitchMenu_})
        if (*menu) (*menu)->positionUIInRect(bounds, false);
    // Comes last, after the effect and the menus have taken their new places.
    positionStickerViews();
}

// --- leaving

void EffectScene::back() {
    // A local copy keeps the effect alive to the end of this method, whatever the calls below do
    // to the scene.
    auto effect = effect_;
    auto glView = view();
    platform::UsageLog::shared().logEvent(
        "doneWithEffect", {{"event_category", "ui_action"},
                           {"label", effect ? effect->description() : "nil"},
                           {"value", std::to_string(static_cast<long long>(timeSpent_.load()))}});
    disableUI();
    if (directionsLabel_) directionsLabel_->setUIHidden(true);
    // The strips' scroll views would otherwise lie over the grid and take its swipes.
    if (multiMenu_) multiMenu_->setUIHidden(true);
    if (effect) effect->setFullScreen(false);
    // Comes before the mods are reset, since their stickers hold the views made in transitionDone.
    removeStickerViews();
    if (effectMods_) {
        std::lock_guard lock(effectMods_->stickersLock());
        effectMods_->reset();
    }
    frame_.reset();
    if (effect) {
        // The effect still has its scene while it returns to the menu; the link is cut only after
        // its views have been placed as hidden.
        effect->returnToMenu();
        if (glView) effect->positionUIInRect(boundsOf(*glView), true);
        effect->setScene({});
    }
    // menu_ does not keep the grid alive. If the grid is gone, the view stays with this scene;
    // otherwise the transition is set up before the grid becomes the view's scene.
    if (auto grid = menu_.lock()) {
        grid->transitionFromEffect(effect);
        if (glView) glView->setScene(grid);
    }
    if (glView) glView->setDrawBehindToolbar(true);
}

// --- restoration

void EffectScene::encodeRestorableState(platform::KeyedArchiver& state) const {
    if (effectMods_) state.encodeObject(effectMods_, effectModsKey);
    // The frame is saved by its key alone and looked up again on restoring.
    if (frame_) state.encodeString(frame_->restoreKey(), frameKey);
}

// A missing key leaves its field as it is, and mods that fail to decode do not replace the current
// ones.
void EffectScene::restoreState(const platform::KeyedUnarchiver& state) {
    if (state.containsValueForKey(effectModsKey))
        if (auto mods = state.decodeObjectAs<EffectMods>(effectModsKey)) effectMods_ = std::move(mods);
    if (state.containsValueForKey(frameKey)) frame_ = Frame::frameByRestoreKey(state.decodeString(frameKey));
}

// --- small queries

bool EffectScene::supportsHighResolution() const { return effect_ && effect_->supportsHighResolution(true); }

void EffectScene::dismissDirections() {
    if (directionsLabel_) directionsLabel_->dismiss();
    // Marked on the effect too, because setupForNewEffect copies the flag from there to the label.
    if (effect_) effect_->setDirectionsDone(true);
}

// Its whole work is to show the strip again if the effect has one.
void EffectScene::disableTopButtons() {
    if (needsMultiMenu_ && multiMenu_) multiMenu_->setUIHidden(false);
}

void EffectScene::disableTopButtons(Effect& /*effect*/) { disableTopButtons(); }

// Unwraps to the real effect, while the flag and depth queries ask effect_ itself. The pointer
// does not own: it is good only while the effect is held elsewhere.
Effect* EffectScene::effect() const { return effect_ ? &effect_->realEffect() : nullptr; }

std::int32_t EffectScene::effectFlags() const { return effect_ ? effect_->flags() : 0; }

// With no effect loaded the flags are 0, so the answer is true.
bool EffectScene::srcShouldTakePicture() const { return !(effectFlags() & screenPictureFlags); }

bool EffectScene::needsDepth() const { return effect_ ? effect_->needsDepth() : false; }

bool EffectScene::needsSourceData() const { return effect_ ? effect_->needsSourceData() : false; }

// --- what effects ask of the scene

std::shared_ptr<platform::ScrollView> EffectScene::fullScrollView(Effect& /*effect*/) { return fullScrollView_; }

void EffectScene::setupForNewEffect(Effect& /*effect*/) { setupForNewEffect(); }

void EffectScene::dismissDirections(Effect& /*effect*/) { dismissDirections(); }
