#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/color/ColorMapGrayEffect.h"
#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

// Looks drawn on the GPU against the tables the bundle ships: what the screen shows must be what
// the table file says, row for row and block for block.

namespace {

// Columns of the test picture, every channel on one of the table's 16 levels (multiples of 17)
// so that a cube look reads its entries without blending neighbours.
const std::vector<Rgba> columns = {{0, 0, 0, 255},     {255, 255, 255, 255}, {204, 102, 51, 255}, {51, 153, 238, 255},
                                   {255, 0, 0, 255},   {136, 136, 136, 255}, {0, 221, 85, 255},   {119, 34, 170, 255}};

constexpr int tolerance = 3;

enum class Table { identity, cube, grey };

Rgba entry(const platform::Image& image, int x, int y) {
    const auto* p = image.pixel(x, y);
    return {p[0], p[1], p[2], 255};
}

// The cube table's entry for the colour: row red level, block green level, texel blue level.
Rgba cubeEntry(const platform::Image& table, const Rgba& c) {
    return entry(table, c.g / 17 * 16 + c.b / 17, c.r / 17);
}

// Where the grey program reads the 40-texel map for the colour, with the linear filter's blend.
Rgba greyEntry(const platform::Image& table, const Rgba& c) {
    const double x = (c.r + c.g + c.b) / 255.0 * 15.0 / 48.0 + 1.0 / 32.0;
    const double position = x * table.width - 0.5;
    const int low = std::clamp(static_cast<int>(std::floor(position)), 0, table.width - 1);
    const int high = std::min(low + 1, table.width - 1);
    const double f = position - std::floor(position);
    const Rgba a = entry(table, low, 0), b = entry(table, high, 0);
    auto mix = [f](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * f)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

int largestChange(const Rgba& from, const Rgba& to) {
    return std::max({std::abs(from.r - to.r), std::abs(from.g - to.g), std::abs(from.b - to.b)});
}

class LookPixelTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (HasFatalFailure()) return;
        static bool loaded = false;
        if (!loaded) Shader::loadSharedShaders();
        loaded = true;
        cache = TextureCache::create(sharedContext());
        std::vector<std::uint8_t> pixels;
        for (int row = 0; row < 2; ++row)
            for (const Rgba& c : columns)
                for (int v : {c.r, c.g, c.b, c.a}) pixels.push_back(static_cast<std::uint8_t>(v));
        glActiveTexture(GL_TEXTURE0);
        source = createTexture(static_cast<int>(columns.size()), 2, pixels);
    }
    void TearDown() override {
        disableAllVertexAttribArrays();
        glDeleteTextures(1, &source);
        if (cache) cache->flush(true);
        PlainColorMapEffect::resetForTesting();
        HeadlessGLTest::TearDown();
    }

    // The table file loads on this thread at the effect's first draw instead of on the queue.
    static void loadTablesSynchronously(const std::string& file) {
        if (!file.empty()) TextureFile::cachedTextureFile(file)->setSynchronous(true);
    }

    void draw(Effect& effect, RenderTarget& target) {
        const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
        effect.createShader();
        effect.setup();
        effect.setSize(size);
        effect.setFullSize(size);
        effect.setStableSize(size);
        effect.setFullScreen(true);
        target.bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        effect.draw();
    }

    TestEnvironmentScope environment;
    std::shared_ptr<TextureCache> cache;
    GLuint source = 0;
};

TEST_F(LookPixelTest, LooksShowTheEntriesOfTheirTables) {
    struct Case {
        const char* file;  // empty: the identity table, which has no file
        Table table;
        std::function<std::shared_ptr<ColorMapEffect>(const std::string&)> make;
    };
    const auto cube = [](const std::string& file) { return ColorMapEffect::withArg(file); };
    const Case cases[] = {
        {"", Table::identity, [](const std::string&) { return PlainColorMapEffect::create(); }},
        {"map-xpro2.PNG", Table::cube, cube},
        {"map-inkwell.gif", Table::cube, cube},
        {"map-fallen.png", Table::cube, cube},
        {"map_0130.png", Table::cube, cube},
        {"map_gray_8184.png", Table::grey, [](const std::string& file) { return ColorMapGrayEffect::withArg(file); }},
    };
    RenderTarget target(static_cast<int>(columns.size()), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.file ? c.file : "identity");
        std::optional<platform::Image> table;
        if (c.table != Table::identity) {
            table = platform::ImageCodec::decodeFile(platform::BundleResources::pathFor(c.file));
            ASSERT_TRUE(table) << "the build's resource folder lacks " << c.file;
        }
        loadTablesSynchronously(c.file);
        auto look = c.make(c.file);
        draw(*look, target);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        int change = 0;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            SCOPED_TRACE(x);
            const Rgba& colour = columns[x];
            const Rgba expected = c.table == Table::identity ? colour
                                  : c.table == Table::cube   ? cubeEntry(*table, colour)
                                                             : greyEntry(*table, colour);
            expectPixelNear(static_cast<int>(x), 0, expected, tolerance);
            expectPixelNear(static_cast<int>(x), 1, expected, tolerance);
            change = std::max(change, largestChange(colour, expected));
        }
        // A look that left every colour alone would prove nothing about the lookup.
        if (c.table != Table::identity) {
            EXPECT_GT(change, 40);
        }
    }
}

} // namespace
