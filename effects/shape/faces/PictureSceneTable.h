#pragma once

#include <array>
#include <string_view>
#include <vector>

// The face-in-picture scenes: bundle files, geometry, layout and tint of every picture effect and
// of each of its variants. Plain data without dependencies, so that the scene generator draws its
// pictures and masks from the same rectangles the effects fit faces to.
//
// Rectangles are in pixels of the variant's own grid (`width` x `height`), origin at the top
// left, y growing downwards; two variants may describe one picture in grids of different scale.

struct PictureRect {
    double x = 0, y = 0, width = 0, height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const PictureRect&) const = default;
};

struct PictureSceneVariant {
    std::string_view mask;
    double width = 0, height = 0;
    // Holes in use, face rectangle (a starting value) and the fixed hole through which it shows.
    int holeCount = 1;
    std::array<PictureRect, 4> faces{};
    std::array<PictureRect, 4> holes{};
    // The holes drawn and touched, inclusive.
    int holeFirst = 0, holeLast = 0;
};

struct PictureScene {
    std::string_view className;
    std::string_view thumbnail;
    std::string_view picture;
    // Rows filling the screen height in landscape; 0 and 0 for none.
    float cropY1 = 0, cropY2 = 0;
    // The picture column (portrait) and row (landscape without a band) put at the screen's centre;
    // negative: half the variant's size.
    float centerX = -1, centerY = -1;
    float portraitScale = 1;
    std::array<float, 3> color{};
    // Every variant takes every touch, and a mouth variant is labelled after its face variant.
    bool sharedTouches = false;
    std::vector<PictureSceneVariant> variants;

    bool isMouthMask(std::string_view mask) const { return mask.find("mouth") != std::string_view::npos; }
};

// The gallery wall's six frames, corners in picture pixels of its 960 x 619 picture (x right,
// y down) in the order top-left, top-right, bottom-left, bottom-right.
using GalleryFrameCorners = std::array<float, 8>;
const std::array<GalleryFrameCorners, 6>& galleryFrameCorners();

// Every scene, in the order of the effect list.
const std::vector<PictureScene>& pictureScenes();
// The scene of an effect class, else nullptr.
const PictureScene* pictureSceneNamed(std::string_view className);
