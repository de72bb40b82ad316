#pragma once
// Records the start-up hooks of the camera and the render manager (home
// Camera in the class table).
void RegisterCameraClasses();
