#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

namespace
{
// A function of the given pointer type that ignores its arguments and
// returns the zero value of its result type.
template<class Function>
struct NullFunction;
template<class Result, class... Arguments>
struct NullFunction<Result (*)(Arguments...)>
{
	static Result Call(Arguments...) { return Result(); }
};

GLESFunctions MakeSystemFunctions()
{
	GLESFunctions functions;
#define VORLAN_GLES_SYSTEM(name) functions.name = &::name;
	VORLAN_GLES_FUNCTIONS(VORLAN_GLES_SYSTEM)
#undef VORLAN_GLES_SYSTEM
	return functions;
}

GLESFunctions MakeNullFunctions()
{
	GLESFunctions functions;
#define VORLAN_GLES_NULL(name) functions.name = &NullFunction<decltype(&::name)>::Call;
	VORLAN_GLES_FUNCTIONS(VORLAN_GLES_NULL)
#undef VORLAN_GLES_NULL
	return functions;
}
}

const GLESFunctions& GetSystemGLESFunctions()
{
	static const GLESFunctions functions = MakeSystemFunctions();
	return functions;
}

const GLESFunctions& GetNullGLESFunctions()
{
	static const GLESFunctions functions = MakeNullFunctions();
	return functions;
}
