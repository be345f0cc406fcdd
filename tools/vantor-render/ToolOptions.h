#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "InputScript.h"
#include "StickerPlacementOption.h"
#include "app/LaunchEffect.h"

// What the command line asks of each command, checked against the ranges the system uses before
// any command runs (CommandLine).

// --background of `render`: what is drawn behind the effect, or alone when no --effect is given;
// with --menu, as its item of the background strip (the view is that item).
struct BackgroundChoice {
    std::string spec; // a restore key or spec string; empty: the effect's own background
    bool alone = false;
    bool thumbnail = false;
};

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

// A face as a face finder reports it, in pixels of the picture with the origin at its top left.
struct FaceBox {
    float x = 0, y = 0, width = 0, height = 0;
};

// A colour with alpha, each 0 to 1.
struct ClearColor {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

struct RenderOptions {
    EffectName effect{"NormalEffect", {}};
    std::vector<std::filesystem::path> in;
    std::filesystem::path out;
    BackgroundChoice background;
    std::optional<PixelSize> size; // default: the first picture's
    std::optional<int> frames;
    std::optional<double> time;
    int fps = 30;
    unsigned seed = 1;
    MenuView menu = MenuView::None;
    std::vector<InputEvent> inputs; // scheduled
    SceneLayers layers;
    std::vector<FaceBox> faces;      // the source's faces, as a face finder would report them
    std::optional<ClearColor> clear; // what shows where the effect leaves gaps; else the black background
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
    bool backgrounds = false; // the backgrounds' strip thumbnails instead of effects
};

enum class StoreKind { Images, Backgrounds, Stickers };

struct StoreOptions {
    StoreKind kind = StoreKind::Images;
    std::filesystem::path file;
};

enum class LibraryAction { List, Thumbnail, Pick };

struct LibraryOptions {
    LibraryAction action = LibraryAction::List;
    int media = 0; // list: 0 everything, 1 pictures, 2 movies
    std::string identifier;
    std::filesystem::path out;
    // pick: the crop editor's rectangle in the picture's pixels (x, y, width, height); none: all of it
    std::optional<std::array<float, 4>> crop;
    EffectName effect{"NormalEffect", {}};
};

struct MeshOptions {
    std::string name;
    std::filesystem::path out;
};

struct ListOptions {
    bool all = false; // also the effect classes that no entry names
};

struct ShadersOptions {
    std::filesystem::path dump; // empty: compile and link only
};
