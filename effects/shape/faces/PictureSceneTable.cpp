/*
 * Builds the constant table of picture scenes and serves it by reference. The helpers at the top
 * turn rectangles into variants, makeScenes lists the scenes in effect-list order, and
 * pictureScenes runs it once, on the first call; pictureSceneNamed then searches the finished
 * table. A variant's place in its scene's vector is the type number that pictureSceneVariants
 * passes to the effect, so reordering variants changes what a type shows. The string views point
 * at literals and stay valid for the whole run.
 */
#include "effects/shape/faces/PictureSceneTable.h"

namespace {

using R = PictureRect;

// A variant with one hole.
PictureSceneVariant one(std::string_view mask, double width, double height, R face, R hole) {
    // The initialiser goes by position, so it must follow the field order of PictureSceneVariant.
    // The final 0, 0 is the inclusive hole range, which picks the one hole.
    PictureSceneVariant variant{mask, width, height, 1, {}, {}, 0, 0};
    variant.faces[0] = face;
    variant.holes[0] = hole;
    return variant;
}

// A variant of several holes, drawing holes first to last.
PictureSceneVariant many(std::string_view mask, double width, double height, std::vector<R> faces,
                         std::vector<R> holes, int first, int last) {
    // Pass at most four holes, the size of the arrays, and at least as many faces as holes,
    // because the loop reads both lists with the hole index. The count comes from the hole list,
    // while first and last may pick only part of it.
    PictureSceneVariant variant{mask, width, height, static_cast<int>(holes.size()), {}, {}, first, last};
    for (std::size_t i = 0; i < holes.size() && i < 4; ++i) {
        variant.faces[i] = faces[i];
        variant.holes[i] = holes[i];
    }
    return variant;
}

// A face variant and a mouth variant on one picture.
std::vector<PictureSceneVariant> faceAndMouth(std::string_view faceMask, std::string_view mouthMask, double width,
                                              double height, R face0, R hole0, R face1, R hole1) {
    // The face variant becomes type 0 and the mouth variant type 1.
    return {one(faceMask, width, height, face0, hole0), one(mouthMask, width, height, face1, hole1)};
}

// Types 0 to 3 show one head each and type 4 all four; types 5 to 9 repeat this with the mouth
// mask. Type 7, for example, gives shown 2 and the range 2 to 2, while type 9 gives shown 4 and so
// the range 0 to 3.
std::vector<PictureSceneVariant> rushmore() {
    const std::vector<R> faces{{54, 231, 164, 246}, {214, 303, 164, 246}, {336, 405, 164, 246}, {474, 403, 164, 246}};
    const std::vector<R> holes{{82, 282, 120, 131}, {236, 363, 111, 124}, {352, 451, 110, 145}, {504, 447, 110, 140}};
    std::vector<PictureSceneVariant> variants;
    for (int type = 0; type < 10; ++type) {
        const int shown = type % 5;
        variants.push_back(many(type < 5 ? "rushmore-alpha.jpg" : "rushmore-mouths-alpha.jpg", 683, 1023, faces, holes,
                                shown < 4 ? shown : 0, shown < 4 ? shown : 3));
    }
    return variants;
}

// The mouth lists run in the opposite order to the first two faces: mouth 0 at x 553 lies inside
// hole 1 (507 to 681), mouth 1 at x 192 inside hole 0 (153 to 290). So mouth type 4 belongs to
// face type 1, and mouth type 5 to face type 0. The third face appears only in type 3.
std::vector<PictureSceneVariant> americanGothic() {
    const std::vector<R> faces{{114, 185, 235, 353}, {448, 7, 327, 490}, {306, 55, 152, 270}};
    const std::vector<R> holes{{153, 275, 137, 186}, {507, 173, 174, 219}, {329, 90, 85, 183}};
    const std::vector<R> mouthFaces{{471.475, 53.4, 276.056, 490}, {138.054, 205.8, 198.873, 353}};
    const std::vector<R> mouthHoles{{553, 326, 94, 46}, {192, 401, 71, 40}};
    const char* faceMask = "american-gothic-alpha.jpg";
    const char* mouthMask = "american-gothic-mouth-alpha.jpg";
    return {many(faceMask, 852, 1024, faces, holes, 0, 0),           many(faceMask, 852, 1024, faces, holes, 1, 1),
            many(faceMask, 852, 1024, faces, holes, 0, 1),           many(faceMask, 852, 1024, faces, holes, 2, 2),
            many(mouthMask, 852, 1024, mouthFaces, mouthHoles, 0, 0), many(mouthMask, 852, 1024, mouthFaces, mouthHoles, 1, 1),
            many(mouthMask, 852, 1024, mouthFaces, mouthHoles, 0, 1)};
}

// A scene whose face and mouth variants share the face and hole rectangles.
PictureScene same(std::string_view className, std::string_view thumbnail, std::string_view picture,
                  std::string_view faceMask, std::string_view mouthMask, double width, double height, R face, R hole,
                  float centerX, float centerY, float portraitScale, std::array<float, 3> color, bool sharedTouches) {
    // Both variants get identical rectangles, so only the mask decides how much of the live
    // picture shows. The landscape band is left at 0, 0; a scene that needs one sets it on the
    // returned copy.
    return {className, thumbnail, picture, 0, 0, centerX, centerY, portraitScale, color, sharedTouches,
            faceAndMouth(faceMask, mouthMask, width, height, face, hole, face, hole)};
}

// Used by the scenes with shared touches. UncleSamEffect spells out the same numbers, so a change
// here does not reach it.
const std::array<float, 3> figureTint{0.2441176f, 0.1931373f, 0.1568628f};
const std::array<float, 3> banknoteTint{0.2078431f, 0.2f, 0.1813726f};

std::vector<PictureScene> makeScenes() {
    std::vector<PictureScene> scenes;
    {
        PictureScene s = same("NolvessaEffect", "nolvessa-thumb.jpg", "nolvessa.jpg", "nolvessa-alpha.jpg",
                              "nolvessa-mouth-alpha.jpg", 640, 960, {176, 58, 238, 356}, {219, 169, 147, 161}, 320, 251,
                              1, {0.25f, 0.20625f, 0.1025f}, false);
        s.cropY1 = 85;
        s.cropY2 = 637;
        scenes.push_back(s);
    }
    // The live rectangle may start above the picture, here at -24.5, because only the part over a
    // hole shows; it ends at 242.5 and so covers both holes.
    scenes.push_back({"SphinxEffect", "sphinx-rgb-thumb.jpg", "sphinx-rgb.jpg", 0, 0, 579, 320, 1,
                      {0.301f, 0.2275f, 0.1575f}, false,
                      faceAndMouth("sphinx-alpha.jpg", "sphinx-mouth-alpha.jpg", 960, 640, {386.25, -24.5, 179, 267},
                                   {414, 52, 116, 122}, {386.25, -24.5, 179, 267}, {432, 133, 60, 32})});
    // The landscape band, rows 228 to 784, contains all four holes, which reach from row 282 to
    // row 596.
    scenes.push_back({"MountRushmoreEffect", "rushmore-thumb.jpg", "rushmore.jpg", 228, 784, 341.5f, 459, 1,
                      {0.3141176f, 0.3141176f, 0.3141176f}, false, rushmore()});
    {
        PictureScene s = same("LibertyEffect", "liberty-thumb.jpg", "liberty.jpg", "liberty-face-alpha.jpg",
                              "liberty-mouth-alpha.jpg", 478, 716, {195, 269, 96, 144}, {209, 310, 68, 71}, 239, 358, 1,
                              {0.1156863f, 0.1794118f, 0.1754902f}, false);
        s.cropY1 = 220;
        s.cropY2 = 528;
        scenes.push_back(s);
    }
    scenes.push_back({"DogEffect", "dog-rgb-thumb.jpg", "dog-rgb.jpg", 0, 0, 344.5f, 400, 1,
                      {0.2225f, 0.1575f, 0.085f}, false,
                      {one("dog-alpha.jpg", 689, 800, {339, -112, 356, 531}, {406, 48, 198, 107})}});
    // The variants use grids of different scale, 1099 and 1024 wide, so the centre stays negative:
    // half the size gives 549.5 in one and 512 in the other, the same spot of the picture.
    scenes.push_back({"DollarBillEffect", "dollar-rgb-thumb.jpg", "dollar-rgb.jpg", 0, 0, -1, -1, 1, banknoteTint, false,
                      {one("dollar-alpha.jpg", 1099, 480, {431, 113, 226, 339}, {431, 126, 226, 278}),
                       one("dollar-mouth-alpha.jpg", 1024, 447, {466.107, 106.016, 136.198, 241.751},
                           {502, 230, 58, 33})}});
    // There are no holes here: the inclusive range 0 to -1 is empty, so a loop over it does
    // nothing.
    scenes.push_back({"GalleryEffect", "gallery-thumb.jpg", "gallery.jpg", 0, 0, 480, 309.5f, 1, {0, 0, 0}, false,
                      {many("", 960, 619, {}, {}, 0, -1)}});
    // The mouth grid is 4.64 times coarser than the face grid (1392 / 300). Scaled up, the mouth
    // hole at 128, 104 lands near 594, 483, inside the face hole that starts at 556, 295.
    scenes.push_back({"BabyEffect", "baby-rgb-thumb.jpg", "baby-rgb.jpg", 0, 0, -1, -1, 1, {0.25f, 0.22475f, 0.169f},
                      false,
                      {one("baby-alpha.jpg", 1392, 960, {421.15, 34, 560.48, 838.788}, {556, 295, 312, 338}),
                       one("baby-mouth-alpha.jpg", 300, 207, {112.827, 31.8734, 84.9078, 150.711},
                           {128, 104, 47, 30})}});
    scenes.push_back({"VexEffect", "vex-rgb-thumb.jpg", "vex-rgb.jpg", 0, 0, 378.5f, 450, 1, {0, 0, 0}, false,
                      {one("vex-alpha.jpg", 757, 1024, {105, 119, 574, 776}, {203, 229, 372, 449})}});
    scenes.push_back({"AmericanGothicEffect", "american-gothic-thumb.jpg", "american-gothic.jpg", 0, 0, 426, 360, 1,
                      {0.2215686f, 0.1901961f, 0.1617647f}, false, americanGothic()});
    scenes.push_back({"UncleSamEffect", "UncleSam-thumb.jpg", "UncleSam.jpg", 0, 0, 416, 340, 1,
                      {0.2441176f, 0.1931373f, 0.1568628f}, false,
                      faceAndMouth("UncleSam-face-alpha.jpg", "UncleSam-mouth-alpha.jpg", 832, 1024,
                                   {278, 98, 277, 415}, {323, 230, 179, 174}, {315.199, 115.6, 233.803, 415},
                                   {373, 343, 101, 58})});
    scenes.push_back({"MarigoldeEffect", "marigolde-thumb.jpg", "marigolde.jpg", 0, 0, 450, 300, 1,
                      {0.2392157f, 0.2294118f, 0.2372549f}, false,
                      faceAndMouth("marigolde-face-alpha.jpg", "marigolde-mouth-alpha.jpg", 900, 717,
                                   {412, 50, 146, 220}, {433, 120, 90, 112}, {421.622, 94.2524, 97.6013, 173.242},
                                   {442, 195, 44, 28})});
    scenes.push_back({"PavelleEffect", "pavelle-thumb.jpg", "pavelle.jpg", 0, 0, 295, 300, 1,
                      {0.2490196f, 0.2176471f, 0.1803922f}, false,
                      faceAndMouth("pavelle-face-alpha.jpg", "pavelle-mouth-alpha.jpg", 590, 775, {167, 103, 208, 313},
                                   {208, 166, 121, 140}, {167, 103, 208, 313}, {232, 246, 71, 47})});
    scenes.push_back({"ScreamEffect", "scream-thumb.jpg", "scream.jpg", 0, 0, 411, 387.5f, 1,
                      {0.1970588f, 0.1392157f, 0.0627451f}, false,
                      faceAndMouth("scream-face-alpha.jpg", "scream-mouth-alpha.jpg", 822, 775, {350, 170, 179, 269},
                                   {368, 229, 127, 160}, {372.074, 199.063, 127.703, 226.673}, {403, 303, 56, 73})});
    // From here to WrestlerEffect the scenes share touches: both variants start from the same
    // rectangles and take the same drags and pinches, so face and mouth stay lined up.
    scenes.push_back(same("MuscleManEffect", "muscleman-thumb.jpg", "muscleman.jpg", "muscleman-alpha.jpg",
                          "muscleman-mouth-alpha.png", 1024, 826, {368, 28, 255, 453}, {393, 161, 203, 204}, 491, 340,
                          0.8f, figureTint, true));
    scenes.push_back(same("RosieEffect", "rosie-thumb.jpg", "rosie.jpg", "rosie-face-alpha.jpg", "rosie-mouth-alpha.jpg",
                          791, 1024, {67, 71, 324, 576}, {90, 222, 260, 284}, 395.5f, 340, 0.9f, figureTint, true));
    scenes.push_back(same("TvGuyEffect", "tvguy-thumb.jpg", "tvguy.jpg", "tvguy-alpha.jpg", "tvguy-mouth-alpha.png",
                          1024, 683, {503, -15, 225, 400}, {527, 84, 182, 199}, 600, 340, 0.8f, figureTint, true));
    scenes.push_back(same("ConvictEffect", "convict-thumb.jpg", "convict.jpg", "convict-alpha.jpg",
                          "convict-mouth-alpha.png", 599, 1024, {265, 38, 119, 212}, {275, 98, 98, 100}, 299.5f, 256, 1,
                          figureTint, true));
    scenes.push_back(same("WrestlerEffect", "wrestler-thumb.jpg", "wrestler.jpg", "wrestler-alpha.jpg",
                          "wrestler-mouth-alpha.png", 683, 1024, {215, 21, 117, 209}, {215, 21, 117, 209}, 341.5f, 256, 1,
                          figureTint, true));
    scenes.push_back({"HundredDollarBillEffect", "100-dollar-bill-thumb.jpg", "100-dollar-bill.jpg", 0, 0, 444, 216,
                      0.5f, banknoteTint, false,
                      faceAndMouth("100-dollar-bill-face-alpha.jpg", "100-dollar-bill-mouth-alpha.jpg", 1024, 432,
                                   {349, -9, 240, 427}, {372, 79, 203, 242}, {349, -9, 240, 427},
                                   {432, 233, 97, 43})});
    return scenes;
}

} // namespace

// The frames are leaning quadrilaterals, not rectangles: the first is 239 high on its left side
// (154 to 393) but 208 on its right (169 to 377), so all four corners are kept.
const std::array<GalleryFrameCorners, 6>& galleryFrameCorners() {
    static const std::array<GalleryFrameCorners, 6> corners = {{
        {279, 154, 397, 169, 272, 393, 390, 377},
        {94, 113, 224, 128, 92, 423, 221, 402},
        {420, 185, 499, 191, 418, 358, 494, 345},
        {526, 163, 576, 170, 522, 350, 571, 343},
        {652, 178, 684, 182, 648, 334, 682, 326},
        {777, 197, 915, 194, 780, 306, 918, 304},
    }};
    return corners;
}

const std::vector<PictureScene>& pictureScenes() {
    // Built on first use and constant afterwards, so references and pointers into the table hold
    // until the program ends.
    static const std::vector<PictureScene> scenes = makeScenes();
    return scenes;
}

// Compares exact names, scene by scene. On nullptr, pictureSceneVariants still makes one child, of
// type 0.
const PictureScene* pictureSceneNamed(std::string_view className) {
    for (const PictureScene& scene : pictureScenes())
        if (scene.className == className) return &scene;
    return nullptr;
}
