#pragma once
// Records the start-up hooks of the input classes (home Input in the class
// table).
void RegisterInputClasses();
