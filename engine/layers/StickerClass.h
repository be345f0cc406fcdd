#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Matrix.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Geometry.h"

class EAGLView;
class Effect;
class Shader;
class Sticker;

// A kind of sticker: a small picture, a window onto the live picture, an effect in miniature or a
// colour patch that the user places over the finished effect. A kind draws a placed sticker over
// the effect being drawn, its icon in the sticker menu and itself while it flies in to be placed;
// every drawing starts with the placement (loadAttribsForPosition), which maps a quad centred on
// the origin to the sticker's place. The kind here draws nothing.
//
// Sticker units: x runs from -1 at the left edge to +1 at the right edge of the drawn view; y has
// the same unit length and points up (down when the source's yFlip is -1, so that a sticker keeps
// its place on the shown picture).
//
// Class side: the registry, one process-wide ordered list of kinds made once from a table of spec
// strings (StickerSpec) in eight menu groups, followed by one kind for each picture of the user's
// sticker store; each entry's restore key is its spec string (for a user picture
// "UserImageStickerClass(<file>)"). The list is guarded by a lock and handed out as snapshots,
// because render passes draw icons and placed stickers while the main thread adds or removes user
// pictures.
//
// Drawing runs under the GL lock.
class StickerClass : public platform::Object {
public:
    // Wigs, moustaches and beards, facial features, glasses, hats, effects, other, the user's.
    static constexpr int groupCount = 8;

    // The registry's set-up of a kind made from a spec string without an argument: the default
    // width 0.5.
    virtual void setup();
    // The set-up with the text in parentheses; nothing here.
    virtual void setupWithArg(const std::string& arg);

    // The program every drawing of the kind uses (the simple texture program here).
    virtual std::shared_ptr<Shader> shader();
    // Binds the program and places its quad: transform (its translation unused), centre (x, y) and
    // the view size in any unit; the matrix is kept as stickerMatrix. False, and nothing may be
    // drawn, without a program or without view area.
    virtual bool loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y, float viewWidth,
                                        float viewHeight);

    // One placed sticker over `effect`, whose size is the drawn view's.
    virtual void drawSticker(const Sticker& /*sticker*/, Effect& /*effect*/) {}
    // The kind while it flies in to be placed: centred at (x, y) in view points (origin bottom
    // left), `width` points wide.
    virtual void drawStickerAt(const EAGLView& /*view*/, float /*x*/, float /*y*/, float /*width*/) {}
    // The menu icon into the bound viewport of width x height.
    virtual void drawIconInView(const EAGLView& /*view*/, float /*width*/, float /*height*/, float /*t*/) {}
    // The editing view keeps the kind's proportions; kinds with a free rectangle answer false.
    virtual bool fixedAspectRatio() const { return true; }
    // Prepares a sticker newly placed by the user.
    virtual void initSticker(Sticker& /*sticker*/) {}
    // Height / width; kinds answer their own.
    virtual float aspectRatio() { return 0; }
    // How many of a placed sticker's colours the user may change.
    virtual int colorChangeCount() const { return 0; }
    // The width of a newly placed sticker in sticker units.
    virtual float defaultWidth() const { return defaultWidth_; }
    void setDefaultWidth(float width) { defaultWidth_ = width; }
    virtual std::string description() const { return className(); }
    bool userDefined() const { return className() == "UserImageStickerClass"; }
    // Takes this kind out of the registry.
    virtual void remove();

    const std::string& restoreKey() const { return restoreKey_; }
    void setRestoreKey(std::string key) { restoreKey_ = std::move(key); }
    std::int32_t flipX() const { return flipX_; }
    void setFlipX(std::int32_t flip) { flipX_ = flip; }
    bool growShrink() const { return growShrink_; }
    void setGrowShrink(bool pulses) { growShrink_ = pulses; }
    bool blackBackground() const { return blackBackground_; }
    void setBlackBackground(bool black) { blackBackground_ = black; }
    bool suppressBlending() const { return suppressBlending_; }
    void setSuppressBlending(bool suppress) { suppressBlending_ = suppress; }
    bool fadedEdges() const { return fadedEdges_; }
    void setFadedEdges(bool faded) { fadedEdges_ = faded; }
    // Locations in the program last prepared by loadAttribsForPosition (-1 when it has none).
    int attribPosition() const { return attribPosition_; }
    int attribTcoord() const { return attribTcoord_; }

    // --- the registry
    // A snapshot of the registry, built on the first call.
    static std::vector<std::shared_ptr<StickerClass>> stickerClasses();
    // The entry at an index of the registry (built when needed); none outside it.
    static std::shared_ptr<StickerClass> stickerClassAtIndex(int index);
    // A new kind from a spec string, set up and with its options; none unless the string names a
    // kind of sticker. The caller gives it its restore key.
    static std::shared_ptr<StickerClass> createStickerClassFromString(const std::string& spec);
    // The indices [low, high) of a menu group (0 to 7; other groups answer group 0). The last
    // group reaches one past the end, for the menu's item that adds a picture.
    static void getRangeForGroup(int group, int& low, int& high);
    // The first entry with that restore key (the registry is built when needed), else none.
    static std::shared_ptr<StickerClass> stickerClassByRestoreKey(const std::string& restoreKey);
    static void removeStickerClass(const StickerClass& kind);
    // Appends the kind of a picture in the user's sticker store and answers it (the one already
    // there for a file that has one).
    static std::shared_ptr<StickerClass> addUserDefinedStickerClass(const std::string& file);
    // The placement last computed by loadAttribsForPosition.
    static Mat4 stickerMatrix();
    // For tests: forgets the registry.
    static void resetForTesting();

protected:
    // The leading integer of a spec string's argument; 0 when it has none.
    static int integerArgument(std::string_view argument);
    // (-hw, -hh), (-hw, hh), (hw, -hh), (hw, hh): the quad as one triangle strip.
    static std::array<float, 8> quadCorners(float halfWidth, float halfHeight);
    // The pulse of a "growshrink" kind at effect time t: between 0.8 and 1 of the width.
    float widthFactorAt(float t) const;
    // Where a view point (origin bottom left, in points) lies in sticker units of the view.
    static platform::Point placeOfViewPoint(const EAGLView& view, float x, float y);
    // Alpha blending for one drawing, unless the kind is drawn without it.
    void beginBlending() const;
    static void endBlending();
    // The bound program's "position" (two floats a vertex) and, when given and the program has it,
    // "tcoord", for the strip that follows.
    void setPositions(const float* positions) const;
    void setTcoords(const float* tcoords) const;
    // Disables the position and texture-coordinate arrays after a drawing.
    void disableAttribs() const;
    // Faded edges through the "MultiplyTextures" program (in use): the soft disc on unit 2 as
    // "s_frameTexture" and its coordinates in "tcoordFrame", and the identity colour matrix when
    // asked. Answers the frame coordinates' attribute (-1 when the program has none), for the
    // caller to disable after drawing.
    static int loadFadedEdges(Shader& program, bool identityColorMatrix);
    // Height / width of the picture as it is shown (and as pictures are made); 1 without a view.
    static float shownPictureAspectRatio();

private:
    int attribPosition_ = -1;
    int attribTcoord_ = -1;
    bool growShrink_ = false;
    bool blackBackground_ = false;
    bool suppressBlending_ = false;
    bool fadedEdges_ = false;
    std::int32_t flipX_ = 0;
    float defaultWidth_ = 0;
    std::string restoreKey_;
};
