#pragma once
// What audio sources and the listener share to place themselves in OpenAL:
// positions and directions go to OpenAL with z negated (the engine's
// left-handed coordinates to OpenAL's right-handed ones); velocities are
// position differences over the current time step.
#include "Runtime/Math/Vector3.h"

namespace Vorlan
{
class Component;
}

// Sets AL_PITCH of the OpenAL source; every pitch a voice gets goes
// through here.
void alSourcePitchWrapper(unsigned source, float pitch);

// The velocity between two OpenAL positions over the time manager's current
// step (the frame's, or the fixed step's while one runs); 0 when it exceeds
// 1000 units per second, as after a jump.
Vector3f AudioVelocity(const Vector3f& position, const Vector3f& lastPosition);

// The world position of the component's game object in OpenAL coordinates;
// the origin without a game object or transform.
Vector3f OpenALPositionOf(const Vorlan::Component& component);

// Settles an automatic velocity update mode (0) to the one the component's
// game object calls for (AudioManager::GetAutomaticUpdateMode) and returns
// the mode: 1 moves in the fixed step, 2 in the frame, others never.
int SettleVelocityUpdateMode(int& mode, const Vorlan::Component& component);
