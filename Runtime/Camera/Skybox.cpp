#include "Runtime/Camera/Skybox.h"

#include <cmath>
#include <cstring>

#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/Pass.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

IMPLEMENT_OBJECT_SERIALIZE(Skybox)

namespace
{
const int kFloatsPerVertex = 5; // position (x, y, z), texture coordinate (u, v)
const int kFaceCount = 6;
const int kVerticesPerFace = 4;
// Vertex and first texture coordinate.
const unsigned kSkyboxChannels = 9;
// The cube's half size as a fraction of the far clip distance: its corners,
// at sqrt(3) times this, stay just inside the far plane.
const float kSkyboxScale = 0.576F;

// The unit cube, four vertices a face, faces +Z, -Z, +X, -X, +Y, -Y; each
// face seen from inside with (0, 0) at its bottom left.
const float kSkyboxVB[kFaceCount * kVerticesPerFace * kFloatsPerVertex] = {
	// +Z
	-1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 0, -1, -1, 1, 0, 0,
	// -Z
	1, 1, -1, 0, 1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 0, 1, -1, -1, 0, 0,
	// +X
	1, 1, 1, 0, 1, 1, 1, -1, 1, 1, 1, -1, -1, 1, 0, 1, -1, 1, 0, 0,
	// -X
	-1, 1, -1, 0, 1, -1, 1, 1, 1, 1, -1, -1, 1, 1, 0, -1, -1, -1, 0, 0,
	// +Y
	-1, 1, -1, 0, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, 0, -1, 1, 1, 0, 0,
	// -Y
	-1, -1, 1, 0, 1, 1, -1, 1, 1, 1, 1, -1, -1, 1, 0, -1, -1, -1, 0, 0,
};

// The material's shader after replacement, with its subshader; null when
// nothing can be drawn.
DuvaveViz::SubShader* FindSubShader(Vorlan::Material* material, Shader* replacement, const std::string& tag, Shader*& shader, int& subshaderIndex)
{
	if (material == nullptr)
		return nullptr;
	subshaderIndex = 0;
	shader = HandleShaderReplacementAndLOD(material->GetShader(), replacement, tag, subshaderIndex);
	DuvaveViz::IntShader* parsed = shader != nullptr ? shader->GetIntShader() : nullptr;
	if (parsed == nullptr || subshaderIndex < 0 || subshaderIndex >= parsed->GetSubShaderCount())
		return nullptr;
	return parsed->GetSubShaders()[static_cast<size_t>(subshaderIndex)];
}

// True when the projection's far plane is not perpendicular to the view
// axis (an oblique near plane tilts it): the four far corners, unprojected,
// do not share one depth.
bool HasObliqueFarPlane(const Matrix4x4f& projection)
{
	Matrix4x4f inverse;
	if (!InvertMatrix4x4_Full(projection.GetPtr(), inverse.GetPtr()))
		return false;
	const Vector3f corners[4] = {Vector3f(-1, -1, 1), Vector3f(-1, 1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1)};
	float depths[4];
	for (int i = 0; i < 4; i++)
	{
		Vector3f p;
		inverse.PerspectiveMultiplyPoint3(corners[i], p);
		depths[i] = p.z;
	}
	const float mean = (depths[0] + depths[1] + depths[2] + depths[3]) * 0.25F;
	return std::fabs(depths[0] - mean) >= 1e-6F;
}

// Sets the pass's own depth state for the skybox and puts it back on
// destruction, so that the material keeps the depth settings it was made
// with.
class ScopedPassDepth
{
public:
	ScopedPassDepth(DuvaveViz::Pass& pass, bool asClear) : m_Pass(&pass), m_Test(pass.zTest), m_Write(pass.zWrite)
	{
		pass.zTest = asClear ? kFuncAlways : kFuncLEqual;
		pass.zWrite = asClear ? kDepthWriteOn : kDepthWriteOff;
	}
	~ScopedPassDepth()
	{
		if (m_Pass == nullptr)
			return;
		m_Pass->zTest = m_Test;
		m_Pass->zWrite = m_Write;
	}
	ScopedPassDepth(const ScopedPassDepth&) = delete;
	ScopedPassDepth& operator=(const ScopedPassDepth&) = delete;

	// The pass is gone (its shader was destroyed): nothing to put back.
	void Forget() { m_Pass = nullptr; }

private:
	DuvaveViz::Pass* m_Pass;
	CompareFunction m_Test;
	DepthWriteMode m_Write;
};
}

void Skybox::SetMaterial(Vorlan::Material* material)
{
	m_CustomSkybox = material;
	SetDirty();
}

bool Skybox::CoversBackground(Vorlan::Material* material, Shader* replacement, const std::string& replacementTag)
{
	Shader* shader = nullptr;
	int subshaderIndex = 0;
	DuvaveViz::SubShader* subshader = FindSubShader(material, replacement, replacementTag, shader, subshaderIndex);
	return subshader != nullptr && subshader->GetPassCount() == kFaceCount;
}

void Skybox::RenderSkybox(Vorlan::Material* material, bool asClear, Shader* replacement, const std::string& replacementTag)
{
	Shader* shader = nullptr;
	int subshaderIndex = 0;
	DuvaveViz::SubShader* subshader = FindSubShader(material, replacement, replacementTag, shader, subshaderIndex);
	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	if (subshader == nullptr || camera == nullptr)
		return;

	GfxDevice& device = GetGfxDevice();
	// A tilted far plane would cut the cube: draw it with the projection the
	// camera's settings give instead.
	const bool ownProjection = !camera->IsImplicitProjection() && HasObliqueFarPlane(camera->GetProjectionMatrix());
	if (ownProjection)
	{
		device.PushMVPMatrices();
		Matrix4x4f implicit;
		camera->GetImplicitProjectionMatrix(implicit);
		device.SetProjectionMatrix(implicit.GetPtr(), false);
	}
	else
		device.PushMatrix();

	const float size = kSkyboxScale * camera->GetFar();
	Matrix4x4f placement;
	placement.SetScale(Vector3f(size, size, size));
	placement.SetPosition(camera->GetPosition());
	device.MultMatrix(placement.GetPtr());
	device.SetAppDepthWriteMode(asClear);

	// A pass may run a script that destroys the material, or the shader and
	// with it the subshader and its passes.
	const int materialID = material->GetInstanceID();
	const int shaderID = shader->GetInstanceID();
	auto shaderAlive = [&]() { return Object::IDToPointer(shaderID) == shader; };
	auto drawable = [&]() { return Object::IDToPointer(materialID) == material && shaderAlive(); };
	const int passCount = subshader->GetPassCount();
	if (passCount == kFaceCount)
	{
		DynamicVBO& vbo = device.GetDynamicVBO();
		for (int face = 0; face < kFaceCount && drawable(); face++)
		{
			ScopedPassDepth depth(*subshader->GetPass(face), asClear);
			void* vertices = nullptr;
			void* indices = nullptr;
			if (!vbo.GetChunk(kSkyboxChannels, kVerticesPerFace, 0, DynamicVBO::kDrawQuads, &vertices, &indices))
				continue;
			const int floats = kVerticesPerFace * kFloatsPerVertex;
			std::memcpy(vertices, kSkyboxVB + face * floats, sizeof(float) * static_cast<size_t>(floats));
			vbo.ReleaseChunk(kVerticesPerFace, 0);
			const bool applied = material->SetPassWithShader(face, shader, subshaderIndex);
			if (!shaderAlive())
			{
				depth.Forget();
				break;
			}
			if (applied && Shader::s_CurrentShader != nullptr)
				vbo.DrawChunk(Shader::s_CurrentShader->GetChannels());
		}
	}
	else
	{
		for (int pass = 0; pass < passCount && drawable(); pass++)
		{
			if (!material->SetPassWithShader(pass, shader, subshaderIndex))
				continue;
			// The direction from the camera is the texture coordinate.
			device.ImmediateBegin(kPrimitiveQuads);
			for (int v = 0; v < kFaceCount * kVerticesPerFace; v++)
			{
				const float* p = kSkyboxVB + v * kFloatsPerVertex;
				device.ImmediateTexCoordAll(p[0], p[1], p[2]);
				device.ImmediateVertex(p[0], p[1], p[2]);
			}
			device.ImmediateEnd();
		}
	}

	if (ownProjection)
		device.PopMVPMatrices();
	else
		device.PopMatrix();
}
