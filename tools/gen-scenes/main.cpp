// Draws the face-in-picture scenes, their masks, the gallery wall and the eye picture.
//
//   gen-scenes OUTPUT-FOLDER SCENES-FOLDER
//
// The rectangles come from the effects' own scene table, so pictures, masks and the effects
// agree by construction; SCENES-FOLDER/paint.tsv says how each scene is painted. A mask is white
// where the picture stays and black where the live picture shows, with a soft edge that turns
// white before the hole's border (the effect draws only the hole rectangle). Under every mouth
// hole the picture has a painted face of its own, in about three times the scene's tint, the
// colour a mid-bright live pixel takes in the hole.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ImageWriters.h"
#include "Noise.h"
#include "Parallel.h"
#include "Raster.h"
#include "effects/shape/faces/PictureSceneTable.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Paint {
    std::string style;
    Rgb top, bottom, clothes, hair;
};

Rgb hexColour(const std::string& hex) {
    const unsigned long v = std::stoul(hex, nullptr, 16);
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

std::map<std::string, Paint> readPaint(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::map<std::string, Paint> paints;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, style, top, bottom, clothes, hair;
        if (!(fields >> name >> style >> top >> bottom >> clothes >> hair))
            throw std::runtime_error("bad paint row: " + line);
        paints[name] = {style, hexColour(top), hexColour(bottom), hexColour(clothes), hexColour(hair)};
    }
    return paints;
}

std::uint64_t seedOf(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

PictureRect scaled(const PictureRect& r, double s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

bool near(const PictureRect& a, const PictureRect& b) {
    return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1 && std::fabs(a.width - b.width) < 1 &&
           std::fabs(a.height - b.height) < 1;
}

// One hole of a mask in the picture's own grid, with the face rectangle laid over it.
struct MaskHole {
    PictureRect hole, face;
};

std::vector<MaskHole> holesOf(const PictureScene& scene, std::string_view mask) {
    const PictureSceneVariant& first = scene.variants.front();
    std::vector<MaskHole> holes;
    for (const PictureSceneVariant& variant : scene.variants) {
        if (variant.mask != mask) continue;
        const double s = first.width / variant.width;
        for (int i = std::max(variant.holeFirst, 0); i <= std::min(variant.holeLast, variant.holeCount - 1); ++i) {
            const MaskHole h{scaled(variant.holes[i], s), scaled(variant.faces[i], s)};
            if (std::none_of(holes.begin(), holes.end(), [&](const MaskHole& o) { return near(o.hole, h.hole); }))
                holes.push_back(h);
        }
    }
    return holes;
}

// Face holes: those of the masks that are not mouth masks.
std::vector<MaskHole> faceHoles(const PictureScene& scene) {
    std::vector<MaskHole> faces;
    std::set<std::string_view> seen;
    for (const PictureSceneVariant& variant : scene.variants) {
        if (variant.mask.empty() || scene.isMouthMask(variant.mask) || !seen.insert(variant.mask).second) continue;
        for (const MaskHole& h : holesOf(scene, variant.mask)) faces.push_back(h);
    }
    return faces;
}

// The mouth ellipse (centre, half axes) a mouth mask opens in a hole: the hole itself when it is
// a mouth hole of its own, else the live mouth's place, 64 % down the face rectangle.
struct Ellipse {
    double cx, cy, a, b;
};

Ellipse mouthIn(const MaskHole& h, const std::vector<MaskHole>& faces) {
    const bool sharedWithFace =
        std::any_of(faces.begin(), faces.end(), [&](const MaskHole& f) { return near(f.hole, h.hole); });
    if (!sharedWithFace)
        return {h.hole.x + h.hole.width / 2, h.hole.y + h.hole.height / 2, 0.44 * h.hole.width, 0.44 * h.hole.height};
    Ellipse e{h.face.x + h.face.width / 2, h.face.y + 0.64 * h.face.height, 0.15 * h.face.width, 0.06 * h.face.height};
    // Kept well inside the hole, so its border stays white.
    e.cx = std::clamp(e.cx, h.hole.x + e.a / 0.9, h.hole.maxX() - e.a / 0.9);
    e.cy = std::clamp(e.cy, h.hole.y + e.b / 0.9, h.hole.maxY() - e.b / 0.9);
    return e;
}

Ellipse faceIn(const MaskHole& h) {
    return {h.hole.x + h.hole.width / 2, h.hole.y + h.hole.height / 2, 0.44 * h.hole.width, 0.44 * h.hole.height};
}

art::GreyRaster drawMask(const PictureScene& scene, std::string_view mask, int width, int height) {
    art::GreyRaster out(width, height);
    std::fill(out.pixels.begin(), out.pixels.end(), 255);
    const std::vector<MaskHole> faces = faceHoles(scene);
    const bool mouth = scene.isMouthMask(mask);
    for (const MaskHole& h : holesOf(scene, mask)) {
        const Ellipse e = mouth ? mouthIn(h, faces) : faceIn(h);
        const int x0 = std::max(0, static_cast<int>(std::floor(h.hole.x)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(h.hole.maxX())));
        const int y0 = std::max(0, static_cast<int>(std::floor(h.hole.y)));
        const int y1 = std::min(height, static_cast<int>(std::ceil(h.hole.maxY())));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double dx = (x + 0.5 - e.cx) / e.a, dy = (y + 0.5 - e.cy) / e.b;
                const double d = std::sqrt(dx * dx + dy * dy);
                const auto v = art::toByte(art::smoothstep(0.7, 1.0, d));
                out.at(x, y) = std::min(out.at(x, y), v);
            }
    }
    return out;
}

Rgb skinOf(const PictureScene& scene, const Paint& paint) {
    const auto& t = scene.color;
    if (t[0] + t[1] + t[2] <= 0) return paint.clothes;
    return {std::min(1.0, 3.0 * t[0]), std::min(1.0, 3.0 * t[1]), std::min(1.0, 3.0 * t[2])};
}

// The ground of a scene: a gradient with its style's texture.
art::Raster drawGround(const Paint& paint, int width, int height, std::uint32_t seed) {
    const art::PeriodicNoise noise(seed);
    art::Raster out(width, height);
    art::parallelRows(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double k = art::smoothstep(0, 1, v);
            Rgb c{art::mix(paint.top.r, paint.bottom.r, k), art::mix(paint.top.g, paint.bottom.g, k),
                  art::mix(paint.top.b, paint.bottom.b, k)};
            double shade = 1;
            if (paint.style == "painting") {
                const double weave = 0.5 + 0.5 * std::sin(x * 1.9) * std::sin(y * 1.9);
                shade = 0.92 + 0.06 * noise.fractal(u * 4, v * 4, 8, 5) + 0.03 * weave;
                shade *= 1 - 0.35 * std::pow(std::hypot(u - 0.5, v - 0.5) * 1.3, 2.5);
            } else if (paint.style == "stone") {
                shade = 0.75 + 0.45 * noise.fractal(u * 3, v * 5, 8, 6) - 0.1 * noise.cellBorder(u * 6, v * 6, 12);
            } else if (paint.style == "metal") {
                shade = 0.85 + 0.3 * noise.fractal(u * 5, v * 5, 8, 5);
            } else if (paint.style == "banknote") {
                const double lines = 0.5 + 0.5 * std::sin((u * 180 + 6 * std::sin(v * 20)) * 3.14159);
                shade = 0.9 + 0.1 * lines;
            } else if (paint.style == "poster") {
                const double cell = 9, cx = std::fmod(x, cell) - cell / 2, cy = std::fmod(y, cell) - cell / 2;
                shade = std::hypot(cx, cy) < cell * 0.35 * (1 - v) ? 0.85 : 1.0;
            } else {
                shade = 0.96 + 0.06 * noise.value(u * 40, v * 40, 40);
            }
            out.set(x, y, c.r * shade, c.g * shade, c.b * shade);
        }
    });
    return out;
}

void ellipsePath(cairo_t* cr, double cx, double cy, double a, double b) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, a, b);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fill(cairo_t* cr, const Rgb& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_fill(cr);
}

Rgb darker(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// A figure whose face fills a hole: shoulders, hair, a head in the skin colour and its features,
// the mouth where the mouth masks open.
void paintFigure(cairo_t* cr, const MaskHole& h, const Rgb& skin, const Paint& paint, const Ellipse& mouth) {
    const PictureRect& r = h.hole;
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    ellipsePath(cr, cx, r.maxY() + r.height * 0.9, r.width * 1.25, r.height * 0.75);
    fill(cr, paint.clothes);
    cairo_rectangle(cr, cx - r.width * 0.18, cy, r.width * 0.36, r.height * 0.9);
    fill(cr, darker(skin, 0.85));
    ellipsePath(cr, cx, cy - r.height * 0.12, r.width * 0.66, r.height * 0.66);
    fill(cr, paint.hair);
    ellipsePath(cr, cx, cy + r.height * 0.02, r.width * 0.56, r.height * 0.58);
    fill(cr, skin);
    // Eyes, brows and nose, about where a live face has them in the stretched picture.
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * r.width * 0.19, ey = r.y + r.height * 0.4;
        ellipsePath(cr, ex, ey, r.width * 0.08, r.height * 0.04);
        fill(cr, {0.95, 0.95, 0.92});
        ellipsePath(cr, ex, ey, r.width * 0.035, r.height * 0.035);
        fill(cr, darker(paint.hair, 0.6));
        cairo_set_line_width(cr, std::max(1.0, r.height * 0.02));
        cairo_move_to(cr, ex - r.width * 0.09, ey - r.height * 0.08);
        cairo_line_to(cr, ex + r.width * 0.09, ey - r.height * 0.09);
        cairo_set_source_rgb(cr, paint.hair.r * 0.7, paint.hair.g * 0.7, paint.hair.b * 0.7);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx, r.y + r.height * 0.45);
    cairo_line_to(cr, cx - r.width * 0.05, r.y + r.height * 0.58);
    cairo_line_to(cr, cx + r.width * 0.03, r.y + r.height * 0.6);
    cairo_set_source_rgb(cr, skin.r * 0.7, skin.g * 0.7, skin.b * 0.7);
    cairo_set_line_width(cr, std::max(1.0, r.width * 0.02));
    cairo_stroke(cr);
    ellipsePath(cr, mouth.cx, mouth.cy, mouth.a * 0.8, mouth.b * 0.5);
    fill(cr, {0.55 * skin.r + 0.25, 0.3 * skin.g, 0.3 * skin.b});
}

// ±½ step of a 5-6-5 texture, so smooth gradients keep no bands once uploaded at 2 bytes a pixel.
void dither565(art::Raster& image, std::uint64_t seed) {
    art::Rng rng(seed);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.at(x, y);
            const double steps[3] = {8, 4, 8};
            for (int c = 0; c < 3; ++c) {
                const double v = p[c] + (rng.uniform() - 0.5) * steps[c];
                p[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
}

// The wall of the gallery in perspective with its six frames: the quads the effect draws into.
void paintGallery(cairo_t* cr, const Paint& paint) {
    // Floor and ceiling lines receding towards the far wall.
    cairo_move_to(cr, 0, 619);
    cairo_line_to(cr, 740, 380);
    cairo_line_to(cr, 960, 380);
    cairo_line_to(cr, 960, 619);
    cairo_close_path(cr);
    fill(cr, paint.bottom);
    cairo_rectangle(cr, 740, 120, 220, 260);
    fill(cr, darker(paint.top, 0.92));
    for (const GalleryFrameCorners& q : galleryFrameCorners()) {
        // A moulding round each window, then the window itself.
        const double grow = 9;
        const double mx = (q[0] + q[2] + q[4] + q[6]) / 4, my = (q[1] + q[3] + q[5] + q[7]) / 4;
        auto corner = [&](int i, double g) {
            const double dx = q[2 * i] - mx, dy = q[2 * i + 1] - my;
            const double len = std::hypot(dx, dy);
            return std::pair{q[2 * i] + dx / len * g, q[2 * i + 1] + dy / len * g};
        };
        for (auto [g, colour] : {std::pair{grow, Rgb{0.55, 0.42, 0.18}}, std::pair{2.0, Rgb{0.2, 0.15, 0.08}}}) {
            const int order[4] = {0, 1, 3, 2};
            for (int k = 0; k < 4; ++k) {
                const auto [x, y] = corner(order[k], g);
                if (k == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            fill(cr, colour);
        }
    }
}

// A close-up of a blue eye centred in a 620 x 620 picture.
art::Raster drawEye() {
    constexpr int size = 620;
    const art::PeriodicNoise noise(620);
    art::Raster out(size, size);
    art::parallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - 310) / 310.0, dy = (y + 0.5 - 310) / 310.0;
            const double r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
            // Skin round the almond of the lids.
            const double lid = std::fabs(dy) - 0.55 * (1 - dx * dx);
            Rgb c{0.86, 0.68, 0.58};
            if (lid < 0) {
                const double vein = art::smoothstep(0.55, 0.5, noise.fractal(x / 155.0, y / 155.0, 4, 4));
                c = {0.96 - 0.1 * vein * r, 0.94 - 0.35 * vein * r, 0.92 - 0.35 * vein * r};
                if (r < 0.42) {
                    const double fibres = noise.value(angle / (2 * M_PI) * 64 + 64, r * 6, 64, 6);
                    const double k = 0.55 + 0.45 * fibres;
                    c = {0.12 * k, 0.35 * k + 0.1 * (1 - r), 0.7 * k + 0.2 * (1 - r)};
                    if (r > 0.39) c = darker(c, 0.5);
                }
                if (r < 0.16) c = {0.02, 0.02, 0.03};
                // A highlight.
                if (std::hypot(dx - 0.08, dy + 0.09) < 0.05) c = {0.97, 0.97, 0.97};
            } else if (lid < 0.03) {
                c = {0.25, 0.15, 0.12};
            }
            out.set(x, y, c.r, c.g, c.b);
        }
    });
    return out;
}

int quarter(int v) { return std::max(1, v / 4); }

void writePictureAndThumbnail(const fs::path& folder, std::string_view picture, std::string_view thumbnail,
                              art::Raster image) {
    dither565(image, seedOf(picture));
    art::writeJpeg(folder / std::string(picture), image, 90);
    art::writeJpeg(folder / std::string(thumbnail), art::resized(image, quarter(image.width), quarter(image.height)),
                   90);
}

void drawScene(const fs::path& folder, const PictureScene& scene, const Paint& paint) {
    const PictureSceneVariant& first = scene.variants.front();
    const int width = static_cast<int>(first.width), height = static_cast<int>(first.height);
    const art::Raster ground = drawGround(paint, width, height, static_cast<std::uint32_t>(seedOf(scene.className)));
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    canvas.paintRaster(ground, 0, 0, width, height);
    if (paint.style == "gallery") {
        paintGallery(cr, paint);
    } else {
        const Rgb skin = skinOf(scene, paint);
        const std::vector<MaskHole> faces = faceHoles(scene);
        for (const MaskHole& face : faces) {
            // Its mouth: where a mouth mask of this scene opens in it, else the live mouth's place.
            Ellipse mouth = mouthIn(face, faces);
            for (const PictureSceneVariant& variant : scene.variants) {
                if (!scene.isMouthMask(variant.mask)) continue;
                for (const MaskHole& m : holesOf(scene, variant.mask)) {
                    const Ellipse e = mouthIn(m, faces);
                    if (e.cx > face.hole.x && e.cx < face.hole.maxX() && e.cy > face.hole.y && e.cy < face.hole.maxY())
                        mouth = e;
                }
            }
            paintFigure(cr, face, skin, paint, mouth);
        }
    }
    writePictureAndThumbnail(folder, scene.picture, scene.thumbnail, canvas.raster());
    std::set<std::string_view> masks;
    for (const PictureSceneVariant& variant : scene.variants)
        if (!variant.mask.empty()) masks.insert(variant.mask);
    for (std::string_view mask : masks) {
        const art::GreyRaster image = drawMask(scene, mask, width, height);
        const fs::path path = folder / std::string(mask);
        if (path.extension() == ".png")
            art::writePng(path, image);
        else
            art::writeJpeg(path, image, 95);
    }
}

int run(const fs::path& output, const fs::path& scenes) {
    fs::create_directories(output);
    const std::map<std::string, Paint> paints = readPaint(scenes / "paint.tsv");
    for (const PictureScene& scene : pictureScenes()) {
        const auto paint = paints.find(std::string(scene.className));
        if (paint == paints.end()) throw std::runtime_error("no paint for " + std::string(scene.className));
        drawScene(output, scene, paint->second);
    }
    writePictureAndThumbnail(output, "prettyblue.jpg", "prettyblue-thumb.jpg", drawEye());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-scenes OUTPUT-FOLDER SCENES-FOLDER\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-scenes: %s\n", e.what());
        return 1;
    }
}
