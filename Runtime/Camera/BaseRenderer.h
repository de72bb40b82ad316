#pragma once
// BaseRenderer: what the scene's spatial index, the cullers and the render
// queue see of anything drawable: the Renderer components and the one-frame
// renderers. It holds the renderer's node in the scene and its lightmap
// data; the Renderer component stores these fields.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Types.h"

struct RendererNode;
struct SceneSlot;
namespace Vorlan
{
class Material;
}

class BaseRenderer
{
public:
	BaseRenderer();
	virtual ~BaseRenderer() {}

	// Draws the part of the renderer that uses that material.
	virtual void Render(int materialIndex) = 0;
	// Called before the passes of that material are set up.
	virtual void BeforeRender(int materialIndex) { (void)materialIndex; }
	virtual void GetRenderData(Matrix4x4f& objectToWorld, Matrix4x4f& worldToObject) = 0;
	virtual void GetObjectToWorldMatrix(Matrix4x4f& out) const = 0;
	virtual void GetWorldAABB(AABB& out) = 0;
	virtual void GetLocalAABB(AABB& out) = 0;
	// Fills the slot's matrix and transform type (flag 4) and bounds (flag 8).
	virtual void FillSceneInfo(RendererNode* node, SceneSlot* slot, int flags) = 0;
	// The first culler now sees it; no culler sees it any more.
	virtual void RendererBecameVisible() {}
	virtual void RendererBecameInvisible() {}
	virtual UInt32 GetLayerMask() const = 0;
	virtual int GetLayer() const = 0;
	virtual int GetRendererType() const = 0;
	virtual int GetMaterialCount() const = 0;
	virtual PPtr<Vorlan::Material> GetMaterial(int index) const = 0;

	// Filed in the scene and held visible by some culler's last cull.
	bool IsVisibleInScene() const;
	// Takes the node out of the scene; tells the renderer it became
	// invisible when a culler held it visible.
	void RemoveFromScene();

	// -1 for none (stored as 255).
	int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
	// -1 and 0..254 are stored; anything else stores none and reports
	// "Lightmap index must be less than 256".
	void SetLightmapIndexInt(int index);
	UInt8 GetLightmapIndex() const { return m_LightmapIndex; }
	const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }

	RendererNode* GetSceneNode() const { return m_SceneNode; }

protected:
	// Takes the node out of the scene without any callback (the renderer is
	// being destroyed).
	void RemoveFromSceneSilently();

	RendererNode* m_SceneNode;
	Vector4f m_LightmapTilingOffset;   // scale x, y; offset z, w
	bool m_CastShadows;
	bool m_ReceiveShadows;
	UInt8 m_LightmapIndex;             // 255: none
};
