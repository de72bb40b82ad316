// Feeds a texture's stored bytes to the streamed reader (either byte order)
// or the type-tree reader: the texture reads its fields and pixels, builds
// its power-of-two copies (decoding compressed pixels), and on waking uploads
// every level and applies its sampler settings through a graphics device over
// a GL that does nothing, which still converts and decodes each level. Then a pixel and a scaled image are
// read from it. Whatever the bytes, nothing may be read or written outside
// the texture's buffers, and memory stays in proportion to the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/Texture2DFuzzInput.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
// A GL that does nothing but says every texture exists, so that the
// sampler settings are applied as well.
const GLESFunctions& FuzzGLFunctions()
{
	static const GLESFunctions functions = [] {
		GLESFunctions table = GetNullGLESFunctions();
		table.glIsTexture = [](GLuint) -> GLboolean { return GL_TRUE; };
		return table;
	}();
	return functions;
}

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(FuzzGLFunctions()));
		GeneratedTypeTree<ClassID::kTexture2D>();
		return true;
	}();
	(void)initialized;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 20))
		return 0;
	const int options = data[0];
	std::vector<UInt8> bytes(data + 1, data + size);
	const bool swapped = (options & kTexture2DFuzzSwapped) != 0;

	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	ReadStoredObject<ClassID::kTexture2D>(*texture, bytes, (options & kTexture2DFuzzTypeTreeReader) != 0, swapped);

	texture->AwakeFromLoad(kDidLoadFromDisk);
	texture->GetPixel(0, 1, 1);
	Image scaled(8, 8, kTexFormatRGBA32);
	texture->ExtractImage(&scaled, 0);
	DestroyObject(texture);
	return 0;
}
