/*
 * Resolves names to shader and text assets for the global name-mapping manager, and records new
 * shaders, text scripts and shader include names. Each mutator writes into one of its three
 * NameToObjectMap members and then marks the manager changed so the change is saved. Shader
 * lookups try the exact name before a fixed table of renamed shaders. The free functions reach the
 * manager through its context slot, and FindDuvaveVizShader chains a name lookup to the shader's
 * parsed form.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Shaders renamed by earlier engine versions: old name, new name. Searched
// in order after a miss; several old names begin with a blank.
const char* const kBackwardsCompatShaderNames[30][2] = {
	{" VertexLit", "VertexLit"},
	{" Diffuse", "Diffuse"},
	{" Glossy", "Specular"},
	{" Bumped", "Bumped Diffuse"},
	{" BumpedSpecular", "Bumped Specular"},
	{"ParallaxBump/Diffuse", "Parallax Diffuse"},
	{"ParallaxBump/Specular", "Parallax Specular"},
	{"Alpha/VertexLit", "Transparent/VertexLit"},
	{"Alpha/Diffuse", "Transparent/Diffuse"},
	{"Alpha/Glossy", "Transparent/Specular"},
	{"Alpha/Bumped", "Transparent/Bumped Diffuse"},
	{"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
	{"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
	{"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
	{"Reflective/Glossy", "Reflective/Specular"},
	{"Reflective/Bumped", "Reflective/Bumped Diffuse"},
	{"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
	{"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
	{"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
	{"Lightmapped/Glossy", "Lightmapped/Specular"},
	{"Lightmapped/Bumped", "Lightmapped/Bumped Diffuse"},
	{"Lightmapped/BumpedSpecular", "Lightmapped/Bumped Specular"},
	{"Self-Illumin/Glossy", "Self-Illumin/Specular"},
	{"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
	{"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
	{"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
	{"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
	{" DiffuseDetail", "Diffuse Detail"},
	{" Diffuse (fast)", "Diffuse Fast"},
	{" Decal", "Decal"},
};
}

ScriptMapper::ScriptMapper(ObjectCreationMode mode)
	: GlobalGameManager(mode)
{
}

Shader* ScriptMapper::GetShader(const std::string& name) const
{
	// The exact name wins; the rename table is consulted only after a miss.
	if (Shader* shader = m_Shaders.Find(name))
		return shader;
	for (const auto& pair : kBackwardsCompatShaderNames)
	{
		// The match is exact, leading blank included: " Glossy" finds the shader registered as
		// "Specular". The first matching old name ends the search, even when its new name is not
		// registered.
		if (name == pair[0])
			return m_Shaders.Find(pair[1]);
	}
	return nullptr;
}

void ScriptMapper::AddShader(Shader& shader, const std::string& name)
{
	// The entry goes into both directions of the map at once, so Find sees it without a Rebuild.
	m_Shaders.Add(&shader, name);
	SetDirty();
}

void ScriptMapper::RemoveShader(Shader& shader)
{
	// Matches by instance ID and drops every entry of the shader in both directions.
	m_Shaders.Remove(shader.GetInstanceID());
	SetDirty();
}

void ScriptMapper::AddTextScript(TextAsset& script, const std::string& name)
{
	m_TextScripts.Add(&script, name);
	SetDirty();
}

void ScriptMapper::AddShaderInclude(TextAsset& script, const std::string& includeName)
{
	// Include names sit in a multimap keyed by object, so one text can record several includes.
	m_ShaderIncludes.Add(&script, includeName);
	SetDirty();
}

void ScriptMapper::GetIncludedScripts(TextAsset& script, std::vector<PPtr<TextAsset>>& out) const
{
	std::vector<std::string> names;
	m_ShaderIncludes.FindAll(script, names);
	// The reserve is an upper bound, because names with no text asset are skipped below.
	out.reserve(out.size() + names.size());
	for (const std::string& name : names)
	{
		// Each include name is resolved through the text-script names, not the include map.
		if (TextAsset* found = m_TextScripts.Find(name))
			out.push_back(PPtr<TextAsset>(found));
	}
}

ScriptMapper* GetScriptMapperPtr()
{
	// The cast relies on the kScriptMapper slot holding a ScriptMapper.
	return static_cast<ScriptMapper*>(GetManagerPtrFromContext(ManagerContext::kScriptMapper));
}

DuvaveViz::IntShader* FindDuvaveVizShader(const std::string& name)
{
	ScriptMapper* mapper = GetScriptMapperPtr();
	// Null when no manager is loaded yet, or when neither the name nor its renamed form is
	// registered.
	Shader* shader = mapper != nullptr ? mapper->GetShader(name) : nullptr;
	return shader != nullptr ? shader->GetParsedShader() : nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)
