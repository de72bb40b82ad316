// The native side of the internal calls of VorlanEngine.Gizmos, which exist
// so that scripts written for an editor still run in a player, where every
// gizmo does nothing, and of the GUI's managed Event record.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include <cstring>

#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Input/InputEvent.h"

namespace
{
InputEvent& EventRecordOf(MonoObject* e)
{
	return *reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(e) + sizeof(MonoObject));
}
}

void Gizmos_CUSTOM_DrawLine(const Vector3f&, const Vector3f&)
{
}

void Gizmos_CUSTOM_DrawWireSphere(const Vector3f&, float)
{
}

void Gizmos_CUSTOM_DrawSphere(const Vector3f&, float)
{
}

void Gizmos_CUSTOM_DrawWireCube(const Vector3f&, const Vector3f&)
{
}

void Gizmos_CUSTOM_DrawCube(const Vector3f&, const Vector3f&)
{
}

void Gizmos_CUSTOM_DrawIcon(const Vector3f&, MonoString*)
{
}

// The texture and material are not resolved: null or destroyed ones raise
// nothing.
void Gizmos_CUSTOM_DrawGUITexture(const Rectf&, MonoObject*, int, int, int, int, MonoObject*)
{
}

void Gizmos_CUSTOM_DrawFrustum(const Vector3f&, float, float, float, float)
{
}

ColorRGBAf Gizmos_Get_Custom_PropColor()
{
	return ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
}

void Gizmos_Set_Custom_PropColor(ColorRGBAf)
{
}

Matrix4x4f Gizmos_Get_Custom_PropMatrix()
{
	Matrix4x4f identity;
	identity.SetIdentity();
	return identity;
}

void Gizmos_Set_Custom_PropMatrix(Matrix4x4f)
{
}

// Every field of the source's record into the destination's; the command
// name is duplicated, and the destination's old one freed. A null event
// raises the null-reference exception.
void Event_CUSTOM_CopyInternal(MonoObject* source, MonoObject* destination)
{
	if (source == nullptr || destination == nullptr)
	{
		RaiseNullException(std::string());
		return;
	}
	EventRecordOf(destination) = EventRecordOf(source);
}

// Text that does not convert gives the empty string.
MonoString* Event_CUSTOM_ConvertCStringToString(const char* text)
{
	MonoString* result = text != nullptr ? MonoStringNew(text) : nullptr;
	return result != nullptr ? result : MonoStringNew("");
}

// Called by the event's finalizer (any thread): frees the command name the
// record owns. Plain heap memory, no engine state.
void Event_CUSTOM_FreeCommandName(MonoObject* evt)
{
	if (evt == nullptr)
		return;
	InputEvent& record = EventRecordOf(evt);
	char* name = record.commandName;
	record.commandName = nullptr;
	delete[] name;
}
