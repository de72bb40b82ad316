/*
 * Bounces a system's particles off the physics world, one ray per moving particle. Each ray runs
 * in world space from where the particle would have been a frame earlier, at its current velocity,
 * to where it is now. On a hit, the velocity is reflected and scaled, the particle is moved just
 * off the surface, it loses energy, and it is killed or added to the bounds. Collisions are
 * appended to one static list shared by every collider; SendParticleCollisionMessages later
 * delivers the collisions and removes them from that list.
 */
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Particles/SiblingComponent.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
// Collisions recorded during a system's update, sent after it; the list
// keeps its room, so a steady system allocates nothing for it.
std::vector<ParticleCollision>& PendingCollisions()
{
	static std::vector<ParticleCollision> pending;
	return pending;
}

Vorlan::GameObject* GameObjectOf(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	// Any ID that is not a game object also gives null.
	return object != nullptr && object->IsDerivedFrom(ClassID::kGameObject) ? static_cast<Vorlan::GameObject*>(object) : nullptr;
}

void SendCollision(int receiverID, int argumentID)
{
	Vorlan::GameObject* receiver = GameObjectOf(receiverID);
	if (receiver == nullptr)
		return;
	// The argument names the game object pointer type even when it is null.
	MessageData data(GameObjectOf(argumentID), typeid(Vorlan::GameObject*).name());
	receiver->SendMessageAny(kParticleCollisionEvent, data);
}

bool IsFinitePosition(const Vector3f& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Stored energy less the loss, held in the energy range.
SInt32 EnergyAfterLoss(SInt32 energy, SInt32 loss)
{
	// Done in 64 bits so the subtraction cannot overflow. For example, 512 (0.5 s) less 1024 (1 s)
	// leaves -512, and the particle dies.
	const SInt64 left = static_cast<SInt64>(energy) - loss;
	if (left > 0x7FFFFFFF)
		return 0x7FFFFFFF;
	if (left < -0x7FFFFFFF)
		return -0x7FFFFFFF;
	return static_cast<SInt32>(left);
}
}

IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

WorldParticleCollider::WorldParticleCollider(ObjectCreationMode mode)
	: Vorlan::Component(mode)
	, m_MinKillVelocity(0.0F)
	, m_BounceFactor(0.5F)
	, m_CollisionEnergyLoss(0.0F)
	, m_CollidesWith(0xFFFFFFFFU)
	, m_SendCollisionMessage(false)
{
}

void WorldParticleCollider::Reset()
{
	Super::Reset();
	m_MinKillVelocity = 0.0F;
	m_BounceFactor = 0.5F;
	m_CollisionEnergyLoss = 0.0F;
	m_CollidesWith.m_Bits = 0xFFFFFFFFU;
	m_SendCollisionMessage = false;
}

void WorldParticleCollider::UpdateParticleCollider(ParticlePositions& positions, ParticleArray& particles, PrivateParticleInfo& info)
{
	PhysicsManager* physics = GetPhysicsManagerPtr();
	const Vorlan::GameObject* go = GetGameObjectPtr();
	// No layer to hit: every ray would miss.
	if (physics == nullptr || go == nullptr || m_CollidesWith.m_Bits == 0)
		return;
	const SInt32 energyLoss = SecondsToEnergy(m_CollisionEnergyLoss);
	const float killSpeedSquared = m_MinKillVelocity * m_MinKillVelocity;
	const TimeManager* time = GetTimeManager();
	// Without a time manager dt is 0, so every step is too short to cast.
	const float dt = time != nullptr ? time->GetDeltaTime() : 0.0F;
	const int layers = static_cast<int>(m_CollidesWith.m_Bits);

	// Local simulation space: particles live in the transform's space
	// without scale; rays are cast in the world.
	const Transform* transform = info.useWorldSpace ? nullptr : FindSiblingComponent<Transform>(*this);
	const bool local = transform != nullptr;
	const Matrix4x4f toWorld = local ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();

	std::vector<ParticleCollision>& pending = PendingCollisions();
	size_t i = 0;
	while (i < particles.size())
	{
		Particle& particle = particles[i];
		Vector3f step = particle.velocity * dt;
		// For example, position y -0.5, velocity -10 and dt 0.1 give an origin at y 0.5 and a step
		// 1 long.
		Vector3f origin = positions[i] - step;
		if (local)
		{
			step = toWorld.MultiplyVector3(step);
			origin = toWorld.MultiplyPoint3(origin);
		}
		const float length = Magnitude(step);
		RaycastHit hit;
		// The negated comparison also turns away a NaN length; particles at rest are skipped
		// without a cast.
		if (!(length >= Vector3f::epsilon) || !std::isfinite(length) || !IsFinitePosition(origin)
			|| !physics->Raycast(Ray(origin, step / length), length, hit, layers))
		{
			++i;
			continue;
		}

		// The hit normal is in world space, so the velocity is reflected there. With bounce 0.5,
		// (0,-10,0) off the normal (0,1,0) becomes (0,5,0).
		Vector3f velocity = ReflectVector((local ? toWorld.MultiplyVector3(particle.velocity) : particle.velocity) * m_BounceFactor, hit.normal);
		// A hundredth of the particle's size off the surface.
		Vector3f position = hit.point + hit.normal * (particle.size * 0.01F);
		if (local)
		{
			// Back into the transform's unscaled space, where the arrays live.
			position = toWorld.InverseMultiplyPoint3Affine(position);
			velocity = toWorld.InverseMultiplyVector3Affine(velocity);
		}
		particle.velocity = velocity;
		positions[i] = position;

		if (m_SendCollisionMessage && hit.collider != nullptr)
		{
			if (const Vorlan::GameObject* hitObject = hit.collider->GetGameObjectPtr())
				pending.push_back(ParticleCollision { go->GetInstanceID(), hitObject->GetInstanceID() });
		}

		particle.energy = EnergyAfterLoss(particle.energy, energyLoss);
		// The speed checked is the one after the bounce, and a speed equal to the kill speed
		// survives.
		if (particle.energy <= 0 || SqrMagnitude(velocity) < killSpeedSquared)
		{
			KillParticle(positions, particles, i);
			// No ++i: slot i now holds the former last particle, which is examined next.
			continue;
		}
		// Only bounced survivors are added; the bounds are not changed for particles that did not
		// hit.
		info.aabb.Encapsulate(position);
		++i;
	}
}

void WorldParticleCollider::SendParticleCollisionMessages()
{
	std::vector<ParticleCollision>& pending = PendingCollisions();
	// Only the collisions recorded so far: the handlers run scripts.
	const size_t count = pending.size();
	for (size_t k = 0; k < count; ++k)
	{
		// Copied, because an append during a handler may reallocate the list.
		const ParticleCollision collision = pending[k];
		SendCollision(collision.systemObject, collision.hitObject);
		SendCollision(collision.hitObject, collision.systemObject);
	}
	pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
}

const std::vector<ParticleCollision>& WorldParticleCollider::GetPendingCollisions()
{
	return PendingCollisions();
}
