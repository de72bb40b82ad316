#pragma once
// Collision shapes of an actor: boxes, spheres, capsules, triangle meshes
// and convex meshes, each with a pose local to its actor, a collision group
// (0..31), a material index and trigger flags. A trigger shape reports
// overlaps and never collides. Mesh shapes borrow a cooked mesh of the SDK,
// which must outlive them.
#include "External/PhysicsKit/NxFoundation.h"
#include "External/PhysicsKit/NxUserReports.h"

class NxActor;
class NxScene;
class NxBoxShape;
class NxSphereShape;
class NxCapsuleShape;
class NxTriangleMeshShape;
class NxConvexShape;
class NxTriangleMesh;
class NxConvexMesh;
class btCollisionShape;
class btTriangleIndexVertexArray;
class btCollisionObject;

class NxShapeDesc
{
public:
	const NxShapeType type;
	NxMat34 localPose;
	NxU32 shapeFlags = 0;
	NxCollisionGroup group = 0;
	NxMaterialIndex materialIndex = 0;
	NxReal skinWidth = -1.0f;   // below 0: the kit parameter NX_SKIN_WIDTH
	void* userData = nullptr;
	const char* name = nullptr;

	virtual ~NxShapeDesc() {}
	virtual bool isValid() const;

protected:
	explicit NxShapeDesc(NxShapeType t) : type(t) {}
	NxShapeDesc(const NxShapeDesc&) = default;
};

// A box of half extents `dimensions`.
class NxBoxShapeDesc : public NxShapeDesc
{
public:
	NxVec3 dimensions = NxVec3(1.0f, 1.0f, 1.0f);
	NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
	bool isValid() const override;
};

class NxSphereShapeDesc : public NxShapeDesc
{
public:
	NxReal radius = 1.0f;
	NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
	bool isValid() const override;
};

// A capsule along its local y axis: height is the distance between the
// centres of its two hemispheres. A capsule centred on its pose; a swept
// one (NX_SWEPT_SHAPE) instead runs from its pose along its local -y, so
// that its pose is one end of the segment.
class NxCapsuleShapeDesc : public NxShapeDesc
{
public:
	NxReal radius = 1.0f;
	NxReal height = 1.0f;
	NxU32 flags = 0;   // NX_SWEPT_SHAPE
	NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
	bool isValid() const override;
};

// Flags of mesh shapes.
enum NxMeshShapeFlag
{
	NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1
};

// How a triangle mesh's data is paged in (kept; the kit holds the whole mesh).
enum NxMeshPagingMode
{
	NX_MESH_PAGING_MANUAL = 0,
	NX_MESH_PAGING_FALLBACK = 1,
	NX_MESH_PAGING_AUTO = 2
};

// A triangle mesh. It collides with the actor's other shapes' partners as
// a surface: it has no inside and no volume, so it adds nothing to the mass
// of a dynamic actor.
class NxTriangleMeshShapeDesc : public NxShapeDesc
{
public:
	NxTriangleMesh* meshData = nullptr;
	NxU32 meshFlags = 0;   // NxMeshShapeFlag
	NxMeshPagingMode meshPagingMode = NX_MESH_PAGING_MANUAL;
	NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
	bool isValid() const override;
};

// The convex hull of a cooked convex mesh: solid, with volume and inertia.
class NxConvexShapeDesc : public NxShapeDesc
{
public:
	NxConvexMesh* meshData = nullptr;
	NxU32 meshFlags = 0;   // NxMeshShapeFlag
	NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
	bool isValid() const override;
};

class NxShape
{
public:
	virtual ~NxShape();

	NxShapeType getType() const { return m_Type; }
	NxActor& getActor() const { return *m_Actor; }
	NxBoxShape* isBox() { return m_Type == NX_SHAPE_BOX ? reinterpret_cast<NxBoxShape*>(this) : nullptr; }
	NxSphereShape* isSphere() { return m_Type == NX_SHAPE_SPHERE ? reinterpret_cast<NxSphereShape*>(this) : nullptr; }
	NxCapsuleShape* isCapsule() { return m_Type == NX_SHAPE_CAPSULE ? reinterpret_cast<NxCapsuleShape*>(this) : nullptr; }
	NxTriangleMeshShape* isTriangleMesh() { return m_Type == NX_SHAPE_MESH ? reinterpret_cast<NxTriangleMeshShape*>(this) : nullptr; }
	NxConvexShape* isConvexMesh() { return m_Type == NX_SHAPE_CONVEX ? reinterpret_cast<NxConvexShape*>(this) : nullptr; }

	void setLocalPose(const NxMat34& pose);
	void setLocalPosition(const NxVec3& position);
	void setLocalOrientation(const NxMat33& orientation);
	// Sets the local pose that puts the shape at this world pose (the actor stays).
	void setGlobalPose(const NxMat34& pose);
	NxMat34 getLocalPose() const { return m_LocalPose; }
	NxVec3 getLocalPosition() const { return m_LocalPose.t; }
	NxMat33 getLocalOrientation() const { return m_LocalPose.M; }
	// The actor's pose times the local pose.
	NxMat34 getGlobalPose() const;
	// Where the geometry's centre is: the local (or global) pose moved by the
	// shape's own offset (nonzero only for a swept capsule).
	NxMat34 geometryLocalPose() const;
	NxMat34 geometryGlobalPose() const;
	NxVec3 getGlobalPosition() const { return getGlobalPose().t; }
	NxMat33 getGlobalOrientation() const { return getGlobalPose().M; }

	// The tight world bounds of the shape (no collision margin).
	void getWorldBounds(NxBounds3& bounds) const;
	// Whether the shape's surface or inside meets the sphere.
	bool checkOverlapSphere(const NxSphere& sphere) const;
	// The shape's own ray cast, whatever its group; the hit is filled only on true.
	bool raycast(const NxRay& worldRay, NxReal maxDist, NxU32 hintFlags, NxRaycastHit& hit, bool firstHit) const;
	// Fills the face index, u and v of a hit whose point is set, from the
	// triangle Bullet reported (-1: none). Primitives and hulls leave 0.
	virtual void fillFaceHit(int triangle, NxRaycastHit& hit) const { (void)triangle, (void)hit; }

	void setFlag(NxShapeFlag flag, bool value);
	bool getFlag(NxShapeFlag flag) const { return (m_Flags & flag) != 0; }
	NxU32 getFlags() const { return m_Flags; }
	bool isTrigger() const { return (m_Flags & NX_TRIGGER_ENABLE) != 0; }

	void setGroup(NxCollisionGroup group);
	NxCollisionGroup getGroup() const { return m_Group; }
	void setMaterial(NxMaterialIndex index) { m_Material = index; }
	NxMaterialIndex getMaterial() const { return m_Material; }
	void setSkinWidth(NxReal width) { m_SkinWidth = width; }
	NxReal getSkinWidth() const;
	void setName(const char* name) { m_Name = name; }
	const char* getName() const { return m_Name; }

	void* userData = nullptr;

	// Kit-internal.
	btCollisionShape* bulletShape() const { return m_BulletShape; }
	btCollisionObject* bulletObject() const { return m_Object; }
	NxU32 id() const { return m_Id; }

protected:
	friend class NxActor;
	friend class NxScene;
	NxShape(NxActor* actor, const NxShapeDesc& desc);
	// Makes m_BulletShape from the current geometry; the old one is deleted by the caller.
	virtual btCollisionShape* makeBulletShape() const = 0;
	// Whether m_BulletShape no longer suits the actor (a triangle mesh on an
	// actor that became dynamic or kinematic); the actor then makes it anew.
	virtual bool bulletShapeOutdated() const { return false; }
	// The geometry's centre in the shape's own frame.
	virtual NxVec3 geometryOffset() const { return NxVec3(0.0f, 0.0f, 0.0f); }
	// The tight bounds in the shape's own frame, as centre and half extents along its axes.
	virtual void localBounds(NxVec3& centre, NxVec3& extents) const = 0;
	// The distance from a point in the shape's frame to the shape (0 inside).
	virtual NxReal localDistance(const NxVec3& p) const = 0;
	// Volume, centre of volume and the inertia tensor of unit density about
	// that centre, in the shape's frame. A volume of 0 leaves the shape out
	// of the actor's mass.
	virtual void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const = 0;
	void geometryChanged();

	NxShapeType m_Type;
	NxActor* m_Actor;
	NxMat34 m_LocalPose;
	NxU32 m_Flags;
	NxCollisionGroup m_Group;
	NxMaterialIndex m_Material;
	NxReal m_SkinWidth;
	const char* m_Name;
	NxU32 m_Id;
	btCollisionShape* m_BulletShape = nullptr;
	// Own collision object: for a shape of a static actor and for every trigger shape.
	btCollisionObject* m_Object = nullptr;
};

class NxBoxShape : public NxShape
{
public:
	void setDimensions(const NxVec3& halfExtents);
	NxVec3 getDimensions() const { return m_Dimensions; }

private:
	friend class NxActor;
	NxBoxShape(NxActor* actor, const NxBoxShapeDesc& desc) : NxShape(actor, desc), m_Dimensions(desc.dimensions) {}
	btCollisionShape* makeBulletShape() const override;
	void localBounds(NxVec3& centre, NxVec3& extents) const override { centre = NxVec3(0.0f, 0.0f, 0.0f), extents = m_Dimensions; }
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	NxVec3 m_Dimensions;
};

class NxSphereShape : public NxShape
{
public:
	void setRadius(NxReal radius);
	NxReal getRadius() const { return m_Radius; }

private:
	friend class NxActor;
	NxSphereShape(NxActor* actor, const NxSphereShapeDesc& desc) : NxShape(actor, desc), m_Radius(desc.radius) {}
	btCollisionShape* makeBulletShape() const override;
	void localBounds(NxVec3& centre, NxVec3& extents) const override { centre = NxVec3(0.0f, 0.0f, 0.0f), extents = NxVec3(m_Radius, m_Radius, m_Radius); }
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	NxReal m_Radius;
};

class NxCapsuleShape : public NxShape
{
public:
	void setDimensions(NxReal radius, NxReal height);
	void setRadius(NxReal radius) { setDimensions(radius, m_Height); }
	void setHeight(NxReal height) { setDimensions(m_Radius, height); }
	NxReal getRadius() const { return m_Radius; }
	NxReal getHeight() const { return m_Height; }
	NxU32 getCapsuleFlags() const { return m_CapsuleFlags; }
	void setCapsuleFlags(NxU32 flags);
	// The world segment between the hemisphere centres.
	void getWorldCapsule(NxCapsule& capsule) const;

private:
	friend class NxActor;
	NxCapsuleShape(NxActor* actor, const NxCapsuleShapeDesc& desc)
	: NxShape(actor, desc), m_Radius(desc.radius), m_Height(desc.height), m_CapsuleFlags(desc.flags) {}
	btCollisionShape* makeBulletShape() const override;
	NxVec3 geometryOffset() const override;
	void localBounds(NxVec3& centre, NxVec3& extents) const override
	{
		centre = NxVec3(0.0f, 0.0f, 0.0f);
		extents = NxVec3(m_Radius, m_Radius + m_Height * 0.5f, m_Radius);
	}
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	NxReal m_Radius;
	NxReal m_Height;
	NxU32 m_CapsuleFlags;
};

// A triangle mesh: a Bullet BVH mesh on static and kinematic actors, a
// GImpact mesh on dynamic ones (Bullet collides a BVH mesh only when it does
// not move).
class NxTriangleMeshShape : public NxShape
{
public:
	~NxTriangleMeshShape() override;
	NxTriangleMesh& getTriangleMesh() const { return *m_Mesh; }
	NxU32 getMeshFlags() const { return m_MeshFlags; }
	NxMeshPagingMode getMeshPagingMode() const { return m_PagingMode; }
	void fillFaceHit(int triangle, NxRaycastHit& hit) const override;

private:
	friend class NxActor;
	NxTriangleMeshShape(NxActor* actor, const NxTriangleMeshShapeDesc& desc);
	btCollisionShape* makeBulletShape() const override;
	bool bulletShapeOutdated() const override;
	bool wantsMovingMesh() const;
	void localBounds(NxVec3& centre, NxVec3& extents) const override;
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	NxTriangleMesh* m_Mesh;
	NxU32 m_MeshFlags;
	NxMeshPagingMode m_PagingMode;
	// Bullet's view of the mesh's points and indices, shared by the shapes made from it.
	btTriangleIndexVertexArray* m_BulletMesh;
};

// The hull of a convex mesh, shrunk by Bullet's margin so that the margin
// puts its surface back where the hull is.
class NxConvexShape : public NxShape
{
public:
	~NxConvexShape() override;
	NxConvexMesh& getConvexMesh() const { return *m_Mesh; }
	NxU32 getMeshFlags() const { return m_MeshFlags; }

private:
	friend class NxActor;
	NxConvexShape(NxActor* actor, const NxConvexShapeDesc& desc);
	btCollisionShape* makeBulletShape() const override;
	void localBounds(NxVec3& centre, NxVec3& extents) const override;
	NxReal localDistance(const NxVec3& p) const override;
	void massProperties(NxReal& volume, NxVec3& centre, NxMat33& inertia) const override;
	NxConvexMesh* m_Mesh;
	NxU32 m_MeshFlags;
};
