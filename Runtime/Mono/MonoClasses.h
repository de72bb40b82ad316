#pragma once
// Records the start-up hooks of the script host's classes (home Mono in the
// class table).
void RegisterMonoClasses();
