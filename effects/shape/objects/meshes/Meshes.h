#pragma once

#include "effects/shape/objects/Model.h"

// The mesh generators, each a pure function run once into its constant record.
namespace meshes {

MeshData makeTeapot();
MeshData makeDiamond();
MeshData makeDodecahedron();
MeshData makeIcosahedron();
MeshData makeTetrahedron();
MeshData makeStar();
MeshData makeGreatDodecahedron();
MeshData makeStellatedDodecahedron();
MeshData makeHeart();
MeshData makeCar();
MeshData makeDolphin();
MeshData makeApple();
MeshData makePawn();
MeshData makeCocktailGlass();

} // namespace meshes
