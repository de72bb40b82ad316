/*
 * Draws a projector's material a second time over every renderer that lies both inside the
 * projector's frustum and inside the current camera's view. RenderRenderable runs when the render
 * manager reaches this projector's queue for a camera. It checks the settings, the material and
 * its shader, then builds the projector planes and three matrices into a ProjectorCuller and hands
 * it to the scene's cull walk. For each renderer the walk reports, BoundVisible sets the matrices
 * on the shared material and has Draw run each pass over the renderer's own materials.
 * AddToManager and RemoveFromManager register and unregister the projector, and the destructor
 * also unregisters it.
 */
#include "Runtime/Camera/Projector.h"

#include <cmath>

#include "External/duvaveviz/Library/DuvaveViz.h"
#include "External/duvaveviz/Library/IntShader.h"
#include "External/duvaveviz/Library/PropertySheet.h"
#include "External/duvaveviz/Library/SubShader.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRenderData.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderQueue.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererMaterialInterface.h"

namespace
{
using DuvaveViz::FastPropertyName;

// The shader properties the receivers' draws read; "_ProjectorCull" is
// registered for shaders that name it and never set.
struct ProjectorPropertyNames
{
	FastPropertyName projector {"_Projector"};
	FastPropertyName distance {"_ProjectorDistance"};
	FastPropertyName cull {"_ProjectorCull"};
	FastPropertyName clip {"_ProjectorClip"};
};

// The names are built once, on the first call; InitializeClass calls this so that it happens at
// class setup and not in the middle of a frame.
const ProjectorPropertyNames& PropertyNames()
{
	static const ProjectorPropertyNames names;
	return names;
}

RendererMaterialInterface& Materials()
{
	return Service<RendererMaterialInterface>::Get();
}

bool IsFinite(const Matrix4x4f& matrix)
{
	// All 16 elements are checked, so a single NaN or infinity in the matrix gives false.
	for (int i = 0; i < 16; i++)
	{
		if (!std::isfinite(matrix.GetPtr()[i]))
			return false;
	}
	return true;
}

// The identity with its first row replaced by (0, 0, 1, 0): the first
// output coordinate is the input's z.
Matrix4x4f DepthToFirstRow()
{
	Matrix4x4f d;
	d.Get(0, 0) = 0.0F;
	d.Get(0, 2) = 1.0F;
	return d;
}

Matrix4x4f Scale(float x, float y, float z)
{
	Matrix4x4f m;
	m.SetScale(Vector3f(x, y, z));
	return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
	Matrix4x4f m;
	m.SetTranslate(Vector3f(x, y, z));
	return m;
}

// One RenderRenderable call's state, handed to the scene walk.
struct ProjectorCuller
{
	// Matches the walk's callback signature; the walk's planes and mask are not used because
	// BoundVisible tests against the camera frustum itself.
	static void BoundVisibleStatic(void* culler, RendererNode* node, const Plane* planes, unsigned long planeMask, bool isIntermediate)
	{
		(void)planes, (void)planeMask;
		static_cast<ProjectorCuller*>(culler)->BoundVisible(node, isIntermediate);
	}
	void BoundVisible(RendererNode* node, bool isIntermediate);
	// False once a script run from the walk destroyed the material or its
	// shader: nothing more is drawn.
	bool MaterialAlive();
	void Draw(RendererNode& node, SceneSlot& slot, const Matrix4x4f& objectToWorld);

	Projector* projector = nullptr;
	Vorlan::Material* material = nullptr;
	// The IDs are kept next to the pointers so that MaterialAlive can detect objects destroyed
	// during the walk.
	int materialID = 0;
	Shader* shader = nullptr;
	int shaderID = 0;
	int subshaderIndex = 0;
	int passCount = 0;
	// Absolute far-plane distances, one per layer, from the camera's relative cull distances plus
	// its own far-plane distance.
	float cameraLayerDistances[32];
	Plane cameraPlanes[kPlaneCount];
	Matrix4x4f projectorMatrix;
	Matrix4x4f distanceMatrix;
	Matrix4x4f clipMatrix;
	bool skipIntermediate = false;
	// Every layer gets the projector's far-plane distance, so the walk limits all layers by the
	// projector and not by the camera.
	float farDistances[32];
	Plane projectorPlanes[kPlaneCount];
};

bool ProjectorCuller::MaterialAlive()
{
	// If either ID no longer maps to the stored pointer, the object has been destroyed or replaced
	// since RenderRenderable captured it.
	return Object::IDToPointer(materialID) == material && Object::IDToPointer(shaderID) == shader;
}

void ProjectorCuller::BoundVisible(RendererNode* node, bool isIntermediate)
{
	// Set only for builds older than kBuildVersion2_1, which then get no projection on one-frame
	// renderers.
	if (isIntermediate && skipIntermediate)
		return;
	if (node->renderer == nullptr || !MaterialAlive())
		return;
	// Only what the camera can see receives; its culling mask is not asked.
	cameraPlanes[kPlaneFar].m_Distance = cameraLayerDistances[node->layer & 31];
	unsigned long outMask = 0;
	// 63 sets the low six bits of the mask, so each of the camera's planes is tested.
	if (!IntersectAABBFrustum(node->worldBounds, cameraPlanes, 63, &outMask))
		return;

	Matrix4x4f objectToWorld;
	node->renderer->GetObjectToWorldMatrix(objectToWorld);
	DuvaveViz::PropertySheet& sheet = material->GetProperties();
	const ProjectorPropertyNames& names = PropertyNames();
	// Each matrix is multiplied by the receiver's object-to-world matrix, so the shader maps
	// object-space vertices directly. They are written to the one shared material, so they must be
	// set again before every receiver is drawn.
	sheet.SetMatrix(names.projector, projectorMatrix * objectToWorld);
	sheet.SetMatrix(names.distance, distanceMatrix * objectToWorld);
	sheet.SetMatrix(names.clip, clipMatrix * objectToWorld);

	GfxDevice& device = GetGfxDevice();
	// The push and pop keep the matrix that Draw sets from carrying over to the next receiver.
	device.PushMatrix();
	if (isIntermediate)
	{
		// A one-frame renderer carries its own slot.
		if (node->slot != nullptr)
			Draw(*node, *node->slot, objectToWorld);
	}
	else
	{
		SceneSlot* slot = node->slot;
		if (slot == nullptr)
			slot = Vorlan::MakeSceneSlot(node);
		else
			Vorlan::UpdateSceneSlot(slot);
		// The reference taken here keeps the slot alive through callbacks that run during the
		// draw; ReleaseSceneSlot drops it afterwards.
		slot->refCount++;
		// "OnBecameVisible" may have destroyed the renderer (its node is then
		// out of the scene and the slot left behind) or the material.
		if (slot->node != nullptr && node->renderer != nullptr && MaterialAlive())
			Draw(*node, *slot, objectToWorld);
		Vorlan::ReleaseSceneSlot(*slot);
	}
	device.PopMatrix();
}

void ProjectorCuller::Draw(RendererNode& node, SceneSlot& slot, const Matrix4x4f& objectToWorld)
{
	GLSetupMatrix(objectToWorld, slot.transformType);
	RendererMaterialInterface& materials = Materials();
	// The previous slot is restored at the end, so drawing that runs after this one sees its own
	// slot again.
	SceneSlot* const previousSlot = renderqueue::g_CurrentSlot;
	renderqueue::g_CurrentSlot = &slot;
	for (int pass = 0; pass < passCount; pass++)
	{
		// A pass may run a script that destroys the renderer or the material.
		if (node.renderer == nullptr || !MaterialAlive())
			break;
		// A pass that cannot be set up is skipped, and the remaining passes still run.
		if (!materials.SetPassWithShader(*material, pass, *shader, subshaderIndex))
			continue;
		// The renderer is read again because SetPassWithShader may have run code that destroyed
		// it.
		BaseRenderer* renderer = node.renderer;
		if (renderer == nullptr)
			break;
		const int materialCount = renderer->GetMaterialCount();
		for (int i = 0; i < materialCount; i++)
		{
			if (Vorlan::Material* own = renderer->GetMaterial(i))
			{
				Shader* ownShader = materials.GetShader(*own);
				DuvaveViz::IntShader* parsed = ownShader != nullptr ? materials.GetIntShader(*ownShader) : nullptr;
				// A sub-material whose parsed shader sets ignoreProjector receives no projection;
				// the other indices are still drawn.
				if (parsed != nullptr && parsed->ignoreProjector)
					continue;
			}
			renderer->Render(i);
		}
		// Runs once after each pass, after all of the renderer's materials have been drawn.
		DuvaveViz::RunCleanupFunction();
	}
	renderqueue::g_CurrentSlot = previousSlot;
}
}

// These defaults match the ones in Reset.
Projector::Projector(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_NearClipPlane(0.1F)
	, m_FarClipPlane(100.0F)
	, m_FieldOfView(60.0F)
	, m_AspectRatio(1.0F)
	, m_Orthographic(false)
	, m_OrthographicSize(10.0F)
{
}

Projector::~Projector()
{
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCameraRenderable(this);
}

void Projector::InitializeClass()
{
	// Lets data serialized under the older field spellings load into the current fields.
	SafeBinaryRead::RegisterAllowNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
	SafeBinaryRead::RegisterAllowNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
	PropertyNames();
}

void Projector::Reset()
{
	Behaviour::Reset();
	m_NearClipPlane = 0.1F;
	m_FarClipPlane = 100.0F;
	m_FieldOfView = 60.0F;
	m_AspectRatio = 1.0F;
	m_Orthographic = false;
	m_OrthographicSize = 10.0F;
	m_IgnoreLayers.m_Bits = 0;
}

void Projector::AddToManager()
{
	if (RenderManager* manager = GetRenderManager())
	{
		// Removing first means repeated calls register the projector only once.
		manager->RemoveCameraRenderable(this);
		manager->AddCameraRenderable(this, kRenderQueue);
	}
}

void Projector::RemoveFromManager()
{
	if (RenderManager* manager = GetRenderManager())
		manager->RemoveCameraRenderable(this);
}

// Every setter marks the object dirty after it stores the value.
#define VORLAN_PROJECTOR_SETTER(NAME, TYPE, FIELD) \
	void Projector::Set##NAME(TYPE value) \
	{ \
		FIELD = value; \
		SetDirty(); \
	}
VORLAN_PROJECTOR_SETTER(NearClipPlane, float, m_NearClipPlane)
VORLAN_PROJECTOR_SETTER(FarClipPlane, float, m_FarClipPlane)
VORLAN_PROJECTOR_SETTER(FieldOfView, float, m_FieldOfView)
VORLAN_PROJECTOR_SETTER(AspectRatio, float, m_AspectRatio)
VORLAN_PROJECTOR_SETTER(Orthographic, bool, m_Orthographic)
VORLAN_PROJECTOR_SETTER(OrthographicSize, float, m_OrthographicSize)
VORLAN_PROJECTOR_SETTER(IgnoreLayers, UInt32, m_IgnoreLayers.m_Bits)
#undef VORLAN_PROJECTOR_SETTER

Matrix4x4f Projector::CalculateProjectionMatrix() const
{
	Matrix4x4f matrix;
	if (m_Orthographic)
	{
		const float height = m_OrthographicSize;
		const float width = m_OrthographicSize * m_AspectRatio;
		// The size is half the height and the width scales with aspect: size 10 and aspect 2 give
		// x from -20 to 20 and y from -10 to 10.
		matrix.SetOrtho(-width, width, -height, height, m_NearClipPlane, m_FarClipPlane);
	}
	else
		matrix.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
	return matrix;
}

bool Projector::IsDegenerate() const
{
	// Written so that a NaN fails every test.
	if (!(m_FarClipPlane > m_NearClipPlane) || !(m_AspectRatio > 0.0F))
		return true;
	if (m_Orthographic)
		return !(m_OrthographicSize > 0.0F || m_OrthographicSize < 0.0F);
	// A perspective frustum needs its near plane in front, and an angle
	// below 180 degrees: either gives a singular matrix otherwise.
	return !(m_NearClipPlane > 0.0F) || !(m_FieldOfView > 0.0F && m_FieldOfView < 180.0F);
}

void Projector::RenderRenderable(int queue, Shader* replacement, const std::string& replacementTag)
{
	(void)queue;
	Vorlan::Material* material = m_Material;
	if (material == nullptr || IsDegenerate())
		return;
	RendererMaterialInterface& materials = Materials();
	int subshaderIndex = 0;
	Shader* ownShader = materials.GetShader(*material);
	// Shader replacement or LOD may choose a different sub-shader, so the index is range-checked
	// against the parsed shader below.
	Shader* shader = ownShader != nullptr ? HandleShaderReplacementAndLOD(ownShader, replacement, replacementTag, subshaderIndex) : nullptr;
	DuvaveViz::IntShader* parsed = shader != nullptr ? materials.GetIntShader(*shader) : nullptr;
	if (parsed == nullptr || subshaderIndex < 0 || subshaderIndex >= parsed->GetSubShaderCount())
		return;

	RenderManager* manager = GetRenderManager();
	Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
	Vorlan::GameObject* go = GetGameObjectPtr();
	Vorlan::Scene* scene = Vorlan::GetScene();
	// The projector draws only for cameras whose culling mask includes the layer of the
	// projector's game object.
	if (camera == nullptr || go == nullptr || scene == nullptr || (camera->GetCullingMask() & (1U << (go->GetLayer() & 31))) == 0)
		return;
	const Transform* transform = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
	if (transform == nullptr)
		return;

	ProjectorCuller culler;
	const Matrix4x4f projection = CalculateProjectionMatrix();
	// Local z is negated between the world-to-local transform and the projection; the same chain
	// gives both the projector planes and projectorMatrix.
	const Matrix4x4f flipZ = Scale(1.0F, 1.0F, -1.0F);
	const Matrix4x4f worldToLocal = transform->GetWorldToLocalMatrixNoScale();
	ExtractProjectionPlanes(projection * flipZ * worldToLocal, culler.projectorPlanes);

	ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), culler.cameraPlanes);
	camera->GetRelativeCullDistances(culler.cameraLayerDistances);
	for (float& distance : culler.cameraLayerDistances)
		distance += culler.cameraPlanes[kPlaneFar].m_Distance;

	const float nearClip = m_NearClipPlane;
	const float farClip = m_FarClipPlane;
	// Halving local x and y, then adding 0.5 times w after the projection, maps the frustum from
	// -1..1 to 0..1 after the divide. A point on the right edge has x/w of 1, which becomes 0.5 +
	// 0.5 = 1.
	culler.projectorMatrix = Translate(0.5F, 0.5F, 0.0F) * projection * flipZ * Scale(0.5F, 0.5F, 1.0F) * worldToLocal;
	const Matrix4x4f depth = DepthToFirstRow();
	// The first output is local z divided by far: with far at 100, a point at z 50 gives 0.5.
	culler.distanceMatrix = depth * Scale(1.0F / farClip, 1.0F / farClip, 1.0F / farClip) * worldToLocal;
	const float range = 1.0F / (farClip - nearClip);
	// Gives (z - near) / (far - near): with near 0.1 and far 100, z = 0.1 maps to 0 and z = 100
	// maps to 1.
	culler.clipMatrix = depth * Scale(range, range, range) * Translate(-nearClip, -nearClip, -nearClip) * worldToLocal;
	// Settings that pass the checks above may still overflow (a far plane
	// of 1e38): such matrices must reach neither the material nor the walk.
	if (!IsFinite(culler.projectorMatrix) || !IsFinite(culler.distanceMatrix) || !IsFinite(culler.clipMatrix))
		return;

	culler.projector = this;
	culler.material = material;
	culler.materialID = material->GetInstanceID();
	culler.shader = shader;
	culler.shaderID = shader->GetInstanceID();
	culler.subshaderIndex = subshaderIndex;
	// Only the passes of the sub-shader selected above are run for each receiver.
	culler.passCount = parsed->GetSubShaders()[static_cast<size_t>(subshaderIndex)]->GetPassCount();
	const BuildSettings* build = GetBuildSettings();
	culler.skipIntermediate = build != nullptr && build->GetNumericVersion() < kBuildVersion2_1;

	RenderSettings::ClearLights();
	for (float& distance : culler.farDistances)
		distance = culler.projectorPlanes[kPlaneFar].m_Distance;

	CameraRenderData* data = camera->GetRenderData();
	// The visibility data is looked up where the camera stands: what it can
	// see is what may receive.
	scene->Cull(camera->GetPosition(), &ProjectorCuller::BoundVisibleStatic, &culler, culler.projectorPlanes, ~m_IgnoreLayers.m_Bits,
		culler.farDistances, data != nullptr ? &data->intermediateRenderers : nullptr, true);
}

IMPLEMENT_OBJECT_SERIALIZE(Projector)
