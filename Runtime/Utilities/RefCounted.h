#pragma once
// A native record shared between the engine and the script handles that
// view it: an engine-side count (the owner's reference, plus any the engine
// takes while it works on the record) and a script-side count (one per
// managed handle). When the engine-side count drops to zero or less the
// record is cleaned up (it lets go of what it refers to); it is deleted once
// both counts are zero or less, so a handle that outlives its owner still
// reads a cleaned-up record.
//
// Main thread only: a handle's release from the managed runtime's finalizer
// thread is queued to the main thread by its binding.
class RefCounted
{
public:
	RefCounted() = default;
	RefCounted(const RefCounted&) = delete;
	RefCounted& operator=(const RefCounted&) = delete;

	void Retain() { ++m_RefCount; }
	// May delete this.
	void Release()
	{
		if (--m_RefCount > 0)
			return;
		Cleanup();
		if (m_MonoRefCount <= 0)
			delete this;
	}

	void RetainMonoReference() { ++m_MonoRefCount; }
	// May delete this.
	void ReleaseMonoReference()
	{
		if (--m_MonoRefCount <= 0 && m_RefCount <= 0)
			delete this;
	}

	int GetRefCount() const { return m_RefCount; }
	int GetMonoRefCount() const { return m_MonoRefCount; }

protected:
	virtual ~RefCounted() = default;
	// Lets go of everything the record refers to; may run more than once.
	virtual void Cleanup() = 0;

private:
	int m_RefCount = 1;
	int m_MonoRefCount = 0;
};
