#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One built-in triangle mesh: three vertices a triangle, no index array. Texture coordinates only
// for the meshes that can be drawn textured. `textureScale` 1 reflects the picture once per face of
// the imagined cube round the object, 0 three times.
struct Model {
    const float* positions = nullptr;
    const float* normals = nullptr;
    std::int32_t count = 0;
    const float* texcoords = nullptr;
    float textureScale = 0;
};

// The storage a generator fills, from which a constant Model is made once.
struct MeshData {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texcoords;
    float textureScale = 0;

    int count() const { return static_cast<int>(positions.size() / 3); }
};

// The built-in meshes, each generated on first use and constant after.
const Model& diamondModel();
const Model& teapotModel();
const Model& dodecahedronModel();
const Model& icosahedronModel();
const Model& tetrahedronModel();
const Model& starModel();
const Model& heartModel();
const Model& carModel();
const Model& dolphinModel();
const Model& appleModel();
const Model& pawnModel();
const Model& cocktailGlassModel();
const Model& greatDodecahedronModel();
const Model& stellatedDodecahedronModel();
// Records without data that name the shapes made by formula at every draw.
const Model& torusModel();
const Model& coneModel();
const Model& superquadricModel();

// A mesh by its short name ("teapot", "diamond", "cocktailGlass", …); nullptr for none or for a
// shape made by formula.
const Model* modelNamed(std::string_view name);
// The short names modelNamed knows, in table order.
const std::vector<std::string_view>& modelNames();
