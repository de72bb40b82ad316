#include "Runtime/Dynamics/PhysicsClasses.h"

#include "Runtime/Dynamics/PhysicsInterface.h"
#include "Runtime/Dynamics/ScriptPhysicsRecords.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// Hands scripts' collision handlers the managed Collision of a collision
// message's native record.
class PhysicsContactMessageConverter : public ContactMessageConverter
{
public:
	MonoObject* ConvertContactToMono(MessageData& data) override
	{
		Collision* collision = data.GetData<Collision*>();
		return collision ? ::ConvertContactToMono(*collision) : nullptr;
	}
};

PhysicsContactMessageConverter gContactMessageConverter;
}

void RegisterPhysicsSubsystemClasses()
{
#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_REGISTER_ROW_OF_HOME(Physics, NAME, NS, HOOKS, HOME)
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS
	// Both for the rest of the process: physics answers (as the interface's
	// defaults) outside its class's initialisation, and collisions reach
	// scripts once their managed classes are loaded.
	Service<PhysicsInterface>::Install(&GetPhysicsService());
	Service<ContactMessageConverter>::Install(&gContactMessageConverter);
}
