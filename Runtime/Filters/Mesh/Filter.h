#pragma once
// The abstract component class "Filter" (class ID 16). It is registered so
// that the class IDs of stored files are complete; no class derives from it.
#include "Runtime/BaseClasses/GameObject.h"

class Filter : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Filter, Vorlan::Component)

	explicit Filter(ObjectCreationMode mode) : Vorlan::Component(mode) {}
};
