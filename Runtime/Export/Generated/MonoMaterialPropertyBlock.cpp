/*
 * Keeps a lock-guarded reference count for a native property block, and reads or writes the block
 * pointer held by a managed object's handle; Release frees the block on the last reference.
 */
#include "Runtime/Export/Generated/MonoMaterialPropertyBlock.h"

#include "Runtime/Mono/MonoUtility.h"

void MonoMaterialPropertyBlock::Retain()
{
	m_Lock.Lock();
	++m_ReferenceCount;
	m_Lock.Unlock();
}

void MonoMaterialPropertyBlock::Release()
{
	m_Lock.Lock();
	const bool last = --m_ReferenceCount <= 0;
	m_Lock.Unlock();
	// The lock is released before deleting, because the mutex is a member and dies with the block.
	if (last)
		delete this;
}

int MonoMaterialPropertyBlock::GetReferenceCount()
{
	m_Lock.Lock();
	const int count = m_ReferenceCount;
	m_Lock.Unlock();
	return count;
}

MonoMaterialPropertyBlock* GetScriptPropertyBlock(MonoObject* managed)
{
	return managed != nullptr ? GetHandleNativePointer<MonoMaterialPropertyBlock>(managed) : nullptr;
}

void SetScriptPropertyBlock(MonoObject* managed, MonoMaterialPropertyBlock* block)
{
	SetHandleNativePointer(managed, block);
}
