#pragma once
// Records the start-up hooks of the mesh classes (home Mesh in the class
// table).
void RegisterMeshClasses();
