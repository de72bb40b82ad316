#pragma once
// Test support for renderers drawn through the frame's steps on the shell's
// headless surface (320 x 480, RGB565) with one material over a shader given
// as text: the test scene, the material, and one orthographic camera at
// (0, 1, -5) that shows 4 world units over the surface's 480 rows (120
// pixels a unit, the world's (0, 1) at pixel (160, 240)) on black. Game
// objects made through MakeObject are destroyed after the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/Camera/CameraPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

class OrthographicPixelTest : public HeadlessCameraTest
{
protected:
	explicit OrthographicPixelTest(const char* shaderText) : m_ShaderText(shaderText) {}

	void SetUp() override
	{
		HeadlessCameraTest::SetUp();
		if (HasFatalFailure())
			return;
		m_TestScene.Install();

		m_Shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		ASSERT_TRUE(m_Shader->SetScript(m_ShaderText));
		m_Material = Vorlan::Material::CreateMaterial(*m_Shader, 0);

		Camera& camera = MakeCamera("camera", Vector3f(0, 1, -5));
		camera.SetClearFlags(Camera::kClearSolidColor);
		camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
		camera.SetOrthographic(true);
		camera.SetOrthographicSize(2.0F);
	}

	void TearDown() override
	{
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		DestroyObject(m_Material);
		DestroyObject(m_Shader);
		HeadlessCameraTest::TearDown();
		m_TestScene.Remove();
		DuvaveViz::currentShader = nullptr;
	}

	template<class T>
	T* Own(T* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return object;
	}

	// An active game object with a transform and a component of that class.
	Vorlan::GameObject& MakeObject(const std::string& name, const char* component)
	{
		return *Own(CreateGameObject(name, "Transform", component, nullptr));
	}

	static Transform& TransformOf(Vorlan::GameObject& go) { return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform)); }

	const char* m_ShaderText;
	RenderLoopTesting::TestScene m_TestScene;
	Shader* m_Shader = nullptr;
	Vorlan::Material* m_Material = nullptr;
	std::vector<int> m_Owned;
};
