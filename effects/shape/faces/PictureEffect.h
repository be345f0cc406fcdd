#pragma once

#include <array>
#include <memory>
#include <string>

#include "effects/shape/faces/PictureSceneTable.h"
#include "engine/effect/DirectionsEffect.h"
#include "engine/effect/MultiEffectChild.h"

class Shader;
class TextureFile;
class ThumbnailTexture;

// A fixed picture of the bundle with up to four holes through which the live picture shows: in
// each hole the whole live picture is stretched over an adjustable face rectangle, turned grey,
// tinted to the picture and blended in through a grey mask (black shows the live picture, white
// keeps the picture). Dragging moves the faces, pinching sizes them. Subclasses give the scene.
//
// Rectangles are in picture pixels, origin at the top left, y down.
class PictureEffect : public DirectionsEffect {
public:
    struct Hole {
        // Where the whole live picture is laid, moved by touch.
        PictureRect faceRect;
        // The fixed area of the picture through which it may show.
        PictureRect holeRect;
    };

    explicit PictureEffect(int type = 0) : type_(type) {}

    void createShader() override;
    // Both textures are loaded (asking starts their loads).
    virtual bool loadPicture();
    // The picture's on-screen quad: left-bottom, left-top, right-bottom, right-top.
    virtual void cropPhotoForPortrait(bool portrait, float vertices[8]);
    void draw() override;
    void tapAtPoint(platform::Point point) override { dragPoint_ = point; }
    void dragToPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;
    // Gives the face rectangle the screen's proportions and makes it cover its hole.
    void adjustFaceRect(Hole& hole);
    platform::Size sizeForLoadingTextureBaseMatrix() override { return fullSize(); }
    std::string directions() override;
    void flushCache() override;
    void returnToMenu() override;
    bool supportsHighResolution(bool) override { return false; }
    void countEffects() override;

    int type() const { return type_; }
    const Hole& hole(int i) const { return holes_.at(static_cast<std::size_t>(i)); }
    void setHole(int i, const Hole& hole) { holes_.at(static_cast<std::size_t>(i)) = hole; }
    int holeFirst() const { return holeFirst_; }
    int holeLast() const { return holeLast_; }
    float origWidth() const { return origWidth_; }
    float origHeight() const { return origHeight_; }
    bool adjusted() const { return adjusted_; }
    const std::array<float, 3>& color() const { return color_; }
    const std::shared_ptr<TextureFile>& maskTexture() const { return texture_; }
    const std::shared_ptr<ThumbnailTexture>& baseTexture() const { return baseTexture_; }
    // (short side, long side) the faces take their proportions from: the GL view's, else the
    // effect's full size.
    platform::Size portraitScreenSize() const;
    // The tint a hole's grey is multiplied by, after the live picture's brightness; finite even on
    // a black picture or a camera that has not delivered yet.
    std::array<float, 3> holeColor(float average) const;

protected:
    // Fills the fields from the scene's variant `type` and loads the textures.
    void applyScene(const PictureScene& scene);
    void applyScene(std::string_view className);
    // The tint uniform of the hole pass; Vex colours by brightness instead.
    virtual void loadHoleColor(Shader& shader);
    void setScales(float portraitScale, float landscapeScale) {
        portraitScale_ = portraitScale;
        landscapeScale_ = landscapeScale;
    }

    platform::Point dragPoint_;
    float origWidth_ = 1, origHeight_ = 1;
    std::array<Hole, 4> holes_{};
    float cropY1_ = 0, cropY2_ = 0;
    float centerX_ = 0, centerY_ = 0;
    std::array<float, 3> color_{};
    float portraitScale_ = 1, landscapeScale_ = 1;
    bool adjusted_ = false;
    std::shared_ptr<TextureFile> texture_;
    std::shared_ptr<ThumbnailTexture> baseTexture_;
    int holeFirst_ = 0, holeLast_ = 0;

private:
    void drawPicture(const float quad[8]);
    void drawHole(Hole& hole, const float quad[8], bool portrait);

    int type_ = 0;
};

// The class operations of a scene with variants: one child per variant of its table row, and the
// group's touches, which go to the shown variant only unless the scene shares them.
template <class Scene>
MultiEffectListOperation pictureSceneVariants() {
    return [](const std::string& receiver) {
        EffectList list;
        const PictureScene* scene = pictureSceneNamed(receiver);
        const int count = scene ? static_cast<int>(scene->variants.size()) : 1;
        for (int type = 0; type < count; ++type) list.push_back(std::make_shared<Scene>(type));
        return list;
    };
}
MultiEffectSetupOperation pictureSceneTouches();
