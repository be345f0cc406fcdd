/*
 * Checks the shader library first as a table of text and then as GL source. The table tests need
 * no GL: they compare the keys with a fixed ordered list and look up present and absent ones. The
 * compile test runs on a headless context and picks the shader stage from the ending of the key.
 * Adding, removing or moving a library entry means changing the list here as well.
 */
#include "engine/render/ShaderLibrary.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The order is part of the expectation and is not alphabetical: "ColorMapGray.fsh" stands before
// "ColorMap.vsh", for instance. Sorting this list would break the comparison.
const std::vector<std::string> kKeysInOrder = {
    "BlitSpin.fsh", "BlitSpin.vsh", "BreakoutParticles.fsh", "BreakoutParticles.vsh", "ColorMap.fsh",
    "ColorMapGray.fsh", "ColorMap.vsh", "ColorSeparation.fsh", "ColorSketch.fsh", "ColorSketch2.fsh", "Cubism.fsh",
    "Cubism.vsh", "Dilate.fsh", "Displacement.fsh", "Displacement2.fsh", "Dither.fsh", "Emboss.fsh",
    "Engraving.fsh", "Erode.fsh", "Torvik.fsh", "FruitParticles.fsh", "FruitParticles.vsh", "GlassTile.fsh",
    "GlassTile.vsh", "GlassesLensBall.fsh", "GlassesLensCircles.fsh", "GlassesLensPlainColor.fsh",
    "GlassesLensPlainColor.vsh", "GlassesLensSpiral.fsh", "GlassesLensTexture.fsh", "GlassesLensTexture.vsh",
    "Halftone.fsh", "Halftone.vsh", "Hide.fsh", "Hide.vsh", "HueSelect.fsh", "HueShift.fsh", "Illusion.fsh",
    "LightTunnel.fsh", "LitEmboss.fsh", "LumSelect.fsh", "MaxRGB.fsh", "MaxValue.fsh", "MinRGB.fsh", "Mode.fsh",
    "Mode.vsh", "Mosaic.fsh", "MosaicZoom.fsh", "MosaicZoomPlain.vsh", "MosaicZoomPlain.fsh", "MotionBlur.fsh",
    "MotionBlur.vsh", "MotionDetector.fsh", "MovingDots.fsh", "MovingDots.vsh", "NoisePick.fsh", "NoisePick.vsh",
    "Brelvo.fsh", "OuterSwirl.fsh", "Picture.fsh", "Picture.vsh", "Pinch.fsh", "Pixelate.fsh", "PlainColor.fsh",
    "PlainColor.vsh", "PolarPixelate.fsh", "Predator.fsh", "QuantizeColors.fsh", "Rain.fsh", "Rainbow.fsh",
    "Reflection.fsh", "Reflection.vsh", "ReflectionToroid.vsh", "RepeatedTexture.fsh", "RepeatedTexture.vsh",
    "ResetDisplacement.fsh", "ResetDisplacement.vsh", "Ripple.fsh", "Halvric.fsh", "Saturate.fsh", "Shader.fsh",
    "Shader.vsh", "SimplePosition.vsh", "SimpleTexture.fsh", "SimpleTextureWithColor.vsh",
    "SimpleTextureWithColor.fsh", "SimpleTexture.vsh", "SimpleTextureWithPosition.vsh", "SingleColor.fsh",
    "Sketch.fsh", "Sketch.vsh", "SpaceInvadersShields.fsh", "SpaceInvadersShields.vsh", "Sphere.fsh", "Star.fsh",
    "Star.vsh", "Star2.vsh", "SwapColors.fsh", "SwapColorsArray.fsh", "SwapColorsArray.vsh", "Swirl.fsh", "TV.fsh",
    "TapColor.fsh", "Thermal.fsh", "Threshold.fsh", "Tunnel.fsh", "Tunnel.vsh", "Wavy.fsh", "MultiplyTextures.vsh",
    "MultiplyTextures.fsh", "TiledMatrix.fsh",
};

bool isVertexKey(const std::string& key) { return key.ends_with(".vsh"); }

} // namespace

TEST(ShaderLibrary, HoldsEveryKeyInTableOrder) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : ShaderLibrary::entries()) keys.push_back(key);
    EXPECT_EQ(keys, kKeysInOrder);
    // Counts the vertex sources among the keys actually found. It has to change along with the
    // list when a .vsh entry is added or removed.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), isVertexKey), 33);
}

TEST(ShaderLibrary, LooksUpTheTextOfItsEntries) {
    for (const auto& [key, text] : ShaderLibrary::entries()) {
        const std::string* found = ShaderLibrary::textFor(key);
        ASSERT_NE(found, nullptr) << key;
        // Compares addresses, not contents: textFor must point into the table itself. A key
        // entered twice fails here too, because one lookup can answer only one of the two texts.
        EXPECT_EQ(found, &text) << key << " must answer the table's own text";
        EXPECT_NE(text.find("void main()"), std::string::npos) << key;
    }
}

TEST(ShaderLibrary, AnswersNullForAbsentKeys) {
    // Near misses of real keys: no ending, a shortened ending, the wrong case, and "Star2.fsh",
    // although "Star2.vsh" does exist. Lookup must be exact, with no fallback to a similar name.
    for (const char* key : {"", "SimpleTexture", "SimpleTexture.fs", "simpletexture.fsh", "Star2.fsh", "Nothing.vsh"})
        EXPECT_EQ(ShaderLibrary::textFor(key), nullptr) << key;
}

class ShaderLibraryCompileTest : public HeadlessGLTest {};

TEST_F(ShaderLibraryCompileTest, EverySourceCompilesWithoutComplaint) {
    for (const auto& [key, text] : ShaderLibrary::entries()) {
        GLuint shader = glCreateShader(isVertexKey(key) ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        // Zero-filled, so the log reads as an empty string if the driver writes nothing.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        EXPECT_EQ(compiled, GL_TRUE) << key << ":\n" << log;
        // A shader can compile and still leave a message, so the log is checked apart from the
        // status. Any text at all fails, even a harmless remark by the driver.
        EXPECT_STREQ(log, "") << key << " compiles with warnings";
        glDeleteShader(shader);
    }
}
