#pragma once
// The generated meshes: the built-in primitive shapes, with normals, one UV
// set, bounds and collision triangles. Outward faces wind so that the cross
// product of their first two edges points outward.
#include <string>

class Mesh;

// Fills the mesh of a built-in resource by its lookup name ("Cube.mb",
// "New-Sphere.mb", ...); false, leaving the mesh empty, for a name that is
// not a primitive.
bool BuildPrimitiveMesh(const std::string& resourceName, Mesh& mesh);

// The shapes, each centred on the origin: a cube of side 1; a sphere of
// radius 0.5; a capsule and a cylinder of radius 0.5 and height 2 along y; a
// plane of 10 x 10 on the xz plane facing +y, cut into 10 x 10 squares.
void BuildCube(Mesh& mesh);
void BuildSphere(Mesh& mesh);
void BuildCapsule(Mesh& mesh);
void BuildCylinder(Mesh& mesh);
void BuildPlane(Mesh& mesh);
