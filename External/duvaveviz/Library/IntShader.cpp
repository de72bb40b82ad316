/*
 * Implements the parsed shader: its property sheets, the getters that walk the look-up chain from
 * the current sheet, and the steps that ready it. Link appends copies of a fallback's subshaders,
 * resolves passes, rebuilds the default and static sheets and drops subshaders that report
 * themselves unsupported. PostLoad then picks the active subshader by LOD and reads its queue,
 * projector tag and pass flags, and SetMaximumShaderLOD reruns PostLoad. A stack of names being
 * linked stops fallback chains that loop.
 */
#include "External/duvaveviz/Library/IntShader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/Program.h"
#include "External/duvaveviz/Library/PropertyInfoSheet.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace DuvaveViz
{
IntShader* currentShader = nullptr;
// This is INT_MAX, so by default every subshader passes the LOD test in PostLoad.
int g_GlobalMaximumShaderLOD = 2147483647;

namespace
{
struct QueueName
{
	const char* name;
	int queue;
};
// Names are matched against upper-cased text, so they must stay upper case here.
const QueueName kQueues[] = {{"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

// The names of the shaders whose Link is looking up a fallback, innermost
// last. Finding a fallback may parse and link other shaders, and so their
// fallbacks in turn; a name met again closes a cycle.
std::vector<std::string>& LinksInProgress()
{
	static std::vector<std::string> names;
	return names;
}

bool IsLinkInProgress(const std::string& shaderName)
{
	for (const std::string& inProgress : LinksInProgress())
	{
		if (inProgress == shaderName)
			return true;
	}
	return false;
}

class LinkInProgress
{
public:
	explicit LinkInProgress(const std::string& shaderName) { LinksInProgress().push_back(shaderName); }
	// Popping in the destructor takes the name off the stack whenever the guarded scope ends.
	~LinkInProgress() { LinksInProgress().pop_back(); }
	LinkInProgress(const LinkInProgress&) = delete;
	LinkInProgress& operator=(const LinkInProgress&) = delete;
};
}

bool ParseQueueAndOffset(const std::string& text, int& queue)
{
	const std::string upper = ToUpper(text);
	for (const QueueName& entry : kQueues)
	{
		if (!BeginsWith(upper, entry.name))
			continue;
		const size_t length = strlen(entry.name);
		// Examples: "Geometry" gives 2000, "background+10" gives 1010 and "GEOMETRY-1" gives 1999.
		// "OVERLAY99999999999" ends at INT_MAX. "GEOMETRYX" has no number after the name, so the
		// loop goes on, no other name matches and false returns with queue untouched.
		if (upper.size() == length)
		{
			queue = entry.queue;
			return true;
		}
		const char* rest = upper.c_str() + length;
		char* end = nullptr;
		const long offset = strtol(rest, &end, 10);
		if (end != rest)
		{
			// A queue beyond the int range is its nearest end. The offset is
			// first brought within 2^32 either way, which keeps every sum
			// that leaves the int range outside it.
			const long long kOffsetLimit = 1LL << 32;
			const long long sum = entry.queue + std::clamp<long long>(offset, -kOffsetLimit, kOffsetLimit);
			queue = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
			return true;
		}
	}
	return false;
}

IntShader::IntShader()
	: defaultSheet(new PropertySheet())
	, staticSheet(new PropertySheet())
	, currentSheet(defaultSheet)
	, propertyInfo(nullptr)
	, staticPropertyInfo(nullptr)
	, maximumLOD(-1)
	, activeSubShader(0)
	, shadowSupport(0)
	, queue(kDefaultQueue)
	, fallbackOff(false)
	, needsRenderTexture(false)
	, ignoreProjector(false)
	, hasPixelLitPass(false)
	, wantsVisibilityEvents(false)
{
}

IntShader::~IntShader()
{
	// Clearing the global pointer keeps later users of currentShader off a destroyed shader.
	if (currentShader == this)
		currentShader = nullptr;
	delete propertyInfo;
	delete staticPropertyInfo;
	DestroySheets();
	for (SubShader* subShader : subShaders)
		delete subShader;
	for (Program* program : programs)
		delete program;
}

void IntShader::DestroySheets()
{
	// currentSheet may point at a material's sheet the shader does not own; only an alias of the
	// default sheet is cleared before the delete.
	if (currentSheet == defaultSheet)
		currentSheet = nullptr;
	delete defaultSheet;
	delete staticSheet;
	defaultSheet = nullptr;
	staticSheet = nullptr;
}

void IntShader::AddSubShader(SubShader* subShader)
{
	AssertOrReturn(subShader != nullptr);
	subShaders.push_back(subShader);
}

void IntShader::AddProgram(Program* program)
{
	AssertOrReturn(program != nullptr);
	programs.push_back(program);
}

void IntShader::MergeProperties(const PropertyInfoSheet& props, const PropertyInfoSheet& staticProps)
{
	if (propertyInfo == nullptr)
		propertyInfo = new PropertyInfoSheet();
	if (staticPropertyInfo == nullptr)
		staticPropertyInfo = new PropertyInfoSheet();
	propertyInfo->MergeProperties(&props);
	staticPropertyInfo->MergeProperties(&staticProps);
	// The sheets are rebuilt from the merged descriptions. If currentSheet was the old default, it
	// stays null until Link sets it.
	DestroySheets();
	defaultSheet = propertyInfo->MakeSheet();
	staticSheet = staticPropertyInfo->MakeSheet();
}

PropertySheet* IntShader::MakeProperties() const
{
	// The caller owns the returned sheet: a copy of the defaults, or an empty sheet when none was
	// built.
	return defaultSheet != nullptr ? new PropertySheet(*defaultSheet) : new PropertySheet();
}

float IntShader::GetFloat(FastPropertyName name) const
{
	const float* value = LookUpFloat(currentSheet, name);
	// A name no sheet in the chain holds reads 0; the other getters fall back to zero, the
	// identity and the shared default environment.
	return value != nullptr ? *value : 0.0F;
}

const Vector4f& IntShader::GetVector(FastPropertyName name) const
{
	static const Vector4f kZero(0.0F, 0.0F, 0.0F, 0.0F);
	const Vector4f* value = LookUpVector(currentSheet, name);
	return value != nullptr ? *value : kZero;
}

const Matrix4x4f& IntShader::GetMatrix(FastPropertyName name) const
{
	static const Matrix4x4f kIdentity;
	const Matrix4x4f* value = LookUpMatrix(currentSheet, name);
	return value != nullptr ? *value : kIdentity;
}

TexEnv& IntShader::GetTexEnv(FastPropertyName name) const
{
	TexEnv* env = LookUpTexEnv(currentSheet, name);
	return env != nullptr ? *env : GetDefaultTexEnv();
}

void IntShader::GetTexEnvInfo(FastPropertyName name, TextureDimension& dimension, TexGenMode& texGen) const
{
	LookUpTexEnvInfo(currentSheet, name, dimension, texGen);
}

std::string IntShader::GetTag(const std::string& tagName, bool firstSubShaderOnly, const std::string& defaultValue) const
{
	// Subshaders are searched in order. With firstSubShaderOnly only the first is asked, and with
	// no subshaders the default value returns.
	for (const SubShader* subShader : subShaders)
	{
		const ShaderTagMap& tags = subShader->GetTags();
		const ShaderTagMap::const_iterator found = tags.find(tagName);
		if (found != tags.end())
			return found->second;
		if (firstSubShaderOnly)
			break;
	}
	return defaultValue;
}

bool IntShader::Link()
{
	if (!fallbackName.empty())
	{
		// Three cases stop the search: the fallback is this shader, or the fallback or this shader
		// is already being linked. With A falling back to B and B to A, linking A pushes A. B's
		// Link then sees A on the stack and ignores its fallback, and A takes copies of B's
		// subshaders.
		if (fallbackName == name || IsLinkInProgress(fallbackName) || IsLinkInProgress(name))
		{
			// Looking the fallback up would parse and link the shaders of the
			// cycle again and again.
			ErrorString(Format("Shader '%s': fallback shader '%s' falls back to this shader again; the fallback is ignored", name.c_str(),
				fallbackName.c_str()));
		}
		else
		{
			LinkInProgress guard(name);
			IntShader* fallback = Service<ShaderInterface>::Get().FindDuvaveVizShader(fallbackName);
			if (fallback != nullptr && fallback != this)
			{
				// The copies go after this shader's own subshaders, so PostLoad meets its own
				// first when picking by LOD.
				const std::vector<SubShader*> fallbackSubShaders = fallback->subShaders;
				for (const SubShader* subShader : fallbackSubShaders)
					subShaders.push_back(new SubShader(*subShader));
			}
			else if (fallback == nullptr)
				printf_console("Shader '%s': fallback shader '%s' not found\n", name.c_str(), fallbackName.c_str());
		}
	}

	for (SubShader* subShader : subShaders)
		subShader->ResolveUsePasses();

	DestroySheets();
	// Link leaves this shader as currentShader, with its new default sheet current.
	currentShader = this;
	if (propertyInfo == nullptr)
		propertyInfo = new PropertyInfoSheet();
	if (staticPropertyInfo == nullptr)
		staticPropertyInfo = new PropertyInfoSheet();
	defaultSheet = propertyInfo->MakeSheet();
	staticSheet = staticPropertyInfo->MakeSheet();
	currentSheet = defaultSheet;

	// Walking backwards means erase shifts only entries already visited.
	for (size_t i = subShaders.size(); i-- > 0;)
	{
		if (!subShaders[i]->IsSubShaderSupported())
		{
			delete subShaders[i];
			subShaders.erase(subShaders.begin() + static_cast<std::ptrdiff_t>(i));
		}
	}

	needsRenderTexture = false;
	// The channel assignments are discarded; only whether any subshader needs a render texture is
	// kept.
	ChannelAssigns scratch;
	for (SubShader* subShader : subShaders)
		subShader->CollectChannels(scratch, needsRenderTexture);
	return true;
}

void IntShader::PostLoad()
{
	AssertOrReturn(!subShaders.empty());
	// Example: with LODs 300, 200 and 100, a limit of 250 picks index 1. With a limit of 50 none
	// qualifies, and the last, index 2, stays active.
	const int lod = maximumLOD == -1 ? g_GlobalMaximumShaderLOD : maximumLOD;
	activeSubShader = static_cast<int>(subShaders.size()) - 1;
	for (size_t i = 0; i < subShaders.size(); ++i)
	{
		if (subShaders[i]->lod <= lod)
		{
			activeSubShader = static_cast<int>(i);
			break;
		}
	}

	SubShader& active = *subShaders[activeSubShader];
	const ShaderTagMap& tags = active.GetTags();
	queue = kDefaultQueue;
	ShaderTagMap::const_iterator found = tags.find("QUEUE");
	// A queue tag that does not parse is logged and the default queue is kept; without the tag the
	// default applies too.
	if (found != tags.end() && !ParseQueueAndOffset(found->second, queue))
	{
		DebugStringToFile("Undefined Queue: '" + found->second + "'", 0, "External/duvaveviz/Library/intshader", __LINE__, kError);
		queue = kDefaultQueue;
	}
	found = tags.find("IGNOREPROJECTOR");
	// Only "true", in any letter case, sets the flag.
	ignoreProjector = found != tags.end() && stricmp(found->second.c_str(), "true") == 0;

	// The flags are reset first, then gathered from the active subshader's passes alone, each pass
	// set up before it is asked.
	wantsVisibilityEvents = false;
	hasPixelLitPass = false;
	shadowSupport = 0;
	for (Pass* pass : active.GetPasses())
	{
		pass->SetupPassOptions();
		if (pass->WantsVisibilityEvents())
			wantsVisibilityEvents = true;
		const int lightMode = pass->GetLightMode();
		if (lightMode == kPassLightModePixelOnly || lightMode == kPassLightModePixel)
			hasPixelLitPass = true;
		shadowSupport |= pass->GetSupportsShadows();
	}
}

void IntShader::SetMaximumShaderLOD(int lod)
{
	// An unchanged limit skips the rescan; any other value reruns PostLoad, which asserts when
	// there are no subshaders.
	if (lod == maximumLOD)
		return;
	maximumLOD = lod;
	PostLoad();
}
}
