#pragma once
// Two classes without behaviour that scenes may still contain: the Pipeline
// component and the PipelineManager scene manager (context slot 22). Both
// store only what their bases store, so such scenes load and run unchanged.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"

class Pipeline : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Pipeline, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Pipeline)

	explicit Pipeline(ObjectCreationMode mode) : Vorlan::Component(mode) {}
};

template<class TransferFunction>
void Pipeline::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}

class PipelineManager : public LevelGameManager
{
	REGISTER_DERIVED_CLASS(PipelineManager, LevelGameManager)
	DECLARE_OBJECT_SERIALIZE(PipelineManager)

	explicit PipelineManager(ObjectCreationMode mode) : LevelGameManager(mode) {}
};

template<class TransferFunction>
void PipelineManager::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
