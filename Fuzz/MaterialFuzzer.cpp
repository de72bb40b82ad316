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
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const TypeTree& MaterialTypeTree()
{
	static const TypeTree tree = [] {
		TypeTree generated;
		Object* material = Object::Produce(ClassID::kMaterial);
		GenerateTypeTree(*material, &generated, 0);
		DestroyObject(material);
		return generated;
	}();
	return tree;
}

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		DuvaveViz::InitDuvaveViz();
		Shader* shader = static_cast<Shader*>(Object::Produce(ClassID::kShader, kMaterialFuzzShaderID));
		shader->SetScript(kMaterialFuzzShaderText);
		// Lives as long as the process, like the shader: inputs reference both.
		static Texture2D* const texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D, kMaterialFuzzTextureID));
		texture->InitTexture(2, 2, kTexFormatARGB32);
		MaterialTypeTree();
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
	std::vector<unsigned char> bytes(data + 1, data + size);
	const int byteCount = static_cast<int>(bytes.size());
	MemoryCacherRead cacher(bytes.data(), byteCount);

	Vorlan::Material* material = static_cast<Vorlan::Material*>(Object::Produce(ClassID::kMaterial));
	if ((options & kMaterialFuzzTypeTreeReader) != 0)
	{
		SafeBinaryRead reader;
		reader.CacheBegin(cacher, 0, byteCount, MaterialTypeTree(), 0);
		material->VirtualRedirectTransfer(reader);
		reader.CacheEnd();
	}
	else
	{
		StreamedBinaryRead<false> reader;
		reader.m_Cache.InitRead(cacher, 0, byteCount);
		material->VirtualRedirectTransfer(reader);
		reader.m_Cache.End();
	}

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
