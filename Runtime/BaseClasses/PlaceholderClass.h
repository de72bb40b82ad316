#pragma once
// Stand-ins for engine classes not built yet: the rows of the class table
// whose HOOKS is Placeholder. Each is declared as a class with its real class
// ID, registered name, base class and abstract flag, so the class registry,
// the derived-from matrix and everything keyed by class ID are complete. None
// has members or stored fields of its own: each stores what its base class
// stores and can be written, read, described and remapped like any class.
//
// The home of a stand-in (its subsystem) declares its own in one header, after
// including the headers of their base classes:
//
//     #define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_PLACEHOLDER_ROW_OF_HOME(Audio, NAME, NS, BASE, BASE_NS, HOOKS, HOME)
//     #include "Runtime/BaseClasses/ClassTable.def"
//     #undef VORLAN_CLASS
//
// and registers them in Register<HOME>Classes like its built classes. When a
// class is built, its row's HOOKS changes and its real class replaces the
// stand-in.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

// A stand-in render layer (the skybox, flare and halo layers) does nothing
// when its camera calls it.
#define VORLAN_SAME_HOME_RenderLayer_RenderLayer VORLAN_PROBE
#define VORLAN_PLACEHOLDER_RENDER_LAYER_CALLS \
	void PreRender(Shader*, const std::string&) override {} \
	void PostRender(Shader*, const std::string&) override {}
#define VORLAN_PLACEHOLDER_CLASS(TYPE, BASE) \
	class TYPE : public BASE \
	{ \
		REGISTER_DERIVED_CLASS(TYPE, BASE) \
		static const char* GetTypeString() { return #TYPE; } \
		template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); } \
		DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE() \
		explicit TYPE(ObjectCreationMode mode) : BASE(mode) {} \
		VORLAN_IF(VORLAN_SAME_HOME(RenderLayer, BASE))(VORLAN_PLACEHOLDER_RENDER_LAYER_CALLS) \
	};
#define VORLAN_PLACEHOLDER_IN_Global(TYPE, BASE) VORLAN_PLACEHOLDER_CLASS(TYPE, BASE)
#define VORLAN_PLACEHOLDER_IN_Vorlan(TYPE, BASE) \
	namespace Vorlan \
	{ \
	VORLAN_PLACEHOLDER_CLASS(TYPE, BASE) \
	}

// The stand-in of one row when it is a stand-in of the home ASKED.
#define VORLAN_PLACEHOLDER_ROW_OF_HOME(ASKED, NAME, NS, BASE, BASE_NS, HOOKS, HOME) \
	VORLAN_IF(VORLAN_SAME_HOME(ASKED, HOME))(VORLAN_IF(VORLAN_IS_PLACEHOLDER(HOOKS))(VORLAN_PLACEHOLDER_IN_##NS(NAME, VORLAN_CLASS_TYPE(BASE_NS, BASE))))
