#include "Runtime/Mono/ProvisionalInternalCalls.h"

#include <string.h>

#include <string>

#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
MonoString* Object_Get_Custom_PropName(MonoObject* self)
{
	Object* object = GetReference<Object>(self);
	return object != nullptr ? MonoStringNew(object->GetName()) : nullptr;
}

void Object_Set_Custom_PropName(MonoObject* self, MonoString* value)
{
	if (Object* object = GetReference<Object>(self))
		object->SetName(MonoStringToCpp(value));
}

float Time_Get_Custom_PropTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0F;
}

float Time_Get_Custom_PropDeltaTime()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetDeltaTime() : 0.0F;
}

int Time_Get_Custom_PropFrameCount()
{
	TimeManager* time = GetTimeManager();
	return time != nullptr ? time->GetFrameCount() : 0;
}

void Debug_CUSTOM_Internal_Log(int level, MonoString* message, MonoObject* context)
{
	const int mode = level == 0 ? kScriptingLog : level == 1 ? kScriptingWarning : kScriptingError;
	Object* object = nullptr;
	if (context != nullptr)
	{
		object = GetWrapperNativePointer(context);
		if (object == nullptr)
			object = Object::IDToPointer(GetWrapperInstanceID(context));
	}
	DebugStringToFile(MonoStringToCpp(message), 0, "Runtime/Export/Generated/BaseClass", 0, mode, object);
}

void Add(const char* name, const void* function)
{
	mono_add_internal_call(name, function);
}
}

Vorlan::GameObject* GetGameObjectThrow(MonoObject* component)
{
	Vorlan::Component* resolved = GetReference<Vorlan::Component>(component);
	if (resolved == nullptr)
		return nullptr;
	Vorlan::GameObject* gameObject = resolved->GetGameObjectPtr();
	if (gameObject == nullptr)
		RaiseMonoException("The component is not attached to any game object!");
	return gameObject;
}

int ExtractTagThrowing(MonoString* name)
{
	const std::string text = MonoStringToCpp(name);
	const int tag = StringToTag(text);
	if (tag == -1)
		RaiseMonoException("Tag: " + text + " is not defined!");
	return tag;
}

void RegisterProvisionalInternalCalls()
{
	Add("VorlanEngine.Object::get_name", reinterpret_cast<const void*>(&Object_Get_Custom_PropName));
	Add("VorlanEngine.Object::set_name", reinterpret_cast<const void*>(&Object_Set_Custom_PropName));
	Add("VorlanEngine.Time::get_time", reinterpret_cast<const void*>(&Time_Get_Custom_PropTime));
	Add("VorlanEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&Time_Get_Custom_PropDeltaTime));
	Add("VorlanEngine.Time::get_frameCount", reinterpret_cast<const void*>(&Time_Get_Custom_PropFrameCount));
	Add("VorlanEngine.Debug::INTERNAL_CALL_Internal_Log", reinterpret_cast<const void*>(&Debug_CUSTOM_Internal_Log));
	RegisterComponentBindingsProvisionally();
	RegisterTransformBindingsProvisionally();
	RegisterMathBindingsProvisionally();
}
