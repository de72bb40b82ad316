#pragma once
// A timed script call on an animation clip: while a state plays the clip and
// its time reaches the event, the state sends the event's function name as a
// script message to the animated game object, with a script-side view of
// the event as the argument.
//
// Stored as "AnimationEvent": "time", "functionName", "data" (each string
// aligned to 4 bytes) and "messageOptions", each with meta flags 0. The
// firing state is transient.
#include <string>

#include "Runtime/Serialize/SerializationFwd.h"

class AnimationState;
namespace Vorlan
{
class Component;
}

struct AnimationEvent
{
	float time = 0.0f;
	std::string functionName;
	std::string data;
	int messageOptions = 0; // kept for scripts; firing ignores it
	// The state firing the event: set only while it is being delivered.
	AnimationState* stateSender = nullptr;

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(time, "time");
		transfer.Transfer(functionName, "functionName");
			transfer.Transfer(data, "data");
			transfer.Transfer(messageOptions, "messageOptions");
	}
	static const char* GetTypeString() { return "AnimationEvent"; }
	static bool CanHoldReferences() { return false; }
};

// Delivers the event to the scripts of the owner's game object: a fresh
// managed AnimationEvent (read-only for scripts) views the event and the
// firing state during the call and is detached afterwards, so that a kept
// one reaches nothing. The event must stay alive during the call: callers
// pass a copy that no script can reach (a handler may edit or destroy the
// clip). Always true.
bool FireEvent(AnimationEvent& event, AnimationState& state, Vorlan::Component& owner);
