#pragma once
// What the image decoding fuzz targets share: the object model, and a
// graphics device over a GL that does nothing (but says every texture
// exists, so that sampler settings are applied too), so that decoded
// textures are uploaded the way the engine uploads them.
#include <cstddef>
#include <cstring>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"

inline void InitializeImageFuzzing()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		static const GLESFunctions functions = [] {
			GLESFunctions table = GetNullGLESFunctions();
			table.glIsTexture = [](GLuint) -> GLboolean { return GL_TRUE; };
			return table;
		}();
		SetGfxDevice(new GfxDevice(functions));
		return true;
	}();
	(void)initialized;
}

inline Texture2D* MakeFuzzTexture()
{
	return static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
}

// Pictures of more than this many pixels are left out by the fuzz targets:
// a few bytes may declare one of up to 10000 x 10000 pixels, whose decoding
// runs the same code as a small one's for seconds.
const UInt64 kLargestFuzzPicture = 1u << 20;

// Whether the bytes start as a PNG whose header (the first chunk, at byte
// 16) declares more than kLargestFuzzPicture pixels.
inline bool IsLargePng(const UInt8* data, size_t size)
{
	static const UInt8 kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	if (size < 24 || std::memcmp(data, kSignature, 8) != 0)
		return false;
	auto read = [&](size_t at) { return static_cast<UInt64>(data[at]) << 24 | static_cast<UInt64>(data[at + 1]) << 16 | static_cast<UInt64>(data[at + 2]) << 8 | data[at + 3]; };
	return read(16) * read(20) > kLargestFuzzPicture;
}
