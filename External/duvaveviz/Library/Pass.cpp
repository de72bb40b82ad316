/*
 * Implements Pass: reference counting, ownership of texture bindings, and the device combiner set
 * built from them. It also decodes the pass's tags into packed options, tests support, applies the
 * pass and collects its vertex channels. Its helpers resolve a binding's texture environment
 * through currentShader's current sheet. They back the single TextureBindingInterface that the
 * device calls while building and applying combiner sets. The order is SetTexEnvs, then
 * IsPassSupported (which builds the set), then ApplyPass, which applies stages only when the set
 * exists.
 */
#include "External/duvaveviz/Library/Pass.h"

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureBindingInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
// The order follows PassLightModeType, because SetupPassOptions stores the index of the matching
// name.
const char* const kPassLightModeTypeNames[kPassLightModeCount] = {
	"VERTEX", "VERTEXORNONE", "VERTEXONLY", "PIXELONLY", "PIXEL", "VERTEXORPIXEL",
	"VERTEXANDPIXEL", "PIXELORNONE", "NONE", "ALWAYS", "SHADOWCASTER", "SHADOWCOLLECTOR",
};
const char* const kPassRenderOptionNames[1] = {"SOFTVEGETATION"};

Pass* currentPass = nullptr;

namespace
{
// The file named in the errors this file logs.
const char* const kPassSourceFile = "External/duvaveviz/Library/pass";

// The unit a binding's texture coordinates feed, by the tex-gen mode of its
// property: sphere map and the cube modes read normals, object linear reads
// positions, every other mode (or no property) the unit's coordinates.
void BindTexGenChannel(ChannelAssigns& channels, int unit, TexGenMode texGen)
{
	// For example, the binding at unit 2 with no generated coordinates binds kVertexCompTexCoord0
	// + 2.
	switch (texGen)
	{
	case kTexGenSphereMap:
	case kTexGenCubeReflect:
	case kTexGenCubeNormal:
		channels.Bind(kShaderChannelNormal, kVertexCompNormal);
		break;
	case kTexGenObject:
		break;
	default:
		channels.Bind(kShaderChannelTexCoord0, static_cast<VertexComponent>(kVertexCompTexCoord0 + unit));
		break;
	}
}
}

// The creator holds the first reference.
Pass::Pass()
	: m_RefCount(1)
	, m_Options(0)
{
}

Pass::Pass(const ShaderState& state)
	: ShaderState(state)
	, m_RefCount(1)
	, m_Options(0)
{
}

Pass::~Pass()
{
	if (m_SetTextures.IsValid())
		GetGfxDevice().DeleteSetTextures(m_SetTextures);
	if (currentPass == this)
		currentPass = nullptr;
}

void Pass::Release()
{
	// Deletes at a count of 1 instead of decrementing to 0, so the count never reaches zero on a
	// live pass.
	if (m_RefCount == 1)
		delete this;
	else
		--m_RefCount;
}

void Pass::SetTexEnvs(const std::vector<TextureBinding*>& bindings)
{
	// A combiner set reads the binding array it was built from, which may
	// move now: the support test builds it again.
	if (m_SetTextures.IsValid())
		GetGfxDevice().DeleteSetTextures(m_SetTextures);
	for (TextureBinding* binding : bindings)
	{
		// The pass keeps copies and deletes the caller's bindings, so the caller's pointers are
		// invalid afterwards.
		m_TextureBindings.push_back(*binding);
		delete binding;
	}
}

void Pass::SetupPassOptions()
{
	int lightMode = kPassLightModeVertexOrNone;
	const ShaderTagMap& passTags = GetTags();
	ShaderTagMap::const_iterator found = passTags.find("LIGHTMODE");
	if (found != passTags.end())
	{
		// -1 marks "no name matched yet" and also ends the search loop at the first match.
		lightMode = -1;
		for (int mode = 0; mode < kPassLightModeCount && lightMode == -1; ++mode)
		{
			if (stricmp(found->second.c_str(), kPassLightModeTypeNames[mode]) == 0)
				lightMode = mode;
		}
		if (lightMode == -1)
		{
			DebugStringToFile("Invalid lightMode: " + found->second, 0, kPassSourceFile, __LINE__, kError);
			lightMode = kPassLightModeVertexOnly;
		}
	}

	int renderOptions = 0;
	found = passTags.find("REQUIREOPTIONS");
	// Any upper-cased value containing "SOFTVEGETATION" sets the option, for example
	// "SoftVegetation Other".
	if (found != passTags.end() && ToUpper(found->second).find(kPassRenderOptionNames[0]) != std::string::npos)
		renderOptions |= kPassRenderOptionSoftVegetation;

	// 7 sets the bits for counts 0, 1 and 2. With the tag, "12" gives 2 | 4 = 6, and an empty
	// value gives 0.
	int lightTexCount = 7;
	found = passTags.find("LIGHTTEXCOUNT");
	if (found != passTags.end())
	{
		lightTexCount = 0;
		for (char c : found->second)
		{
			if (c >= '0' && c <= '2')
				lightTexCount |= 1 << (c - '0');
			else
				DebugStringToFile("Invalid character in LightTexCount - must be 0, 1, or 2", 0, kPassSourceFile, __LINE__, kError);
		}
	}

	// The render options take the low 16 bits, the light mode bits 16 to 23 and the light-texture
	// mask bits 24 to 31. For example, PixelOnly (3), "02" (5) and no options give 0x05030000.
	m_Options = static_cast<UInt32>(renderOptions) | (static_cast<UInt32>(lightMode) << 16) | (static_cast<UInt32>(lightTexCount) << 24);
}

bool Pass::IsPassSupported()
{
	if (!IsShaderStateSupported())
		return false;
	// The colour varies per vertex when lighting, a vertex program, a bound colour channel or
	// colour material supplies it. The device gets this flag when it builds the set.
	const bool hasVaryingColor = lighting || vertexProgram != nullptr || (channels.GetTargetMap() & (1U << kVertexCompColor)) != 0
		|| colorMaterial != kColorMatOff;
	GfxDevice& device = GetGfxDevice();
	// Each support test builds the set anew, so the old one is deleted first.
	if (m_SetTextures.IsValid())
		device.DeleteSetTextures(m_SetTextures);
	m_SetTextures = device.CreateSetTextures(static_cast<int>(m_TextureBindings.size()), m_TextureBindings.data(), hasVaryingColor, separateSpecular);
	return m_SetTextures.IsValid();
}

bool Pass::ApplyPass()
{
	currentPass = this;
	const bool result = ApplyShaderState();
	// No program runs on this device, so the stages start at unit 0. A pass
	// whose combiner set could not be built (a shadow pass its subshader
	// keeps) has no stages to apply.
	if (m_SetTextures.IsValid())
		GetGfxDevice().ApplySetTextures(m_SetTextures, 0);
	return result;
}

Pass* Pass::Clone() const
{
	// Only the state and the bindings are copied. The copy has its own count and no combiner set
	// until its own support test.
	Pass* copy = new Pass(static_cast<const ShaderState&>(*this));
	copy->m_TextureBindings = m_TextureBindings;
	return copy;
}

void Pass::BuildDefaultChannels()
{
	// The vertex is always bound, the normal only when lighting, and the colour only when colour
	// material is on.
	channels.Bind(kShaderChannelVertex, kVertexCompVertex);
	if (lighting)
		channels.Bind(kShaderChannelNormal, kVertexCompNormal);
	if (colorMaterial != kColorMatOff)
		channels.Bind(kShaderChannelColor, kVertexCompColor);
	for (size_t i = 0; i < m_TextureBindings.size(); ++i)
	{
		TextureDimension dimension;
		TexGenMode texGen;
		// The tex-gen mode comes from the current shader's property, so each unit's source depends
		// on it.
		GetTexEnvInfoFromName(m_TextureBindings[i].textureName, dimension, texGen);
		BindTexGenChannel(channels, static_cast<int>(i), texGen);
	}
	if (fragmentProgram != nullptr)
		fragmentProgram->CollectFragmentChannels(channels);
}

void Pass::CollectChannels(ChannelAssigns& out, bool& needsRenderTexture)
{
	(void)needsRenderTexture;
	if (channels.IsEmpty())
		BuildDefaultChannels();
	else if (channels.GetTargetMap() & (1U << kVertexCompTexCoord))
	{
		if (vertexProgram == nullptr)
		{
			// The channel bound to every unit goes to each unit whose texture
			// is not generated.
			const ShaderChannel source = channels.GetSourceForTarget(kVertexCompTexCoord);
			// Without a current sheet, no environment is found, so every unit gets the source.
			const PropertySheet* sheet = currentShader != nullptr ? currentShader->currentSheet : nullptr;
			for (size_t i = 0; i < m_TextureBindings.size(); ++i)
			{
				const TexEnv* env = sheet != nullptr ? sheet->GetTexEnv(m_TextureBindings[i].textureName) : nullptr;
				if (env == nullptr || env->texGen == kTexGenNone)
					channels.Bind(source, static_cast<VertexComponent>(kVertexCompTexCoord0 + static_cast<int>(i)));
			}
		}
		// Once spread to the units, the generic target is removed so it is not merged.
		channels.Unbind(kVertexCompTexCoord);
	}
	out.MergeWith(channels);
}

TexEnv& GetTexEnvForBinding(const TextureBinding& binding)
{
	const PropertySheet* sheet = currentShader != nullptr ? currentShader->currentSheet : nullptr;
	TexEnv* env = LookUpTexEnv(sheet, binding.textureName);
	if (env == nullptr)
		env = &GetDefaultTexEnv();
	if (binding.matrixName.IsValid())
	{
		env->matrixName = binding.matrixName;
		env->identityMatrix = false;
		// The change count is raised so that the new matrix is noticed.
		++env->changeCount;
	}
	return *env;
}

void GetTexEnvInfoFromName(FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen)
{
	// Without a current shader, the look-up runs with no sheet.
	if (currentShader != nullptr)
		currentShader->GetTexEnvInfo(name, dimension, texGen);
	else
		LookUpTexEnvInfo(nullptr, name, dimension, texGen);
}

namespace
{
class PassTextureBindings : public TextureBindingInterface
{
public:
	bool CanBindTexture(const TextureBinding& binding) override
	{
		TextureDimension dimension;
		TexGenMode texGen;
		GetTexEnvInfoFromName(binding.textureName, dimension, texGen);
		return IsTexEnvSupported(binding.textureName, dimension, texGen);
	}
	void ApplyTexture(const TextureBinding& binding, int unit, float constantColor[4]) override
	{
		GetTexEnvForBinding(binding).ApplyTexEnv(static_cast<unsigned>(unit), binding.textureName);
		// The binding's constant colour is copied into the device's array.
		binding.constantColor.get(constantColor);
	}
};
}

TextureBindingInterface& GetPassTextureBindings()
{
	// A single instance, made on the first call.
	static PassTextureBindings bindings;
	return bindings;
}
}
