#pragma once
// Test support for text and screen overlays drawn on the shell's headless
// surface (320 x 480, RGB565): the built-in resources as the data builder
// makes them (the built-in font, its texture and material), loaded for each
// test and destroyed after it, a test scene, objects owned by the test, and
// the whole surface read back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/DataBuilder/BuiltinResources.h"
#include "Tools/DataBuilder/DataBuilder.h"

// The built-in resource file's bytes, built once for the program.
inline std::vector<UInt8>& BuiltinResourceBytes()
{
	static std::vector<UInt8> bytes = [] {
		std::vector<UInt8> written;
		DataBuilder builder;
		gGraphicsCaps.InitGLES();
		ContentFile& file = builder.AddFile(kResourcePath, kDefaultResourceFileName);
		BuildBuiltinResources(file);
		EXPECT_TRUE(builder.Write(file, &written));
		return written;
	}();
	return bytes;
}

class OverlayPixelTest : public HeadlessCameraTest
{
protected:
	void SetUp() override
	{
		std::vector<UInt8>& bytes = BuiltinResourceBytes();
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();
		m_Resources = std::make_unique<PathNamePersistentManager>(0, 2);
		m_Resources->LoadMemoryStream(kResourcePath, bytes.data(), static_cast<int>(bytes.size()));
		if (GetBuiltinResourceManager().GetResources().empty())
			GetBuiltinResourceManager().InitializeResources();
	}

	void TearDown() override
	{
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		if (m_Resources != nullptr)
		{
			std::set<long> loaded;
			m_Resources->GetLoadedObjectIDsAtPath(kResourcePath, &loaded);
			for (long id : loaded)
				DestroyObject(Object::IDToPointer(static_cast<int>(id)));
		}
		// The overlays' own shaders were made over this test's device.
		GUITexture::CleanupClass();
		HeadlessCameraTest::TearDown();
		m_Resources.reset();
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
	}

	template<class T>
	T& Own(Object* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<T*>(object);
	}

	// Every pixel of the surface, rows from the bottom.
	static std::vector<SurfacePixel> ReadSurface()
	{
		std::vector<GLushort> stored(320 * 480);
		glReadPixels(0, 0, 320, 480, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, stored.data());
		std::vector<SurfacePixel> pixels;
		pixels.reserve(stored.size());
		for (GLushort value : stored)
			pixels.push_back(SurfacePixel::FromStored(value));
		return pixels;
	}

	// The box of the pixels whose red channel is at least threshold; count
	// 0 when there are none.
	struct LitBox
	{
		int minX = 320, maxX = -1, minY = 480, maxY = -1, count = 0;
	};
	static LitBox FindLit(const std::vector<SurfacePixel>& pixels, int threshold = 128)
	{
		LitBox box;
		for (int y = 0; y < 480; ++y)
		{
			for (int x = 0; x < 320; ++x)
			{
				if (pixels[static_cast<size_t>(y) * 320 + x].r < threshold)
					continue;
				++box.count;
				box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
				box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
			}
		}
		return box;
	}

	RenderLoopTesting::TestScene m_TestScene;
	std::unique_ptr<PathNamePersistentManager> m_Resources;
	std::vector<int> m_Owned;
};
