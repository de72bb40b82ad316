#pragma once
// Stand-ins for the engine classes whose subsystems are not built yet: the
// rows of home Placeholder in the class table, each declared as a class with
// its real class ID, registered name, base class and abstract flag, so the
// class registry, the derived-from matrix and everything keyed by class ID
// are complete. None has members or stored fields of its own yet: each
// stores what its base class stores and can be written, read, described and
// remapped like any class. When a subsystem arrives, its rows move to its
// own home and its real classes replace these.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

#define VORLAN_PLACEHOLDER_CLASS(TYPE, BASE) \
	class TYPE : public BASE \
	{ \
		REGISTER_DERIVED_CLASS(TYPE, BASE) \
		static const char* GetTypeString() { return #TYPE; } \
		template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); } \
		DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE() \
		explicit TYPE(ObjectCreationMode mode) : BASE(mode) {} \
	};
#define VORLAN_PLACEHOLDER_IN_Global(TYPE, BASE) VORLAN_PLACEHOLDER_CLASS(TYPE, BASE)
#define VORLAN_PLACEHOLDER_IN_Vorlan(TYPE, BASE) \
	namespace Vorlan \
	{ \
	VORLAN_PLACEHOLDER_CLASS(TYPE, BASE) \
	}

#define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) \
	VORLAN_IF(VORLAN_SAME_HOME(Placeholder, HOME))(VORLAN_PLACEHOLDER_IN_##NS(NAME, VORLAN_CLASS_TYPE(BASE_NS, BASE)))
#include "Runtime/BaseClasses/ClassTable.def"
#undef VORLAN_CLASS

// Records the start-up hooks of every stand-in.
void RegisterPlaceholderClasses();
