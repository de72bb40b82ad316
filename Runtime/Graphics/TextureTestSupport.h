#pragma once
// Test support for the texture classes: a fixture that brings the object
// model up and installs a graphics device over a recording GL table, whose
// glTexImage2D also keeps a copy of every uploaded level's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/LogCapture.h"

// A new RGBA texture whose texel at (x, y) (y = 0 the bottom row) is
// colour(x, y), uploaded and point-filtered; the caller destroys it.
inline Texture2D* MakePointFilteredTexture(int width, int height, const std::function<ColorRGBAf(int, int)>& colour)
{
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1));
	std::vector<ColorRGBAf> pixels;
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
			pixels.push_back(colour(x, y));
	}
	texture->SetPixels(0, 0, width, height, static_cast<int>(pixels.size()), pixels.data(), 0);
	texture->UpdateImageData();
	texture->SetFilterMode(kTexFilterNearest);
	return texture;
}

// One level handed to glTexImage2D, with its pixels.
struct CapturedTexImage
{
	int level;
	GLenum internalFormat;
	int width;
	int height;
	GLenum format;
	GLenum type;
	std::vector<UInt8> pixels;
};

class TextureUploadCapture
{
public:
	static std::vector<CapturedTexImage>& Images()
	{
		static std::vector<CapturedTexImage> images;
		return images;
	}

	// Records the call through the recorder's own function, then copies the
	// pixels (tightly packed: the upload sets an unpack alignment of 1).
	static void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
	{
		if (ms_Record != nullptr)
			ms_Record(target, level, internalFormat, width, height, border, format, type, pixels);
		CapturedTexImage image{ level, static_cast<GLenum>(internalFormat), width, height, format, type, {} };
		const size_t bytes = static_cast<size_t>(width) * height * BytesPerPixel(format, type);
		const UInt8* p = static_cast<const UInt8*>(pixels);
		image.pixels.assign(p, p + bytes);
		Images().push_back(image);
	}

	static size_t BytesPerPixel(GLenum format, GLenum type)
	{
		if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT)
			return 2;
		switch (format)
		{
			case GL_ALPHA:
				return 1;
			case GL_RGB:
				return 3;
			default:
				return 4;
		}
	}

	static inline decltype(&::glTexImage2D) ms_Record = nullptr;
};

// The object model, with a device over a recording, capturing GL table
// installed as the graphics device while the test runs (the recorder
// emptied after the device's construction).
class TextureDeviceTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		m_Table = m_GL.Table();
		TextureUploadCapture::ms_Record = m_Table.glTexImage2D;
		m_Table.glTexImage2D = &TextureUploadCapture::glTexImage2D;
		SetGfxDevice(new GfxDevice(m_Table));
		m_GL.Clear();
		TextureUploadCapture::Images().clear();
	}
	void TearDown() override { SetGfxDevice(nullptr); }

	std::vector<std::string> Take() { return m_GL.TakeCalls(); }
	// The recorded calls of one GL function.
	std::vector<std::string> CallsOf(const std::string& function) const
	{
		std::vector<std::string> calls;
		for (const std::string& call : m_GL.Calls())
		{
			if (call.compare(0, function.size() + 1, function + "(") == 0)
				calls.push_back(call);
		}
		return calls;
	}
	static std::vector<CapturedTexImage>& Uploads() { return TextureUploadCapture::Images(); }

	GLESRecorder m_GL;
	GLESFunctions m_Table;
};

// An object of class T made by class ID, destroyed with the holder.
template<class T>
class ScopedObject
{
public:
	ScopedObject() : m_Object(static_cast<T*>(Object::Produce(T::kClassID))) {}
	~ScopedObject() { DestroyObject(m_Object); }
	ScopedObject(const ScopedObject&) = delete;
	ScopedObject& operator=(const ScopedObject&) = delete;

	T* operator->() const { return m_Object; }
	T& operator*() const { return *m_Object; }
	T* Get() const { return m_Object; }

private:
	T* m_Object;
};
