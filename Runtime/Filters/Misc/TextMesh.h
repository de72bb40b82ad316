#pragma once
// TextMesh: shows a string as 3-D geometry in the world. It owns a mesh
// (hide flags 13, never stored) that it regenerates with the text mesh
// generator whenever its text changes, it wakes up or its font changes, and
// it hands that mesh to the MeshRenderer of its game object, which draws it
// with the font's material.
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class Font;
class Mesh;

class TextMesh : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(TextMesh, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(TextMesh)

	// Empty text, no font, the reset settings, a new empty mesh.
	explicit TextMesh(ObjectCreationMode mode);
	// Destroys the mesh.
	~TextMesh() override;

	// The component-added handler and the old name of the font reference.
	static void InitializeClass();
	static void CleanupClass() {}

	// Offset z 0, left aligned, upper left anchor, character size 1, line
	// spacing 1, tab size 4.
	void Reset() override;
	// Converts an older line spacing, hands the mesh to the renderer and
	// regenerates it.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	const std::string& GetText() const { return m_Text; }
	// A text equal to the current one changes nothing; another is stored and
	// the mesh regenerated at once.
	void SetText(const std::string& text);
	// The font, else the built-in font (null when neither exists).
	Font* GetFont() const;
	PPtr<Font> GetFontPtr() const { return m_Font; }
	// Stores the reference without regenerating.
	void SetFont(PPtr<Font> font) { m_Font = font; }

	// Regenerates the mesh from the text and settings.
	void ApplyToMesh();
	// Hand the mesh to the game object's MeshRenderer while active.
	void SetupMeshRenderer();
	void DidAddComponent() { SetupMeshRenderer(); }

	// The owned mesh; null when something else destroyed it (the next
	// regeneration makes a new one).
	Mesh* GetMesh() const;

	float m_OffsetZ;
	short m_Alignment;
	short m_Anchor;
	float m_CharacterSize;
	float m_LineSpacing;
	float m_TabSize;

private:
	// The owned mesh, made anew (hide flags 13) when it is gone.
	Mesh& OwnedMesh();

	std::string m_Text;
	PPtr<Font> m_Font;
	// The owned mesh by instance ID: it is hidden but not out of reach, and
	// a script that destroys it leaves no dangling pointer here.
	int m_MeshID = 0;
	// Set when older data was read: the line spacing was stored relative to
	// the font's and is converted at wake-up, once the font can be resolved.
	bool m_ConvertLineSpacing = false;
};

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(3);
	transfer.Transfer(m_Text, "m_Text");
	transfer.Transfer(m_OffsetZ, "m_OffsetZ");
	transfer.Transfer(m_CharacterSize, "m_CharacterSize");
	transfer.Transfer(m_LineSpacing, "m_LineSpacing");
	transfer.Transfer(m_Anchor, "m_Anchor");
	transfer.Transfer(m_Alignment, "m_Alignment");
	transfer.Transfer(m_TabSize, "m_TabSize");
	transfer.Transfer(m_Font, "m_Font");
	if constexpr (requires { transfer.IsOldVersion(1); })
	{
		if (transfer.IsReading() && (transfer.IsOldVersion(1) || transfer.IsOldVersion(2)))
			m_ConvertLineSpacing = true;
	}
}
