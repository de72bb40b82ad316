#pragma once
// The one table through which the graphics device reaches OpenGL ES 1.1:
// a function pointer for every GL entry point the device and its texture and
// vertex code call. The player uses Mesa's libGLESv1_CM; a test puts a
// recording table in its place and reads back the exact calls.
#include <GLES/gl.h>
#include <GLES/glext.h>

// X(name) for every entry point in the table, in alphabetical order.
#define VORLAN_GLES_FUNCTIONS(X) \
	X(glActiveTexture) \
	X(glAlphaFunc) \
	X(glBindTexture) \
	X(glBlendFunc) \
	X(glClear) \
	X(glClearColor) \
	X(glClearDepthf) \
	X(glClientActiveTexture) \
	X(glColor4f) \
	X(glColorMask) \
	X(glColorPointer) \
	X(glCompressedTexImage2D) \
	X(glCullFace) \
	X(glDeleteTextures) \
	X(glDepthFunc) \
	X(glDepthMask) \
	X(glDisable) \
	X(glDisableClientState) \
	X(glDrawArrays) \
	X(glDrawElements) \
	X(glEnable) \
	X(glEnableClientState) \
	X(glFogf) \
	X(glFogfv) \
	X(glFogx) \
	X(glFrontFace) \
	X(glGenTextures) \
	X(glGetFloatv) \
	X(glHint) \
	X(glIsTexture) \
	X(glLightModelf) \
	X(glLightModelfv) \
	X(glLightf) \
	X(glLightfv) \
	X(glLoadIdentity) \
	X(glLoadMatrixf) \
	X(glMaterialf) \
	X(glMaterialfv) \
	X(glMatrixMode) \
	X(glMultMatrixf) \
	X(glNormalPointer) \
	X(glPixelStorei) \
	X(glPopMatrix) \
	X(glPushMatrix) \
	X(glRotatef) \
	X(glScissor) \
	X(glTexCoordPointer) \
	X(glTexEnvf) \
	X(glTexEnvfv) \
	X(glTexEnvi) \
	X(glTexImage2D) \
	X(glTexParameterf) \
	X(glTexParameteri) \
	X(glTexSubImage2D) \
	X(glVertexPointer) \
	X(glViewport)

struct GLESFunctions
{
#define VORLAN_GLES_MEMBER(name) decltype(&::name) name = nullptr;
	VORLAN_GLES_FUNCTIONS(VORLAN_GLES_MEMBER)
#undef VORLAN_GLES_MEMBER
};

// Mesa's OpenGL ES 1.1 (libGLESv1_CM); the calls need a current context.
const GLESFunctions& GetSystemGLESFunctions();
// A table whose every function does nothing (queries answer 0): the device
// that answers before the real one is created draws through it.
const GLESFunctions& GetNullGLESFunctions();
