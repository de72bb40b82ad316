/*
 * Tracks the combined meta flags of the enclosing fields and hands them, with each reference's
 * instance ID, to the functor, storing its answer in place.
 */
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

RemapPPtrTransfer::RemapPPtrTransfer(int flags)
	: TransferBase(flags)
{
	// The bottom 0 keeps back() valid before any push.
	m_MetaFlagStack.push_back(0);
}

void RemapPPtrTransfer::PushMetaFlag(int flags)
{
	m_CachedMetaFlags = flags | m_MetaFlagStack.back();
	m_MetaFlagStack.push_back(m_CachedMetaFlags);
}

void RemapPPtrTransfer::PopMetaFlag()
{
	// The bottom 0 is never popped: pushes and pops are balanced per field.
	AssertOrReturn(m_MetaFlagStack.size() > 1);
	m_MetaFlagStack.pop_back();
	m_CachedMetaFlags = m_MetaFlagStack.back();
}

bool RemapPPtrTransfer::TransferInstanceID(int& instanceID, void*)
{
	AssertOrReturn(m_GenerateIDFunctor != nullptr, false);
	instanceID = static_cast<int>(m_GenerateIDFunctor->GenerateInstanceID(instanceID, m_CachedMetaFlags));
	return true;
}
