#pragma once
// The process entry's first step: every engine class, seam and internal call
// registered (RegisterAllClasses), the shell's seams installed
// (RegisterShellServices), the class groups' lines and the managed modules.
// The player executable links PlayerRegistration.cpp; a test program may link
// a registration of its own in its place.
void RegisterPlayer();
