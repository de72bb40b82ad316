#pragma once
// The callbacks the engine implements for the kit's scene: contact, trigger
// and joint notifications after a step, and the reports of ray casts and
// overlap listings. Every record handed to a callback (pairs, contact
// streams, hits, shape arrays) is valid only inside that call.
#include "External/PhysicsKit/NxFoundation.h"

class NxActor;
class NxShape;
class NxJoint;

struct NxContactStreamData;

// One reported hit of a ray. faceID is the triangle index of a mesh shape as
// the caller gave its triangles (0 for primitive shapes); u and v the
// barycentric coordinates of the point in that triangle (0 for primitives).
struct NxRaycastHit
{
	NxShape* shape = nullptr;
	NxVec3 worldImpact;
	NxVec3 worldNormal;
	NxU32 faceID = 0;
	NxU32 internalFaceID = 0;
	NxReal distance = 0.0f;
	NxReal u = 0.0f;
	NxReal v = 0.0f;
	NxMaterialIndex materialIndex = 0;
	NxU32 flags = 0;
};

// Walks a contact stream: shape pairs, each with patches that share a
// normal, each with points. Call goNextPair first, then goNextPatch within a
// pair, then goNextPoint within a patch.
class NxContactStreamIterator
{
public:
	explicit NxContactStreamIterator(const NxContactStreamData* stream);

	bool goNextPair();
	bool goNextPatch();
	bool goNextPoint();

	NxU32 getNumPairs() const;
	NxShape* getShape(NxU32 index) const;
	NxU32 getNumPatches() const;
	NxU32 getNumPoints() const;
	const NxVec3& getPatchNormal() const;
	const NxVec3& getPoint() const;
	NxReal getSeparation() const;
	// The normal force of the current point (its impulse over the step).
	NxReal getPointNormalForce() const;

private:
	const NxContactStreamData* m_Stream;
	int m_Pair;
	int m_Patch;
	int m_Point;
};

typedef const NxContactStreamData* NxConstContactStream;

// A pair of actors whose contact state a step reports. The normal points
// from actors[1] toward actors[0] (the direction of the force on actors[0]);
// the force sums are the forces on actors[0] over the step.
struct NxContactPair
{
	NxActor* actors[2] = { nullptr, nullptr };
	NxConstContactStream stream = nullptr;
	NxVec3 sumNormalForce;
	NxVec3 sumFrictionForce;
	bool isDeletedActor[2] = { false, false };
};

class NxUserContactReport
{
public:
	virtual ~NxUserContactReport() {}
	// events: NX_NOTIFY_ON_START_TOUCH, NX_NOTIFY_ON_END_TOUCH, NX_NOTIFY_ON_TOUCH.
	virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

class NxUserTriggerReport
{
public:
	virtual ~NxUserTriggerReport() {}
	// status: NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE or NX_TRIGGER_ON_STAY.
	virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) = 0;
};

class NxUserNotify
{
public:
	virtual ~NxUserNotify() {}
	// A joint broke; answer true to have the kit release it.
	virtual bool onJointBreak(NxReal breakingForce, NxJoint& brokenJoint) = 0;
	virtual void onWake(NxActor** actors, NxU32 count) = 0;
	virtual void onSleep(NxActor** actors, NxU32 count) = 0;
};

class NxUserRaycastReport
{
public:
	virtual ~NxUserRaycastReport() {}
	// Answer false to stop the cast.
	virtual bool onHit(const NxRaycastHit& hit) = 0;
};

template<class T>
class NxUserEntityReport
{
public:
	virtual ~NxUserEntityReport() {}
	// A batch of entities; answer false to stop.
	virtual bool onEvent(NxU32 count, T* entities) = 0;
};
