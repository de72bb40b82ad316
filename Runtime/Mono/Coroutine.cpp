#include "Runtime/Mono/Coroutine.h"

#include <math.h>
#include <string.h>

#include <limits>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

int Coroutine::ms_LiveCount = 0;

namespace
{
// "MoveNext" called through its unmanaged thunk.
typedef MonoBoolean (*MoveNextThunk)(MonoObject* enumerator, MonoException** exception);

// The passes a continuation runs in (DelayedCallManager's mode bits).
const int kNextFrameAfterUpdate = DelayedCallManager::kPassFrame | DelayedCallManager::kNotThisFrame;
const int kAfterFixedStep = DelayedCallManager::kPassFixedStep;
const int kEndOfFrame = DelayedCallManager::kPassEndOfFrame;

// Records that finished while a managed handle still held them; freed by
// the handle's finalizer, or at the runtime's shutdown.
List gKeptForManagedHandles;

// The first field behind the object header of a managed object: the seconds
// of a WaitForSeconds, the native pointer of a Coroutine or a WWW (each
// class declares it first, with sequential layout).
template<class T>
T FirstField(MonoObject* object)
{
	T value;
	memcpy(&value, reinterpret_cast<const char*>(object) + sizeof(MonoObject), sizeof(value));
	return value;
}

// The class is base or derives from it (interfaces are not considered).
bool IsA(MonoClass* klass, MonoClass* base)
{
	return base != nullptr && (klass == base || mono_class_is_subclass_of(klass, base, false));
}

void CleanupCoroutineGCOnMainThread(void* coroutine)
{
	Coroutine::CleanupCoroutineGC(coroutine);
}
}

Coroutine::Coroutine(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* coroutineMethod, MonoMethod* moveNext, MonoMethod* current)
	: m_CoroutineEnumeratorGCHandle(mono_gchandle_new(enumerator, false))
	, m_CoroutineMethod(coroutineMethod)
	, m_MoveNext(moveNext)
	, m_MoveNextThunk(mono_method_get_unmanaged_thunk(moveNext))
	, m_Current(current)
	, m_Behaviour(&behaviour)
	, m_RefCount(1)
	, m_IsReferencedByMono(false)
	, m_ContinueWhenFinished(nullptr)
	, m_WaitingFor(nullptr)
{
	++ms_LiveCount;
	behaviour.GetActiveCoroutines().push_back(*this);
}

Coroutine::~Coroutine()
{
	// A handle outliving the runtime is gone with it.
	if (IsMonoRunning())
		mono_gchandle_free(m_CoroutineEnumeratorGCHandle);
	--ms_LiveCount;
}

MonoObject* Coroutine::GetEnumerator() const
{
	return IsMonoRunning() ? mono_gchandle_get_target(m_CoroutineEnumeratorGCHandle) : nullptr;
}

void Coroutine::Run()
{
	MonoObject* enumerator = GetEnumerator();
	if (enumerator == nullptr || m_Behaviour == nullptr)
		return;

	// Script code runs from here on: it may stop this coroutine (which
	// clears m_Behaviour) or destroy its component. The record itself stays:
	// the caller holds a reference for the whole step.
	// Through the method's thunk: its bool result comes back unboxed, so a
	// step allocates nothing on the managed heap for it.
	MonoException* thrown = nullptr;
	const MonoBoolean more = reinterpret_cast<MoveNextThunk>(m_MoveNextThunk)(enumerator, &thrown);
	if (thrown != nullptr)
	{
		LogException(thrown, m_Behaviour, std::string());
		return;
	}

	if (more == 0)
	{
		// Finished: the coroutine waiting for this one goes on at once.
		Coroutine* waiter = m_ContinueWhenFinished;
		if (waiter != nullptr)
		{
			m_ContinueWhenFinished = nullptr;
			waiter->m_WaitingFor = nullptr;
			if (waiter->m_Behaviour != nullptr)
				waiter->Run();
			// The reference the waiter took when it started waiting.
			CleanupCoroutine(waiter);
		}
		return;
	}

	if (m_Behaviour == nullptr)
		return; // stopped during the step

	MonoObject* exception = nullptr;
	MonoObject* value = mono_runtime_invoke(m_Current, enumerator, nullptr, &exception);
	if (exception != nullptr)
	{
		LogException(reinterpret_cast<MonoException*>(exception), m_Behaviour, std::string());
		return;
	}
	if (m_Behaviour == nullptr)
		return; // stopped by the getter
	HandleYieldedValue(value);
}

void Coroutine::QueueContinuation(float delay, int mode)
{
	++m_RefCount;
	CallDelayed(&ContinueCoroutine, PPtr<Object>(m_Behaviour), delay, this, 0.0F, &CleanupCoroutine, mode);
}

void Coroutine::HandleYieldedValue(MonoObject* value)
{
	MonoManager* manager = GetMonoManagerPtr();
	if (value == nullptr || manager == nullptr)
	{
		QueueContinuation(0.0F, kNextFrameAfterUpdate);
		return;
	}
	const CommonMonoClasses& common = manager->GetCommonClasses();
	MonoClass* klass = mono_object_get_class(value);

	if (IsA(klass, common.waitForSeconds))
	{
		float seconds = FirstField<float>(value);
		// A wait of no number of seconds never ends (like an infinite one);
		// a due time that is not a number would unsettle the queue's order.
		if (isnan(seconds))
			seconds = std::numeric_limits<float>::infinity();
		QueueContinuation(seconds, kNextFrameAfterUpdate);
	}
	else if (IsA(klass, common.waitForFixedUpdate))
	{
		QueueContinuation(0.0F, kAfterFixedStep);
	}
	else if (IsA(klass, common.waitForEndOfFrame))
	{
		QueueContinuation(0.0F, kEndOfFrame);
	}
	else if (IsA(klass, common.coroutine))
	{
		Coroutine* other = FirstField<Coroutine*>(value);
		// A handle the engine did not make, or a coroutine that has finished
		// (or was stopped) already: there is nothing to wait for, and a wait
		// on it would never end.
		if (other == nullptr || other->m_RefCount == 0 || other == this)
			QueueContinuation(0.0F, kNextFrameAfterUpdate);
		else if (!WaitFor(*other))
			DebugStringToFile("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!", 0, __FILE__, __LINE__, kLog, m_Behaviour);
	}
	else if (IsA(klass, common.www) && FirstField<WWW*>(value) != nullptr)
	{
		++m_RefCount;
		FirstField<WWW*>(value)->CallWhenDone(&ContinueCoroutine, m_Behaviour, this, &CleanupCoroutine);
	}
	else
	{
		QueueContinuation(0.0F, kNextFrameAfterUpdate);
	}
}

bool Coroutine::WaitFor(Coroutine& other)
{
	if (other.m_ContinueWhenFinished != nullptr)
		return false;
	other.m_ContinueWhenFinished = this;
	m_WaitingFor = &other;
	++m_RefCount;
	return true;
}

void Coroutine::ContinueCoroutine(Object* object, void* userData)
{
	Coroutine* coroutine = static_cast<Coroutine*>(userData);
	if (object == nullptr || object != static_cast<Object*>(coroutine->m_Behaviour))
	{
		ErrorString("Coroutine continue failure");
		return;
	}
	coroutine->Run();
}

void Coroutine::CleanupCoroutine(void* userData)
{
	Coroutine* coroutine = static_cast<Coroutine*>(userData);
	AssertOrReturn(coroutine->m_RefCount > 0);
	if (--coroutine->m_RefCount > 0)
		return;

	// The waiter is not resumed: it ends with this one.
	if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
	{
		coroutine->m_ContinueWhenFinished = nullptr;
		waiter->m_WaitingFor = nullptr;
		CleanupCoroutine(waiter);
	}
	if (Coroutine* other = coroutine->m_WaitingFor)
	{
		other->m_ContinueWhenFinished = nullptr;
		coroutine->m_WaitingFor = nullptr;
	}
	// Leaves the component's list (when it still has one: stopping empties
	// it).
	coroutine->RemoveFromList();
	if (coroutine->m_IsReferencedByMono)
	{
		gKeptForManagedHandles.push_back(*coroutine);
		return;
	}
	delete coroutine;
}

bool Coroutine::CompareCoroutineMethodName(void* userData, void* methodName)
{
	const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
	return coroutine->m_CoroutineMethod != nullptr && strcmp(mono_method_get_name(coroutine->m_CoroutineMethod), static_cast<const char*>(methodName)) == 0;
}

void Coroutine::CleanupCoroutineGC(void* userData)
{
	Coroutine* coroutine = static_cast<Coroutine*>(userData);
	AssertOrReturn(IsMainThread());
	if (!coroutine->m_IsReferencedByMono)
		return;
	coroutine->m_IsReferencedByMono = false;
	// Still running: the native references free it.
	if (coroutine->m_RefCount > 0)
		return;
	delete coroutine;
}

void Coroutine::ReleaseFromManagedHandle(Coroutine* coroutine)
{
	if (coroutine != nullptr)
		RunOnMainThread(&CleanupCoroutineGCOnMainThread, coroutine);
}

void Coroutine::FreeRecordsKeptForManagedHandles()
{
	while (!gKeptForManagedHandles.empty())
		delete static_cast<Coroutine*>(&*gKeptForManagedHandles.begin());
}
