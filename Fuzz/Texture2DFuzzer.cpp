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
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

namespace
{
const TypeTree& TextureTypeTree()
{
	static const TypeTree tree = [] {
		TypeTree generated;
		Object* texture = Object::Produce(ClassID::kTexture2D);
		GenerateTypeTree(*texture, &generated, 0);
		DestroyObject(texture);
		return generated;
	}();
	return tree;
}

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
		TextureTypeTree();
		return true;
	}();
	(void)initialized;
}

template<bool kSwap>
void ReadStreamed(Texture2D& texture, MemoryCacherRead& cacher, int size)
{
	StreamedBinaryRead<kSwap> reader;
	reader.m_Cache.InitRead(cacher, 0, size);
	texture.VirtualRedirectTransfer(reader);
	reader.m_Cache.End();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 20))
		return 0;
	const int options = data[0];
	std::vector<unsigned char> bytes(data + 1, data + size);
	const int byteCount = static_cast<int>(bytes.size());
	MemoryCacherRead cacher(bytes.data(), byteCount);
	const bool swapped = (options & kTexture2DFuzzSwapped) != 0;

	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	if ((options & kTexture2DFuzzTypeTreeReader) != 0)
	{
		SafeBinaryRead reader;
		reader.CacheBegin(cacher, 0, byteCount, TextureTypeTree(), swapped ? kSwapEndianess : 0);
		texture->VirtualRedirectTransfer(reader);
		reader.CacheEnd();
	}
	else if (swapped)
		ReadStreamed<true>(*texture, cacher, byteCount);
	else
		ReadStreamed<false>(*texture, cacher, byteCount);

	texture->AwakeFromLoad(kDidLoadFromDisk);
	texture->GetPixel(0, 1, 1);
	Image scaled(8, 8, kTexFormatRGBA32);
	texture->ExtractImage(&scaled, 0);
	DestroyObject(texture);
	return 0;
}
