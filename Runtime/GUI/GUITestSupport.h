#pragma once
// Test support for the GUI, fonts and text: the object model over a device
// that records its GL calls (so that shaders and materials can be made),
// and engine objects owned by the test, destroyed after it in reverse order.
#include <vector>

#include "External/duvaveviz/Library/ShaderTestSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUIStyle.h"

class GUIObjectTest : public ShaderTesting::ShaderTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void TearDown() override
	{
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		// The overlays' and styles' shaders and mask were made over this
		// test's device.
		GUITexture::CleanupClass();
		CleanupGUIStyleGraphics();
		ShaderTest::TearDown();
	}

	template<class T>
	T& Own(Object* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<T*>(object);
	}

	std::vector<int> m_Owned;
};
