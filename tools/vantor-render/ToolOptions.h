#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "InputScript.h"
#include "StickerPlacementOption.h"
#include "app/LaunchEffect.h"

// What the command line asks of each command, checked against the ranges the system uses before
// any command runs (CommandLine).

struct PixelSize {
    int width = 0;
    int height = 0;
};

// An adjustment of the effect scene's EffectMods, by its archive key.
struct Adjustment {
    std::string key;
    float value = 0;
};

// What the effect scene shows besides the effect itself.
struct SceneLayers {
    std::vector<Adjustment> adjustments;
    std::string frame; // a frame's restore key or spec string, e.g. "VignetteFrame(3)"
    std::vector<StickerPlacementOption> stickers;
    std::optional<EffectName> second; // the layered second effect
};

enum class MenuView { None, Grid, Strip };

struct RenderOptions {
    EffectName effect{"NormalEffect", {}};
    std::vector<std::filesystem::path> in;
    std::filesystem::path out;
    std::optional<PixelSize> size; // default: the first picture's
    std::optional<int> frames;
    std::optional<double> time;
    int fps = 30;
    unsigned seed = 1;
    MenuView menu = MenuView::None;
    std::vector<InputEvent> inputs; // scheduled
    SceneLayers layers;
};

enum class CameraKind { Synthetic, V4L2 };

struct CameraOptions {
    CameraKind source = CameraKind::Synthetic;
    int frames = 1;
    EffectName effect{"NormalEffect", {}};
    PixelSize size{640, 360};
    std::filesystem::path out;
    SceneLayers layers;
};

struct PictureOptions {
    EffectName effect{"NormalEffect", {}};
    std::filesystem::path in; // empty: the synthetic camera's test picture
    PixelSize size{1280, 720};
    SceneLayers layers;
};

enum class RecordSound { Microphone, None, Music, Movie };

struct RecordOptions {
    double seconds = 0;
    std::filesystem::path in; // a picture or a movie; empty: the synthetic camera
    EffectName effect{"NormalEffect", {}};
    RecordSound sound = RecordSound::Microphone;
    std::filesystem::path music;
    int filter = 0;
    PixelSize size{640, 360};
    SceneLayers layers;
};

struct BenchOptions {
    EffectName effect{"NormalEffect", {}};
    std::vector<std::filesystem::path> in;
    PixelSize size{1280, 720};
    int frames = 100;
    SceneLayers layers;
};

struct SheetOptions {
    std::filesystem::path out;
    std::filesystem::path in; // empty: the test card
    std::optional<std::string> group;
    int columns = 8;
    PixelSize cell{160, 90};
    double time = 1;
    bool stickers = false; // the sticker kinds' menu icons instead of effects
};

enum class StoreKind { Images, Backgrounds, Stickers };

struct StoreOptions {
    StoreKind kind = StoreKind::Images;
    std::filesystem::path file;
};

struct ShadersOptions {
    std::filesystem::path dump; // empty: compile and link only
};
