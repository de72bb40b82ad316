// Feeds a material's stored bytes to the streamed reader or the type-tree
// reader, then loads it as the player does: it wakes, builds its property
// sheet from its shader (validating the saved textures against the declared
// kinds and assigning the saved values), is read through its getters and
// applies its pass on a device over a GL that does nothing. Whatever the
// bytes, nothing may be read or written outside the material's and sheets'
// memory, and a reference to an object of another class stays unresolved.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Fuzz/MaterialFuzzInput.h"
#include "Fuzz/NullDeviceFuzzSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelOverNullDevice();
		DuvaveViz::InitDuvaveViz();
		// Both live as long as the process, held here: inputs reference
		// them, and no input may be the last holder of either.
		static Shader* const shader = static_cast<Shader*>(Object::Produce(ClassID::kShader, kMaterialFuzzShaderID));
		shader->SetScript(kMaterialFuzzShaderText);
		static Texture2D* const texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D, kMaterialFuzzTextureID));
		texture->InitTexture(2, 2, kTexFormatARGB32);
		GeneratedTypeTree<ClassID::kMaterial>();
		return true;
	}();
	(void)initialized;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 16))
		return 0;
	const int options = data[0];
	std::vector<UInt8> bytes(data + 1, data + size);

	Vorlan::Material* material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	if ((options & kMaterialFuzzTypeTreeReader) != 0)
		SafeReadObject(*material, GeneratedTypeTree<ClassID::kMaterial>(), bytes);
	else
		StreamedReadObject(*material, bytes);

	material->AwakeFromLoad(kDidLoadFromDisk);
	const DuvaveViz::FastPropertyName mainTex("_MainTex");
	material->GetColor(DuvaveViz::FastPropertyName("_Color"));
	material->GetTexture(mainTex);
	material->GetTextureScale(mainTex);
	material->SetPass(0);
	material->SetPass(material->GetPassCount());
	DestroyObject(material);
	return 0;
}
