// The translation unit that the test executables' shared precompiled header
// is made from (cmake/Vorlan.cmake); it has nothing of its own.
