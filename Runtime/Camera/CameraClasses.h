#pragma once
// Records the start-up hooks of the cameras, the render manager, the
// renderers, the scene, lights and render settings (home Camera in the
// class table).
void RegisterCameraClasses();
