#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/effect/Effect.h"
#include "engine/render/Matrix.h"

class PictureStoreInterface;
class RenderTexture;
class Shader;

// The base of every real effect, background and frame. Its draw shows the input picture as one
// textured quad; every effect goes through its preparation (loadAttribs): the texture base matrix
// maps the quad onto the source (crop, orientation, global quarter turns), the effect matrix
// applies the global zoom and pan, and the extents and MVP matrix follow from the effect's size.
//
// Effect coordinates: y up; the shorter side of `size` spans -1..1, the longer one
// -maxX..maxX or -maxY..maxY. The shape helpers (a second source file) draw in them with the
// program the last loadAttribs bound.
//
// Drawing runs on the render queue under the GL lock; mapPoint and the zoom operations run on
// the main thread and see the extents of the last draw.
class StandardEffect : public Effect {
public:
    // Where a piece's picture comes from: a stored picture (its index in the store) or the live one.
    struct PictureChoice {
        bool live = true;
        int storedIndex = -1;
    };
    using ItemBlock = std::function<void(Effect* effect, const float tcoords[8], int item, int count)>;
    using FinishBlock = std::function<void(Effect* effect, int count)>;

    StandardEffect();
    ~StandardEffect() override;

    void setup() override;
    void createShader() override;
    virtual void loadMvpMatrix();
    void flipYMatrix() { flipYMatrix(mvpMatrix_); }
    void flipYMatrix(Mat4& matrix);
    virtual platform::Size sizeForLoadingTextureBaseMatrix() { return size(); }
    virtual void loadAttribs();
    virtual void loadAttribsForShader(Shader& shader);
    void reloadMvpMatrix();
    void translateX(float x, float y);
    void loadDownAndRightPixel();
    void loadDownAndRightPixelForShader(Shader& shader) { loadDownAndRightPixelForShader(shader, false); }
    void loadDownAndRightPixelForShader(Shader& shader, bool fromRenderTexture);
    void loadScreenToTextureMatrix();
    void draw() override;
    void standardDraw();
    void clearDepthBuffer();
    void preload() override;
    void preloadShader(Shader& shader);
    bool needsPreload() override;

    // Shape and array helpers; none of them changes the program.
    void drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type, int count,
                      const Mat4& matrix);
    void drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type, int count,
                      StandardEffect* parent);
    void drawVertices(const float* vertices, int vertCount, const float* tcoords, unsigned type, int count,
                      const Mat4& matrix, StandardEffect* parent);
    void drawSphereAt(const Vec3& centre, const Mat4& rotationMatrix, float radius);
    platform::Point mapPoint(platform::Point point) override;
    Mat3& textureBaseMatrix() { return textureBaseMatrix_; }
    Mat3& textureEffectMatrix() { return textureEffectMatrix_; }
    const Mat4& mvpMatrix() const { return mvpMatrix_; }
    // n rows and columns of vertices (n >= 2) over the effect area.
    void drawWithGrid(int n);
    // `count` vertices of 2-float positions and picture coordinates with the bound program.
    void drawArrays(unsigned mode, const float* positions, const float* tcoords, int count);
    void startAccelerometer();
    void stopAccelerometer();
    // A reading (x, y) from the accelerometer, turned to the interface orientation.
    void accelerometer(float x, float y);
    void loadPointTextureMatrixForShader(Shader& shader);
    void loadPointTextureMatrixForShader(Shader& shader, const float tcoords[8]);
    void drawRectangleAt(platform::Point p, float scale, float tscale);
    void drawSquareAt(platform::Point p, float scale, float rot);
    void drawCircleAt(platform::Point p, float scale, float tscale, float rot);
    void drawStarAt(platform::Point p, float scale, float tscale, float rot);

    // Picking a picture for a piece from the stored pictures or the live one; answers the unit.
    int selectTextureForEffect(Effect& effect, int index, float tcoords[8], float aspectRatio);
    int selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio);
    int selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio, int textureUnit);
    int selectTextureForShader(Shader* shader, int index, float tcoords[8], float aspectRatio, int textureUnit,
                               float* info);
    virtual bool useCameraForPictureCount(int /*storedCount*/) { return true; }
    virtual bool neverUseCamera() { return false; }
    bool hasUniqueTextures(int n);
    // Steps 1 to 4 of the choice, without touching textures.
    static PictureChoice choosePicture(int index, int storedCount, int cameraCount, bool hasSecondEffect);

    void drawItemsWithEffectsCount(int n, float aspectRatio, const ItemBlock& block, const FinishBlock& finish);
    void drawSketch() { drawSketch(true); }
    void drawSketch(bool light);
    // The overlay's neighbour steps and line uniforms, for a program that draws its lines itself.
    void loadSketchLinesForShader(Shader& shader, bool light);
    // The shared sketch program ("Sketch") with its paper always "backgroundColor", as with
    // "useTexture" 0: it skips the read of the picture at the pixel itself, which llvmpipe makes
    // for a choice on a uniform even when the choice goes the other way. Null before the library
    // has loaded.
    static std::shared_ptr<Shader> sketchLinesShader();

    void tapAtPointForZoom(platform::Point point) override;
    void dragToPointForZoom(platform::Point point) override;
    void zoomForZoom(float value) override;
    platform::Point adjustPointForZoom(platform::Point point) override;
    virtual bool zoomable() { return false; }
    static void resetZoom();
    bool allowTapToFocus() override { return zoomable(); }
    void getRectCoordsForPoint(platform::Point p, platform::Size size, platform::Point texturePoint, float* vrect,
                               float* trect) const;
    int attrib_position() const { return attribPosition_; }
    int attrib_tcoord() const { return attribTcoord_; }
    void readFromRenderTexture(RenderTexture& texture, Shader& shader);
    platform::Rect faceRect(bool raw);
    platform::Point faceEyePosition(int unused, int eye);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    float textureAverage() const { return textureAverage_; }
    void setTextureAverage(float average) { textureAverage_ = average; }
    float maxX() const { return maxX_; }
    float maxY() const { return maxY_; }
    // Set by an effect's own projection for its draw (mapPoint maps touches with them), and by a
    // drawer that lends the effect other sizes for one draw and then gives its own back.
    void setExtents(float maxX, float maxY) {
        maxX_ = maxX;
        maxY_ = maxY;
    }
    float accelX() const { return accelX_; }
    float accelY() const { return accelY_; }
    // Whether a reading has come since the accelerometer was started: a desktop has no sensor, so
    // accelX and accelY then hold only the start values.
    bool hasAccelerometerReading() const { return accelerometerReading_; }

    // The quarter-turn matrix of q turns (0 to 3) on texture coordinates.
    static Mat3 quarterTurnMatrix(int q);

protected:
    // The vertical offset the texture effect matrix adds to the picture, in texture units; a zoomable
    // effect's loadAttribs sets it from the global pan instead.
    void setTOffsetY(float offset) { tOffsetY_ = offset; }
    // Points "position" (2 floats a vertex) and, when the program has it, "tcoord".
    void setPositions(const float* positions, int components);
    void setTcoords(const float* tcoords);
    // What an effect's own projection (its loadMvpMatrix) and its own picture zoom write. Extents
    // set there replace the ones from the size for that draw, and mapPoint maps touches with them.
    void setMvpMatrix(const Mat4& matrix) { mvpMatrix_ = matrix; }
    // The matrix uploaded as "matrix"; nullptr points it back at mvpMatrix.
    void setMvpMatrixRef(const Mat4* matrix) { mvpMatrixRef_ = matrix ? matrix : &mvpMatrix_; }
    // The translation of textureEffectMatrix in units of its scale (uploaded as offset x scale).
    float tOffsetX() const { return tOffsetX_; }
    float tOffsetY() const { return tOffsetY_; }
    void setTOffset(float x, float y) {
        tOffsetX_ = x;
        tOffsetY_ = y;
    }

    // The texture effect matrix back to no zoom and no pan, for an effect that stops zooming.
    void resetPictureZoom();

    // The half extents for the effect's size, as every draw through loadAttribs sets them; for
    // effects that draw without it but still take touches through mapPoint.
    void computeExtents();

private:
    void uploadTextureEffectMatrix(Shader& shader);
    // 1 when the live picture is among the pictures a piece may show, else 0.
    int livePictureCount(PictureStoreInterface* store, int pictureCount);

    std::shared_ptr<Shader> shader_;
    Mat4 mvpMatrix_{};
    const Mat4* mvpMatrixRef_ = &mvpMatrix_;
    Mat3 textureBaseMatrix_{};
    Mat3 textureEffectMatrix_{};
    float tOffsetX_ = 0;
    float tOffsetY_ = 0;
    // Written by draws, read by touch mapping on the main thread.
    std::atomic<float> maxX_{0};
    std::atomic<float> maxY_{0};
    float accelX_ = 0;
    float accelY_ = 0;
    float textureAverage_ = 0;
    int attribPosition_ = -1;
    int attribTcoord_ = -1;
    platform::Rect face0_;
    bool accelerometerRunning_ = false;
    bool accelerometerReading_ = false;
};
