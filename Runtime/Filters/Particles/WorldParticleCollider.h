#pragma once
// WorldParticleCollider: makes the particles of the system on its game
// object bounce off the physics world. Once a frame, after the animator has
// moved them, it casts one ray per moving particle along the stretch of
// path the particle covered in that frame, against the colliders of the
// selected layers; a particle that hit something is put back just off the
// surface, its velocity reflected and scaled, it loses energy, and it dies
// when it is too slow or spent.
//
// "OnParticleCollision" messages (on request) are not sent from inside the
// loop: the collisions are recorded, and the emitter sends them after its
// system's update (SendParticleCollisionMessages), so that a script that
// destroys or deactivates anything from its handler never leaves the loop
// holding freed particle arrays. Main thread only.
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/BitField.h"

// A collision whose messages are still to be sent: the instance IDs of the
// particle system's game object and of the game object hit.
struct ParticleCollision
{
	int systemObject;
	int hitObject;
};

class WorldParticleCollider : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(WorldParticleCollider, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(WorldParticleCollider)

	// Settings as Reset leaves them.
	explicit WorldParticleCollider(ObjectCreationMode mode);

	// Bounce 0.5, no kill speed, no energy loss, every layer, no messages.
	void Reset() override;

	// The per-frame step over the emitter's arrays; collisions to be told
	// to scripts are appended to the pending list.
	void UpdateParticleCollider(ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info);

	// Sends "OnParticleCollision" for every pending collision, in order:
	// first to the system's game object with the object hit, then to the
	// object hit with the system's game object; a receiver destroyed in the
	// meantime is skipped, an argument destroyed in the meantime is null.
	// The list is empty afterwards.
	static void SendParticleCollisionMessages();
	static const std::vector<ParticleCollision>& GetPendingCollisions();

	float GetMinKillVelocity() const { return m_MinKillVelocity; }
	void SetMinKillVelocity(float value) { m_MinKillVelocity = value; }
	float GetBounceFactor() const { return m_BounceFactor; }
	void SetBounceFactor(float value) { m_BounceFactor = value; }
	float GetCollisionEnergyLoss() const { return m_CollisionEnergyLoss; }
	void SetCollisionEnergyLoss(float value) { m_CollisionEnergyLoss = value; }
	UInt32 GetCollidesWith() const { return m_CollidesWith.m_Bits; }
	void SetCollidesWith(UInt32 layers) { m_CollidesWith.m_Bits = layers; }
	bool GetSendCollisionMessage() const { return m_SendCollisionMessage; }
	void SetSendCollisionMessage(bool value) { m_SendCollisionMessage = value; }

private:
	float m_MinKillVelocity;     // units per second
	float m_BounceFactor;
	float m_CollisionEnergyLoss; // seconds
	BitField m_CollidesWith;
	bool m_SendCollisionMessage;
};

// v reflected off the plane of unit normal n.
inline Vector3f ReflectVector(const Vector3f& v, const Vector3f& n)
{
	return v - n * (2.0F * Dot(n, v));
}

template<class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_BounceFactor, "m_BounceFactor");
	transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
	transfer.Transfer(m_CollidesWith, "m_CollidesWith");
	transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
	transfer.Align();
	transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
