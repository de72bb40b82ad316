/*
 * Gives every program text the null program and reports bad text only the first time it is seen.
 * CreateGpuProgram keeps a process-wide map from text to program; on a miss it classifies the text
 * by prefix, reports what is wrong, stores a null entry and counts a miss, so any later call with
 * that text is a counted hit that reports nothing.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

int GpuProgram::s_CacheHits = 0;
int GpuProgram::s_CacheMisses = 0;

namespace
{
// The program kinds other devices run; this one runs none of them.
const char* const kKnownProgramPrefixes[] = {
	"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!ATIfs1.0",
	"vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "!!TS1.0", "!!RC1.0",
};

bool IsKnownProgramKind(const std::string& text)
{
	for (const char* prefix : kKnownProgramPrefixes)
	{
		// Matches from position 0 only, so "3.0-!!ARBvp1.0" needs its own entry; a text shorter
		// than a prefix never matches it.
		if (text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
			return true;
	}
	return false;
}
}

GpuProgram::Cache& GpuProgram::GetCache()
{
	static Cache cache;
	return cache;
}

int GpuProgram::GetShaderTypesMaskOfKind(int kind)
{
	switch (kind)
	{
	case 0:
	case 4:
		return 1;
	case 1:
	case 2:
	case 5:
		return 2;
	case 3:
		return 3;
	default:
		return 0;
	}
}

int GpuProgram::GetShaderTypesMask() const
{
	return GetShaderTypesMaskOfKind(m_Kind);
}

void GpuProgram::Release()
{
	if (--m_RefCount > 0)
		return;
	GetCache().erase(m_CacheEntry);
	delete this;
}

GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramParameters& params, DuvaveViz::ChannelAssigns& channels)
{
	(void)params, (void)channels;
	GpuProgram::Cache& cache = GpuProgram::GetCache();
	const GpuProgram::Cache::iterator found = cache.find(text);
	if (found != cache.end())
	{
		++GpuProgram::s_CacheHits;
		// Entries stored here are null, so a hit only counts and returns null.
		if (found->second != nullptr)
			++found->second->m_RefCount;
		return found->second;
	}

	if (!IsKnownProgramKind(text))
	{
		if (text == "!!error")
			printf_console("Shader had programs with errors, disabling subshader\n");
		else if (text.empty())
			DuvaveViz::AddParseError("Empty program string", -1, 0);
		else
			DuvaveViz::AddParseError(Format("Unrecognized program string: %s ...", text.substr(0, 10).c_str()), -1, 0);
	}
	cache.emplace(text, nullptr);
	++GpuProgram::s_CacheMisses;
	return nullptr;
}
