// The native side of the internal calls of VorlanEngine.Font and TextMesh.
// Fonts and materials given by scripts are stored as references by instance
// ID without resolving them: one destroyed meanwhile reads back as null.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Shaders/Material.h"

MonoObject* Font_Get_Custom_PropMaterial(Reference<Font> self)
{
	Font* font = self.GetReference();
	return font != nullptr ? ObjectToMonoObjectImpl(static_cast<Vorlan::Material*>(font->GetMaterial())) : nullptr;
}

// Not marked changed: a script's material choice is not font data.
void Font_Set_Custom_PropMaterial(Reference<Font> self, MonoObject* value)
{
	if (Font* font = self.GetReference())
		font->SetMaterial(PPtr<Vorlan::Material>::FromInstanceID(WrapperInstanceIDOrZero(value)));
}

// The whole UTF-16 code of the character is looked up.
MonoBoolean Font_CUSTOM_HasCharacter(Reference<Font> self, UInt16 c)
{
	Font* font = self.GetReference();
	return font != nullptr && font->HasCharacter(c) ? 1 : 0;
}

Vector2f Font_Get_Custom_PropHackedOffset(Reference<Font> self)
{
	Font* font = self.GetReference();
	return font != nullptr ? font->GetHackedOffset() : Vector2f(0.0F, 0.0F);
}

void Font_Set_Custom_PropHackedOffset(Reference<Font> self, Vector2f value)
{
	if (Font* font = self.GetReference())
		font->SetHackedOffset(value);
}

MonoString* TextMesh_GetText(Reference<TextMesh> self)
{
	TextMesh* textMesh = self.GetReference();
	return textMesh != nullptr ? MonoStringNew(textMesh->GetText()) : nullptr;
}

void TextMesh_SetText(Reference<TextMesh> self, MonoString* value)
{
	if (TextMesh* textMesh = self.GetReference())
		textMesh->SetText(MonoStringToCpp(value));
}

MonoObject* TextMesh_GetFont(Reference<TextMesh> self)
{
	TextMesh* textMesh = self.GetReference();
	return textMesh != nullptr ? ObjectToMonoObjectImpl(textMesh->GetFont()) : nullptr;
}

// Stored without regenerating the mesh; the text mesh is marked changed.
void TextMesh_Set_Custom_PropFont(Reference<TextMesh> self, MonoObject* value)
{
	if (TextMesh* textMesh = self.GetReference())
	{
		textMesh->SetFont(PPtr<Font>::FromInstanceID(WrapperInstanceIDOrZero(value)));
		textMesh->SetDirty();
	}
}
