/*
 * Opens the library on the first Symbol() call, then looks each name up in that one handle.
 */
#include "Runtime/Utilities/LazyLibrary.h"

#include <dlfcn.h>

LazyLibrary::LazyLibrary(const char* fileName, const char* what)
	: m_FileName(fileName)
	, m_What(what)
{
}

void* LazyLibrary::Symbol(const char* name)
{
	// Concurrent first calls still open it only once, and a failed open is never retried.
	std::call_once(m_Opened, [this] {
		m_Handle = dlopen(m_FileName, RTLD_NOW | RTLD_LOCAL);
		if (m_Handle == nullptr)
		{
			const char* reason = dlerror();
			m_LoadError = std::string(m_What) + " " + m_FileName + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
		}
	});
	return m_Handle != nullptr ? dlsym(m_Handle, name) : nullptr;
}
