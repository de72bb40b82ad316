#include "Tests/ScriptHost/ScriptTestFixtures.h"

#include <atomic>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int CreateEngineObject(MonoString* className)
{
	const int classID = Object::StringToClassID(MonoStringToCpp(className));
	Object* object = classID != -1 ? Object::Produce(classID) : nullptr;
	if (object == nullptr)
	{
		RaiseMonoException("No engine class " + MonoStringToCpp(className));
		return 0;
	}
	return object->GetInstanceID();
}

void DestroyEngineObject(int instanceID)
{
	DestroyObject(Object::IDToPointer(instanceID));
}

MonoObject* WrapperOf(int instanceID)
{
	return ObjectToMonoObjectImpl(Object::IDToPointer(instanceID));
}

void CollectGarbage()
{
	CollectMonoGarbage();
}

// Counts its destruction: proof that the binding's frame was left normally.
std::atomic<int> gDestroyedGuards{0};
struct Guard
{
	~Guard() { ++gDestroyedGuards; }
};

void RaiseWithLocals(MonoString* message)
{
	Guard guard;
	const std::string text = "Raised by a binding: " + MonoStringToCpp(message);
	RaiseMonoException(text);
}

int DestroyedGuards()
{
	return gDestroyedGuards;
}

void RaiseNull()
{
	RaiseNullException(static_cast<MonoObject*>(nullptr));
}

void RaiseOutOfRange(MonoString* message)
{
	const std::string text = MonoStringToCpp(message);
	RaiseOutOfRangeException(text);
}

std::atomic<int> gQueuedCalls{0};
std::atomic<int> gQueuedCallsRun{0};
std::atomic<int> gQueuedCallsRunOffMainThread{0};

void RecordQueuedCall(void*)
{
	++gQueuedCallsRun;
	if (!IsMainThread())
		++gQueuedCallsRunOffMainThread;
}

void QueueFromFinalizer()
{
	++gQueuedCalls;
	RunOnMainThread(&RecordQueuedCall, nullptr);
}

int QueuedCallsPending()
{
	return gQueuedCalls - gQueuedCallsRun;
}

int QueuedCallsRun()
{
	return gQueuedCallsRun;
}

int QueuedCallsRunOffMainThread()
{
	return gQueuedCallsRunOffMainThread;
}

void RunFrames(int count)
{
	for (int i = 0; i < count; ++i)
	{
		GetScriptTestClock().Advance(1.0 / 60.0);
		VorlanInputProcess();
		VorlanPlayerLoop();
	}
}

// Gives the game object a tag number, registered or not.
void SetTagNumber(int instanceID, int tag)
{
	Object* object = Object::IDToPointer(instanceID);
	if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject))
		static_cast<Vorlan::GameObject*>(object)->SetTag(static_cast<unsigned long>(tag));
}

// The messages logged between StartLogCapture and StopLogCapture, in order.
std::vector<std::string> gCapturedLogs;

void RecordLog(std::string& message, int, std::string&, int*, int, Object const*)
{
	gCapturedLogs.push_back(message);
}

void StartLogCapture()
{
	gCapturedLogs.clear();
	RegisterLogPreprocessor(&RecordLog);
}

MonoArray* StopLogCapture()
{
	RegisterLogPreprocessor(nullptr);
	MonoArray* messages = mono_array_new(mono_domain_get(), mono_get_string_class(), gCapturedLogs.size());
	for (size_t i = 0; i < gCapturedLogs.size(); ++i)
		mono_array_setref(messages, i, MonoStringNew(gCapturedLogs[i]));
	gCapturedLogs.clear();
	return messages;
}

void Add(const char* method, const void* function)
{
	mono_add_internal_call((std::string("VorlanTests.Native::") + method).c_str(), function);
}
}

ManualStartupClock& GetScriptTestClock()
{
	static ManualStartupClock clock;
	return clock;
}

void RegisterScriptTestFixtures()
{
	Add("CreateEngineObject", reinterpret_cast<const void*>(&CreateEngineObject));
	Add("DestroyEngineObject", reinterpret_cast<const void*>(&DestroyEngineObject));
	Add("WrapperOf", reinterpret_cast<const void*>(&WrapperOf));
	Add("CollectGarbage", reinterpret_cast<const void*>(&CollectGarbage));
	Add("RaiseWithLocals", reinterpret_cast<const void*>(&RaiseWithLocals));
	Add("DestroyedGuards", reinterpret_cast<const void*>(&DestroyedGuards));
	Add("RaiseNull", reinterpret_cast<const void*>(&RaiseNull));
	Add("RaiseOutOfRange", reinterpret_cast<const void*>(&RaiseOutOfRange));
	Add("QueueFromFinalizer", reinterpret_cast<const void*>(&QueueFromFinalizer));
	Add("QueuedCallsPending", reinterpret_cast<const void*>(&QueuedCallsPending));
	Add("QueuedCallsRun", reinterpret_cast<const void*>(&QueuedCallsRun));
	Add("QueuedCallsRunOffMainThread", reinterpret_cast<const void*>(&QueuedCallsRunOffMainThread));
	Add("RunFrames", reinterpret_cast<const void*>(&RunFrames));
	Add("SetTagNumber", reinterpret_cast<const void*>(&SetTagNumber));
	Add("StartLogCapture", reinterpret_cast<const void*>(&StartLogCapture));
	Add("StopLogCapture", reinterpret_cast<const void*>(&StopLogCapture));
}
