/*
 * Instantiates serialization for both classes, whose Transfer only forwards to the base.
 */
#include "Runtime/Misc/Pipeline.h"

#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

IMPLEMENT_OBJECT_SERIALIZE(Pipeline)
IMPLEMENT_OBJECT_SERIALIZE(PipelineManager)
