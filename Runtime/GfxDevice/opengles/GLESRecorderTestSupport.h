#pragma once
// Test support: a GL table that records every call instead of drawing, as
// readable text such as "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"
// (enumerants by name, floats with %g, float arrays in braces, booleans as
// GL_TRUE and GL_FALSE, pointers as "ptr"). A device made over Table() lets
// a test read back the exact GL calls of each setter.
//
// One recorder at a time: the recording functions write into the recorder
// constructed last (and still alive).
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

class GLESRecorder
{
public:
	GLESRecorder();
	~GLESRecorder()
	{
		if (ms_Active == this)
			ms_Active = nullptr;
	}
	GLESRecorder(const GLESRecorder&) = delete;
	GLESRecorder& operator=(const GLESRecorder&) = delete;

	const GLESFunctions& Table() const { return m_Table; }
	const std::vector<std::string>& Calls() const { return m_Calls; }
	// The calls recorded so far; the record starts empty again.
	std::vector<std::string> TakeCalls()
	{
		std::vector<std::string> calls;
		calls.swap(m_Calls);
		return calls;
	}
	void Clear()
	{
		m_Calls.clear();
		m_Pointers.clear();
	}
	// The pointer argument of every gl*Pointer and glDrawElements call so
	// far, in call order (the text shows them as "ptr"); the list starts
	// empty again.
	std::vector<const void*> TakePointers()
	{
		std::vector<const void*> pointers;
		pointers.swap(m_Pointers);
		return pointers;
	}

	// What the queries answer: glGetFloatv(GL_MODELVIEW_MATRIX) and
	// glIsTexture. glGenTextures hands out 1, 2, 3, ...
	float modelView[16];
	GLboolean isTexture = GL_TRUE;
	GLuint nextTextureName = 1;

	// The name of an enumerant the device uses, else its value in hex.
	static std::string EnumName(GLenum value);

private:
	// One recording function per entry point of the table, named after it
	// (GLESRecorderTestSupport.cpp).
	struct Recording;

	GLESFunctions m_Table;
	std::vector<std::string> m_Calls;
	std::vector<const void*> m_Pointers;
	static inline GLESRecorder* ms_Active = nullptr;
};
