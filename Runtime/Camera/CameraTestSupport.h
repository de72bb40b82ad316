#pragma once
// Test support for the cameras: the object model, a render manager in its
// context slot with a chosen window, a device over a GL recorder, cameras on
// game objects, and a recording stand-in for the culling and render-queue
// calls (which tells the order in which cameras draw).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderingInterface.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerGraphics.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Tests/LogCapture.h"

// Records the culling and drawing calls of each camera by its game object's
// name.
class RecordingRendering : public CameraRenderingInterface
{
public:
	void Cull(Camera& camera, const Vector3f&, const Matrix4x4f&, UInt32 mask, const float* distances, bool) override
	{
		events.push_back("cull " + camera.GetName());
		cullingMask = mask;
		std::copy(distances, distances + 32, layerDistances);
	}
	void RenderRetained(Camera& camera, Shader*, const std::string& tag) override
	{
		events.push_back("draw " + camera.GetName() + (tag.empty() ? "" : " " + tag));
	}
	void FlushCuller(Camera& camera) override { events.push_back("flush " + camera.GetName()); }

	std::vector<std::string> events;
	UInt32 cullingMask = 0;
	float layerDistances[32] = {};
};

// A render manager in slot 6 with a portrait window (320 x 480), removed
// again (with every camera made) at the end of the test.
class CameraTest : public LogCaptureTest
{
protected:
	// The player's graphics pass the screen manager's window on to the
	// render manager, as in the player.
	PlayerGraphics m_PlayerGraphics;
	ScopedService<PlayerGraphicsInterface> m_PlayerGraphicsService{&m_PlayerGraphics};

	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_Manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
		GetManagerContext().m_Managers[ManagerContext::kRenderManager] = m_Manager;
		m_Manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));
	}

	void TearDown() override
	{
		for (Vorlan::GameObject* go : m_GameObjects)
			DestroyObject(go);
		m_GameObjects.clear();
		DestroyObject(m_Manager);
		if (!GetScreenManager().IsVertical())
			GetScreenManager().SetResolution(320, 480, true, 0);
	}

	// A camera on a new active game object of that name, at the position
	// (looking down +z).
	Camera& MakeCamera(const std::string& name, const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F))
	{
		Vorlan::GameObject& go = *CreateGameObject(name, "Transform", "Camera", nullptr);
		m_GameObjects.push_back(&go);
		Transform& transform = *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
		transform.SetPosition(position);
		return *static_cast<Camera*>(go.QueryComponentImplementation(ClassID::kCamera));
	}

	static Transform& TransformOf(Camera& camera)
	{
		return *static_cast<Transform*>(camera.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kTransform));
	}

	RenderManager* m_Manager = nullptr;
	std::vector<Vorlan::GameObject*> m_GameObjects;
};

// The same over a device that records its GL calls.
class RecordedCameraTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_GL.Clear();
	}

	void TearDown() override
	{
		SetGfxDevice(nullptr);
		CameraTest::TearDown();
	}

	// The recorded calls that start with the prefix.
	std::vector<std::string> CallsStartingWith(const std::string& prefix)
	{
		std::vector<std::string> found;
		for (const std::string& call : m_GL.Calls())
		{
			if (call.compare(0, prefix.size(), prefix) == 0)
				found.push_back(call);
		}
		return found;
	}

	GLESRecorder m_GL;
};
