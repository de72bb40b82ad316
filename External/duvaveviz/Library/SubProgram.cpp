/*
 * Holds one program variant. SetString compiles shader text into a device program through
 * CreateGpuProgram, passing this variant's parameter and channel tables and releasing any earlier
 * program first; the destructor releases the last one. SetKeywords records keyword indices, and
 * CollectFragmentChannels works out which vertex channels the texture parameters need from their
 * tex-gen modes. GetProgramTypes returns 0 and HasSupportedProgram returns false while no device
 * program exists.
 */
#include "External/duvaveviz/Library/SubProgram.h"

#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "Runtime/GfxDevice/GpuProgram.h"

namespace DuvaveViz
{
SubProgram::~SubProgram()
{
	if (m_GpuProgram != nullptr)
		m_GpuProgram->Release();
}

bool SubProgram::SetString(const char* text)
{
	// Releases the previous program before the pointer is overwritten, so calling SetString again
	// does not keep the earlier program alive.
	if (m_GpuProgram != nullptr)
		m_GpuProgram->Release();
	m_GpuProgram = CreateGpuProgram(text, m_Parameters, m_Channels);
	return m_GpuProgram != nullptr;
}

void SubProgram::SetKeywords(const std::vector<std::string>& names)
{
	// Appends rather than replaces, so a second call adds its indices after those from the first.
	for (const std::string& name : names)
		m_Keywords.push_back(keywords::Create(name));
}

void SubProgram::AddBinding(ShaderChannel channel, VertexComponent component)
{
	m_Channels.Bind(channel, component);
}

void SubProgram::ApplySubProgram()
{
	// No device program runs on OpenGL ES 1.1: a variant never holds one
	// when it is applied.
}

void SubProgram::CollectFragmentChannels(ChannelAssigns& out) const
{
	const std::vector<GpuProgramParameters::TextureParameter>& textures = m_Parameters.GetTextureParams();
	for (size_t i = 0; i < textures.size(); ++i)
	{
		TextureDimension dimension;
		TexGenMode texGen;
		// The tex-gen mode comes from the texture parameter's name, not from any state of this
		// variant.
		GetTexEnvInfoFromName(textures[i].name, dimension, texGen);
		switch (texGen)
		{
		case kTexGenObject:
			break;
		case kTexGenSphereMap:
		case kTexGenCubeReflect:
		case kTexGenCubeNormal:
			out.Bind(kShaderChannelNormal, kVertexCompNormal);
			break;
		default:
			// Without tex-gen, parameter i reads texture coordinate set i. For example, the third
			// texture parameter (i = 2) binds kVertexCompTexCoord0 + 2.
			out.Bind(kShaderChannelTexCoord0, static_cast<VertexComponent>(kVertexCompTexCoord0 + static_cast<int>(i)));
			break;
		}
	}
}

int SubProgram::GetProgramTypes() const
{
	return m_GpuProgram != nullptr ? m_GpuProgram->GetShaderTypesMask() : 0;
}

bool SubProgram::HasSupportedProgram() const
{
	return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}
}
