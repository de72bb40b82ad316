#pragma once
// The material: a shader with values for its properties. It keeps the saved
// values (serialized, edited by scripts) and a built runtime sheet made from
// the shader's defaults overlaid with the saved values, which the shader
// library reads while a pass is applied. Renderers draw with a material by
// applying each of its passes. Main thread only.
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VorlanPropertySheet.h"
#include "Runtime/Utilities/LinkedList.h"

class Shader;
class Texture;
namespace DuvaveViz
{
class PropertySheet;
}

namespace Vorlan
{
class Material : public NamedObject
{
	REGISTER_DERIVED_CLASS(Material, NamedObject)
	DECLARE_OBJECT_SERIALIZE(Material)

	explicit Material(ObjectCreationMode mode);
	~Material() override;

	void Reset() override;
	// Drops the built sheet; refreshes the queue and projector flag.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Applies pass pass of subshader 0 of the shader (the default shader
	// without one). False when the pass does not exist or cannot draw.
	bool SetPass(int pass);
	// Applies a pass of another shader with this material's properties.
	bool SetPassWithShader(int pass, Shader* shader, int subshader);
	static void GetCurrentState(Material*& material, Shader*& shader, int& subshader, int& pass);
	int GetPassCount() const;
	// The shader, or the default shader when none is set.
	Shader* GetShader() const;
	Shader* GetShaderPtr() const { return m_Shader; }
	std::string GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const;
	bool GetRequiresRenderToTexture() const;
	void BecameVisible();
	void BecameInvisible();

	typedef DuvaveViz::FastPropertyName Name;
	bool HasProperty(Name name);
	float GetFloat(Name name);
	ColorRGBAf GetColor(Name name);
	const Matrix4x4f& GetMatrix(Name name);
	Texture* GetTexture(Name name);
	Vector2f GetTextureScale(Name name) const;
	Vector2f GetTextureOffset(Name name) const;
	void SetFloat(Name name, float value);
	void SetColor(Name name, const ColorRGBAf& color);
	void SetColorIndexed(Name name, int component, float value);
	void SetTexture(Name name, Texture* texture);
	void SetTextureScale(Name name, const Vector2f& scale);
	void SetTextureOffset(Name name, const Vector2f& offset);
	// Index 0, 1: the scale; 2, 3: the offset.
	void SetTextureScaleAndOffsetIndexed(Name name, int index, float value);
	void SetMatrix(Name name, const Matrix4x4f& matrix);
	void SetTextureRotation(Name name, float degrees);

	void SetShader(Shader* shader);
	// Remakes the built sheet from the shader's defaults and saved values.
	void BuildProperties();
	// Drops the built sheet and leaves the shader's user list.
	void ClearProperties();
	// The built sheet, built when missing.
	DuvaveViz::PropertySheet& GetProperties();
	// Replaces the built sheet with a copy of sheet (which may be this
	// material's own); the saved values stay as they are.
	void ReplaceBuiltProperties(const DuvaveViz::PropertySheet& sheet);
	bool HasBuiltProperties() const { return m_Properties != nullptr; }

	int GetRenderQueue() const { return m_RenderQueue; }
	void SetRenderQueue(int queue) { m_RenderQueue = queue; }
	int GetOwner() const { return m_Owner; }
	bool GetIgnoreProjector() const { return m_IgnoreProjector; }
	VorlanPropertySheet& GetSavedProperties() { return m_SavedProperties; }

	static Material* CreateMaterial(Shader& shader, int hideFlags);
	static Material* CreateMaterial(const char* shaderText, int hideFlags);
	static Material* CreateMaterial(const Material& source, int hideFlags);
	// A material without a shader, hide flags 13, kept for the whole run.
	static Material* GetDefault();
	// The owner's own copy of shared (the built-in "Default-Diffuse.mat" for
	// null), made on the first call for that owner.
	static Material* GetInstantiatedMaterial(Material* shared, Object& owner);

private:
	void UpdateRenderQueue(const Shader& shader);
	void SaveIfPresentFloat(Name name, float value);

	PPtr<Shader> m_Shader;
	DuvaveViz::PropertySheet* m_Properties = nullptr;
	int m_RenderQueue = 2000;
	int m_Owner = 0;
	VorlanPropertySheet m_SavedProperties;
	bool m_IgnoreProjector = false;
	ListNode<Material*> m_ShaderUserNode;
};

// Version 3: the name, "m_Shader", "m_SavedProperties" (read by type tree
// only from version 3).
template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(3);
	// Copying materials keeps the shader they draw with.
	transfer.Transfer(m_Shader, "m_Shader", kKeepReferenceWhenCopying);
	if constexpr (requires { transfer.IsCurrentVersion(); })
	{
		// A material stored before version 3 keeps empty saved properties.
		if (transfer.IsReading() && !transfer.IsCurrentVersion())
			return;
	}
	transfer.Transfer(m_SavedProperties, "m_SavedProperties", kNoTransferMetaFlags);
}

// The material pass applied last.
extern Material* s_CurrentMaterial;
extern Shader* s_CurrentShader;
extern int s_CurrentSubshaderIndex;
extern int s_CurrentPassIndex;
}
