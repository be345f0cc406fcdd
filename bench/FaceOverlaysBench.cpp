// The face overlays at 1280 x 720 against the plain textured-quad pass in the same run (the
// counter "ratio", EffectBench.h), each with its aim as the counter "target": a scene (Mount
// Rushmore with all four holes), every lens style of the glasses, the beard, the clown paint and
// the red eyes at most 2 times the plain pass; the gallery, which draws six frames through other
// effects, 3. The bundle pictures are loaded before the first pass, so no row times a pass that
// still waits for its pictures.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/faces/BeardEffect.h"
#include "effects/shape/faces/ClownEffect.h"
#include "effects/shape/faces/GalleryEffect.h"
#include "effects/shape/faces/GlassesEffect.h"
#include "effects/shape/faces/MountRushmoreEffect.h"
#include "effects/shape/faces/RedEyeEffect.h"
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

[[maybe_unused]] const bool registered = [] {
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
