#include "Runtime/Export/Generated/MonoMaterialPropertyBlock.h"

#include <cstring>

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

// The pointer is the managed object's first field, right after the object
// header.
MonoMaterialPropertyBlock* GetScriptPropertyBlock(MonoObject* managed)
{
	if (managed == nullptr)
		return nullptr;
	MonoMaterialPropertyBlock* block;
	std::memcpy(&block, reinterpret_cast<const char*>(managed) + sizeof(MonoObject), sizeof(block));
	return block;
}

void SetScriptPropertyBlock(MonoObject* managed, MonoMaterialPropertyBlock* block)
{
	std::memcpy(reinterpret_cast<char*>(managed) + sizeof(MonoObject), &block, sizeof(block));
}
