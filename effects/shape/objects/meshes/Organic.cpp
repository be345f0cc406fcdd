// The rounded meshes of the second set of reflective models: lathe and parametric surfaces, each
// at its vertex count and fitted to its extents.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "effects/shape/objects/meshes/Meshes.h"

namespace meshes {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A surface of revolution about y through the profile points (radius, height), bottom to top,
// at `segments` steps around.
std::function<MeshPoint(float, float)> lathe(std::vector<std::array<float, 2>> profile) {
    return [profile = std::move(profile)](float u, float v) {
        const float at = v * static_cast<float>(profile.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(at), profile.size() - 2);
        const float f = at - static_cast<float>(i);
        const float r = profile[i][0] + (profile[i + 1][0] - profile[i][0]) * f;
        const float y = profile[i][1] + (profile[i + 1][1] - profile[i][1]) * f;
        const float a = 2 * pi * u;
        return MeshPoint{r * std::cos(a), y, -r * std::sin(a)};
    };
}

MeshData fitted(MeshData mesh, const MeshPoint& low, const MeshPoint& high) {
    fitToRanges(mesh, low, high);
    mesh.textureScale = 1;
    return mesh;
}

} // namespace

MeshData makeHeart() {
    MeshData mesh;
    // The heart curve swept into a solid: two lobes above, a point below.
    addSmoothGrid(
        mesh, 74, 36,
        [](float u, float v) {
            const float t = 2 * pi * u, s = pi * v;
            const float x = 16 * std::pow(std::sin(t), 3.0f);
            const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            const float depth = std::sin(s);
            return MeshPoint{std::cos(s) * 6 * (0.3f + 0.7f * std::fabs(std::sin(t))), y * (0.6f + 0.4f * depth),
                             x * depth};
        },
        {0, 2, 0});
    return fitted(std::move(mesh), {-0.3f, -0.694f, -0.749f}, {0.3f, 0.694f, 0.749f});
}

MeshData makeCar() {
    MeshData mesh;
    // A low wedge of a body with a raised cockpit and a wing standing up at the tail.
    addSmoothGrid(
        mesh, 83, 26,
        [](float u, float v) {
            const float a = 2 * pi * u, z = -1 + 2 * v;
            const float width = 0.8f + 0.2f * std::cos(pi * z);
            const float cockpit = std::exp(-std::pow((z - 0.1f) * 3, 2.0f)) * 0.5f;
            const float wing = std::exp(-std::pow((z + 0.85f) * 12, 2.0f)) * 0.9f;
            const float top = 0.25f + cockpit + wing;
            const float c = std::cos(a), s = std::sin(a);
            return MeshPoint{width * c, s > 0 ? s * top : s * 0.25f, z};
        },
        {0, 0, 0});
    return fitted(std::move(mesh), {-0.573f, -0.48f, -1.375f}, {0.573f, 0.276f, 1.375f});
}

MeshData makeDolphin() {
    MeshData mesh;
    // A tapered body bent into an arc, thickest behind the head.
    addSmoothGrid(
        mesh, 82, 32,
        [](float u, float v) {
            const float a = 2 * pi * v, x = -1 + 2 * u;
            const float thickness = std::pow(std::max(0.0f, 1 - x * x), 0.6f) * (1 - 0.35f * x);
            const float bend = 0.25f * (1 - x * x);
            const float fin = std::sin(a) > 0.9f ? 1 + 0.4f * (1 - std::fabs(x)) : 1;
            return MeshPoint{x, bend + thickness * 0.45f * std::sin(a) * fin, thickness * 0.45f * std::cos(a)};
        },
        {0, 0.2f, 0});
    return fitted(std::move(mesh), {-1.073f, -0.453f, -0.488f}, {1.073f, 0.453f, 0.488f});
}

MeshData makeApple() {
    MeshData mesh;
    // The fruit round its axis, dimpled at both poles, then the stalk.
    addSmoothGrid(
        mesh, 35, 50,
        [](float u, float v) {
            const float a = 2 * pi * u, t = pi * v;
            const float r = std::sin(t) * (1 - 0.15f * std::cos(t));
            const float y = -std::cos(t) * 0.95f + 0.2f * std::sin(t) * std::sin(t) * std::cos(t);
            return MeshPoint{r * std::cos(a), y, -r * std::sin(a)};
        },
        {0, 0, 0});
    fitToRanges(mesh, {-0.789f, -0.871f, -0.789f}, {0.789f, 0.6f, 0.789f});
    // The stalk: a thin cone of 35 facets up to the top of the extents.
    constexpr int stalkFacets = 35;
    for (int k = 0; k < stalkFacets; ++k) {
        const float a0 = 2 * pi * static_cast<float>(k) / stalkFacets, a1 = 2 * pi * static_cast<float>(k + 1) / stalkFacets;
        addOutwardTriangle(mesh, {0.05f * std::cos(a0), 0.55f, 0.05f * std::sin(a0)},
                           {0.05f * std::cos(a1), 0.55f, 0.05f * std::sin(a1)}, {0.04f, 0.871f, 0}, {0, 0.6f, 0});
    }
    mesh.textureScale = 1;
    return mesh;
}

MeshData makePawn() {
    MeshData mesh;
    // Octagonal: eight steps round a lathe of nineteen bands from the base to the head.
    addSmoothGrid(mesh, 8, 19,
                  lathe({{0, -0.894f}, {0.472f, -0.894f}, {0.472f, -0.8f}, {0.4f, -0.72f}, {0.36f, -0.6f},
                         {0.25f, -0.5f}, {0.2f, -0.3f}, {0.16f, -0.05f}, {0.14f, 0.15f}, {0.24f, 0.22f},
                         {0.26f, 0.28f}, {0.15f, 0.33f}, {0.2f, 0.4f}, {0.27f, 0.5f}, {0.3f, 0.6f},
                         {0.27f, 0.72f}, {0.2f, 0.82f}, {0.1f, 0.88f}, {0.02f, 0.894f}, {0, 0.894f}}),
                  {0, 0, 0});
    return fitted(std::move(mesh), {-0.472f, -0.894f, -0.472f}, {0.472f, 0.894f, 0.472f});
}

MeshData makeCocktailGlass() {
    MeshData mesh;
    // Round in 211 steps: a foot, a stem and an open cone, six bands each step plus the foot's
    // centre.
    addSmoothGrid(mesh, 211, 6,
                  lathe({{0.566f, -0.673f}, {0.08f, -0.64f}, {0.05f, -0.5f}, {0.05f, 0.1f}, {0.2f, 0.3f},
                         {0.45f, 0.6f}, {0.566f, 0.827f}}),
                  {0, 0.4f, 0});
    for (int k = 0; k < 211; ++k) {
        const float a0 = 2 * pi * static_cast<float>(k) / 211, a1 = 2 * pi * static_cast<float>(k + 1) / 211;
        addOutwardTriangle(mesh, {0, -0.673f, 0}, {0.566f * std::cos(a0), -0.673f, -0.566f * std::sin(a0)},
                           {0.566f * std::cos(a1), -0.673f, -0.566f * std::sin(a1)}, {0, 0, 0});
    }
    return fitted(std::move(mesh), {-0.567f, -0.673f, -0.566f}, {0.567f, 0.827f, 0.566f});
}

} // namespace meshes
