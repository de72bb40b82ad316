/*
 * Draws meshes through the graphics device with whatever pass the shader service reports as
 * current. DrawMeshRaw asks that service which source channels the current subshader reads. It
 * then gets the mesh's shared buffer for those channels and hands it to DrawVBOMeshRaw, which
 * picks the submesh's index range. DrawPlaced wraps those raw draws in a pushed matrix that starts
 * from the camera's view, is multiplied by the placement through GLSetupMatrix, and is popped
 * afterwards.
 */
#include "Runtime/Graphics/DrawUtil.h"

#include "Runtime/Camera/RenderLoopInterface.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/TransformType.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ShaderInterface.h"
#include "Runtime/Utilities/LogAssert.h"

void DrawUtil::DrawVBOMeshRaw(VBO& vbo, Mesh& mesh, Shader& shader, int subMesh, int missingChannels)
{
	const int count = mesh.GetSubMeshCount();
	// A mesh without submeshes has no index range to draw, and the clamp below would otherwise ask
	// for submesh -1.
	if (count == 0)
		return;
	AssertOrReturn(subMesh >= 0);
	// An index past the end falls back to the last submesh: with 3 submeshes, 7 draws submesh 2.
	const SubMesh& sub = mesh.GetSubMesh(subMesh < count ? subMesh : count - 1);
	vbo.Draw(Service<ShaderInterface>::Get().GetChannels(shader), sub.firstByte, sub.indexCount, sub.isTriStrip, sub.triangleCount,
		static_cast<unsigned>(mesh.GetVertexCount()), missingChannels);
}

void DrawUtil::DrawMeshRaw(Mesh& mesh, int subMesh)
{
	ShaderInterface& shaders = Service<ShaderInterface>::Get();
	Shader* shader = shaders.GetCurrentShader();
	if (shader == nullptr)
		return;
	const unsigned channels = shaders.GetSourceChannelsMask(*shader, shaders.GetCurrentSubshaderIndex());
	unsigned missing = 0;
	// missing receives the channels the shared buffer cannot supply; it is passed on to the draw
	// as the missing-channel mask.
	VBO* vbo = mesh.GetSharedVBO(channels, missing);
	if (vbo == nullptr)
		return;
	DrawVBOMeshRaw(*vbo, mesh, *shader, subMesh, static_cast<int>(missing));
}

namespace
{
void DrawPlaced(Mesh& mesh, const Matrix4x4f& matrix, int transformType, int subMesh)
{
	GfxDevice& device = GetGfxDevice();
	device.PushMatrix();
	// SetMatrix replaces the model-view with the camera's view, so the placement multiplied next
	// goes on top of the view rather than on whatever was loaded; PopMatrix restores the earlier
	// matrix.
	device.SetMatrix(TestHook<RenderLoopInterface>::Get().GetCurrentCameraWorldToCameraMatrix().GetPtr());
	GLSetupMatrix(matrix, transformType);
	// -1 draws each submesh in index order, all inside the one push.
	if (subMesh == -1)
	{
		for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
			DrawUtil::DrawMeshRaw(mesh, i);
	}
	else
		DrawUtil::DrawMeshRaw(mesh, subMesh);
	device.PopMatrix();
}
}

void DrawUtil::DrawMesh(Mesh& mesh, const Matrix4x4f& matrix, int subMesh)
{
	// Both scale bits are set, so GLSetupMatrix takes its uniform branch and rescales normals.
	DrawPlaced(mesh, matrix, kUniformScaleTransform | kNonUniformScaleTransform, subMesh);
}

void DrawUtil::DrawMesh(Mesh& mesh, const Vector3f& position, const Quaternionf& rotation, int subMesh)
{
	Matrix4x4f matrix;
	matrix.SetTR(position, rotation);
	DrawPlaced(mesh, matrix, kNoScaleTransform, subMesh);
}

void GLSetupMatrix(const Matrix4x4f& matrix, int transformType)
{
	GfxDevice& device = GetGfxDevice();
	device.MultMatrix(matrix.GetPtr());
	// The order of tests matters: without any scale bit normals are left alone, and the uniform
	// bit wins over the non-uniform one when both are set.
	if ((transformType & kScaleTransformMask) == 0)
		device.SetNormalization(kNormalizationNone);
	else if ((transformType & kUniformScaleTransform) != 0)
		device.SetNormalization(kNormalizationRescale);
	else
		device.SetNormalization(kNormalizationNormalize);
	device.SetAppBackfaceMode((transformType & kMirrorTransform) != 0);
}
