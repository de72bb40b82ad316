#pragma once
// What the image decoding fuzz targets share: the object model, and a
// graphics device over a GL that does nothing (but says every texture
// exists, so that sampler settings are applied too), so that decoded
// textures are uploaded the way the engine uploads them.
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
