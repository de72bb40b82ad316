// The native side of the internal calls of VorlanEngine.Component,
// Behaviour, MonoBehaviour and Coroutine.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

// Script instances are created and bound by the engine (the script
// component makes its managed instance); a managed constructor alone binds
// nothing.
void MonoBehaviour_CUSTOM_MonoBehaviour(MonoObject* self)
{
	(void)self;
}
