#pragma once
// GUIText: the screen-space text element. Its text is drawn over a
// camera's picture at its transform's x and y (viewport fractions), either
// pixel-exact at the font's own size or scaled with the screen. It lays the
// text out with the text mesh generator each time it draws or measures,
// straight into the device's dynamic vertex buffer.
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Vector2.h"

class Font;
class TextMeshGenerator;
namespace Vorlan
{
class Material;
}

class GUIText : public GUIElement
{
	REGISTER_DERIVED_CLASS(GUIText, GUIElement)
	DECLARE_OBJECT_SERIALIZE(GUIText)

	// Empty text, no font or material, the reset settings.
	explicit GUIText(ObjectCreationMode mode);
	~GUIText() override;

	// Left aligned, upper left anchor, line spacing 1, tab size 4,
	// pixel-correct, no offset; references and text unchanged.
	void Reset() override;
	// Converts an older line spacing once the font can be resolved.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	const std::string& GetText() const { return m_Text; }
	void SetText(const std::string& text) { m_Text = text; }
	// The font, else the built-in font (null when neither exists).
	Font* GetFont() const;
	PPtr<Font> GetFontPtr() const { return m_Font; }
	// Store the reference and mark the element changed.
	void SetFont(PPtr<Font> font);
	void SetMaterial(Vorlan::Material* material);
	// The material drawn with: its own, else its font's, else the built-in
	// font's.
	Vorlan::Material* GetMaterial();

	// The font and material drawn with (see GetMaterial); both null, with
	// the reason logged, when the built-in font or its material is missing.
	void GetFontAndMaterial(Font*& font, Vorlan::Material*& material);
	// Sets a generator up for the text in the font.
	void Configure(TextMeshGenerator& generator, Font& font) const;

	void RenderGUIElement(Shader* replacement, const std::string& replacementTag) override;
	// The text's pixel rectangle for the camera (the window without one);
	// (0, 0, 0, 0) for an empty text, without a font, or for a scaled text
	// in a viewport of no width or height.
	Rectf GetScreenRect(Camera* camera) override;

	short m_Alignment;
	short m_Anchor;
	float m_LineSpacing;
	float m_TabSize;
	bool m_PixelCorrect;
	Vector2f m_PixelOffset;

private:
	std::string m_Text;
	PPtr<Font> m_Font;
	PPtr<Vorlan::Material> m_Material;
	// Set when older data was read: see AwakeFromLoad.
	bool m_ConvertLineSpacing = false;
};

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(3);
	transfer.Transfer(m_Text, "m_Text", 2048);
	transfer.Transfer(m_Anchor, "m_Anchor", 2048);
	transfer.Transfer(m_Alignment, "m_Alignment", 2048);
	transfer.Transfer(m_PixelOffset, "m_PixelOffset");
	transfer.Transfer(m_LineSpacing, "m_LineSpacing");
	transfer.Transfer(m_TabSize, "m_TabSize");
	transfer.Transfer(m_Font, "m_Font");
	transfer.Transfer(m_Material, "m_Material");
	// The last field: one byte with no padding after it.
	transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
	if constexpr (requires { transfer.IsOldVersion(1); })
	{
		if (transfer.IsReading() && transfer.IsOldVersion(1))
			m_PixelCorrect = false;
		if (transfer.IsReading() && (transfer.IsOldVersion(1) || transfer.IsOldVersion(2)))
			m_ConvertLineSpacing = true;
	}
}
