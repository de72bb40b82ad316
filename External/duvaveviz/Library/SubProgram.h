#pragma once
// One variant of a GPU program declared in shader text: its program text as
// the device compiled it, the shader keywords it was written for, its
// parameter bindings and the vertex channels it reads. This device compiles
// no program, so every variant here ends without a device program; the
// structure is still built from the text so that the support of a pass is
// decided as for any device. Main thread only.
#include <string>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class GpuProgram;

namespace DuvaveViz
{
class SubProgram
{
public:
	SubProgram() = default;
	// Releases the device program.
	virtual ~SubProgram();
	SubProgram(const SubProgram&) = delete;
	SubProgram& operator=(const SubProgram&) = delete;

	// Compiles the text on the device (CreateGpuProgram); whether a device
	// program was made.
	bool SetString(const char* text);
	// Appends the index of each keyword (registered on first use).
	void SetKeywords(const std::vector<std::string>& names);
	void AddBinding(ShaderChannel channel, VertexComponent component);
	// The device program applies itself with the parameters; without one
	// there is nothing to apply.
	void ApplySubProgram();
	// For texture parameter i, by the tex-gen mode of its property: object
	// linear needs nothing, sphere map and the cube modes the normal, any
	// other mode the texture coordinates of unit i.
	void CollectFragmentChannels(ChannelAssigns& out) const;

	// The device program's kinds (bit 1 vertex, bit 2 fragment), 0 without
	// one; and whether it is one the device supports.
	virtual int GetProgramTypes() const;
	virtual bool HasSupportedProgram() const;

	GpuProgramParameters& GetParameters() { return m_Parameters; }
	const ChannelAssigns& GetChannels() const { return m_Channels; }
	const std::vector<int>& GetKeywords() const { return m_Keywords; }
	GpuProgram* GetGpuProgram() const { return m_GpuProgram; }

private:
	GpuProgramParameters m_Parameters;
	ChannelAssigns m_Channels;
	std::vector<int> m_Keywords;
	GpuProgram* m_GpuProgram = nullptr;
};
}
