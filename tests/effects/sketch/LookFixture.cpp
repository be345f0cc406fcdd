/*
 * Supplies the look tests with test pictures, a way to draw an effect off screen, and measurements
 * on the result. A test calls usePicture to upload a Picture as the source texture, then draw,
 * which renders the effect into a RenderTarget and returns the pixels as a Shown. SetUp has to
 * succeed first, since it loads the shared shaders and creates the texture cache. Pixels are four
 * bytes each, row by row, with row 0 at the bottom.
 */
#include "tests/effects/sketch/LookFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/VertexAttribTable.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "platform/media/ImageCodec.h"

// With the edge at the full width no column reaches the right colour, so passing the same colour
// twice is only a formality.
Picture Picture::flat(int width, int height, Rgba colour) { return step(width, height, width, colour, colour); }

Picture Picture::step(int width, int height, int edge, Rgba left, Rgba right) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba& c = x < edge ? left : right;
            for (int v : {c.r, c.g, c.b, c.a}) picture.rgba.push_back(static_cast<std::uint8_t>(v));
        }
    return picture;
}

Picture Picture::ramp(int width, int height, int top) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division rounds down: for width 64 and top 250, column 21 gives 5250 / 63 =
            // 83 and column 63 gives 250. The max keeps a picture one pixel wide from dividing by
            // zero.
            const auto v = static_cast<std::uint8_t>(top * x / std::max(1, width - 1));
            picture.rgba.insert(picture.rgba.end(), {v, v, v, 255});
        }
    return picture;
}

// x and y must lie inside the picture, as the offset is used unchecked.
Rgba Picture::at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Rgba Shown::at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Compares the sum of red, green and blue, 0 to 765, and leaves alpha out; a sum equal to level is
// not dark.
int Shown::darkCount(int level) const {
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] + rgba[i + 1] + rgba[i + 2] < level) ++count;
    return count;
}

double Shown::meanBrightness() const {
    double sum = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    // 765 is 3 x 255, so white gives 1 and pure red a third. An empty picture gives 0 instead of
    // dividing by zero.
    return rgba.empty() ? 0 : sum / (static_cast<double>(rgba.size()) / 4 * 765);
}

double Shown::channelMean(int channel) const {
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < rgba.size(); i += 4) sum += rgba[i];
    return rgba.empty() ? 0 : sum / (static_cast<double>(rgba.size()) / 4) / 255;
}

// Alpha has to match as well, and a difference equal to the tolerance still passes.
bool Shown::near(int x, int y, Rgba expected, int tolerance) const {
    const Rgba c = at(x, y);
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance && std::abs(c.a - expected.a) <= tolerance;
}

void LookFixture::SetUp() {
    HeadlessGLTest::SetUp();
    // A fatal failure only leaves the base's SetUp, so without this check the GL work below would
    // run regardless.
    if (HasFatalFailure()) return;
    static bool loaded = false;
    // The shared shaders are loaded once per process, while the cache is new for each test.
    if (!loaded) Shader::loadSharedShaders();
    loaded = true;
    cache = TextureCache::create(sharedContext());
}

void LookFixture::TearDown() {
    disableAllVertexAttribArrays();
    // GL objects are released before the base's TearDown. The checks cover tests that used no
    // picture or whose SetUp stopped early.
    if (source) glDeleteTextures(1, &source);
    if (cache) cache->flush(true);
    glActiveTexture(GL_TEXTURE0);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    HeadlessGLTest::TearDown();
}

// Replaces the previous picture, so there is one source texture at a time. Its size also becomes
// the target size for draws that give none.
void LookFixture::usePicture(const Picture& picture) {
    if (source) glDeleteTextures(1, &source);
    glActiveTexture(GL_TEXTURE0);
    source = createTexture(picture.width, picture.height, picture.rgba);
    pictureWidth = picture.width;
    pictureHeight = picture.height;
}

Shown LookFixture::draw(Effect& effect, bool setUp) { return draw(effect, pictureWidth, pictureHeight, setUp); }

Shown LookFixture::draw(Effect& effect, int width, int height, bool setUp) {
    RenderTarget target(width, height);
    return drawInto(effect, target, setUp);
}

Shown LookFixture::drawInto(Effect& effect, const RenderTarget& target, bool setUp) {
    const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
    if (setUp) {
        effect.createShader();
        effect.setup();
    }
    // The size is set after setup, so on a first draw setup runs before the effect has been given
    // this target's size.
    effect.setSize(size);
    effect.setFullSize(size);
    effect.setStableSize(size);
    effect.setFullScreen(true);
    target.bind();
    // Pixels the effect leaves untouched read as opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Bound last, so that the effect finds the picture on unit 0 whatever createShader and setup
    // left there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    effect.draw();
    return read(target);
}

std::string LookFixture::writePicture(const Picture& picture, const std::string& name) {
    if (folder_.empty()) {
        // The process id and test name keep test processes running side by side out of each
        // other's folder. Later pictures of the same test reuse it, and TearDown removes it.
        folder_ = (std::filesystem::temp_directory_path() /
                   ("vantor-looks-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::create_directories(folder_);
    }
    platform::Image image = platform::Image::blank(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.at(x, picture.height - 1 - y);  // files are stored top row first
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    const auto png = platform::ImageCodec::encodePng(image);
    const std::string path = folder_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return path;
}

void LookFixture::loadSynchronously(const std::vector<std::string>& files) {
    for (const std::string& file : files) TextureFile::cachedTextureFile(file)->setSynchronous(true);
}

Shown LookFixture::read(const RenderTarget& target) {
    return {target.width(), target.height(), target.readPixels()};
}
