#pragma once
// The shader asset: a text asset whose text is shader-language source. The
// text is parsed when the asset loads or its text is replaced; a text that
// cannot be used (syntax error, build error, failed link, no subshader this
// device can run) leaves the asset on the shared parsed "Default" shader, so
// every object still draws. The asset also keeps the saved values of its
// properties and static properties, the materials that use it (to push
// static property changes to them) and its shadow caster and collector
// passes. Main thread only.
#include <string>
#include <type_traits>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/Geometry/Color.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Shaders/VorlanPropertySheet.h"
#include "Runtime/Utilities/LinkedList.h"

class Texture;
namespace DuvaveViz
{
class IntShader;
class Pass;
class PropertySheet;
}
namespace Vorlan
{
class Material;
}

class Shader : public TextAsset
{
	REGISTER_DERIVED_CLASS(Shader, TextAsset)
	DECLARE_OBJECT_SERIALIZE(Shader)

	// On the shared parsed default shader (parsed by the first asset
	// constructed), not yet needing a parse.
	explicit Shader(ObjectCreationMode mode);
	~Shader() override;

	// Parses the loaded text.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// Replaces the text and parses it; false when the text fell back to the
	// default shader.
	bool SetScript(const std::string& script) override;

	// Points the asset at the parse of text (the shared default when it
	// fails). Does not release the previous parse: its callers do.
	void Parse(const std::string& text);
	// Reads the parsed shader's queue, tags and sheets into the asset.
	void PostLoad();

	// False while the asset draws with the shared default shader.
	bool IsSupported() const;
	// The name written in the text ("Default" after a failure); the asset's
	// own name for data older than 2.1a1.
	const std::string& GetName() const override;

	// Applies pass passIndex of subshader subshaderIndex. False, applying
	// nothing, when either index is out of range or the pass cannot draw.
	bool SetPass(int subshaderIndex, int passIndex);
	// The channel assignment of the pass applied last.
	const DuvaveViz::ChannelAssigns& GetChannels() const;
	// The vertex channels subshader subshaderIndex reads; 0 out of range.
	UInt32 GetSourceChannelsMask(int subshaderIndex) const;
	std::string GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue) const;
	// The index of the first subshader whose tag holds exactly value; -1.
	int GetSubShaderWithTagValue(const std::string& tag, const std::string& value) const;
	// A new sheet of the declared properties' defaults (the caller owns it).
	DuvaveViz::PropertySheet* MakeProperties() const;
	int GetPassCount(int subshaderIndex = 0) const;
	int GetSubShaderCount() const;
	bool GetNeedsRenderTexture() const;

	void BecameVisible();
	void BecameInvisible();

	// Builds the material's sheet when missing, writes the static sheet into
	// it and links the node into the user list.
	void AddMaterialUser(Vorlan::Material& material, ListNode<Vorlan::Material*>& node);

	float GetStaticFloat(const std::string& name) const;
	ColorRGBAf GetStaticColor(const std::string& name) const;
	Texture* GetStaticTexture(const std::string& name) const;
	void SetStaticFloat(const std::string& name, float value);
	void SetStaticColor(const std::string& name, const ColorRGBAf& color);
	void SetStaticTexture(const std::string& name, Texture* texture);

	DuvaveViz::IntShader* GetIntShader() const { return m_Shader; }
	// Parses the text again when the parse was dropped by DeleteAllShaders.
	DuvaveViz::IntShader* GetParsedShader();
	bool GetNeedsParsing() const { return m_NeedsParsing; }
	DuvaveViz::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
	DuvaveViz::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
	const VorlanPropertySheet& GetDefaultProperties() const { return m_DefaultProperties; }
	const VorlanPropertySheet& GetStaticProperties() const { return m_StaticProperties; }

	// The built-in default asset, made on the first call (hide flags 13).
	static Shader* GetDefault();
	// Drops the parse of every live shader asset (their IDs into ids).
	static void DeleteAllShaders(std::vector<int>& ids);
	// Parses the listed assets again, except the built-in default.
	static void RecreateAllShaders(const std::vector<int>& ids);
	static void ReloadAllShaders();
	static int GetGlobalMaximumShaderLOD();
	// A different value chooses the subshader of every live shader again.
	static void SetGLobalMaximumShaderLOD(int lod);

	// The asset and subshader of the pass applied last.
	static Shader* s_CurrentShader;
	static int s_CurrentSubshaderIndex;

private:
	void ReleaseParsedShader();
	// Visits "usedScriptsPPtrHack", the text assets the text includes (from
	// the shader name map), and, when the text names a fallback,
	// "m_Fallback", the shader of that name (0 when the map has none). The
	// functor's answers are dropped: neither is stored.
	void TransferTextDependencies(RemapPPtrTransfer& transfer);

	bool m_NeedsParsing = false;
	DuvaveViz::IntShader* m_Shader = nullptr;
	DuvaveViz::Pass* m_ShadowCasterPass = nullptr;
	DuvaveViz::Pass* m_ShadowCollectorPass = nullptr;
	VorlanPropertySheet m_DefaultProperties;
	VorlanPropertySheet m_StaticProperties;
	List m_MaterialUsers;
};

// The TextAsset fields, then "m_DefaultProperties" and "m_StaticProperties".
// Reference remapping also visits the assets the text depends on, which are
// not stored with the shader.
template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_DefaultProperties, "m_DefaultProperties", kNoTransferMetaFlags);
	transfer.Transfer(m_StaticProperties, "m_StaticProperties", kNoTransferMetaFlags);
	if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
		TransferTextDependencies(transfer);
}

// The first pass (subshaders, then passes, in order) whose "LIGHTMODE" tag
// names lightMode, ignoring case; null.
DuvaveViz::Pass* FindLightModePass(DuvaveViz::IntShader& shader, int lightMode);
// Destroys the shared parsed default shader (at engine shutdown).
void CleanupShaders();
// Whether the asset's parse is the shared default one.
bool IsDefaultParsedShader(const DuvaveViz::IntShader* shader);
