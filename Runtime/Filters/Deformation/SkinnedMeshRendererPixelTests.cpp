// Mesh renderers and skinned mesh renderers drawn through the frame's steps
// (renderer updates, skinning, the cameras with culling and the render
// queue) with a real shader and material on the shell's headless surface
// (320 x 480, RGB565), read back.
//
// The camera of OrthographicPixelTestSupport.h; the objects are white on
// black.
#include <gtest/gtest.h>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrthographicPixelTestSupport.h"
#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Camera/RenderLoopTestSupport.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
using namespace RenderLoopTesting;

// Unlit: the material's colour.
const char* const kFlatShader = "Shader \"Test/Flat\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } "
								"SubShader { Pass { Cull Off Color [_Color] } } }";

class MeshPixelTest : public OrthographicPixelTest
{
protected:
	MeshPixelTest() : OrthographicPixelTest(kFlatShader) {}

	// The frame as the player loop runs it from the renderer updates on.
	static void RenderFrame()
	{
		Renderer::UpdateAllRenderers();
		SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
		TestHook<RenderLoopInterface>::Get().RenderCameras();
	}

	// The brightness (0-255, green channel) of a pixel, from the bottom left.
	static int Brightness(int x, int y) { return ReadPixel(x, y).g; }

	// A box of the half extents from quads.
	Mesh& MakeBoxMesh(const Vector3f& half, const Vector3f& center)
	{
		Mesh& mesh = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
		std::vector<Vector3f> vertices;
		std::vector<UInt32> triangles;
		for (int corner = 0; corner < 8; ++corner)
			vertices.push_back(center + Vector3f((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y, (corner & 4) ? half.z : -half.z));
		// The front face (z = -half), facing the camera; culling is off.
		for (UInt32 i : { 0u, 1u, 2u, 2u, 1u, 3u })
			triangles.push_back(i);
		mesh.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
		mesh.SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false);
		mesh.RecalculateBounds();
		return mesh;
	}

};

TEST_F(MeshPixelTest, ASkinnedBarBendsWithItsBone)
{
	// A bar 0.2 wide from y = 0 to y = 2 in eight rows of quads facing the
	// camera; below y = 0.75 on the root, above y = 1.25 on the joint (at
	// y = 1), blended between.
	const int kRows = 8;
	std::vector<Vector3f> vertices;
	std::vector<BoneInfluence> weights;
	std::vector<UInt32> triangles;
	for (int row = 0; row <= kRows; ++row)
	{
		const float y = 2.0F * static_cast<float>(row) / kRows;
		const float upper = std::min(1.0F, std::max(0.0F, (y - 0.75F) * 2.0F));
		for (float x : { -0.1F, 0.1F })
		{
			vertices.push_back(Vector3f(x, y, 0));
			BoneInfluence influence = {};
			influence.boneIndex[0] = 0;
			influence.boneIndex[1] = 1;
			influence.weight[0] = 1.0F - upper;
			influence.weight[1] = upper;
			weights.push_back(influence);
		}
		if (row > 0)
		{
			const UInt32 a = static_cast<UInt32>(2 * row - 2);
			for (UInt32 i : { a, a + 1, a + 2, a + 2, a + 1, a + 3 })
				triangles.push_back(i);
		}
	}
	Mesh& bar = *Own(static_cast<Mesh*>(Object::Produce(ClassID::kMesh)));
	bar.SetVertices(vertices.data(), static_cast<unsigned>(vertices.size()));
	bar.SetBoneWeights(weights.data(), static_cast<int>(weights.size()));
	bar.SetTriangles(triangles.data(), static_cast<unsigned>(triangles.size()), 0, false);
	Matrix4x4f poses[2];
	poses[0].SetIdentity();
	poses[1].SetTranslate(Vector3f(0, -1, 0));
	bar.SetBindposes(poses, 2);
	bar.RecalculateBounds();

	Vorlan::GameObject& go = MakeObject("bar", "SkinnedMeshRenderer");
	Transform& root = TransformOf(MakeObject("root", nullptr));
	Transform& joint = TransformOf(MakeObject("joint", nullptr));
	root.SetParent(&TransformOf(go), 0);
	joint.SetParent(&root, 0);
	joint.SetLocalPosition(Vector3f(0, 1, 0));
	SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(go.QueryComponentImplementation(ClassID::kSkinnedMeshRenderer));
	renderer.SetQuality(2);
	renderer.SetMesh(&bar);
	renderer.SetBones({ PPtr<Transform>(&root), PPtr<Transform>(&joint) });
	renderer.SetMaterial(m_Material, 0);

	// The chosen pixels: near the top of the straight bar, world (0, 1.8),
	// and where the top lies bent a quarter turn to the left, world
	// (-0.6, 1).
	const int topX = 160, topY = 336;
	const int bentX = 88, bentY = 240;
	RenderFrame();
	EXPECT_GT(Brightness(topX, topY), 200);
	EXPECT_LT(Brightness(bentX, bentY), 30);
	EXPECT_GT(Brightness(160, 180), 200) << "the root part, world (0, 0.5)";

	joint.SetLocalRotationSafe(AxisAngleToQuaternion(Vector3f::zAxis, 3.14159265F / 2.0F));
	RenderFrame();
	EXPECT_LT(Brightness(topX, topY), 30);
	EXPECT_GT(Brightness(bentX, bentY), 200);
	EXPECT_GT(Brightness(160, 180), 200) << "the root part stays";
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(MeshPixelTest, ANonUniformlyScaledMeshIsDrawnWithItsScale)
{
	// A unit square at (0, 1), scaled to 2 wide and 0.5 high.
	Vorlan::GameObject& go = MakeObject("box", "MeshFilter");
	std::string error;
	ASSERT_NE(nullptr, AddComponent(go, ClassID::kMeshRenderer, nullptr, &error)) << error;
	MeshRenderer& renderer = *static_cast<MeshRenderer*>(go.QueryComponentImplementation(ClassID::kMeshRenderer));
	static_cast<MeshFilter*>(go.QueryComponentImplementation(ClassID::kMeshFilter))->SetSharedMesh(&MakeBoxMesh(Vector3f(0.5F, 0.5F, 0.5F), Vector3f::zero));
	renderer.SetMaterial(m_Material, 0);
	Transform& transform = TransformOf(go);
	transform.SetPosition(Vector3f(0, 1, 0));

	RenderFrame();
	EXPECT_EQ(nullptr, renderer.GetScaledMesh());
	EXPECT_GT(Brightness(160, 240 + 50), 200) << "inside the unit square";
	EXPECT_LT(Brightness(160 + 100, 240), 30) << "outside it";

	transform.SetLocalScale(Vector3f(2.0F, 0.5F, 1.0F));
	RenderFrame();
	ASSERT_NE(nullptr, renderer.GetScaledMesh());
	EXPECT_GT(Brightness(160 + 100, 240), 200) << "world (0.83, 1): inside the wide box";
	EXPECT_LT(Brightness(160, 240 + 50), 30) << "world (0, 1.42): above the flat box";
	EXPECT_EQ(0U, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}
}
