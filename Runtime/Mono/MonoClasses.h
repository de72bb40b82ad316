#pragma once
// Records the start-up hooks of the script host's classes (home Mono in the
// class table) and installs the maker of the built-in scripts' assets
// (BuiltinScriptInterface).
void RegisterMonoClasses();
