#pragma once
// Character controllers: an upright capsule moved by displacements that
// slides along what it meets, climbs steps up to a step offset and slopes up
// to a slope limit. Each controller owns a kinematic capsule actor in its
// scene, so that rays and bodies meet it; its moves are sweeps of that
// capsule through the scene (Bullet's convex sweeps), never simulated.
//
// Hits met during a move are collected while the capsule sweeps and handed
// to the controller's hit report only after the sweep is finished, so a
// report that releases controllers, actors or shapes cannot disturb the
// sweep; hits whose shape was released meanwhile are skipped, and a
// controller released during its own move is freed when the move returns.
#include <memory>
#include <vector>
#include "External/PhysicsKit/NxFoundation.h"

class NxActor;
class NxScene;
class NxShape;
class NxController;
class ControllerManager;

// A position in double precision.
struct NxExtendedVec3
{
	double x = 0.0, y = 0.0, z = 0.0;
	NxExtendedVec3() = default;
	NxExtendedVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

enum NxControllerType : int
{
	NX_CONTROLLER_BOX = 0,
	NX_CONTROLLER_CAPSULE = 1
};

enum NxControllerFlag : int
{
	NXCC_COLLISION_SIDES = 1 << 0,
	NXCC_COLLISION_UP = 1 << 1,
	NXCC_COLLISION_DOWN = 1 << 2
};

enum NxControllerAction : int
{
	NX_ACTION_NONE = 0,
	NX_ACTION_PUSH = 1
};

enum NxCCTInteractionFlag : int
{
	NXIF_INTERACTION_INCLUDE = 0,
	NXIF_INTERACTION_EXCLUDE = 1,
	NXIF_INTERACTION_USE_FILTER = 2
};

enum NxHeightFieldAxis : int
{
	NX_X = 0,
	NX_Y = 1,
	NX_Z = 2
};

// One shape the capsule met during a move.
struct NxControllerShapeHit
{
	NxController* controller = nullptr;
	NxShape* shape = nullptr;
	NxExtendedVec3 worldPos;   // the contact point
	NxVec3 worldNormal;        // the surface normal there, toward the capsule
	NxU32 id = 0;
	NxVec3 dir;                // unit direction of the move
	NxReal length = 0.0f;      // length of the move
};

// The capsule met another controller.
struct NxControllersHit
{
	NxController* controller = nullptr;
	NxController* other = nullptr;
};

class NxUserControllerHitReport
{
public:
	virtual ~NxUserControllerHitReport() {}
	// NX_ACTION_PUSH: the shape's dynamic actor is pushed along the move.
	virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
	virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

class NxControllerDesc
{
public:
	NxExtendedVec3 position;
	NxHeightFieldAxis upDirection = NX_Y;
	NxReal slopeLimit = 0.707f;   // cosine of the steepest walkable slope; 0 or less: every slope
	NxReal skinWidth = 0.1f;
	NxReal stepOffset = 0.5f;
	NxUserControllerHitReport* callback = nullptr;
	NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
	void* userData = nullptr;

	virtual ~NxControllerDesc() {}
	NxControllerType getType() const { return m_Type; }
	virtual bool isValid() const;

protected:
	explicit NxControllerDesc(NxControllerType type) : m_Type(type) {}

private:
	NxControllerType m_Type;
};

class NxCapsuleControllerDesc : public NxControllerDesc
{
public:
	NxReal radius = 0.0f;
	NxReal height = 0.0f;   // the cylinder between the two caps
	NxCapsuleControllerDesc() : NxControllerDesc(NX_CONTROLLER_CAPSULE) {}
	bool isValid() const override;
};

class NxController
{
public:
	// Moves by `disp`, colliding with the shapes whose group bit is set in
	// activeGroups; a move shorter than minDist does nothing. The flags of
	// what the capsule met (sides, up, down) are set in collisionFlags; the
	// filtered position approaches the new one by `sharpness` at the next
	// updateControllers (1: the same).
	void move(const NxVec3& disp, NxU32 activeGroups, NxF32 minDist, NxU32& collisionFlags, NxF32 sharpness = 1.0f,
		const NxU32* groups = nullptr);
	// Teleports the capsule's centre; false for a non-finite position.
	bool setPosition(const NxExtendedVec3& position);
	const NxExtendedVec3& getPosition() const { return m_FilteredPosition; }
	const NxExtendedVec3& getFilteredPosition() const { return m_FilteredPosition; }
	// The unfiltered position, as the last move or teleport left it.
	const NxExtendedVec3& getDebugPosition() const { return m_Position; }
	NxActor* getActor() const { return m_Actor; }
	void setStepOffset(NxF32 offset) { m_StepOffset = offset; }
	NxF32 getStepOffset() const { return m_StepOffset; }
	NxF32 getSlopeLimit() const { return m_SlopeLimit; }
	NxF32 getSkinWidth() const { return m_SkinWidth; }
	// Whether the capsule collides at all (moves and its actor).
	void setCollision(bool enabled);
	bool getCollision() const { return m_Collision; }
	NxCCTInteractionFlag getInteraction() const { return m_Interaction; }
	// The scene may have changed since the last move: nothing is cached
	// between moves here, so this only keeps the call.
	void reportSceneChanged() {}
	NxControllerType getType() const { return NX_CONTROLLER_CAPSULE; }

	void* userData = nullptr;

	virtual ~NxController();

protected:
	friend class ControllerManager;
	NxController(ControllerManager& manager, NxScene& scene, const NxControllerDesc& desc);

	ControllerManager& m_Manager;
	NxScene& m_Scene;
	NxActor* m_Actor = nullptr;
	NxUserControllerHitReport* m_Callback;
	NxExtendedVec3 m_Position;
	NxExtendedVec3 m_FilteredPosition;
	NxF32 m_Sharpness = 1.0f;
	NxF32 m_SlopeLimit;
	NxF32 m_SkinWidth;
	NxF32 m_StepOffset;
	NxCCTInteractionFlag m_Interaction;
	bool m_Collision = true;
	bool m_Released = false;
	int m_MoveDepth = 0;
	// The lists a move fills, kept between moves so that a steady walk
	// allocates nothing; a move started from inside a hit report uses its own.
	struct MoveLists;
	std::unique_ptr<MoveLists> m_Lists;

	virtual NxReal radius() const = 0;
	virtual NxReal halfCylinder() const = 0;
	void placeActor();
};

class NxCapsuleController : public NxController
{
public:
	bool setRadius(NxF32 radius);
	bool setHeight(NxF32 height);
	NxF32 getRadius() const { return m_Radius; }
	NxF32 getHeight() const { return m_Height; }

private:
	friend class ControllerManager;
	NxCapsuleController(ControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc);
	NxReal radius() const override { return m_Radius; }
	NxReal halfCylinder() const override { return 0.5f * m_Height; }
	void resizeShape();

	NxF32 m_Radius;
	NxF32 m_Height;
};

class ControllerManager
{
public:
	ControllerManager() = default;
	~ControllerManager();
	ControllerManager(const ControllerManager&) = delete;
	ControllerManager& operator=(const ControllerManager&) = delete;

	// Null for an invalid descriptor or an actor the scene refuses.
	NxController* createController(NxScene* scene, const NxControllerDesc& desc);
	// Releases the controller and its actor; one in the middle of its own
	// move is freed when that move returns.
	void releaseController(NxController& controller);
	NxU32 getNbControllers() const { return static_cast<NxU32>(m_Controllers.size()); }
	NxController* getController(NxU32 index) const { return index < m_Controllers.size() ? m_Controllers[index] : nullptr; }
	void purgeControllers();
	// Once per frame: each filtered position approaches its controller's
	// position by the sharpness of its last move.
	void updateControllers();

	// Kit-internal: the controller whose capsule actor this is, or null.
	NxController* controllerOfActor(const NxActor* actor) const;
	void finishMove(NxController& controller);

private:
	std::vector<NxController*> m_Controllers;
};
