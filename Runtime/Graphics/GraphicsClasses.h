#pragma once
// Records the start-up hooks of the texture, render-texture and lightmap
// classes (home Graphics in the class table).
void RegisterGraphicsClasses();
