// The native side of the internal calls of VorlanEngine.GUI, GUIUtility,
// GUIStyle, GUISettings and GUIClip: the GUI manager's flags, the built-in
// skin, the native style records that managed styles push their values into,
// and the clip stack. A managed Event holds its input event record inline
// right behind its object header; the clip calls work on that record.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Utilities/CopyPaste.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Seconds per cursor blink cycle: this platform has no setting of its own.
const float kCursorFlashSpeed = 1.0F;

// The input event record inside a managed Event; null (with the managed
// null-reference exception raised) for a null event.
InputEvent* EventRecord(MonoObject* e)
{
	// EventRecord's null path raises the managed exception and returns null; every caller tests
	// for null and then skips its GUIClip call.
	if (e == nullptr)
	{
		RaiseNullException(std::string());
		return nullptr;
	}
	// The record starts right after the object header, so its address is the object's address plus
	// sizeof(MonoObject).
	return reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(e) + sizeof(MonoObject));
}

// A field of a managed object, looked up by name once per class.
struct FieldCache
{
	// The class these field handles were resolved for; an object of any other class makes Fields
	// resolve all four again.
	MonoClass* klass = nullptr;
	// One slot per entry of the names array, in the same order; a slot is null when its name is
	// null or the class has no such field.
	MonoClassField* fields[4] = {};
};

// Holds one cache entry per caller, so objects of two classes used in turn re-resolve on every
// call. The names array always has four entries, with null marking unused slots.
MonoClassField* const* Fields(FieldCache& cache, MonoObject* object, const char* const (&names)[4])
{
	MonoClass* klass = mono_object_get_class(object);
	if (klass != cache.klass)
	{
		cache.klass = klass;
		for (int i = 0; i < 4; ++i)
			cache.fields[i] = names[i] != nullptr ? mono_class_get_field_from_name(klass, names[i]) : nullptr;
	}
	return cache.fields;
}

// Copies a managed GUIStyleState (background reference, text colour) into
// the native state; a null state leaves it unchanged.
void ReadState(MonoObject* managed, GUIStyleState& state)
{
	// One cache and name table per reading function, shared by every call of that function.
	static FieldCache cache;
	static const char* const kNames[4] = {"m_Background", "m_TextColor", nullptr, nullptr};
	if (managed == nullptr)
		return;
	MonoClassField* const* fields = Fields(cache, managed, kNames);
	// A field the class lacks leaves that native member as it was.
	if (fields[0] != nullptr)
	{
		MonoObject* background = nullptr;
		// The reference is read into a pointer. WrapperInstanceIDOrZero gives 0 for a null
		// background, and 0 yields a null texture reference.
		mono_field_get_value(managed, fields[0], &background);
		state.background = PPtr<Texture2D>::FromInstanceID(WrapperInstanceIDOrZero(background));
	}
	if (fields[1] != nullptr)
		mono_field_get_value(managed, fields[1], &state.textColor);
}

// Copies the four int fields of a managed RectOffset into the native offset; a null object leaves
// the offset unchanged.
void ReadOffset(MonoObject* managed, RectOffset& offset)
{
	static FieldCache cache;
	static const char* const kNames[4] = {"m_Left", "m_Right", "m_Top", "m_Bottom"};
	if (managed == nullptr)
		return;
	MonoClassField* const* fields = Fields(cache, managed, kNames);
	// These destinations follow the order of kNames: left, right, top, bottom.
	int* values[4] = {&offset.left, &offset.right, &offset.top, &offset.bottom};
	for (int i = 0; i < 4; ++i)
	{
		if (fields[i] != nullptr)
			mono_field_get_value(managed, fields[i], values[i]);
	}
}

// Takes void* so it can be queued by RunOnMainThread with the bare record pointer.
void DeleteStyle(void* style)
{
	delete static_cast<GUIStyle*>(style);
}

// A style call on a record that was never made (a style whose constructor
// did not run) raises the null-reference exception.
GUIStyle* CheckStyle(void* style)
{
	// After raising, it still returns the null pointer, so callers skip their work and return
	// zeros.
	if (style == nullptr)
		RaiseNullException(std::string());
	return static_cast<GUIStyle*>(style);
}
}

// GUI

void GUI_CUSTOM_Internal_UpdateColors(const ColorRGBAf& color, const ColorRGBAf& backgroundColor, const ColorRGBAf& contentColor)
{
	// These are static GUIStyle settings, so they apply to every style drawn after this call.
	GUIStyle::SetColor(color);
	GUIStyle::SetBackgroundColor(backgroundColor);
	GUIStyle::SetContentColor(contentColor);
}

void GUI_CUSTOM_Internal_SetEnabled(MonoBoolean enab)
{
	// Any nonzero managed boolean counts as true.
	GUIStyle::SetEnabled(enab != 0);
}

int GUI_Get_Custom_PropDepth()
{
	return GetGUIManager().GetCurrentDepth();
}

void GUI_Set_Custom_PropDepth(int value)
{
	GetGUIManager().SetCurrentDepth(value);
}

// GUIUtility

void GUIUtility_CUSTOM_SetDidGUIWindowsEatLastEvent(MonoBoolean value)
{
	GetGUIManager().SetDidGUIWindowsEatLastEvent(value != 0);
}

MonoString* GUIUtility_Get_Custom_PropSystemCopyBuffer()
{
	// Returns a new managed string built from the native copy buffer.
	return MonoStringNew(GetCopyBuffer());
}

void GUIUtility_Set_Custom_PropSystemCopyBuffer(MonoString* value)
{
	// The managed string is converted to a native string before it replaces the copy buffer.
	SetCopyBuffer(MonoStringToCpp(value));
}

// Skin 0 is the built-in skin of the built-in resources; a player has no
// other.
MonoObject* GUIUtility_CUSTOM_Internal_LoadSkin(int skinNo, MonoObject* type)
{
	(void)type;
	// Any skin number other than 0 logs an error and returns null.
	if (skinNo != 0)
	{
		ErrorString("Asked for builtin editor skin in a player - This should NEVER happen");
		return nullptr;
	}
	// Loads the skin by path from the built-in resources and returns its managed wrapper.
	return ObjectToMonoObjectImpl(GetBuiltinResourceManager().GetResource(ClassID::kMonoBehaviour, "GameSkin/GameSkin.guiskin", 9));
}

void GUIUtility_CUSTOM_SetHasKeyboardControl(MonoBoolean value)
{
	GetGUIManager().SetHasKeyboardControl(value != 0);
}

void GUIUtility_CUSTOM_SetKeyboardDirection(int direction)
{
	GetGUIManager().SetKeyboardDirection(direction);
}

int GUIUtility_CUSTOM_GetKeyboardDirection()
{
	return GetGUIManager().GetKeyboardDirection();
}

MonoBoolean GUIUtility_CUSTOM_CurrentScriptHasKeyboardFocus()
{
	return GetGUIManager().CurrentScriptHasKeyboardFocus() ? 1 : 0;
}

MonoBoolean GUIUtility_CUSTOM_GetMouseUsed()
{
	return GetGUIManager().GetMouseUsed() ? 1 : 0;
}

void GUIUtility_CUSTOM_SetMouseUsed(MonoBoolean value)
{
	GetGUIManager().SetMouseUsed(value != 0);
}

void GUIUtility_CUSTOM_SetKeyboardScriptInstanceID(int instanceID)
{
	GetGUIManager().SetKeyboardScriptInstanceID(instanceID);
}

// GUIStyle: the record is the managed style's first field.

void GUIStyle_CUSTOM_Init(MonoObject* self)
{
	// The record lives in the handle until Cleanup clears it.
	SetHandleNativePointer(self, new GUIStyle());
}

// Called by the style's finalizer, on the runtime's finalizer thread: the
// record is freed on the main thread.
void GUIStyle_CUSTOM_Cleanup(MonoObject* self)
{
	// The handle is cleared before the delete is queued, so a later call through this object gets
	// a null record and raises the null-reference exception instead of using freed memory.
	if (void* style = GetHandleNativePointer(self))
	{
		SetHandleNativePointer(self, nullptr);
		RunOnMainThread(&DeleteStyle, style);
	}
}

float GUIStyle_CUSTOM_Internal_GetLineHeight(void* target)
{
	return CheckStyle(target) ? static_cast<GUIStyle*>(target)->GetLineHeight() : 0.0F;
}

void GUIStyle_CUSTOM_Internal_ApplyToCache(void* target, MonoObject* font, MonoObject* normal, MonoObject* hover, MonoObject* active, MonoObject* focused,
	MonoObject* onNormal, MonoObject* onHover, MonoObject* onActive, MonoObject* onFocused, MonoObject* border, MonoObject* padding, MonoObject* margin,
	MonoObject* overflow, MonoBoolean wordWrap, int alignment, int clipping, const Vector2f& contentOffset, int imagePosition, float fixedWidth,
	float fixedHeight)
{
	// Overwrites the cached record field by field. A null state or offset object leaves that part
	// unchanged, but a null font does not: it becomes instance ID 0, a null font reference.
	GUIStyle* style = CheckStyle(target);
	if (style == nullptr)
		return;
	style->m_Font = PPtr<Font>::FromInstanceID(WrapperInstanceIDOrZero(font));
	ReadState(normal, style->m_Normal);
	ReadState(hover, style->m_Hover);
	ReadState(active, style->m_Active);
	ReadState(focused, style->m_Focused);
	ReadState(onNormal, style->m_OnNormal);
	ReadState(onHover, style->m_OnHover);
	ReadState(onActive, style->m_OnActive);
	ReadState(onFocused, style->m_OnFocused);
	ReadOffset(border, style->m_Border);
	ReadOffset(padding, style->m_Padding);
	ReadOffset(margin, style->m_Margin);
	ReadOffset(overflow, style->m_Overflow);
	style->m_WordWrap = wordWrap != 0;
	style->m_Alignment = alignment;
	style->m_Clipping = clipping;
	style->m_ContentOffset = contentOffset;
	style->m_ImagePosition = imagePosition;
	style->m_FixedWidth = fixedWidth;
	style->m_FixedHeight = fixedHeight;
}

void GUIStyle_CUSTOM_Internal_Draw(void* target, const Rectf& position, MonoString* text, MonoObject* image, MonoBoolean isHover, MonoBoolean isActive,
	MonoBoolean on, MonoBoolean hasKeyboardFocus)
{
	if (GUIStyle* style = CheckStyle(target))
		style->Draw(position, UTF16String(text), ResolveWrapperAs<Texture>(image), isHover != 0, isActive != 0, on != 0, hasKeyboardFocus != 0);
}

float GUIStyle_CUSTOM_Internal_GetCursorFlashOffset()
{
	// Passes on the GUI manager's cursor flash time under the name offset.
	return GetGUIManager().GetCursorFlashTime();
}

void GUIStyle_CUSTOM_Internal_DrawWithTextSelection(void* target, const Rectf& position, MonoString* text, MonoObject* image, MonoBoolean isHover,
	MonoBoolean isActive, MonoBoolean on, MonoBoolean hasKeyboardFocus, int firstSelectedCharacter, int lastSelectedCharacter, const ColorRGBAf& cursorColor,
	const ColorRGBAf& selectionColor)
{
	if (GUIStyle* style = CheckStyle(target))
	{
		style->DrawWithTextSelection(position, UTF16String(text), ResolveWrapperAs<Texture>(image), isHover != 0, isActive != 0, on != 0,
			hasKeyboardFocus != 0, firstSelectedCharacter, lastSelectedCharacter, cursorColor, selectionColor);
	}
}

void GUIStyle_CUSTOM_SetDefaultFont(MonoObject* font)
{
	GUIStyle::SetDefaultFont(ResolveWrapperAs<Font>(font));
}

void GUIStyle_CUSTOM_Internal_GetCursorPixelPosition(void* target, const Rectf& position, MonoString* text, MonoObject* image, int cursorStringIndex,
	Vector2f* output)
{
	*output = Vector2f(0.0F, 0.0F);
	// The output was zeroed first, so a missing record leaves the caller with (0, 0).
	if (GUIStyle* style = CheckStyle(target))
		*output = style->GetCursorPixelPosition(position, UTF16String(text), ResolveWrapperAs<Texture>(image), cursorStringIndex);
}

int GUIStyle_CUSTOM_Internal_GetCursorStringIndex(void* target, const Rectf& position, MonoString* text, MonoObject* image,
	const Vector2f& cursorPixelPosition)
{
	// Returns index 0 when the record is missing.
	return CheckStyle(target) ? static_cast<GUIStyle*>(target)->GetCursorStringIndex(position, UTF16String(text), ResolveWrapperAs<Texture>(image), cursorPixelPosition) : 0;
}

void GUIStyle_CUSTOM_Internal_CalcSize(void* target, MonoString* text, MonoObject* image, Vector2f* output)
{
	*output = Vector2f(0.0F, 0.0F);
	if (GUIStyle* style = CheckStyle(target))
		*output = style->CalcSize(UTF16String(text), ResolveWrapperAs<Texture>(image));
}

float GUIStyle_CUSTOM_Internal_CalcHeight(void* target, MonoString* text, MonoObject* image, float width)
{
	// Returns 0 height when the record is missing.
	return CheckStyle(target) ? static_cast<GUIStyle*>(target)->CalcHeight(UTF16String(text), ResolveWrapperAs<Texture>(image), width) : 0.0F;
}

void GUIStyle_CUSTOM_Internal_CalcMinMaxWidth(void* target, MonoString* text, MonoObject* image, float* minWidth, float* maxWidth)
{
	*minWidth = 0.0F;
	*maxWidth = 0.0F;
	// Both widths were zeroed first, so a missing record reports 0 for each.
	if (GUIStyle* style = CheckStyle(target))
		style->CalcMinMaxWidth(UTF16String(text), ResolveWrapperAs<Texture>(image), minWidth, maxWidth);
}

float GUISettings_CUSTOM_Internal_GetCursorFlashSpeed()
{
	// Always the fixed one-second cycle, whatever the GUI manager holds.
	return kCursorFlashSpeed;
}

// GUIClip

void GUIClip_CUSTOM_Push(MonoObject* e, int type, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset, MonoBoolean resetOffset)
{
	// A null event raises the managed exception and pushes nothing.
	if (InputEvent* event = EventRecord(e))
		GUIClip::Push(*event, type, screenRect, scrollOffset, renderOffset, resetOffset != 0);
}

void GUIClip_CUSTOM_Pop(MonoObject* e, int type)
{
	if (InputEvent* event = EventRecord(e))
		GUIClip::Pop(*event, type);
}

MonoBoolean GUIClip_Get_Custom_PropEnabled()
{
	return GUIClip::GetEnabled() ? 1 : 0;
}

void GUIClip_Set_Custom_PropEnabled(MonoBoolean value)
{
	GUIClip::SetEnabled(value != 0);
}

Vector2f GUIClip_CUSTOM_Unclip(const Vector2f& pos)
{
	// Point conversions pass through the GUI matrix; the rectangle ones below do not.
	return GUIClip::Unclip(pos);
}

Vector2f GUIClip_CUSTOM_Clip(const Vector2f& absolutePos)
{
	return GUIClip::Clip(absolutePos);
}

Rectf GUIClip_CUSTOM_UnclipRect(const Rectf& rect)
{
	return GUIClip::Unclip(rect);
}

Rectf GUIClip_CUSTOM_ClipRect(const Rectf& absoluteRect)
{
	return GUIClip::Clip(absoluteRect);
}

void GUIClip_CUSTOM_Reapply(MonoObject* e, int type)
{
	if (InputEvent* event = EventRecord(e))
		GUIClip::Reapply(*event, type);
}

Matrix4x4f GUIClip_CUSTOM_GetMatrix()
{
	return GUIClip::GetMatrix();
}

void GUIClip_CUSTOM_SetMatrix(MonoObject* e, int type, const Matrix4x4f& m)
{
	if (InputEvent* event = EventRecord(e))
		GUIClip::SetMatrix(*event, type, m);
}

Rectf GUIClip_Get_Custom_PropVisibleRect()
{
	return GUIClip::GetVisibleRect();
}

void GUIClip_CUSTOM_SetGUIClipRect(const Rectf& r)
{
	// Sets the style drawing's clip rectangle directly and leaves the clip stack untouched.
	GUIStyle::SetGUIClipRect(r);
}

void GUIClip_CUSTOM_SetAbsoluteGUIScroll(const Vector2f& scroll)
{
	GUIClip::SetAbsoluteGUIScroll(scroll);
}

void GUIClip_CUSTOM_SetAbsoluteMousePosition(const Vector2f& position)
{
	GUIClip::SetAbsoluteMousePosition(position);
}

Vector2f GUIClip_CUSTOM_GetAbsoluteMousePosition()
{
	return GUIClip::GetAbsoluteMousePosition();
}

// A script's repaint pass makes the clip mask first: images drawn before
// any style (GUI.DrawTexture) sample it too.
void GUIClip_CUSTOM_Begin(MonoObject* e, int type)
{
	// The mask is made before GUIClip::Begin, and even when the event is null.
	if (type == InputEvent::repaint)
		GetGUIClipTexture();
	if (InputEvent* event = EventRecord(e))
		GUIClip::Begin(*event, type);
}

void GUIClip_CUSTOM_End(int type)
{
	// End needs no event, because it only pops the stack and checks its balance.
	GUIClip::End(type);
}

void GUIClip_CUSTOM_EndThroughException()
{
	// Clears the whole stack without any balance check, so an exception thrown mid-pass leaves no
	// stale clips.
	GUIClip::EndThroughException();
}
