// The native side of the internal calls of VorlanEngine.Material, Shader and
// MaterialPropertyBlock.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <mono/utils/mono-publib.h>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "External/duvaveviz/Library/TexEnv.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Export/Generated/GraphicsBindingSupport.h"
#include "Runtime/Export/Generated/MonoMaterialPropertyBlock.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Bit 31 of a material's queue word: the queue was set from a script, so
// building the material's properties keeps it.
const UInt32 kScriptQueueBit = 0x80000000U;

// Returns the scene-level global property sheet. Every global setter below goes through it and
// does nothing when it is null.
DuvaveViz::GlobalPropertySheet* GlobalSheet()
{
	return DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetScene);
}

// The texture environment of a global texture property; null when the
// scene sheet has none of that name.
DuvaveViz::TexEnv* GlobalTexEnv(MonoString* name)
{
	DuvaveViz::GlobalPropertySheet* sheet = GlobalSheet();
	// Script names become FastPropertyName lookups. A missing sheet and a missing texture property
	// both give null, so callers need only one check.
	return sheet != nullptr ? sheet->GetTexEnv(MonoStringToProperty(name)) : nullptr;
}

// The block of a managed MaterialPropertyBlock; raises
// System.NullReferenceException (and returns null) once it was destroyed.
MonoMaterialPropertyBlock* LiveBlock(MonoObject* self)
{
	MonoMaterialPropertyBlock* block = GetScriptPropertyBlock(self);
	// A null self raises with an empty message and a destroyed block raises with the message
	// below. Either way the caller gets null back and must skip its work.
	if (block == nullptr)
		RaiseNullException(self == nullptr ? std::string() : std::string("The MaterialPropertyBlock has been destroyed."));
	return block;
}
}

// ---------------------------------------------------------------------------
// Material

void Material_CUSTOM_Internal_CreateWithString(MonoObject* self, MonoString* contents)
{
	// The managed string is copied into a std::string that lives until CreateMaterial returns, so
	// c_str stays valid for the whole call.
	const std::string text = MonoStringToCpp(contents);
	// The new material becomes the native object behind self. The trailing 0 is passed the same
	// way by all three constructors.
	SetWrappedPtr(self, Vorlan::Material::CreateMaterial(text.c_str(), 0));
}

void Material_CUSTOM_Internal_CreateWithShader(MonoObject* self, Reference<Shader> shader)
{
	// With a null or destroyed shader nothing is wrapped, so self is left as it was.
	if (Shader* source = shader.GetReference())
		SetWrappedPtr(self, Vorlan::Material::CreateMaterial(*source, 0));
}

void Material_CUSTOM_Internal_CreateWithMaterial(MonoObject* self, Reference<Vorlan::Material> source)
{
	// Copies from an existing material. A missing source leaves self as it was, as in the shader
	// case.
	if (Vorlan::Material* material = source.GetReference())
		SetWrappedPtr(self, Vorlan::Material::CreateMaterial(*material, 0));
}

MonoObject* Material_GetShader(Reference<Vorlan::Material> self)
{
	Vorlan::Material* material = self.GetReference();
	// Null for a destroyed material; otherwise the material's shader as its managed wrapper.
	return material != nullptr ? ObjectToMonoObjectImpl(material->GetShader()) : nullptr;
}

// A shader that cannot be resolved leaves the material on the default
// shader.
void Material_SetShader(Reference<Vorlan::Material> self, MonoObject* value)
{
	// A destroyed material ignores the call.
	if (Vorlan::Material* material = self.GetReference())
		material->SetShader(ResolveWrapperAs<Shader>(value));
}

int Material_GetPassCount(Reference<Vorlan::Material> self)
{
	Vorlan::Material* material = self.GetReference();
	// 0 for a destroyed material, so a script loop over the passes runs no times.
	return material != nullptr ? material->GetPassCount() : 0;
}

int Material_Get_Custom_PropRenderQueue(Reference<Vorlan::Material> self)
{
	// Reads back the queue without bit 31. A queue of 3000 set from script is stored as 0x80000BB8
	// and returned as 3000.
	Vorlan::Material* material = self.GetReference();
	return material != nullptr ? static_cast<int>(static_cast<UInt32>(material->GetRenderQueue()) & ~kScriptQueueBit) : 0;
}

void Material_Set_Custom_PropRenderQueue(Reference<Vorlan::Material> self, int value)
{
	// Every script write sets bit 31. For example, 2000 is stored as 0x800007D0, and the getter
	// above strips the bit again.
	if (Vorlan::Material* material = self.GetReference())
		material->SetRenderQueue(static_cast<int>(static_cast<UInt32>(value) | kScriptQueueBit));
}

MonoBoolean Material_CUSTOM_HasProperty(Reference<Vorlan::Material> self, MonoString* propertyName)
{
	Vorlan::Material* material = self.GetReference();
	// False for a destroyed material as well as for a name the material lacks.
	return material != nullptr && material->HasProperty(MonoStringToProperty(propertyName));
}

// For a destroyed material the getters return zero values: 0, transparent black, a
// default-constructed matrix or null. The setters do nothing.
float Material_CUSTOM_GetFloat(Reference<Vorlan::Material> self, MonoString* propertyName)
{
	Vorlan::Material* material = self.GetReference();
	return material != nullptr ? material->GetFloat(MonoStringToProperty(propertyName)) : 0.0F;
}

void Material_CUSTOM_SetFloat(Reference<Vorlan::Material> self, MonoString* propertyName, float value)
{
	if (Vorlan::Material* material = self.GetReference())
		material->SetFloat(MonoStringToProperty(propertyName), value);
}

ColorRGBAf Material_CUSTOM_GetColor(Reference<Vorlan::Material> self, MonoString* propertyName)
{
	Vorlan::Material* material = self.GetReference();
	return material != nullptr ? material->GetColor(MonoStringToProperty(propertyName)) : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void Material_CUSTOM_SetColor(Reference<Vorlan::Material> self, MonoString* propertyName, const ColorRGBAf& color)
{
	if (Vorlan::Material* material = self.GetReference())
		material->SetColor(MonoStringToProperty(propertyName), color);
}

Matrix4x4f Material_CUSTOM_GetMatrix(Reference<Vorlan::Material> self, MonoString* propertyName)
{
	Vorlan::Material* material = self.GetReference();
	return material != nullptr ? material->GetMatrix(MonoStringToProperty(propertyName)) : Matrix4x4f();
}

void Material_CUSTOM_SetMatrix(Reference<Vorlan::Material> self, MonoString* propertyName, const Matrix4x4f& matrix)
{
	if (Vorlan::Material* material = self.GetReference())
		material->SetMatrix(MonoStringToProperty(propertyName), matrix);
}

MonoObject* Material_CUSTOM_GetTexture(Reference<Vorlan::Material> self, MonoString* propertyName)
{
	Vorlan::Material* material = self.GetReference();
	// The texture bound to the property, wrapped for the managed side; null when the material is
	// gone.
	return material != nullptr ? ObjectToMonoObjectImpl(material->GetTexture(MonoStringToProperty(propertyName))) : nullptr;
}

// Null (or a texture that cannot be resolved) unbinds the property.
void Material_CUSTOM_SetTexture(Reference<Vorlan::Material> self, MonoString* propertyName, MonoObject* texture)
{
	// The texture is resolved before the material is checked, so the argument is looked up even
	// when the call then does nothing.
	Texture* resolved = ResolveWrapperAs<Texture>(texture);
	if (Vorlan::Material* material = self.GetReference())
		material->SetTexture(MonoStringToProperty(propertyName), resolved);
}

void Material_CUSTOM_SetTextureScale(Reference<Vorlan::Material> self, MonoString* propertyName, const Vector2f& scale)
{
	if (Vorlan::Material* material = self.GetReference())
		material->SetTextureScale(MonoStringToProperty(propertyName), scale);
}

void Material_CUSTOM_SetTextureOffset(Reference<Vorlan::Material> self, MonoString* propertyName, const Vector2f& offset)
{
	if (Vorlan::Material* material = self.GetReference())
		material->SetTextureOffset(MonoStringToProperty(propertyName), offset);
}

void Material_CUSTOM_Internal_GetTextureScale(Reference<Vorlan::Material> self, MonoString* propertyName, Vector2f* output)
{
	// output is written only when the material exists. Otherwise the caller's Vector2f keeps the
	// value it had.
	if (Vorlan::Material* material = self.GetReference())
		*output = material->GetTextureScale(MonoStringToProperty(propertyName));
}

void Material_CUSTOM_Internal_GetTextureOffset(Reference<Vorlan::Material> self, MonoString* propertyName, Vector2f* output)
{
	// Same rule as the scale getter: with no material the output is left untouched.
	if (Vorlan::Material* material = self.GetReference())
		*output = material->GetTextureOffset(MonoStringToProperty(propertyName));
}

// Only the first subshader unless searching the fallbacks too; the default
// when no subshader has the tag.
MonoString* Material_CUSTOM_GetTag(Reference<Vorlan::Material> self, MonoString* tag, MonoBoolean searchFallbacks, MonoString* defaultValue)
{
	// Both strings are converted before the material check. A destroyed material returns null, not
	// the default value.
	const std::string name = MonoStringToCpp(tag);
	const std::string fallback = MonoStringToCpp(defaultValue);
	Vorlan::Material* material = self.GetReference();
	if (material == nullptr)
		return nullptr;
	return MonoStringNew(material->GetTag(name, searchFallbacks == 0, fallback));
}

// Sets up the lighting of a pass drawn from script with the material's main
// colour, then applies the pass; false (nothing applied) for a pass the
// shader does not have.
MonoBoolean Material_CUSTOM_SetPass(Reference<Vorlan::Material> self, int pass)
{
	Vorlan::Material* material = self.GetReference();
	if (material == nullptr)
		return false;
	// The setup runs before SetPass, and it runs even for a pass number the shader lacks. Only
	// SetPass's result reaches the script.
	HandlePassSetup(pass, *material);
	return material->SetPass(pass);
}

void Material_CUSTOM_CopyPropertiesFromMaterial(Reference<Vorlan::Material> self, Reference<Vorlan::Material> mat)
{
	Vorlan::Material* material = self.GetReference();
	if (material == nullptr)
		return;
	// Both materials must exist, or nothing changes. Self's built properties are then replaced
	// from the source's sheet.
	Vorlan::Material* source = mat.GetReference();
	if (source == nullptr)
		return;
	material->ReplaceBuiltProperties(source->GetProperties());
}

// Every float and vector property between start's and end's; t is clamped
// to 0..1 (NaN as 0).
void Material_CUSTOM_Lerp(Reference<Vorlan::Material> self, Reference<Vorlan::Material> start, Reference<Vorlan::Material> end, float t)
{
	// All three materials are resolved before anything is written, so a missing one leaves self
	// untouched.
	Vorlan::Material* from = start.GetReference();
	if (from == nullptr)
		return;
	DuvaveViz::PropertySheet& fromSheet = from->GetProperties();
	Vorlan::Material* to = end.GetReference();
	if (to == nullptr)
		return;
	DuvaveViz::PropertySheet& toSheet = to->GetProperties();
	Vorlan::Material* material = self.GetReference();
	if (material == nullptr)
		return;
	// For example, t = 1.5 becomes 1 and t = -0.2 becomes 0.
	const float clamped = t > 0.0F ? (t < 1.0F ? t : 1.0F) : 0.0F;
	material->GetProperties().LerpProperties(fromSheet, toSheet, clamped);
}

// ---------------------------------------------------------------------------
// Shader

MonoObject* Shader_CUSTOM_Find(MonoString* name)
{
	ScriptMapper* mapper = GetScriptMapperPtr();
	// The lookup by name goes through the script mapper; with no mapper the result is null.
	return mapper != nullptr ? ObjectToMonoObjectImpl(mapper->GetShader(MonoStringToCpp(name))) : nullptr;
}

int Shader_CUSTOM_PropertyToID(MonoString* name)
{
	// The ID is the index of the name's FastPropertyName. The MaterialPropertyBlock add calls
	// rebuild a FastPropertyName from such an index, so an ID from here names the same property
	// there.
	return MonoStringToProperty(name).index;
}

void Shader_CUSTOM_ClearAll()
{
	// Clearing is done by reloading every shader through Shader::ReloadAllShaders.
	Shader::ReloadAllShaders();
}

int Shader_Get_Custom_PropGlobalMaximumLOD()
{
	return Shader::GetGlobalMaximumShaderLOD();
}

void Shader_Set_Custom_PropGlobalMaximumLOD(int value)
{
	Shader::SetGLobalMaximumShaderLOD(value);
}

MonoBoolean Shader_IsSupported(Reference<Shader> self)
{
	Shader* shader = self.GetReference();
	// False for a destroyed shader.
	return shader != nullptr && shader->IsSupported();
}

int Shader_Get_Custom_PropMaximumLOD(Reference<Shader> self)
{
	Shader* shader = self.GetReference();
	// The LOD and the queue live on the parsed shader. A missing shader, or one with no parsed
	// form, reads as 0.
	DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
	return parsed != nullptr ? parsed->maximumLOD : 0;
}

void Shader_Set_Custom_PropMaximumLOD(Reference<Shader> self, int value)
{
	Shader* shader = self.GetReference();
	// Set only when a parsed shader exists; otherwise the value is dropped.
	if (DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr)
		parsed->SetMaximumShaderLOD(value);
}

int Shader_Get_Custom_PropRenderQueue(Reference<Shader> self)
{
	Shader* shader = self.GetReference();
	DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
	// Read straight from the parsed shader. No bit is masked here, unlike the material's queue
	// getter.
	return parsed != nullptr ? parsed->queue : 0;
}

float Shader_CUSTOM_GetStaticFloat(Reference<Shader> self, MonoString* propertyName)
{
	Shader* shader = self.GetReference();
	// Static properties are looked up by their plain string name, not through a FastPropertyName
	// as the material calls are.
	return shader != nullptr ? shader->GetStaticFloat(MonoStringToCpp(propertyName)) : 0.0F;
}

void Shader_CUSTOM_SetStaticFloat(Reference<Shader> self, MonoString* propertyName, float value)
{
	if (Shader* shader = self.GetReference())
		shader->SetStaticFloat(MonoStringToCpp(propertyName), value);
}

ColorRGBAf Shader_CUSTOM_GetStaticColor(Reference<Shader> self, MonoString* propertyName)
{
	Shader* shader = self.GetReference();
	return shader != nullptr ? shader->GetStaticColor(MonoStringToCpp(propertyName)) : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void Shader_CUSTOM_SetStaticColor(Reference<Shader> self, MonoString* propertyName, const ColorRGBAf& color)
{
	if (Shader* shader = self.GetReference())
		shader->SetStaticColor(MonoStringToCpp(propertyName), color);
}

MonoObject* Shader_CUSTOM_GetStaticTexture(Reference<Shader> self, MonoString* propertyName)
{
	Shader* shader = self.GetReference();
	return shader != nullptr ? ObjectToMonoObjectImpl(shader->GetStaticTexture(MonoStringToCpp(propertyName))) : nullptr;
}

void Shader_CUSTOM_SetStaticTexture(Reference<Shader> self, MonoString* propertyName, MonoObject* texture)
{
	// As for materials, the texture is resolved first. A null result is handed on to the shader as
	// it is.
	Texture* resolved = ResolveWrapperAs<Texture>(texture);
	if (Shader* shader = self.GetReference())
		shader->SetStaticTexture(MonoStringToCpp(propertyName), resolved);
}

void Shader_CUSTOM_SetGlobalFloat(MonoString* propertyName, float value)
{
	// Global setters write to the scene sheet and are skipped when there is none.
	if (DuvaveViz::GlobalPropertySheet* sheet = GlobalSheet())
		sheet->SetFloat(MonoStringToProperty(propertyName), value);
}

void Shader_CUSTOM_SetGlobalColor(MonoString* propertyName, const ColorRGBAf& color)
{
	// A colour is stored as a four-component vector in r, g, b, a order.
	if (DuvaveViz::GlobalPropertySheet* sheet = GlobalSheet())
		sheet->SetVector(MonoStringToProperty(propertyName), color.r, color.g, color.b, color.a);
}

void Shader_CUSTOM_SetGlobalMatrix(MonoString* propertyName, const Matrix4x4f& matrix)
{
	if (DuvaveViz::GlobalPropertySheet* sheet = GlobalSheet())
		sheet->SetMatrix(MonoStringToProperty(propertyName), matrix);
}

void Shader_CUSTOM_SetGlobalTexture(MonoString* propertyName, Reference<Texture> texture)
{
	// Unlike Material.SetTexture, a null or destroyed texture leaves the global property as it was
	// instead of unbinding it.
	Texture* resolved = texture.GetReference();
	if (resolved == nullptr)
		return;
	if (DuvaveViz::GlobalPropertySheet* sheet = GlobalSheet())
		sheet->SetTexture(MonoStringToProperty(propertyName), resolved);
}

// Only for a global texture property that exists, and only with one of the
// device's generation modes; anything else is ignored.
void Shader_CUSTOM_SetGlobalTexGenMode(MonoString* propertyName, int mode)
{
	// The range check comes before the cast, so only values from kTexGenNone to kTexGenCubeNormal
	// ever become a TexGenMode.
	if (mode < kTexGenNone || mode > kTexGenCubeNormal)
		return;
	if (DuvaveViz::TexEnv* environment = GlobalTexEnv(propertyName))
		environment->SetTexGen(static_cast<TexGenMode>(mode));
}

// The global texture property's texture matrix becomes the global matrix
// property of the second name.
void Shader_CUSTOM_SetGlobalTextureMatrixName(MonoString* propertyName, MonoString* matrixName)
{
	// Nothing changes when the scene sheet or the texture property is missing.
	DuvaveViz::TexEnv* environment = GlobalTexEnv(propertyName);
	if (environment == nullptr)
		return;
	environment->matrixName = MonoStringToProperty(matrixName);
	// Along with the new name, this one call clears the identity flag and raises the change count.
	environment->identityMatrix = false;
	++environment->changeCount;
}

void Shader_CUSTOM_EnableKeyword(MonoString* keyword)
{
	// The keyword is created from its name on each call and then enabled. DisableKeyword builds it
	// the same way before disabling it.
	keywords::Enable(keywords::Create(MonoStringToCpp(keyword)));
}

void Shader_CUSTOM_DisableKeyword(MonoString* keyword)
{
	keywords::Disable(keywords::Create(MonoStringToCpp(keyword)));
}

// ---------------------------------------------------------------------------
// MaterialPropertyBlock

void MaterialPropertyBlock_CUSTOM_InitBlock(MonoObject* self)
{
	// Unlike the other block calls, a null self raises with an empty message and stops here.
	if (self == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	// A block made for this object before is let go, not leaked.
	MonoMaterialPropertyBlock* previous = GetScriptPropertyBlock(self);
	// The new block is stored before the old one is released, so self never points at a released
	// block.
	SetScriptPropertyBlock(self, new MonoMaterialPropertyBlock());
	if (previous != nullptr)
		previous->Release();
}

// The object lets go of its block; holders of other references keep it.
// Destroying twice does nothing the second time.
void MaterialPropertyBlock_CUSTOM_DestroyBlock(MonoObject* self)
{
	MonoMaterialPropertyBlock* block = GetScriptPropertyBlock(self);
	if (block == nullptr)
		return;
	// self is cleared before Release, so once the block may be freed nothing reaches it through
	// self.
	SetScriptPropertyBlock(self, nullptr);
	block->Release();
}

void MaterialPropertyBlock_CUSTOM_Clear(MonoObject* self)
{
	// Empties the block's contents; the block itself stays attached to self.
	if (MonoMaterialPropertyBlock* block = LiveBlock(self))
		block->GetBlock().Clear();
}

namespace
{
// Rebuilds a property name from an ID that Shader.PropertyToID gave. The index is taken as given.
DuvaveViz::FastPropertyName PropertyOfID(int nameID)
{
	DuvaveViz::FastPropertyName name;
	name.index = nameID;
	return name;
}
}

// A record that does not fit is dropped; later ones that fit are added.
void MaterialPropertyBlock_CUSTOM_AddFloat(MonoObject* self, int nameID, float value)
{
	if (MonoMaterialPropertyBlock* block = LiveBlock(self))
		block->GetBlock().AddFloat(PropertyOfID(nameID), value);
}

void MaterialPropertyBlock_CUSTOM_AddVector(MonoObject* self, int nameID, const Vector4f& vector)
{
	// The components are copied into a plain four-float array in x, y, z, w order before the block
	// is looked up.
	const float value[4] = {vector.x, vector.y, vector.z, vector.w};
	if (MonoMaterialPropertyBlock* block = LiveBlock(self))
		block->GetBlock().AddVector(PropertyOfID(nameID), value);
}

void MaterialPropertyBlock_CUSTOM_AddColor(MonoObject* self, int nameID, const ColorRGBAf& color)
{
	// Colours also go in through AddVector, in r, g, b, a order. The block receives them exactly
	// as it would a Vector4 with the same numbers.
	const float value[4] = {color.r, color.g, color.b, color.a};
	if (MonoMaterialPropertyBlock* block = LiveBlock(self))
		block->GetBlock().AddVector(PropertyOfID(nameID), value);
}

void MaterialPropertyBlock_CUSTOM_AddMatrix(MonoObject* self, int nameID, const Matrix4x4f& matrix)
{
	if (MonoMaterialPropertyBlock* block = LiveBlock(self))
		block->GetBlock().AddMatrix(PropertyOfID(nameID), matrix);
}
