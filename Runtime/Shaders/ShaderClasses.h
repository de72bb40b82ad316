#pragma once
// Records the start-up hooks of the shader and material classes and installs
// what the rest of the engine reaches of them (the shader and camera seams).
void RegisterShaderClasses();
