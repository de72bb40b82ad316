/*
 * Turns a component into OpenAL terms. OpenALPositionOf reads the world position and negates z.
 * AudioVelocity divides the change between two such positions by the time manager's step.
 * SettleVelocityUpdateMode resolves mode 0 once and stores the result in the caller's field.
 */
#include "Runtime/Audio/AudioPlacement.h"

#include <AL/al.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
// A speed above this (in units per second, squared) is a jump, not motion:
// it gives velocity 0.
const float kMaxSquaredSpeed = 1000.0F * 1000.0F;
}

void alSourcePitchWrapper(unsigned source, float pitch)
{
	alSourcef(source, AL_PITCH, pitch);
}

Vector3f AudioVelocity(const Vector3f& position, const Vector3f& lastPosition)
{
	const TimeManager* time = GetTimeManager();
	// Without a time manager the factor is 0, so every velocity comes out zero.
	const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0F;
	const Vector3f velocity = (position - lastPosition) * inverseDelta;
	// For example, 20 units in a 1/60 s step is 1200 units/s; its square, 1.44e6, exceeds 1e6, so
	// zero is returned.
	return SqrMagnitude(velocity) > kMaxSquaredSpeed ? Vector3f(0.0F, 0.0F, 0.0F) : velocity;
}

Vector3f OpenALPositionOf(const Vorlan::Component& component)
{
	const Vorlan::GameObject* go = component.GetGameObjectPtr();
	const Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	if (transform == nullptr)
		return Vector3f(0.0F, 0.0F, 0.0F);
	const Vector3f position = transform->GetPosition();
	return Vector3f(position.x, position.y, -position.z);
}

int SettleVelocityUpdateMode(int& mode, const Vorlan::Component& component)
{
	if (mode == 0)
		mode = AudioManager::GetAutomaticUpdateMode(component.GetGameObjectPtr());
	return mode;
}

