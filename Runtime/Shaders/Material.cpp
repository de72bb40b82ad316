/*
 * Implements the material. It keeps saved values and builds a runtime property sheet from them on
 * demand: the shader's defaults first, then the saved values on top, with the material joining its
 * own shader's user list. Getters mostly read the built sheet, though texture getters read the
 * saved map. Setters always write the built sheet, but change the saved value, and mark the object
 * dirty, only when that name is already saved. SetPass and SetPassWithShader record the last
 * applied pass in shared globals, point the parsed shader at this sheet and then apply the pass.
 * The static helpers make materials from a shader, from shader text, from another material, or one
 * per owner.
 */
#include "Runtime/Shaders/Material.h"

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vorlan
{
// The last pass applied by SetPass or SetPassWithShader, shared by all materials. The destructor
// resets s_CurrentMaterial when it names the material being destroyed.
Material* s_CurrentMaterial = nullptr;
Shader* s_CurrentShader = nullptr;
int s_CurrentSubshaderIndex = 0;
int s_CurrentPassIndex = 0;

namespace
{
const char* const kMaterialFile = "Runtime/Shaders/Material";
const int kHideAndDontSave = 13;

// Made lazily by GetDefault. The destructor resets it if the default material is destroyed, so the
// next GetDefault produces a new one.
Material* gDefaultMaterial = nullptr;

// A function-local static built on first use. GetMatrix returns a reference, so its fallback must
// outlive the call, which a temporary would not.
const Matrix4x4f& IdentityMatrix()
{
	static const Matrix4x4f identity;
	return identity;
}
}

Material::Material(ObjectCreationMode mode)
	: NamedObject(mode)
	, m_ShaderUserNode(this)
{
}

Material::~Material()
{
	// Cameras may still hold renderers that draw with this material: every
	// culler lets go of its slots, and the next cull finds the renderers
	// afresh. A material destroyed while a camera culls or renders is
	// reported by the flush.
	if (Scene* scene = GetScene(); scene != nullptr && scene->CheckForMaterialUsed(this))
		Culler::FlushAll();
	// Without this reset, GetCurrentState could hand out this material after it is gone.
	if (s_CurrentMaterial == this)
		s_CurrentMaterial = nullptr;
	if (gDefaultMaterial == this)
		gDefaultMaterial = nullptr;
	// Frees the built sheet and unlinks the node from the shader's user list, so the shader holds
	// no link to this material afterwards.
	ClearProperties();
}

void Material::ClearProperties()
{
	delete m_Properties;
	m_Properties = nullptr;
	// The user-list link goes with the built sheet: BuildProperties and ReplaceBuiltProperties add
	// the node, so dropping the sheet drops the link too.
	m_ShaderUserNode.RemoveFromList();
}

void Material::UpdateRenderQueue(const Shader& shader)
{
	// A negative queue is left as set; otherwise the parsed shader's queue replaces it. With the
	// Transparent-tagged test shader, a fresh material at 2000 reads 3000 after SetShader.
	if (m_RenderQueue >= 0 && shader.GetIntShader() != nullptr)
		m_RenderQueue = shader.GetIntShader()->queue;
}

Shader* Material::GetShader() const
{
	// Reading the PPtr resolves it. A null shader falls back to the default, and callers in this
	// file dereference the result without a check.
	Shader* shader = m_Shader;
	return shader != nullptr ? shader : Shader::GetDefault();
}

void Material::BuildProperties()
{
	delete m_Properties;
	m_Properties = nullptr;
	// GetShader, not m_Shader: a material without a shader still gets a sheet from the default
	// shader, but only its own shader takes it as a user at the end.
	Shader* shader = GetShader();
	UpdateRenderQueue(*shader);
	// A new sheet holding the shader's declared properties. This material owns it and frees it in
	// ClearProperties or in the next build.
	m_Properties = shader->MakeProperties();

	// Non-const because Validate may clear wrongly typed texture bindings in the shader's defaults
	// as well.
	VorlanPropertySheet& shaderSaved = const_cast<VorlanPropertySheet&>(shader->GetDefaultProperties());
	// Both sets are validated before either is assigned, and both calls always run, with no
	// short-circuit. Validate returns true when it cleared a binding. In the tests, a 2D texture
	// saved under the cube property _Cube is cleared and logged once.
	const bool shaderCleared = shaderSaved.Validate(*m_Properties);
	const bool materialCleared = m_SavedProperties.Validate(*m_Properties);
	if (shaderCleared || materialCleared)
		DebugStringToFile("The material had textures of the wrong type assigned. Texture bindings cleared", 0, kMaterialFile, 0, kError, this);

	// Shader defaults go first and saved values second, so a saved value overrides the default.
	// Only names the sheet declares are written, so saved undeclared names stay out of it.
	shaderSaved.AssignDefinedPropertiesTo(*m_Properties);
	m_SavedProperties.AssignDefinedPropertiesTo(*m_Properties);

	if (Shader* own = m_Shader)
		own->AddMaterialUser(*this, m_ShaderUserNode);
}

DuvaveViz::PropertySheet& Material::GetProperties()
{
	// Lazy build: the first getter or setter after ClearProperties, AwakeFromLoad or Reset pays
	// for it.
	if (m_Properties == nullptr)
		BuildProperties();
	return *m_Properties;
}

void Material::ReplaceBuiltProperties(const DuvaveViz::PropertySheet& sheet)
{
	// The copy is made before the old sheet is deleted, so passing this material's own built sheet
	// still copies live data.
	DuvaveViz::PropertySheet* copy = new DuvaveViz::PropertySheet(sheet);
	delete m_Properties;
	m_Properties = copy;
	// The copy takes this material's place among its shader's users (and
	// the shader's static values), as a built sheet does.
	if (Shader* own = m_Shader)
		own->AddMaterialUser(*this, m_ShaderUserNode);
}

void Material::Reset()
{
	Super::Reset();
	ClearProperties();
	// The saved values start over from the shader's defaults (the default shader's when none is
	// set) before the sheet is built from them.
	m_SavedProperties = VorlanPropertySheet();
	m_SavedProperties.AddProperties(GetShader()->GetDefaultProperties());
	BuildProperties();
}

void Material::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Loaded saved values may differ from the built sheet, so the sheet is dropped and rebuilt on
	// next use.
	ClearProperties();
	Shader* shader = GetShader();
	UpdateRenderQueue(*shader);
	// False when the shader has no parsed form.
	m_IgnoreProjector = shader->GetIntShader() != nullptr && shader->GetIntShader()->ignoreProjector;
}

bool Material::SetPass(int pass)
{
	// Recorded before the pass is tried, so GetCurrentState reports the attempted pass even when
	// SetPass returns false. The subshader recorded here is always 0.
	s_CurrentMaterial = this;
	s_CurrentSubshaderIndex = 0;
	s_CurrentPassIndex = pass;
	Shader* shader = m_Shader;
	if (shader != nullptr)
	{
		DuvaveViz::PropertySheet& sheet = GetProperties();
		// The parsed shader reads property values through currentSheet while the pass is applied,
		// so it must point at this material's sheet first.
		if (DuvaveViz::IntShader* parsed = shader->GetParsedShader())
			parsed->currentSheet = &sheet;
	}
	else
		shader = Shader::GetDefault();
	s_CurrentShader = shader;
	// In the tests, a material without a shader calls SetPass(1) on the two-pass default shader,
	// which returns true with pass 1 recorded.
	return shader->SetPass(0, pass);
}

bool Material::SetPassWithShader(int pass, Shader* shader, int subshader)
{
	// Unlike SetPass, the caller's subshader index is recorded and passed through, and the shader
	// need not be this material's own.
	s_CurrentMaterial = this;
	s_CurrentShader = shader;
	s_CurrentSubshaderIndex = subshader;
	s_CurrentPassIndex = pass;
	AssertOrReturn(shader != nullptr, false);
	// The sheet is built from this material's own shader (or the default), not from the shader
	// being applied.
	DuvaveViz::PropertySheet& sheet = GetProperties();
	if (DuvaveViz::IntShader* parsed = shader->GetParsedShader())
		parsed->currentSheet = &sheet;
	return shader->SetPass(subshader, pass);
}

// Static: one state for all materials, not per instance.
void Material::GetCurrentState(Material*& material, Shader*& shader, int& subshader, int& pass)
{
	material = s_CurrentMaterial;
	shader = s_CurrentShader;
	subshader = s_CurrentSubshaderIndex;
	pass = s_CurrentPassIndex;
}

int Material::GetPassCount() const
{
	// Counts passes of subshader 0 only, the subshader SetPass applies.
	return GetShader()->GetPassCount(0);
}

std::string Material::GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const
{
	Shader* shader = m_Shader;
	// No default-shader fallback here: a material without a shader returns defaultValue.
	return shader != nullptr ? shader->GetTag(tag, firstSubShaderOnly, defaultValue) : defaultValue;
}

bool Material::GetRequiresRenderToTexture() const
{
	Shader* shader = m_Shader;
	// False for a material without a shader, again with no default-shader fallback.
	return shader != nullptr && shader->GetNeedsRenderTexture();
}

void Material::BecameVisible()
{
	// Forwards the change to the shader, or to the default shader when none is set.
	GetShader()->BecameVisible();
}

void Material::BecameInvisible()
{
	GetShader()->BecameInvisible();
}

bool Material::HasProperty(Name name)
{
	return GetProperties().HasProperty(name);
}

float Material::GetFloat(Name name)
{
	return GetProperties().GetFloat(name);
}

ColorRGBAf Material::GetColor(Name name)
{
	// Colours are held as vectors in the built sheet; in the tests, a name the sheet lacks reads
	// as all zeros.
	const Vector4f& v = GetProperties().GetVector(name);
	return ColorRGBAf(v.x, v.y, v.z, v.w);
}

const Matrix4x4f& Material::GetMatrix(Name name)
{
	const Matrix4x4f* matrix = GetProperties().GetMatrix(name);
	// A missing matrix yields the identity, not zeros.
	return matrix != nullptr ? *matrix : IdentityMatrix();
}

Texture* Material::GetTexture(Name name)
{
	// Builds the sheet first, because its Validate step may clear wrongly typed saved textures.
	// The texture is then read from the saved map, not from the sheet.
	GetProperties();
	const VorlanPropertySheet::TexEnvMap::const_iterator found = m_SavedProperties.m_TexEnvs.find(name);
	return found != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(found->second.m_Texture) : nullptr;
}

Vector2f Material::GetTextureScale(Name name) const
{
	// Reads the saved map without building the sheet; an unsaved name gives scale (1, 1).
	const VorlanPropertySheet::TexEnvMap::const_iterator found = m_SavedProperties.m_TexEnvs.find(name);
	return found != m_SavedProperties.m_TexEnvs.end() ? found->second.m_Scale : Vector2f(1.0F, 1.0F);
}

Vector2f Material::GetTextureOffset(Name name) const
{
	const VorlanPropertySheet::TexEnvMap::const_iterator found = m_SavedProperties.m_TexEnvs.find(name);
	// An unsaved name gives offset (0, 0).
	return found != m_SavedProperties.m_TexEnvs.end() ? found->second.m_Offset : Vector2f(0.0F, 0.0F);
}

void Material::SetFloat(Name name, float value)
{
	DuvaveViz::PropertySheet& sheet = GetProperties();
	// Only a name already in the saved values is changed and marks the object dirty. An unsaved
	// name changes the built sheet alone, so the value is lost at the next rebuild.
	const VorlanPropertySheet::FloatMap::iterator found = m_SavedProperties.m_Floats.find(name);
	if (found != m_SavedProperties.m_Floats.end())
	{
		found->second = value;
		SetDirty();
	}
	// The sheet is written in both cases; in the tests, an undeclared name set here reads back
	// from it.
	sheet.SetFloat(name, value);
}

void Material::SetColor(Name name, const ColorRGBAf& color)
{
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::ColorMap::iterator found = m_SavedProperties.m_Colors.find(name);
	if (found != m_SavedProperties.m_Colors.end())
	{
		found->second = color;
		SetDirty();
	}
	// Stored in the sheet as the vector (r, g, b, a).
	sheet.SetVector(name, color.r, color.g, color.b, color.a);
}

void Material::SetColorIndexed(Name name, int component, float value)
{
	// Components 0 to 3 are r, g, b and a. Any other value returns before the sheet is built.
	AssertOrReturn(component >= 0 && component < 4);
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::ColorMap::iterator found = m_SavedProperties.m_Colors.find(name);
	if (found != m_SavedProperties.m_Colors.end())
	{
		// Pointers into the saved colour let the index pick a channel; for example, component 1
		// writes g.
		float* channels[4] = {&found->second.r, &found->second.g, &found->second.b, &found->second.a};
		*channels[component] = value;
		SetDirty();
	}
	sheet.SetVectorIndexed(name, component, value);
}

void Material::SetTexture(Name name, Texture* texture)
{
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::TexEnvMap::iterator found = m_SavedProperties.m_TexEnvs.find(name);
	if (found != m_SavedProperties.m_TexEnvs.end())
	{
		// Only a name already saved is changed; the sheet is written either way.
		found->second.m_Texture = texture;
		SetDirty();
	}
	sheet.SetTexture(name, texture);
}

void Material::SetTextureScale(Name name, const Vector2f& scale)
{
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::TexEnvMap::iterator found = m_SavedProperties.m_TexEnvs.find(name);
	if (found != m_SavedProperties.m_TexEnvs.end())
	{
		found->second.m_Scale = scale;
		SetDirty();
	}
	sheet.SetTextureScale(name, scale.x, scale.y);
}

void Material::SetTextureOffset(Name name, const Vector2f& offset)
{
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::TexEnvMap::iterator found = m_SavedProperties.m_TexEnvs.find(name);
	if (found != m_SavedProperties.m_TexEnvs.end())
	{
		found->second.m_Offset = offset;
		SetDirty();
	}
	sheet.SetTextureOffset(name, offset.x, offset.y);
}

void Material::SetTextureScaleAndOffsetIndexed(Name name, int index, float value)
{
	AssertOrReturn(index >= 0 && index < 4);
	DuvaveViz::PropertySheet& sheet = GetProperties();
	const VorlanPropertySheet::TexEnvMap::iterator found = m_SavedProperties.m_TexEnvs.find(name);
	if (found != m_SavedProperties.m_TexEnvs.end())
	{
		// Indices 0 and 1 are scale x and y, and 2 and 3 are offset x and y. For example, index 3
		// writes the offset's y.
		float* values[4] = {&found->second.m_Scale.x, &found->second.m_Scale.y, &found->second.m_Offset.x, &found->second.m_Offset.y};
		*values[index] = value;
		SetDirty();
	}
	sheet.SetTextureScaleAndOffsetIndexed(name, index, value);
}

void Material::SetMatrix(Name name, const Matrix4x4f& matrix)
{
	// Matrices and rotations live only in the built sheet and are not saved, so a rebuild drops
	// them.
	GetProperties().SetMatrix(name, matrix);
}

void Material::SetTextureRotation(Name name, float degrees)
{
	GetProperties().SetTextureRotation(name, degrees);
}

void Material::SetShader(Shader* shader)
{
	// Leaves the old shader's user list first; BuildProperties links the node into the new
	// shader's list.
	m_ShaderUserNode.RemoveFromList();
	if (shader != nullptr)
	{
		m_Shader = shader;
		// As the tests show, AddProperties does not overwrite, so values saved under the old
		// shader stay and only new names take the shader's defaults.
		m_SavedProperties.AddProperties(shader->GetDefaultProperties());
		BuildProperties();
		// A shader that needs a render texture turns on the image filters' render-to-texture path.
		if (shader->GetNeedsRenderTexture())
			ImageFilters::SetRender2TextureRequired(true);
		SetDirty();
	}
	else
	{
		// With null, the built sheet is kept as it is, and the queue comes from the default
		// shader.
		m_Shader = nullptr;
		SetDirty();
		UpdateRenderQueue(*Shader::GetDefault());
	}
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
	// Hide flags, name and shader are set first. The sheet is then built at once, so the queue
	// already follows the shader (3000 for the test shader).
	Material* material = static_cast<Material*>(Object::Produce(ClassID::kMaterial));
	material->SetHideFlags(hideFlags);
	material->SetName(shader.GetName());
	// Assigned directly, skipping SetShader's dirty mark and its render-texture check.
	material->m_Shader = &shader;
	material->m_SavedProperties.AddProperties(shader.GetDefaultProperties());
	material->BuildProperties();
	return material;
}

Material* Material::CreateMaterial(const char* shaderText, int hideFlags)
{
	Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
	// The new shader takes the same hide flags, and its name becomes the material's name in the
	// overload above.
	shader->SetHideFlags(hideFlags);
	shader->SetScript(shaderText);
	return CreateMaterial(*shader, hideFlags);
}

Material* Material::CreateMaterial(const Material& source, int hideFlags)
{
	Material* material = static_cast<Material*>(Object::Produce(ClassID::kMaterial));
	material->SetHideFlags(hideFlags);
	material->SetName(source.GetName());
	material->m_Shader = source.m_Shader;
	// The copy's saved values start from the source's saved values; the source's built sheet is
	// not copied, and a new one is built.
	material->m_SavedProperties.AddProperties(source.m_SavedProperties);
	material->BuildProperties();
	return material;
}

Material* Material::GetDefault()
{
	if (gDefaultMaterial == nullptr)
	{
		// Produced without a shader, so it draws with the default shader and has no built sheet
		// until first used.
		gDefaultMaterial = static_cast<Material*>(Object::Produce(ClassID::kMaterial));
		gDefaultMaterial->SetHideFlags(kHideAndDontSave);
	}
	return gDefaultMaterial;
}

Material* Material::GetInstantiatedMaterial(Material* shared, Object& owner)
{
	if (shared == nullptr)
		shared = static_cast<Material*>(GetBuiltinResourceManager().GetResource(ClassID::kMaterial, "Default-Diffuse.mat", 0));
	AssertOrReturn(shared != nullptr, nullptr);
	// A material the owner already owns is returned as is, so repeated calls, or passing the
	// instance back, give one instance per owner.
	if (shared->m_Owner == owner.GetInstanceID())
		return shared;
	// An instance made outside play mode is logged as an error against the owner.
	if (!gIsWorldPlaying)
		DebugStringToFile("Instantiating material due to calling renderer.material during edit mode. This will leak materials into the scene. Please use renderer.sharedMaterial instead.", 0, kMaterialFile, 0, kError, &owner);

	Material* instance = static_cast<Material*>(Object::Produce(ClassID::kMaterial));
	instance->SetName(shared->GetName() + " (Instance)");
	instance->m_Shader = shared->m_Shader;
	instance->m_Owner = owner.GetInstanceID();
	// The built sheet is copied when the shared material has one; otherwise the instance builds
	// its own on first use.
	if (shared->m_Properties != nullptr)
		instance->m_Properties = new DuvaveViz::PropertySheet(*shared->m_Properties);
	// The saved values are copied whole, so later edits to the instance leave the shared material
	// as it was.
	instance->m_SavedProperties = shared->m_SavedProperties;
	if (Shader* shader = instance->m_Shader)
	{
		// Joins the shader's users only when it has a sheet, as BuildProperties does.
		if (instance->m_Properties != nullptr)
			shader->AddMaterialUser(*instance, instance->m_ShaderUserNode);
	}
	// Copied because no build or AwakeFromLoad refreshes them on this path.
	instance->m_RenderQueue = shared->m_RenderQueue;
	instance->m_IgnoreProjector = shared->m_IgnoreProjector;
	return instance;
}
IMPLEMENT_OBJECT_SERIALIZE(Material)
}
