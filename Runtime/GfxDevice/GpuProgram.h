#pragma once
// GPU programs as this device knows them. Shader passes may carry vertex and
// fragment programs as text (assembly or high-level blocks of several
// desktop and console APIs); the OpenGL ES 1.1 device runs fixed function
// only, so no program can ever run here. Every text is classified by its
// prefix once, bad text is reported as a shader error, and the result is
// always the null program, cached per text.
#include <map>
#include <string>

class GpuProgramParameters;
namespace DuvaveViz
{
struct ChannelAssigns;
}

class GpuProgram
{
public:
	typedef std::map<std::string, GpuProgram*> Cache;

	// The program of the text: always null on this device. A text not seen
	// before is judged once: a known program kind is accepted silently, the
	// text "!!error" prints "Shader had programs with errors, disabling
	// subshader\n", an empty text adds the shader error "Empty program
	// string", any other text "Unrecognized program string: <first 10
	// characters> ...". The parameters and channels are not touched.
	friend GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramParameters& params, DuvaveViz::ChannelAssigns& channels);

	bool IsSupported() const { return !m_NotSupported; }
	// Bit 1 vertex, bit 2 fragment, by the program's kind.
	int GetShaderTypesMask() const;
	// Drops a reference; at zero removes the cache entry and destroys the
	// program.
	void Release();

	// Look-ups of the cache that found a text, and those that did not.
	static int GetCacheHits() { return s_CacheHits; }
	static int GetCacheMisses() { return s_CacheMisses; }

	// Program kinds: 0 and 4 run on the vertex unit, 1, 2 and 5 on the
	// fragment unit, 3 on both.
	static int GetShaderTypesMaskOfKind(int kind);

private:
	GpuProgram(int kind, Cache::iterator entry) : m_Kind(kind), m_CacheEntry(entry) {}
	~GpuProgram() = default;

	static Cache& GetCache();

	int m_RefCount = 1;
	int m_Kind;
	Cache::iterator m_CacheEntry;
	bool m_NotSupported = false;

	static int s_CacheHits;
	static int s_CacheMisses;
};

GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramParameters& params, DuvaveViz::ChannelAssigns& channels);
