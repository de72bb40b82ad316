/*
 * A shader asset keeps its source text, parses it with DuvaveViz into an IntShader, and applies
 * that parse's passes for drawing. When the text fails to parse, the asset shares one default
 * parse that no asset owns, so it still draws. Replacing a parse takes three steps in order:
 * ReleaseParsedShader, then Parse, then PostLoad. PostLoad copies the sheets and caches the shadow
 * passes. Static property changes are pushed to each material linked through AddMaterialUser.
 * DeleteAllShaders drops every asset's own parse, GetParsedShader re-parses lazily, and
 * RecreateAllShaders parses the rest again.
 */
#include "Runtime/Shaders/Shader.h"

#include <cstring>

#include "External/duvaveviz/Library/BuiltinShaderTexts.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/ShaderParser.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"

// The shader and subshader of the last pass applied through SetPass. The destructor resets them
// when that shader goes away.
Shader* Shader::s_CurrentShader = nullptr;
int Shader::s_CurrentSubshaderIndex = 0;

namespace
{
// Made on first request by GetDefault, and destroyed by CleanupShaders.
Shader* gDefaultShader = nullptr;
// The parse of the default text, shared by every asset whose text failed;
// owned by no asset.
DuvaveViz::IntShader* gDefaultDuvaveVizShader = nullptr;
// The default shader's declared defaults.
DuvaveViz::PropertySheet* gDefaultProps = nullptr;

const int kHideAndDontSave = 13;

// Returns at once once a default parse exists. A failed parse leaves the pointer null, so the next
// call tries again.
void MakeDefaultParsedShader()
{
	if (gDefaultDuvaveVizShader != nullptr)
		return;
	// The base state is loaded once with the graphics set-up; InitDuvaveViz
	// does nothing when it already ran.
	DuvaveViz::InitDuvaveViz();
	// As in Parse, the current-shader global is kept across the parse.
	DuvaveViz::IntShader* const drawing = DuvaveViz::currentShader;
	gDefaultDuvaveVizShader = DuvaveViz::ParseShader(DuvaveViz::kDefaultShaderText);
	DuvaveViz::currentShader = drawing;
	// When the default text fails to parse, gDefaultProps stays null; SetPass then falls back to
	// the parse's own default sheet.
	AssertOrReturn(gDefaultDuvaveVizShader != nullptr);
	gDefaultProps = gDefaultDuvaveVizShader->MakeProperties();
}

// Bounds-checked. Index 2 of a shader with two subshaders gives null, and so does any negative
// index.
DuvaveViz::SubShader* GetSubShader(DuvaveViz::IntShader& shader, int index)
{
	if (index < 0 || index >= shader.GetSubShaderCount())
		return nullptr;
	return shader.GetSubShaders()[index];
}

// Nodes in m_MaterialUsers are the ListNode<Material*> passed to AddMaterialUser; the cast
// recovers the material.
Vorlan::Material& UserOf(ListNode_& node)
{
	return *static_cast<ListNode<Vorlan::Material*>&>(node).GetData();
}
}

bool IsDefaultParsedShader(const DuvaveViz::IntShader* shader)
{
	return shader == gDefaultDuvaveVizShader;
}

// A new asset draws with the default parse until a text is loaded. PostLoad copies that parse's
// sheets into this asset.
Shader::Shader(ObjectCreationMode mode)
	: TextAsset(mode)
{
	MakeDefaultParsedShader();
	m_Shader = gDefaultDuvaveVizShader;
	PostLoad();
}

// Clears the globals that could still point at this asset before its parse is released.
Shader::~Shader()
{
	if (s_CurrentShader == this)
	{
		s_CurrentShader = nullptr;
		s_CurrentSubshaderIndex = 0;
	}
	// The material state applied last names its shader too (a camera
	// rendered from a script saves and restores it).
	if (Vorlan::s_CurrentShader == this)
		Vorlan::s_CurrentShader = nullptr;
	if (gDefaultShader == this)
		gDefaultShader = nullptr;
	ReleaseParsedShader();
	// Only non-persistent shaders are taken out of the name map.
	if (!IsPersistent())
	{
		if (ScriptMapper* mapper = GetScriptMapperPtr())
			mapper->RemoveShader(*this);
	}
	m_MaterialUsers.clear();
}

// The shared default parse is never deleted here. The cached shadow passes live inside the parse,
// so they are cleared with it.
void Shader::ReleaseParsedShader()
{
	if (m_Shader != nullptr && m_Shader != gDefaultDuvaveVizShader)
		delete m_Shader;
	m_Shader = nullptr;
	m_ShadowCasterPass = nullptr;
	m_ShadowCollectorPass = nullptr;
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode)
{
	TextAsset::AwakeFromLoad(mode);
	// A loaded text replaces whatever this asset parsed before.
	ReleaseParsedShader();
	Parse(m_Script);
	PostLoad();
}

void Shader::Parse(const std::string& text)
{
	// The flag is cleared before parsing, so a failed parse is not retried on each
	// GetParsedShader.
	m_NeedsParsing = false;
	// Loading a shader does not change the shader being drawn: the parser
	// evaluates the new shader's values through the current-shader global.
	DuvaveViz::IntShader* const drawing = DuvaveViz::currentShader;
	m_Shader = DuvaveViz::ParseShader(text.data(), text.size());
	DuvaveViz::currentShader = drawing;
	m_ShadowCasterPass = nullptr;
	m_ShadowCollectorPass = nullptr;
	// A failed parse falls back to the shared default parse instead of leaving the asset with
	// none.
	if (m_Shader == nullptr)
		m_Shader = gDefaultDuvaveVizShader;
}

void Shader::PostLoad()
{
	if (m_Shader == nullptr)
		return;
	DuvaveViz::IntShader* const drawing = DuvaveViz::currentShader;
	m_Shader->PostLoad();
	DuvaveViz::currentShader = drawing;
	m_DefaultProperties.AddProperties(*m_Shader->defaultSheet);
	m_StaticProperties.AddProperties(*m_Shader->staticSheet);
	// Static properties that the new parse no longer declares are culled.
	m_StaticProperties.CullUnusedProperties(*m_Shader->staticSheet);
	// The shadow passes are looked up once per load and cached.
	m_ShadowCasterPass = FindLightModePass(*m_Shader, DuvaveViz::kPassLightModeShadowCaster);
	m_ShadowCollectorPass = FindLightModePass(*m_Shader, DuvaveViz::kPassLightModeShadowCollector);
}

bool Shader::SetScript(const std::string& script)
{
	SetScriptDontDirty(script);
	ReleaseParsedShader();
	Parse(script);
	PostLoad();
	// True only when the text parsed; false means the default parse is in use.
	return m_Shader != gDefaultDuvaveVizShader;
}

bool Shader::IsSupported() const
{
	return m_Shader != gDefaultDuvaveVizShader;
}

const std::string& Shader::GetName() const
{
	const BuildSettings* settings = GetBuildSettings();
	// Uses the asset's own name when build settings report a version below kBuildVersion2_1 or
	// nothing is parsed; otherwise it uses the name declared in the text.
	if ((settings != nullptr && settings->GetNumericVersion() < kBuildVersion2_1) || m_Shader == nullptr)
		return TextAsset::GetName();
	return m_Shader->name;
}

DuvaveViz::IntShader* Shader::GetParsedShader()
{
	// Set by DeleteAllShaders, so the first use after a reload parses the text again.
	if (m_NeedsParsing)
	{
		Parse(m_Script);
		PostLoad();
	}
	return m_Shader;
}

bool Shader::SetPass(int subshaderIndex, int passIndex)
{
	DuvaveViz::IntShader* shader = GetParsedShader();
	DuvaveViz::SubShader* subShader = shader != nullptr ? GetSubShader(*shader, subshaderIndex) : nullptr;
	// Indices come from scripts and render queues: a pass that does not
	// exist is refused rather than read past the lists.
	if (subShader == nullptr || passIndex < 0 || passIndex >= static_cast<int>(subShader->GetPasses().size()))
		return false;
	s_CurrentShader = this;
	s_CurrentSubshaderIndex = subshaderIndex;
	// The default parse belongs to no material, so it draws with the default shader's declared
	// values.
	if (shader == gDefaultDuvaveVizShader)
		shader->currentSheet = gDefaultProps != nullptr ? gDefaultProps : shader->defaultSheet;
	DuvaveViz::currentShader = shader;
	DuvaveViz::RunCleanupFunction();
	return subShader->GetPass(passIndex)->ApplyPass();
}

const DuvaveViz::ChannelAssigns& Shader::GetChannels() const
{
	static const DuvaveViz::ChannelAssigns kNothingBound;
	// These are the channels of the pass applied last by anyone, not of this shader. The result is
	// an empty set when no pass is current.
	return DuvaveViz::currentPass != nullptr ? DuvaveViz::currentPass->GetChannels() : kNothingBound;
}

UInt32 Shader::GetSourceChannelsMask(int subshaderIndex) const
{
	DuvaveViz::SubShader* subShader = m_Shader != nullptr ? GetSubShader(*m_Shader, subshaderIndex) : nullptr;
	return subShader != nullptr ? subShader->GetChannels().GetSourceMap() : 0;
}

std::string Shader::GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const
{
	return m_Shader != nullptr ? m_Shader->GetTag(tag, firstSubShaderOnly, defaultValue) : defaultValue;
}

int Shader::GetSubShaderWithTagValue(const std::string& tag, const std::string& value) const
{
	if (m_Shader == nullptr)
		return -1;
	// Returns the first subshader whose tag equals the value exactly, or -1.
	for (int i = 0; i < m_Shader->GetSubShaderCount(); ++i)
	{
		const DuvaveViz::ShaderTagMap& tags = m_Shader->GetSubShaders()[i]->GetTags();
		const DuvaveViz::ShaderTagMap::const_iterator found = tags.find(tag);
		if (found != tags.end() && found->second == value)
			return i;
	}
	return -1;
}

DuvaveViz::PropertySheet* Shader::MakeProperties() const
{
	// With nothing parsed, the result is an empty sheet.
	return m_Shader != nullptr ? m_Shader->MakeProperties() : new DuvaveViz::PropertySheet();
}

int Shader::GetPassCount(int subshaderIndex) const
{
	DuvaveViz::SubShader* subShader = m_Shader != nullptr ? GetSubShader(*m_Shader, subshaderIndex) : nullptr;
	return subShader != nullptr ? static_cast<int>(subShader->GetPasses().size()) : 0;
}

int Shader::GetSubShaderCount() const
{
	return m_Shader != nullptr ? m_Shader->GetSubShaderCount() : 0;
}

bool Shader::GetNeedsRenderTexture() const
{
	return m_Shader != nullptr && m_Shader->needsRenderTexture;
}

void Shader::BecameVisible()
{
	// Only the first subshader's passes are told.
	if (DuvaveViz::SubShader* subShader = m_Shader != nullptr ? GetSubShader(*m_Shader, 0) : nullptr)
	{
		for (DuvaveViz::Pass* pass : subShader->GetPasses())
			pass->BecameVisible();
	}
}

void Shader::BecameInvisible()
{
	if (DuvaveViz::SubShader* subShader = m_Shader != nullptr ? GetSubShader(*m_Shader, 0) : nullptr)
	{
		for (DuvaveViz::Pass* pass : subShader->GetPasses())
			pass->BecameInvisible();
	}
}

void Shader::AddMaterialUser(Vorlan::Material& material, ListNode<Vorlan::Material*>& node)
{
	DuvaveViz::PropertySheet& sheet = material.GetProperties();
	if (m_Shader != nullptr)
		sheet.AddSheet(*m_Shader->staticSheet, true);
	m_MaterialUsers.push_back(node);
}

float Shader::GetStaticFloat(const std::string& name) const
{
	// Returns 0 when nothing is parsed.
	return m_Shader != nullptr ? m_Shader->staticSheet->GetFloat(DuvaveViz::FastPropertyName(name.c_str())) : 0.0F;
}

ColorRGBAf Shader::GetStaticColor(const std::string& name) const
{
	if (m_Shader == nullptr)
		return ColorRGBAf();
	const Vector4f& v = m_Shader->staticSheet->GetVector(DuvaveViz::FastPropertyName(name.c_str()));
	return ColorRGBAf(v.x, v.y, v.z, v.w);
}

Texture* Shader::GetStaticTexture(const std::string& name) const
{
	const VorlanPropertySheet::TexEnvMap::const_iterator found = m_StaticProperties.m_TexEnvs.find(DuvaveViz::FastPropertyName(name.c_str()));
	return found != m_StaticProperties.m_TexEnvs.end() ? static_cast<Texture*>(found->second.m_Texture) : nullptr;
}

void Shader::SetStaticFloat(const std::string& name, float value)
{
	const DuvaveViz::FastPropertyName property(name.c_str());
	const VorlanPropertySheet::FloatMap::iterator found = m_StaticProperties.m_Floats.find(property);
	// The asset's own value is stored, and the asset marked changed, only when the property
	// exists. Linked materials get the value either way.
	if (found != m_StaticProperties.m_Floats.end())
	{
		found->second = value;
		SetDirty();
	}
	for (ListNode_& node : m_MaterialUsers)
		UserOf(node).GetProperties().SetFloat(property, value);
}

void Shader::SetStaticColor(const std::string& name, const ColorRGBAf& color)
{
	const DuvaveViz::FastPropertyName property(name.c_str());
	const VorlanPropertySheet::ColorMap::iterator found = m_StaticProperties.m_Colors.find(property);
	// Unlike the float and texture setters, a missing colour returns before any material is
	// touched.
	if (found == m_StaticProperties.m_Colors.end())
		return;
	found->second = color;
	SetDirty();
	for (ListNode_& node : m_MaterialUsers)
		UserOf(node).GetProperties().SetVector(property, color.r, color.g, color.b, color.a);
}

void Shader::SetStaticTexture(const std::string& name, Texture* texture)
{
	const DuvaveViz::FastPropertyName property(name.c_str());
	const VorlanPropertySheet::TexEnvMap::iterator found = m_StaticProperties.m_TexEnvs.find(property);
	if (found != m_StaticProperties.m_TexEnvs.end())
	{
		found->second.m_Texture = texture;
		SetDirty();
	}
	for (ListNode_& node : m_MaterialUsers)
		UserOf(node).GetProperties().SetTexture(property, texture);
}

Shader* Shader::GetDefault()
{
	if (gDefaultShader == nullptr)
	{
		gDefaultShader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		// The default shader is created hidden and not saved.
		gDefaultShader->SetHideFlags(kHideAndDontSave);
	}
	return gDefaultShader;
}

void Shader::DeleteAllShaders(std::vector<int>& ids)
{
	ids.clear();
	std::vector<Object*> shaders;
	Object::FindObjectsOfType(ClassID::kShader, &shaders);
	// The current shader and pass globals are cleared before any parse is freed.
	DuvaveViz::currentShader = nullptr;
	DuvaveViz::currentPass = nullptr;
	for (Object* object : shaders)
	{
		Shader& shader = static_cast<Shader&>(*object);
		ids.push_back(shader.GetInstanceID());
		// IDs are collected for every shader, but only assets with their own parse are released
		// and marked for lazy parsing.
		if (shader.m_Shader != gDefaultDuvaveVizShader)
		{
			shader.ReleaseParsedShader();
			shader.m_NeedsParsing = true;
		}
	}
}

void Shader::RecreateAllShaders(const std::vector<int>& ids)
{
	for (int id : ids)
	{
		Shader* shader = dynamic_cast<Shader*>(Object::IDToPointer(id));
		// IDs that no longer resolve are skipped, and so is the default shader.
		if (shader == nullptr || shader == gDefaultShader)
			continue;
		// A shader parsed again on demand (as a fallback) is released first.
		if (!shader->m_NeedsParsing)
			shader->ReleaseParsedShader();
		shader->Parse(shader->m_Script);
		shader->PostLoad();
	}
}

void Shader::ReloadAllShaders()
{
	std::vector<int> ids;
	DeleteAllShaders(ids);
	RecreateAllShaders(ids);
}

int Shader::GetGlobalMaximumShaderLOD()
{
	return DuvaveViz::g_GlobalMaximumShaderLOD;
}

void Shader::SetGLobalMaximumShaderLOD(int lod)
{
	// Nothing happens when the limit is unchanged. Otherwise the PostLoad of each loaded parse is
	// run again after the change.
	if (lod == DuvaveViz::g_GlobalMaximumShaderLOD)
		return;
	DuvaveViz::g_GlobalMaximumShaderLOD = lod;
	std::vector<Object*> shaders;
	Object::FindObjectsOfType(ClassID::kShader, &shaders);
	for (Object* object : shaders)
	{
		if (DuvaveViz::IntShader* parsed = static_cast<Shader*>(object)->m_Shader)
			parsed->PostLoad();
	}
}

void Shader::TransferTextDependencies(RemapPPtrTransfer& transfer)
{
	ScriptMapper* mapper = GetScriptMapperPtr();
	std::vector<PPtr<TextAsset>> usedScripts;
	if (mapper != nullptr)
		mapper->GetIncludedScripts(*this, usedScripts);
	// Included texts and the fallback are written as object references under these field names.
	transfer.Transfer(usedScripts, "usedScriptsPPtrHack", kNoTransferMetaFlags);
	// The fallback is written only when the parse names one. It is resolved through the name map
	// and becomes a null reference when not found.
	if (m_Shader != nullptr && !m_Shader->fallbackName.empty())
	{
		PPtr<Shader> fallback(mapper != nullptr ? mapper->GetShader(m_Shader->fallbackName) : nullptr);
		transfer.Transfer(fallback, "m_Fallback", kNoTransferMetaFlags);
	}
}

DuvaveViz::Pass* FindLightModePass(DuvaveViz::IntShader& shader, int lightMode)
{
	// lightMode indexes the mode-name table directly. The result is the first pass, in subshader
	// then pass order, whose LIGHTMODE tag matches that name regardless of case.
	const char* const modeName = DuvaveViz::kPassLightModeTypeNames[lightMode];
	for (DuvaveViz::SubShader* subShader : shader.GetSubShaders())
	{
		for (DuvaveViz::Pass* pass : subShader->GetPasses())
		{
			const DuvaveViz::ShaderTagMap& tags = pass->GetTags();
			const DuvaveViz::ShaderTagMap::const_iterator found = tags.find("LIGHTMODE");
			if (found != tags.end() && strcasecmp(found->second.c_str(), modeName) == 0)
				return pass;
		}
	}
	return nullptr;
}

void CleanupShaders()
{
	// The default shader is destroyed before the shared parse. Its destructor clears
	// gDefaultShader and leaves that parse alone, so the parse is freed last.
	if (gDefaultShader != nullptr)
	{
		DestroyObject(gDefaultShader);
		gDefaultShader = nullptr;
	}
	delete gDefaultProps;
	gDefaultProps = nullptr;
	delete gDefaultDuvaveVizShader;
	gDefaultDuvaveVizShader = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)
