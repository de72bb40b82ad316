#pragma once
// Test support for mesh filters and mesh renderers (and skinned ones): a
// device over a GL recorder, the shader library of MeshTestSupport.h, game
// objects with a transform and components, and small meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Tests/LogCapture.h"

namespace MeshRendererTesting
{
class MeshRendererTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_Shaders.shader = static_cast<Shader*>(Own(Object::Produce(ClassID::kShader)));
		m_GL.Clear();
	}

	void TearDown() override
	{
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
		m_Owned.clear();
		SetGfxDevice(nullptr);
	}

	template<class T>
	T* Own(T* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return object;
	}

	// An active game object with a transform and components of the given
	// classes, in that order.
	Vorlan::GameObject& MakeObject(const std::string& name, std::initializer_list<int> classes)
	{
		Vorlan::GameObject& go = *Own(CreateGameObject(name, "Transform", nullptr));
		for (int classID : classes)
		{
			std::string error;
			EXPECT_NE(nullptr, AddComponent(go, classID, nullptr, &error)) << error;
		}
		return go;
	}

	template<class T>
	static T& Get(Vorlan::GameObject& go)
	{
		return *static_cast<T*>(go.QueryComponentImplementation(T::kClassID));
	}

	static Transform& TransformOf(Vorlan::GameObject& go) { return *static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform)); }

	// A box of the half extents around the origin, one quad a face with a
	// normal each, split into submeshes: faces 0-1 in the first, the rest
	// spread over the others.
	Mesh& MakeBox(const Vector3f& half, int subMeshCount = 1, const std::string& name = "Box")
	{
		static const float kFaces[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
		std::vector<Vector3f> vertices;
		std::vector<Vector3f> normals;
		std::vector<std::vector<UInt32>> parts(static_cast<size_t>(subMeshCount));
		for (int f = 0; f < 6; ++f)
		{
			const Vector3f n(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
			const Vector3f u = n.x != 0.0F ? Vector3f(0, 1, 0) : Vector3f(1, 0, 0);
			const Vector3f v = Cross(n, u);
			const UInt32 base = static_cast<UInt32>(vertices.size());
			for (int corner = 0; corner < 4; ++corner)
			{
				const float a = (corner & 1) != 0 ? 1.0F : -1.0F;
				const float b = (corner & 2) != 0 ? 1.0F : -1.0F;
				const Vector3f p = n + u * a + v * b;
				vertices.push_back(Vector3f(p.x * half.x, p.y * half.y, p.z * half.z));
				normals.push_back(n);
			}
			std::vector<UInt32>& part = parts[static_cast<size_t>(f < 2 ? 0 : std::min(subMeshCount - 1, f - 1))];
			for (UInt32 i : { 0u, 1u, 2u, 2u, 1u, 3u })
				part.push_back(base + i);
		}
		Mesh& mesh = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
		mesh.SetName(name);
		mesh.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
		mesh.SetNormals(normals.data(), static_cast<int>(normals.size()));
		mesh.SetSubMeshCount(subMeshCount);
		for (int i = 0; i < subMeshCount; ++i)
			mesh.SetTriangles(parts[static_cast<size_t>(i)].data(), static_cast<unsigned>(parts[static_cast<size_t>(i)].size()), static_cast<unsigned>(i), false);
		mesh.RecalculateBounds();
		return mesh;
	}

	// The index counts of the recorded draws since the last call.
	std::vector<int> TakeDrawnIndexCounts()
	{
		std::vector<int> counts;
		for (const std::string& call : m_GL.TakeCalls())
		{
			int count = 0;
			if (std::sscanf(call.c_str(), "glDrawElements(GL_TRIANGLES, %d", &count) == 1)
				counts.push_back(count);
		}
		return counts;
	}

	GLESRecorder m_GL;
	ChannelShaders m_Shaders;
	ScopedService<ShaderInterface> m_InstallShaders { &m_Shaders };
	std::vector<int> m_Owned;
};
}
