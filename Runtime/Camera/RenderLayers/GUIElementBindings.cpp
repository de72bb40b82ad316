// The native side of the internal calls of VorlanEngine.GUIElement,
// GUILayer, GUIText and GUITexture, and of Graphics.DrawTexture. Cameras,
// textures and materials given by scripts are optional (null or gone passes
// on as null); fonts are stored as references by instance ID.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Shaders/Material.h"

MonoString* GUIText_GetText(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	// A missing element reads as null; otherwise a new managed string is made from the text.
	return text != nullptr ? MonoStringNew(text->GetText()) : nullptr;
}

void GUIText_SetText(Reference<GUIText> self, MonoString* value)
{
	if (GUIText* text = self.GetReference())
		text->SetText(MonoStringToCpp(value));
}

MonoObject* GUIText_GetFont(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	// GetFont falls back to the built-in font, so this can return the built-in font when no font
	// is set.
	return text != nullptr ? ObjectToMonoObjectImpl(text->GetFont()) : nullptr;
}

void GUIText_SetFont(Reference<GUIText> self, MonoObject* value)
{
	if (GUIText* text = self.GetReference())
		text->SetFont(PPtr<Font>::FromInstanceID(WrapperInstanceIDOrZero(value)));
}

// The element's own copy of its material (named "<name> (Instance)"), made
// on the first read and kept as its material.
MonoObject* GUIText_Get_Custom_PropMaterial(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	if (text == nullptr)
		return nullptr;
	// GetMaterial already falls back to the font's and then the built-in font's material; the
	// built-in resource is looked up only when both yield null.
	Vorlan::Material* material = text->GetMaterial();
	if (material == nullptr)
		material = static_cast<Vorlan::Material*>(GetBuiltinResourceManager().GetResource(ClassID::kMaterial, "Font.mat", 15));
	if (material == nullptr)
		return nullptr;
	// Once the instance is set as the text's material, later reads start from it.
	Vorlan::Material* instance = Vorlan::Material::GetInstantiatedMaterial(material, *text);
	if (instance != material)
		text->SetMaterial(instance);
	return ObjectToMonoObjectImpl(instance);
}

void GUIText_SetMaterial(Reference<GUIText> self, MonoObject* value)
{
	if (GUIText* text = self.GetReference())
		text->SetMaterial(ResolveWrapperAs<Vorlan::Material>(value));
}

int GUIText_Get_Custom_PropAlignment(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	// A missing element reads as 0, the value Reset gives.
	return text != nullptr ? text->m_Alignment : 0;
}

// The low 16 bits are kept.
void GUIText_Set_Custom_PropAlignment(Reference<GUIText> self, int value)
{
	if (GUIText* text = self.GetReference())
	{
		text->m_Alignment = static_cast<short>(value);
		// Marks the element changed, as every setter of the text's layout settings in these
		// bindings does.
		text->SetDirty();
	}
}

int GUIText_Get_Custom_PropAnchor(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	// A missing element reads as 0, the reset anchor.
	return text != nullptr ? text->m_Anchor : 0;
}

void GUIText_Set_Custom_PropAnchor(Reference<GUIText> self, int value)
{
	if (GUIText* text = self.GetReference())
	{
		text->m_Anchor = static_cast<short>(value);
		text->SetDirty();
	}
}

float GUIText_Get_Custom_PropLineSpacing(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	// A missing element reads as 0, unlike the reset line spacing of 1.
	return text != nullptr ? text->m_LineSpacing : 0.0F;
}

void GUIText_Set_Custom_PropLineSpacing(Reference<GUIText> self, float value)
{
	if (GUIText* text = self.GetReference())
	{
		text->m_LineSpacing = value;
		text->SetDirty();
	}
}

float GUIText_Get_Custom_PropTabSize(Reference<GUIText> self)
{
	GUIText* text = self.GetReference();
	return text != nullptr ? text->m_TabSize : 0.0F;
}

void GUIText_Set_Custom_PropTabSize(Reference<GUIText> self, float value)
{
	if (GUIText* text = self.GetReference())
	{
		text->m_TabSize = value;
		text->SetDirty();
	}
}

void GUIText_CUSTOM_Internal_GetPixelOffset(Reference<GUIText> self, Vector2f* output)
{
	// With a missing element the output is left as the caller passed it.
	if (GUIText* text = self.GetReference())
		*output = text->m_PixelOffset;
}

void GUIText_CUSTOM_Internal_SetPixelOffset(Reference<GUIText> self, const Vector2f& p)
{
	if (GUIText* text = self.GetReference())
	{
		text->m_PixelOffset = p;
		text->SetDirty();
	}
}

ColorRGBAf GUITexture_GetColor(Reference<GUITexture> self)
{
	GUITexture* texture = self.GetReference();
	// A missing element reads as all-zero, transparent black.
	return texture != nullptr ? texture->GetColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
}

void GUITexture_SetColor(Reference<GUITexture> self, ColorRGBAf value)
{
	if (GUITexture* texture = self.GetReference())
		texture->SetColor(value);
}

MonoObject* GUITexture_GetTexture(Reference<GUITexture> self)
{
	GUITexture* texture = self.GetReference();
	return texture != nullptr ? ObjectToMonoObjectImpl(texture->GetTexture()) : nullptr;
}

void GUITexture_SetTexture(Reference<GUITexture> self, MonoObject* value)
{
	if (GUITexture* texture = self.GetReference())
		texture->SetTexture(ResolveWrapperAs<Texture>(value));
}

Rectf GUITexture_Get_Custom_PropPixelInset(Reference<GUITexture> self)
{
	GUITexture* texture = self.GetReference();
	// A missing element reads as the default-constructed rectangle.
	return texture != nullptr ? texture->m_PixelInset : Rectf();
}

// Not marked changed, and the sheet does not depend on it.
void GUITexture_Set_Custom_PropPixelInset(Reference<GUITexture> self, Rectf value)
{
	if (GUITexture* texture = self.GetReference())
		texture->m_PixelInset = value;
}

Rectf GUIElement_CUSTOM_GetScreenRect(Reference<GUIElement> self, MonoObject* camera)
{
	GUIElement* element = self.GetReference();
	// A null or destroyed camera arrives as null, and GUIText then measures against the window.
	return element != nullptr ? element->GetScreenRect(ResolveWrapperAs<Camera>(camera)) : Rectf();
}

MonoBoolean GUIElement_CUSTOM_HitTest(Reference<GUIElement> self, const Vector3f& screenPosition, MonoObject* camera)
{
	GUIElement* element = self.GetReference();
	// The screen position's z is dropped; only x and y are tested, and a missing element never
	// hits.
	return element != nullptr && element->HitTest(Vector2f(screenPosition.x, screenPosition.y), ResolveWrapperAs<Camera>(camera)) ? 1 : 0;
}

MonoObject* GUILayer_CUSTOM_HitTest(Reference<GUILayer> self, const Vector3f& screenPosition)
{
	GUILayer* layer = self.GetReference();
	// Gives the hit element's managed object, or null when nothing is hit or the layer is gone.
	return layer != nullptr ? ObjectToMonoObjectImpl(layer->HitTest(Vector2f(screenPosition.x, screenPosition.y))) : nullptr;
}

void Graphics_CUSTOM_DrawTexture(const Rectf& screenRect, MonoObject* texture, const Rectf& sourceRect, int leftBorder, int rightBorder, int topBorder, int bottomBorder, const ColorRGBAf& color, MonoObject* mat)
{
	ColorRGBA32 packed;
	// The float color is packed into the 32-bit color DrawGUITexture takes.
	packed.Set(color);
	// A null or destroyed texture or material arrives as null.
	DrawGUITexture(screenRect, ResolveWrapperAs<Texture>(texture), sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, packed, ResolveWrapperAs<Vorlan::Material>(mat));
}
