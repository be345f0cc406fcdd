// The face overlays at 1280 x 720 against the plain textured-quad pass in the same run (the
// counter "ratio", EffectBench.h), each with its aim as the counter "target": a scene (Mount
// Rushmore with all four holes), every lens style of the glasses, the beard, the clown paint and
// the red eyes at most 2 times the plain pass; the gallery, which draws six frames through other
// effects, 3. The bundle pictures are loaded before the first pass, so no row times a pass that
// still waits for its pictures. One row more times the red eyes with face detection on against the
// same pass with it off (at most 1.2 times): the pass hands a 1280 x 720 copy to the detector
// whenever it is free, as the source does, and the detector works beside it on its own queue.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/FaceDetection.h"
#include "effects/shape/faces/BeardEffect.h"
#include "effects/shape/faces/ClownEffect.h"
#include "effects/shape/faces/GalleryEffect.h"
#include "effects/shape/faces/GlassesEffect.h"
#include "effects/shape/faces/MountRushmoreEffect.h"
#include "effects/shape/faces/RedEyeEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"
#include "engine/render/ThumbnailTexture.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

// The cache keeps no texture alive by itself: the files loaded at once stay here.
std::vector<std::shared_ptr<Texture>>& held() {
    static std::vector<std::shared_ptr<Texture>> textures;
    return textures;
}

void loadAtOnce(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    texture->setSynchronous(true);
    held().push_back(texture);
}

void loadAtOnce(const std::string& file) { loadAtOnce(TextureFile::cachedTextureFile(file)); }

void loadAtOnce(const std::shared_ptr<ThumbnailTexture>& picture) {
    if (!picture) return;
    loadAtOnce(picture->thumb());
    loadAtOnce(picture->main());
}

template <class E>
std::shared_ptr<E> setUp(std::shared_ptr<E> effect) {
    effect->createShader();
    effect->setup();
    return effect;
}

struct Row {
    std::string name;
    double target;
    std::function<std::shared_ptr<Effect>()> make;
};

std::shared_ptr<Effect> glassesWithStyle(int style) {
    for (int n = 1; n <= 8; ++n) {
        loadAtOnce("frame" + std::to_string(n) + ".png");
        loadAtOnce("frame" + std::to_string(n) + "mask.gif");
    }
    auto glasses = setUp(std::make_shared<GlassesEffect>());
    glasses->setEffectNo(style);
    return glasses;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = [] {
        std::vector<Row> list;
        list.push_back({"Scene_MountRushmoreFourHoles", 2, [] {
                            auto rushmore = setUp(std::make_shared<MountRushmoreEffect>(4));
                            loadAtOnce(rushmore->maskTexture());
                            loadAtOnce(rushmore->baseTexture());
                            return std::static_pointer_cast<Effect>(rushmore);
                        }});
        for (int style = 0; style < 9; ++style)
            list.push_back({"GlassesLensStyle" + std::to_string(style), 2, [style] { return glassesWithStyle(style); }});
        list.push_back({"Beard", 2, [] {
                            for (int n = 1; n <= 7; ++n) loadAtOnce("beard" + std::to_string(n) + ".png");
                            return std::static_pointer_cast<Effect>(setUp(std::make_shared<BeardEffect>()));
                        }});
        list.push_back({"Clown", 2, [] {
                            loadAtOnce("clown.png");
                            return std::static_pointer_cast<Effect>(setUp(std::make_shared<ClownEffect>()));
                        }});
        list.push_back(
            {"RedEye", 2, [] { return std::static_pointer_cast<Effect>(setUp(std::make_shared<RedEyeEffect>())); }});
        list.push_back({"Gallery", 3, [] {
                            // The six effects its frames draw through, made as the effect list makes them.
                            static std::vector<std::shared_ptr<Effect>> frames;
                            for (const char* name : {"QuantizeColorsEffect", "PopArtEffect", "SaturateEffect",
                                                     "ColorSeparationEffect", "SketchEffect", "BrelvoEffect"})
                                if (auto effect = platform::ClassRegistry::shared().createAs<Effect>(name)) {
                                    effect->createShader();
                                    effect->setup();
                                    frames.push_back(effect);
                                }
                            auto gallery = setUp(std::make_shared<GalleryEffect>());
                            loadAtOnce(gallery->baseTexture());
                            return std::static_pointer_cast<Effect>(gallery);
                        }});
        return list;
    }();
    return table;
}

// A camera-sized copy with some texture in it, so the cascades do not give up at their first stage.
std::vector<std::uint8_t> cameraCopy(int width, int height) {
    std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bgra[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((x * 7 + y * 13 + c * 50) ^ (x / 16 * 31 + y / 16 * 17));
    return bgra;
}

void detectionOnAgainstOff(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    const int width = 1280, height = 720;
    TexturedQuadPass target(width, height);
    if (!target.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    auto effect = std::make_shared<RedEyeEffect>();
    const platform::Size size{float(width), float(height)};
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setFullScreen(true);
    setUp(effect);
    std::int64_t frame = 0;
    auto drawEffect = [&] {
        target.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.sourceTexture());
        effect->advanceTime(1.0f / 60, ++frame);
        effect->draw();
    };
    const std::vector<std::uint8_t> copy = cameraCopy(width, height);
    FaceDetection detection;
    const FaceDetection::Pixels pixels{copy.data(), width, height, width, 2, 1, 0, false, width, height};
    auto withDetection = [&] {
        drawEffect();
        detection.offer(pixels, [](std::vector<platform::FaceFeature>) {});
    };
    withDetection();
    PassPairs pairs;
    timePairs(state, pairs, withDetection, drawEffect);
    detection.drain();
    reportPairs(state, pairs, 1.2);
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    glDisable(GL_BLEND);
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("BM_Face_RedEyeDetectionOnAgainstOff_1280x720", detectionOnAgainstOff)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark(("BM_Face_" + row.name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) {
                                         EffectPassOptions options;
                                         options.setUp = false;
                                         options.budget = row.target;
                                         benchmarkEffectPass(state, row.make, options);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
