#pragma once
// The native block behind a script's VorlanEngine.MaterialPropertyBlock: the
// property records, counted by references under the block's own lock.
//
// The managed object holds one reference through the pointer in its first
// field, from its creation until the script (or its finaliser) destroys it,
// which clears that field before the reference is dropped. Anything that
// keeps the block beyond the call that handed it over takes a reference of
// its own, so the records stay readable after the script destroyed its
// object; the last reference frees the block. The records are written on the
// main thread only; the count may drop on the runtime's finalizer thread.
#include <mono/metadata/object.h>

#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Mutex.h"

class MonoMaterialPropertyBlock
{
public:
	// No records and one reference (the creator's).
	MonoMaterialPropertyBlock() = default;
	MonoMaterialPropertyBlock(const MonoMaterialPropertyBlock&) = delete;
	MonoMaterialPropertyBlock& operator=(const MonoMaterialPropertyBlock&) = delete;

	void Retain();
	// Drops one reference; the last one deletes the block.
	void Release();
	int GetReferenceCount();

	MaterialPropertyBlock& GetBlock() { return m_Block; }

private:
	~MonoMaterialPropertyBlock() = default;

	MaterialPropertyBlock m_Block;
	Mutex m_Lock;
	int m_ReferenceCount = 1;
};

// The block a managed MaterialPropertyBlock holds; null once it was
// destroyed (or for a null object).
MonoMaterialPropertyBlock* GetScriptPropertyBlock(MonoObject* managed);
void SetScriptPropertyBlock(MonoObject* managed, MonoMaterialPropertyBlock* block);
