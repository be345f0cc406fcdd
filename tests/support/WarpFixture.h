#pragma once

// The shared harness of the shape-effect tests: effects drawn over the coordinate picture
// (CoordinatePicture.h) into a small target and read back, so that a test asserts which picture
// coordinate each pixel shows.
//
//   class SwirlTest : public WarpTest {};
//   TEST_F(SwirlTest, TurnsTheInside) {
//       auto swirl = make<SwirlEffect>(landscape);
//       for (const DrawCondition& condition : drawConditions()) {
//           const DrawnFrame frame = drawUnder(*swirl, condition);
//           EXPECT_TRUE(frame.showsEverywhere([](platform::Point p) -> std::optional<platform::Point> {
//               return ...;  // the picture coordinate the effect point p must show, or nullopt
//           }));
//       }
//   }
//
// The frame loop is a WarpEnvironment: the picture maps unchanged (identity base matrix), no
// flips, a desktop (isPhone false), and the faces the test shows. Time only moves when a test
// steps it (draw's dt).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/EffectEnvironment.h"
#include "platform/foundation/Geometry.h"
#include "tests/support/CoordinatePicture.h"
#include "tests/support/HeadlessGL.h"

class Effect;
class MultiEffect;

class WarpEnvironment : public EffectEnvironment {
public:
    // The source picture's size in pixels, in which faces are given.
    static constexpr float sourceSize = 1000;

    std::vector<Face> faces;
    bool phone = false;
    int orientation = 1;
    int flip = 1;
    int destination = -1;
    mutable int faceRequests = 0;

    void loadMatrix(Mat3& matrix, platform::Size) const override { matrix = mat3Identity(); }
    int yFlip() const override { return flip; }
    int destFrameBuffer() const override { return destination; }
    float average() const override { return 0.5f; }
    bool isStillPicture() const override { return true; }
    float sourceWidth() const override { return sourceSize; }
    float sourceHeight() const override { return sourceSize; }
    std::vector<Face> faceFeatures() const override { return faces; }
    void setNeedFaceDetection(bool need) const override {
        if (need) ++faceRequests;
    }
    bool isPhone() const override { return phone; }
    bool hasGlobalMods() const override { return false; }
    // Upright, whatever controller another test left installed.
    int statusBarOrientation() const override { return orientation; }
};

// A frame read back: pixel (0, 0) is the bottom left one, and the effect area spans the frame.
class DrawnFrame {
public:
    int width = 0, height = 0;
    float maxX = 1, maxY = 1;
    // Drawn over a colour look that exchanges red and green: what a pixel shows reads swapped.
    bool swapped = false;
    std::vector<std::uint8_t> rgba;

    Rgba pixel(int x, int y) const;
    Rgba pixelAt(platform::Point effectPoint) const;
    // The middle of a pixel in effect units.
    platform::Point pointOfPixel(int x, int y) const;
    // The picture coordinate shown at an effect point; nullopt where no picture was drawn.
    std::optional<platform::Point> shownAt(platform::Point effectPoint) const;
    // Every pixel whose middle has an expected picture coordinate shows it within the tolerance;
    // the failure names the first pixels that do not and how many there are.
    using Expected = std::function<std::optional<platform::Point>(platform::Point effectPoint)>;
    testing::AssertionResult showsEverywhere(const Expected& expected, float tolerance = 0.02f) const;
    // Every pixel for which `where` holds shows no picture (transparent black).
    testing::AssertionResult clearWhere(const std::function<bool(platform::Point effectPoint)>& where) const;
    // No pixel is left clear (transparent black): nothing of the area is undrawn.
    testing::AssertionResult drawnEverywhere() const;
};

// How a family is drawn in its checks: at both aspects full screen, as a thumbnail, and over a
// layered colour look (the look runs first and the warp reads its result from unit 3).
struct DrawCondition {
    const char* name;
    platform::Size size;
    bool fullScreen;
    bool layered;
};

class WarpTest : public HeadlessGLTest {
protected:
    static constexpr platform::Size landscape{96, 64};
    static constexpr platform::Size portrait{64, 96};

    void SetUp() override;
    void TearDown() override;

    static const std::vector<DrawCondition>& drawConditions();

    // Made, given its program and set up as the effect list does, at the size.
    template <class E, class... Args>
    std::shared_ptr<E> make(platform::Size size, Args&&... args) {
        auto effect = std::make_shared<E>(std::forward<Args>(args)...);
        effect->createShader();
        effect->setup();
        resize(*effect, size, true);
        return effect;
    }
    // The variant group the effect list builds for a class.
    std::shared_ptr<MultiEffect> makeGroup(const std::string& className, platform::Size size);
    static void resize(Effect& effect, platform::Size size, bool fullScreen);

    // Steps the effect's clock by dt, draws it over the coordinate picture into a fresh target of
    // its size (with a depth buffer, cleared to transparent black) and reads the target back.
    DrawnFrame draw(Effect& effect, float dt = 0);
    // The same through the layered drawing pipeline with a colour look as the second effect.
    DrawnFrame drawLayered(Effect& effect, float dt = 0);
    DrawnFrame drawUnder(Effect& effect, const DrawCondition& condition, float dt = 0);
    // As a picture pass draws: the target is the source's destination, which it fills upside down.
    DrawnFrame drawIntoPictureTarget(Effect& effect);

    // The main source reports one face: its bounds and eyes given in effect units of an area
    // with these half extents (the identity mapping makes them source pixels).
    void showFace(const platform::Rect& bounds, platform::Point leftEye, platform::Point rightEye, float maxX,
                  float maxY);

    // Gestures as the effect scene delivers them, in effect units.
    static void tap(Effect& effect, platform::Point point, int count = 1);
    static void drag(Effect& effect, const std::vector<platform::Point>& path);

    std::shared_ptr<WarpEnvironment> environment = std::make_shared<WarpEnvironment>();
    std::optional<CoordinatePicture> picture;

private:
    DrawnFrame drawInto(Effect& effect, float dt, bool layered, int yFlip, bool destination);

    std::int64_t frame_ = 0;
};
