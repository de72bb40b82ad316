#pragma once

#include <mutex>
#include <string>

// A shared library opened the first time one of its functions is wanted, so
// that a run which never calls it never pays for loading it (nor for the
// libraries it brings). Opening is tried once; a library that cannot be
// opened leaves every function missing and says why in LoadError().
class LazyLibrary
{
public:
	// fileName is what dlopen is given; what names the library in the
	// error ("the window library").
	LazyLibrary(const char* fileName, const char* what);

	// The library's function of that name; null when the library or the
	// function is missing.
	void* Symbol(const char* name);

	// Why the library could not be opened; empty when it was, or before
	// anything was asked of it.
	const std::string& LoadError() const { return m_LoadError; }

private:
	const char* m_FileName;
	const char* m_What;
	std::once_flag m_Opened;
	void* m_Handle = nullptr;
	std::string m_LoadError;
};

// Defines the function Name as a call of the library's function of that
// name, found once on the first call; without it the definition returns
// Fallback. library is an expression giving the LazyLibrary.
#define VORLAN_LAZY_LIBRARY_FUNCTION(library, Result, Name, Fallback, Parameters, Arguments) \
	Result Name Parameters \
	{ \
		static const auto function = reinterpret_cast<decltype(&Name)>((library).Symbol(#Name)); \
		if (function == nullptr) \
			return Fallback; \
		return function Arguments; \
	}
