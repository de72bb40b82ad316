// Feeds a stored font or text mesh through the streamed reader (either byte
// order) or the safe reader with a stored type tree, wakes it and uses it
// as text does: a font answers every lookup for the codes -2 to 70,000 and
// lays out a text with every anchor and alignment; a text mesh regenerates
// its mesh with every anchor and alignment (in a fixed rectangle font when
// its own reference names none). Nothing may read outside a table, and
// every generated index must name a generated vertex.
//
// An input is one options byte, then for the safe reader a stored type tree
// in the serialized-file form of version 6 (WriteTypeTree), then the
// object's stored bytes:
//   options bit 0   the bytes are in the opposite byte order
//   options bit 1   read with the safe reader (a tree follows the options)
//   options bit 2   a text mesh (else a font)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fuzz/FontTextMeshFuzzInput.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"

namespace
{
// A rectangle font of a few glyphs with kerning, for text meshes that
// name none.
Font* gFallback = nullptr;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		gFallback = static_cast<Font*>(Object::Produce(ClassID::kFont));
		gFallback->SetGridFont(false);
		gFallback->SetLineSpacing(1.5F);
		for (int code : { 32, 65, 86, 0xE9, 0x141 })
		{
			Font::CharacterInfo glyph;
			glyph.index = code;
			glyph.width = 3.0F;
			glyph.vert = Rectf(0.0F, 0.0F, 2.0F, -3.0F);
			glyph.uv = Rectf(0.0F, 0.0F, 0.5F, 0.5F);
			gFallback->GetCharacterRects().push_back(glyph);
		}
		gFallback->GetKerningValues()[Font::KerningPair('A', 'V')] = -0.5F;
		gFallback->AwakeFromLoad(kDefaultAwakeFromLoad);
		return true;
	}();
	(void)initialized;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

// Every index names a vertex produced.
void CheckMesh(const Mesh& mesh)
{
	if (mesh.GetSubMeshCount() == 0)
		return;
	const UInt16* indices = mesh.GetSubMeshBuffer16(0);
	for (UInt32 i = 0; i < mesh.GetSubMesh(0).indexCount; ++i)
		Require(indices[i] < mesh.GetVertexCount());
}

void UseFont(Font& font)
{
	volatile float sink = 0.0F;
	for (int code = -2; code <= 70000; ++code)
	{
		Rectf vert, uv;
		font.GetCharacterRenderInfo(code, vert, uv);
		sink = sink + vert.width + uv.height + font.GetCharacterWidth(code) + static_cast<float>(font.HasCharacter(code)) + static_cast<float>(font.GetGlyphNo(code));
	}
	sink = sink + font.GetTabWidth() + font.GetPixelScale();

	TextMeshGenerator generator;
	generator.SetFont(&font);
	generator.SetText("AV\tA V\n\n\xC3\xA9\xC5\x81 A\tV ");
	generator.lineSpacing = 1.0F;
	generator.tabSize = 4.0F;
	std::vector<TextMeshGenerator::Vertex> vertices(generator.GetText().size() * 4);
	std::vector<unsigned short> indices(generator.GetText().size() * 6);
	for (short anchor = -1; anchor <= 9; ++anchor)
	{
		for (short alignment = -1; alignment <= 3; ++alignment)
		{
			generator.anchor = anchor;
			generator.alignment = alignment;
			generator.pixelCorrect = (anchor & 1) != 0;
			int vertexCount = 0, indexCount = 0;
			AABB bounds;
			generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount, bounds);
			Require(vertexCount == static_cast<int>(vertices.size()));
			for (int i = 0; i < indexCount; ++i)
				Require(indices[static_cast<size_t>(i)] < vertexCount);
		}
	}
}

void UseTextMesh(TextMesh& textMesh)
{
	if (textMesh.GetFont() == nullptr)
		textMesh.SetFont(gFallback);
	for (short anchor = -1; anchor <= 9; ++anchor)
	{
		for (short alignment = -1; alignment <= 3; ++alignment)
		{
			textMesh.m_Anchor = anchor;
			textMesh.m_Alignment = alignment;
			textMesh.ApplyToMesh();
			CheckMesh(*textMesh.GetMesh());
		}
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > 1 << 20)
		return 0;
	const int options = data[0];
	const bool textMesh = (options & kFontFuzzTextMesh) != 0;
	Object* object = Object::Produce(textMesh ? ClassID::kTextMesh : ClassID::kFont);
	if (!ReadStoredObjectInput(*object, data + 1, data + size, (options & kFontFuzzSafe) != 0, (options & kFontFuzzSwap) != 0))
	{
		DestroyObject(object);
		return 0;
	}
	object->AwakeFromLoad(kDidLoadFromDisk);
	if (textMesh)
		UseTextMesh(*static_cast<TextMesh*>(object));
	else
		UseFont(*static_cast<Font*>(object));
	DestroyObject(object);
	return 0;
}
