/*
 * Hands out built-in meshes as shared models, by function or by name. Each is generated on first
 * request and kept for the rest of the run, so callers may hold the references. The name table
 * stores functions, not models: listing the names builds nothing, and a lookup builds just the one
 * that matches.
 */
#include "effects/shape/objects/Model.h"

#include <array>

#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "effects/shape/objects/meshes/Meshes.h"

namespace {

// Generated once, the first time any draw asks, and never changed after.
template <MeshData (*generate)(), int textureCoordinates>
const Model& builtIn() {
    // Each pair of generator and flag gets its own statics. The mesh is static too, made before
    // the record derived from it and destroyed after it.
    static const MeshData data = [] {
        MeshData mesh = generate();
        // With 0 the model is recorded from a mesh without texture coordinates.
        if (!textureCoordinates) mesh.texcoords.clear();
        return mesh;
    }();
    static const Model model = meshes::recordOf(data);
    return model;
}

} // namespace

const Model& diamondModel() { return builtIn<meshes::makeDiamond, 0>(); }
const Model& teapotModel() { return builtIn<meshes::makeTeapot, 0>(); }
const Model& dodecahedronModel() { return builtIn<meshes::makeDodecahedron, 1>(); }
const Model& icosahedronModel() { return builtIn<meshes::makeIcosahedron, 1>(); }
const Model& tetrahedronModel() { return builtIn<meshes::makeTetrahedron, 1>(); }
const Model& starModel() { return builtIn<meshes::makeStar, 1>(); }
const Model& heartModel() { return builtIn<meshes::makeHeart, 0>(); }
const Model& carModel() { return builtIn<meshes::makeCar, 0>(); }
const Model& dolphinModel() { return builtIn<meshes::makeDolphin, 0>(); }
const Model& appleModel() { return builtIn<meshes::makeApple, 0>(); }
const Model& pawnModel() { return builtIn<meshes::makePawn, 0>(); }
const Model& cocktailGlassModel() { return builtIn<meshes::makeCocktailGlass, 0>(); }
const Model& greatDodecahedronModel() { return builtIn<meshes::makeGreatDodecahedron, 1>(); }
const Model& stellatedDodecahedronModel() { return builtIn<meshes::makeStellatedDodecahedron, 1>(); }

const Model& torusModel() {
    // A default record with an address of its own. The torus, cone and superquadric get no
    // generated mesh here and have no entry in the name table, so modelNamed returns null for
    // them.
    static const Model marker;
    return marker;
}

const Model& coneModel() {
    static const Model marker;
    return marker;
}

const Model& superquadricModel() {
    static const Model marker;
    return marker;
}

namespace {

struct NamedModel {
    std::string_view name;
    const Model& (*model)();
};

// The size must match the list: a larger one would leave entries with an empty name and a null
// function.
constexpr std::array<NamedModel, 14> namedModels = {{
    {"diamond", diamondModel},
    {"teapot", teapotModel},
    {"dodecahedron", dodecahedronModel},
    {"icosahedron", icosahedronModel},
    {"tetrahedron", tetrahedronModel},
    {"star", starModel},
    {"heart", heartModel},
    {"car", carModel},
    {"dolphin", dolphinModel},
    {"apple", appleModel},
    {"pawn", pawnModel},
    {"cocktailGlass", cocktailGlassModel},
    {"greatDodecahedron", greatDodecahedronModel},
    {"stellatedDodecahedron", stellatedDodecahedronModel},
}};

} // namespace

const Model* modelNamed(std::string_view name) {
    for (const NamedModel& entry : namedModels)
        if (entry.name == name) return &entry.model();
    return nullptr;
}

const std::vector<std::string_view>& modelNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        // The views point at string literals, so they stay valid for the whole run.
        for (const NamedModel& entry : namedModels) list.push_back(entry.name);
        return list;
    }();
    return names;
}
