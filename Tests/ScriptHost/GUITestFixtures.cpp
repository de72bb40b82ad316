#include "Tests/ScriptHost/GUITestFixtures.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Queues one GUI event for the next frame's delivery.
void QueueGUIEvent(int type, float x, float y, int button, int keyCode, int character, int modifiers, int clickCount)
{
	InputEvent event;
	event.type = type;
	event.mousePosition = Vector2f(x, y);
	event.button = button;
	event.keyCode = static_cast<SInt16>(keyCode);
	event.character = static_cast<UInt16>(character);
	event.modifiers = modifiers;
	event.clickCount = clickCount;
	event.pressure = 1.0F;
	GetGUIManager().QueueEvent(event);
}

// Queues a scroll-wheel event at the position with the wheel's delta.
void QueueGUIScroll(float x, float y, float dx, float dy)
{
	InputEvent event;
	event.type = InputEvent::scrollWheel;
	event.mousePosition = Vector2f(x, y);
	event.delta = Vector2f(dx, dy);
	GetGUIManager().QueueEvent(event);
}

// One of the three tints native style drawing holds (0 colour, 1
// background, 2 content).
ColorRGBAf NativeGUIColor(int which)
{
	switch (which)
	{
		case 0: return GUIStyle::GetColor();
		case 1: return GUIStyle::GetBackgroundColor();
		default: return GUIStyle::GetContentColor();
	}
}

MonoBoolean NativeGUIEnabled()
{
	return GUIStyle::GetEnabled() ? 1 : 0;
}

// The depth of GUI clips open now.
int GUIClipDepth()
{
	return static_cast<int>(GetGUIClipGlobals().m_GUIClips.size());
}

// The managed Event's fields against the native record's offsets (behind
// the object header): "" when every one matches, else the first field that
// does not.
MonoString* EventLayoutMismatch()
{
	struct Row
	{
		const char* field;
		size_t offset;
	};
	const Row rows[] = {
		{"m_Type", offsetof(InputEvent, type)},
		{"m_MousePosition", offsetof(InputEvent, mousePosition)},
		{"m_Delta", offsetof(InputEvent, delta)},
		{"m_ReservedA0", offsetof(InputEvent, reservedBlockA)},
		{"m_ReservedB0", offsetof(InputEvent, reservedBlockB)},
		{"m_Button", offsetof(InputEvent, button)},
		{"m_Modifiers", offsetof(InputEvent, modifiers)},
		{"m_Pressure", offsetof(InputEvent, pressure)},
		{"m_ClickCount", offsetof(InputEvent, clickCount)},
		{"m_ReservedWord", offsetof(InputEvent, reservedWord)},
		{"m_Character", offsetof(InputEvent, character)},
		{"m_KeyCode", offsetof(InputEvent, keyCode)},
		{"m_CommandName", offsetof(InputEvent, commandName)},
	};
	MonoClass* klass = GetMonoManager().GetMonoClass("Event", kEngineNameSpace);
	if (klass == nullptr)
		return MonoStringNew("no class Event");
	for (const Row& row : rows)
	{
		MonoClassField* field = mono_class_get_field_from_name(klass, row.field);
		if (field == nullptr || mono_field_get_offset(field) != sizeof(MonoObject) + row.offset)
			return MonoStringNew(row.field);
	}
	if (static_cast<size_t>(mono_class_instance_size(klass)) < sizeof(MonoObject) + sizeof(InputEvent))
		return MonoStringNew("size");
	return MonoStringNew("");
}

// Gives a managed Event the command name (as an owned copy).
void SetEventCommandName(MonoObject* evt, MonoString* name)
{
	if (evt == nullptr)
		return;
	InputEvent& record = *reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(evt) + sizeof(MonoObject));
	const std::string text = MonoStringToCpp(name);
	delete[] record.commandName;
	char* copy = new char[text.size() + 1];
	std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
	record.commandName = copy;
}

MonoString* EventCommandName(MonoObject* evt)
{
	if (evt == nullptr)
		return nullptr;
	const InputEvent& record = *reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(evt) + sizeof(MonoObject));
	return record.commandName != nullptr ? MonoStringNew(record.commandName) : nullptr;
}

// Takes a loaded asset out of memory, kept in its file, as a level load
// unloads assets: the next reference loads it again as a new object.
void UnloadAsset(MonoObject* asset)
{
	Object* object = ResolveWrapper(asset);
	if (object == nullptr)
		return;
	if (PersistentManager* persistent = GetPersistentManagerPtr())
		persistent->MakeObjectUnpersistent(object->GetInstanceID(), kDontDestroyFromFile);
	DestroyObject(object);
}

void Add(const char* method, const void* function)
{
	mono_add_internal_call((std::string("VorlanTests.Native::") + method).c_str(), function);
}
}

void RegisterGUITestFixtures()
{
	Add("QueueGUIEvent", reinterpret_cast<const void*>(&QueueGUIEvent));
	Add("QueueGUIScroll", reinterpret_cast<const void*>(&QueueGUIScroll));
	Add("NativeGUIColor", reinterpret_cast<const void*>(&NativeGUIColor));
	Add("NativeGUIEnabled", reinterpret_cast<const void*>(&NativeGUIEnabled));
	Add("GUIClipDepth", reinterpret_cast<const void*>(&GUIClipDepth));
	Add("EventLayoutMismatch", reinterpret_cast<const void*>(&EventLayoutMismatch));
	Add("SetEventCommandName", reinterpret_cast<const void*>(&SetEventCommandName));
	Add("UnloadAsset", reinterpret_cast<const void*>(&UnloadAsset));
	Add("EventCommandName", reinterpret_cast<const void*>(&EventCommandName));
}
