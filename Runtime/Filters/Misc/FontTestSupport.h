#pragma once
// Test and fuzz helpers for fonts and text meshes: their stored records in
// layouts of the test's choosing (older versions, damaged values), written
// to bytes with their type trees, and objects read from them.
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

// A persistent reference as stored, under the type name of Tag::kName:
// outside a file the file ID is the referenced object's instance ID.
template<class Tag>
struct StoredReference
{
	long m_FileID = 0; // stored as "SInt32"
	long m_PathID = 0;

	static const char* GetTypeString() { return Tag::kName; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_FileID, "m_FileID");
		transfer.Transfer(m_PathID, "m_PathID");
	}
};
struct MaterialReferenceName { static constexpr const char* kName = "PPtr<Material>"; };
struct TextureReferenceName { static constexpr const char* kName = "PPtr<Texture>"; };
struct FontReferenceName { static constexpr const char* kName = "PPtr<Font>"; };
struct GameObjectReferenceName { static constexpr const char* kName = "PPtr<GameObject>"; };

// A map stored as its list of pairs in the list's order (a damaged file's
// order included).
template<class Key, class Value>
struct StoredMap
{
	std::vector<std::pair<Key, Value>> entries;

	static const char* GetTypeString() { return "map"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.TransferSTLStyleArray(entries, 0);
	}
};

// One stored glyph; version 1 advanced by the quad's width.
template<int kVersion>
struct StoredCharacterInfo
{
	int index = -1;
	Rectf uv;
	Rectf vert;
	float width = 0.0F;

	static const char* GetTypeString() { return "CharacterInfo"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(kVersion);
		transfer.Transfer(index, "index");
		transfer.Transfer(uv, "uv");
		transfer.Transfer(vert, "vert");
		if (kVersion >= 2)
			transfer.Transfer(width, "width");
	}
};

// A font record of any version; the kerning map is a list, so a damaged
// file's unsorted order can be stored.
struct StoredFont
{
	int version = 3;
	std::string m_Name;
	int m_AsciiStartOffset = 0;
	int m_FontCountX = 16;
	int m_FontCountY = 16;
	float m_Kerning = 1.0F;
	float m_LineSpacing = 0.1F;
	std::vector<std::pair<int, float>> m_PerCharacterKerning;
	int m_ConvertCase = 0;
	StoredReference<MaterialReferenceName> m_DefaultMaterial;
	// The glyphs of version 2, or of version 1 when there are any.
	std::vector<StoredCharacterInfo<2>> m_CharacterRects;
	std::vector<StoredCharacterInfo<1>> m_CharacterRectsVersion1;
	StoredReference<TextureReferenceName> m_Texture;
	StoredMap<std::pair<UInt16, UInt16>, float> m_KerningValues;
	bool m_GridFont = false;

	static const char* GetTypeString() { return "Font"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(version);
		transfer.Transfer(m_Name, "m_Name", 1);
		transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
		transfer.Transfer(m_FontCountX, "m_FontCountX");
		transfer.Transfer(m_FontCountY, "m_FontCountY");
		transfer.Transfer(m_Kerning, "m_Kerning");
		transfer.Transfer(m_LineSpacing, "m_LineSpacing");
		transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning");
		transfer.Transfer(m_ConvertCase, "m_ConvertCase");
		transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
		if (m_CharacterRectsVersion1.empty())
			transfer.Transfer(m_CharacterRects, "m_CharacterRects", 1);
		else
			transfer.Transfer(m_CharacterRectsVersion1, "m_CharacterRects", 1);
		transfer.Transfer(m_Texture, "m_Texture", 1);
		transfer.Transfer(m_KerningValues, "m_KerningValues", 1);
		transfer.Transfer(m_GridFont, "m_GridFont", 1);
	}
};

// A text mesh record of any version; version 1 names the font "m_Settings".
struct StoredTextMesh
{
	int version = 3;
	StoredReference<GameObjectReferenceName> m_GameObject;
	std::string m_Text;
	float m_OffsetZ = 0.0F;
	float m_CharacterSize = 1.0F;
	float m_LineSpacing = 1.0F;
	SInt16 m_Anchor = 0;
	SInt16 m_Alignment = 0;
	float m_TabSize = 4.0F;
	StoredReference<FontReferenceName> m_Font;

	static const char* GetTypeString() { return "TextMesh"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(version);
		transfer.Transfer(m_GameObject, "m_GameObject");
		transfer.Transfer(m_Text, "m_Text");
		transfer.Transfer(m_OffsetZ, "m_OffsetZ");
		transfer.Transfer(m_CharacterSize, "m_CharacterSize");
		transfer.Transfer(m_LineSpacing, "m_LineSpacing");
		transfer.Transfer(m_Anchor, "m_Anchor");
		transfer.Transfer(m_Alignment, "m_Alignment");
		transfer.Transfer(m_TabSize, "m_TabSize");
		transfer.Transfer(m_Font, version == 1 ? "m_Settings" : "m_Font");
	}
};

// Reads the stored layout into the object with the type-tree reader, in the
// machine's byte order. Whether the read failed.
template<class Layout>
bool SafeReadStored(Object& object, Layout& stored)
{
	const TypeTree tree = BuildTypeTree(stored);
	std::vector<UInt8> bytes = WriteToBytes(stored);
	return SafeReadObject(object, tree, bytes);
}

// Two copies of a stored object of class kClassID: one written into a file
// of the byte order and read back from it by the streamed reader (its
// layout is current), one read from its bytes by the type-tree reader. The
// caller destroys both; null on a failure (reported).
template<int kClassID>
std::pair<Object*, Object*> ReadBackCopies(Object& object, bool bigEndian)
{
	SerializedFileWriter writer("copies", SerializedFile::kCurrentFileVersion, bigEndian);
	EXPECT_TRUE(writer.AddObject(object, 1));
	MemoryFile file(WriteFileBytes(writer));
	EXPECT_TRUE(file.opened);
	TypeTree* tree = nullptr;
	bool safe = true;
	Object* streamed = file.file.ReadObject(1, 0, kCreateObjectDefault, &tree, &safe);
	EXPECT_FALSE(safe);

	Object* typeTreeRead = Object::Produce(kClassID);
	std::vector<UInt8> bytes;
	WriteObjectToVector(object, &bytes, 0);
	EXPECT_FALSE(SafeReadObject(*typeTreeRead, GeneratedTypeTree<kClassID>(), bytes));
	return std::make_pair(streamed, typeTreeRead);
}
