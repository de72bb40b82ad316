/*
 * Tests the TextMesh component: how its hidden mesh follows the text and is handed to a mesh
 * renderer, and how it is remade after outside destruction. Further cases cover regeneration when
 * the font changes, conversion of older stored records, serialization in both byte orders, the cut
 * at the code-unit limit and the empty result without a font. The fixture builds a rectangle font
 * and a grid font. Own records the instance ID of each object a test makes through it, and
 * TearDown destroys them newest first, looking each ID up again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontTestSupport.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/LogCapture.h"

namespace
{
// A rectangle font of line spacing 20 whose space advances 10 and "A" to
// "Z" 50 (font units: a text mesh draws them at a tenth); and a grid font
// whose code 9 advances 3.
class TextMeshTest : public LogCaptureTest
{
protected:
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		m_Font = &Own<Font>(Object::Produce(ClassID::kFont));
		m_Font->SetGridFont(false);
		m_Font->SetLineSpacing(20.0F);
		Font::CharacterInfo space;
		space.index = ' ';
		space.width = 10.0F;
		m_Font->GetCharacterRects().push_back(space);
		for (int code = 'A'; code <= 'Z'; ++code)
		{
			Font::CharacterInfo letter;
			letter.index = code;
			letter.width = 50.0F;
			letter.vert = Rectf(0.0F, 0.0F, 40.0F, -60.0F);
			m_Font->GetCharacterRects().push_back(letter);
		}
		m_Font->AwakeFromLoad(kDidLoadFromDisk);

		m_Grid = &Own<Font>(Object::Produce(ClassID::kFont));
		// Code 9 is the tab; its advance of 3 is this grid font's tab width.
		m_Grid->GetPerCharacterKerning() = { { 9, 3.0F } };
		m_Grid->AwakeFromLoad(kDidLoadFromDisk);
	}

	void TearDown() override
	{
		// The lookup goes by ID because a test may already have destroyed its game object. Going
		// newest first removes the text meshes before the fonts they show.
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
	}

	template<class T>
	T& Own(Object* object)
	{
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<T*>(object);
	}

	// A text mesh in the font on a new active game object, with a mesh
	// renderer when asked.
	TextMesh& MakeTextMesh(bool withRenderer, Font* font = nullptr)
	{
		// The component names end at the first nullptr, so without a renderer the list stops after
		// "TextMesh".
		Vorlan::GameObject& go = Own<Vorlan::GameObject>(CreateGameObject("text", "Transform", "TextMesh", withRenderer ? "MeshRenderer" : nullptr, nullptr));
		TextMesh& textMesh = *static_cast<TextMesh*>(go.QueryComponentImplementation(ClassID::kTextMesh));
		textMesh.SetFont(font != nullptr ? font : m_Font);
		return textMesh;
	}

	static MeshRenderer* RendererOf(TextMesh& textMesh)
	{
		return static_cast<MeshRenderer*>(textMesh.GetGameObjectPtr()->QueryComponentImplementation(ClassID::kMeshRenderer));
	}

	Font* m_Font = nullptr;
	Font* m_Grid = nullptr;
	std::vector<int> m_Owned;
};

TEST_F(TextMeshTest, TheOwnedMeshFollowsTheText)
{
	TextMesh& textMesh = MakeTextMesh(true);
	Mesh* mesh = textMesh.GetMesh();
	ASSERT_NE(nullptr, mesh);
	EXPECT_EQ(13, mesh->GetHideFlags());
	// The renderer holds this very mesh.
	EXPECT_EQ(mesh, RendererOf(textMesh)->GetCachedMesh());

	textMesh.SetText("A B");
	EXPECT_EQ(12, mesh->GetVertexCount());
	EXPECT_EQ(12u, mesh->GetUV().size());
	ASSERT_EQ(1, mesh->GetSubMeshCount());
	EXPECT_EQ(12u, mesh->GetSubMesh(0).indexCount);
	// Character size 1 in a rectangle font: a tenth of the font units.
	EXPECT_FLOAT_EQ(11.0F, mesh->GetBounds().m_Extent.x * 2.0F);
	EXPECT_FLOAT_EQ(2.0F, mesh->GetBounds().m_Extent.y * 2.0F);

	// The same text again regenerates nothing.
	mesh->Clear();
	textMesh.SetText("A B");
	EXPECT_EQ(0, mesh->GetVertexCount());
	textMesh.SetText("AB");
	EXPECT_EQ(8, mesh->GetVertexCount());

	// An empty text: no vertices, one empty submesh, a zero box at the z
	// offset.
	textMesh.m_OffsetZ = 2.5F;
	textMesh.SetText("");
	EXPECT_EQ(0, mesh->GetVertexCount());
	ASSERT_EQ(1, mesh->GetSubMeshCount());
	EXPECT_EQ(0u, mesh->GetSubMesh(0).indexCount);
	EXPECT_EQ(Vector3f(0, 0, 2.5F), mesh->GetBounds().m_Center);
	EXPECT_EQ(Vector3f::zero, mesh->GetBounds().m_Extent);

	// The mesh goes with the component.
	const int meshID = mesh->GetInstanceID();
	DestroyObject(textMesh.GetGameObjectPtr());
	EXPECT_EQ(nullptr, Object::IDToPointer(meshID));
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A script can reach the hidden mesh (finding every mesh) and destroy it:
// the text mesh then makes itself a new one rather than use the old.
TEST_F(TextMeshTest, AMeshDestroyedFromOutsideIsMadeAgain)
{
	TextMesh& textMesh = MakeTextMesh(true);
	textMesh.SetText("AB");
	const int oldID = textMesh.GetMesh()->GetInstanceID();
	DestroyObject(textMesh.GetMesh());
	ASSERT_EQ(nullptr, Object::IDToPointer(oldID));

	textMesh.SetText("A B");
	Mesh* mesh = textMesh.GetMesh();
	ASSERT_NE(nullptr, mesh);
	// The replacement is a new object, not the dead one reused, with the same hide flags, and it
	// is handed to the renderer again.
	EXPECT_NE(oldID, mesh->GetInstanceID());
	EXPECT_EQ(mesh, Object::IDToPointer(mesh->GetInstanceID()));
	EXPECT_EQ(13, mesh->GetHideFlags());
	EXPECT_EQ(12, mesh->GetVertexCount());
	EXPECT_EQ(mesh, RendererOf(textMesh)->GetCachedMesh());

	// Destroyed again, the component goes without touching it.
	DestroyObject(mesh);
	DestroyObject(textMesh.GetGameObjectPtr());
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(TextMeshTest, ARendererAddedLaterGetsTheMeshWhileActive)
{
	TextMesh& textMesh = MakeTextMesh(false);
	textMesh.SetText("AB");
	EXPECT_EQ(8, textMesh.GetMesh()->GetVertexCount());
	Vorlan::GameObject& go = *textMesh.GetGameObjectPtr();
	AddComponent(go, "MeshRenderer", nullptr);
	// A renderer added while the object is active gets the existing mesh at once.
	EXPECT_EQ(textMesh.GetMesh(), RendererOf(textMesh)->GetCachedMesh());

	TextMesh& inactive = MakeTextMesh(false);
	inactive.GetGameObjectPtr()->Deactivate(Vorlan::kNormalDeactivate);
	AddComponent(*inactive.GetGameObjectPtr(), "MeshRenderer", nullptr);
	EXPECT_EQ(nullptr, RendererOf(inactive)->GetCachedMesh());
	// Regenerating hands the mesh over whether active or not.
	inactive.ApplyToMesh();
	EXPECT_EQ(inactive.GetMesh(), RendererOf(inactive)->GetCachedMesh());
}

TEST_F(TextMeshTest, TabStopsAreMultiplesOfTheFontsTabWidth)
{
	// The tab takes vertices 0 to 3, so vertex 4 is the first of "A". The factor 4 is the text
	// mesh's tab size, left at its default here.
	const struct
	{
		bool grid;
		float stop;
	} kCases[] = {
		{ false, 4.0F * 10.0F * 0.1F }, // the space's width, at a tenth
		{ true, 4.0F * 3.0F },          // the advance of code 9
	};
	for (const auto& c : kCases)
	{
		TextMesh& textMesh = MakeTextMesh(false, c.grid ? m_Grid : m_Font);
		textMesh.SetText("\tA");
		// The glyph's first vertex lies at the first stop.
		EXPECT_FLOAT_EQ(c.stop, textMesh.GetMesh()->GetVertices()[4].x) << c.grid;
	}
}

TEST_F(TextMeshTest, AChangedFontRegeneratesTheTextMeshesShowingIt)
{
	TextMesh& textMesh = MakeTextMesh(false);
	textMesh.SetText("AB");
	const float before = textMesh.GetMesh()->GetBounds().m_Extent.x;
	// "AB" is 10 units wide, and a kerning of 2 doubles that, as the expected extent shows.
	m_Font->SetKerning(2.0F);
	m_Font->AwakeFromLoad(kDidLoadFromDisk); // just read: nothing regenerates
	EXPECT_EQ(before, textMesh.GetMesh()->GetBounds().m_Extent.x);
	// Awaking with kDefaultAwakeFromLoad regenerates the text meshes that show the font.
	m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
	EXPECT_FLOAT_EQ(before * 2.0F, textMesh.GetMesh()->GetBounds().m_Extent.x);
}

TEST_F(TextMeshTest, OlderRecordsConvertTheirLineSpacing)
{
	// The font's line spacing, 0.1 or 0, decides whether an older record's value is converted.
	Font& tight = Own<Font>(Object::Produce(ClassID::kFont));
	tight.SetLineSpacing(0.1F);
	Font& flat = Own<Font>(Object::Produce(ClassID::kFont));
	flat.SetLineSpacing(0.0F);
	const struct
	{
		int version;
		Font* font;
		float stored;
		float read;
	} kCases[] = {
		{ 1, &tight, 0.05F, 1.5F },
		{ 2, &tight, 0.05F, 1.5F },
		{ 3, &tight, 0.05F, 0.05F },
		{ 1, &flat, 0.05F, 0.05F }, // a font spacing of 0: kept as stored
	};
	// From a stored 0.05 and the font's 0.1, versions 1 and 2 read back 1.5. From version 3 on the
	// value is kept, as it is when the font's spacing is 0.
	for (const auto& c : kCases)
	{
		SCOPED_TRACE(c.version);
		StoredTextMesh stored;
		stored.version = c.version;
		stored.m_Text = "AB";
		stored.m_LineSpacing = c.stored;
		// The stored font reference resolves by instance ID, as the GetFont check confirms.
		stored.m_Font.m_FileID = c.font->GetInstanceID();
		TextMesh& textMesh = Own<TextMesh>(Object::Produce(ClassID::kTextMesh));
		EXPECT_FALSE(SafeReadStored(textMesh, stored));
		EXPECT_EQ(c.font, textMesh.GetFont());
		textMesh.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_FLOAT_EQ(c.read, textMesh.m_LineSpacing);
		EXPECT_EQ("AB", textMesh.GetText());
	}
}

TEST_F(TextMeshTest, StoredTextMeshesRoundTripInBothByteOrders)
{
	TextMesh& textMesh = Own<TextMesh>(Object::Produce(ClassID::kTextMesh));
	// The text ends in the two UTF-8 bytes of one accented letter, which must survive both byte
	// orders.
	textMesh.SetText("Hello, world \xC3\xA9");
	textMesh.m_OffsetZ = 1.5F;
	textMesh.m_CharacterSize = 0.25F;
	textMesh.m_LineSpacing = 1.2F;
	textMesh.m_Anchor = 4;
	textMesh.m_Alignment = -2;
	textMesh.m_TabSize = 3.0F;
	for (bool bigEndian : { false, true })
	{
		SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
		// One copy comes from the normal read and one from the safe read, and both must match the
		// original.
		const std::pair<Object*, Object*> copies = ReadBackCopies<ClassID::kTextMesh>(textMesh, bigEndian);
		TextMesh& read = Own<TextMesh>(copies.first);
		TextMesh& safeRead = Own<TextMesh>(copies.second);
		for (TextMesh* copy : { &read, &safeRead })
		{
			EXPECT_EQ(textMesh.GetText(), copy->GetText());
			EXPECT_EQ(1.5F, copy->m_OffsetZ);
			EXPECT_EQ(0.25F, copy->m_CharacterSize);
			EXPECT_EQ(1.2F, copy->m_LineSpacing);
			EXPECT_EQ(4, copy->m_Anchor);
			EXPECT_EQ(-2, copy->m_Alignment);
			EXPECT_EQ(3.0F, copy->m_TabSize);
		}
	}
}

TEST_F(TextMeshTest, ALongTextShowsItsFirstCodeUnitsAndWarns)
{
	TextMesh& textMesh = MakeTextMesh(true);
	textMesh.SetText(std::string(20000, 'A'));
	// The 20000 "A"s are cut to 16383, giving 65532 vertices and 98298 indices.
	EXPECT_EQ(16383 * 4, textMesh.GetMesh()->GetVertexCount());
	EXPECT_EQ(16383u * 6, textMesh.GetMesh()->GetSubMesh(0).indexCount);
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("The text of a text mesh has more than 16383 characters: only the first 16383 are shown", m_Log.Messages()[0]);
}

TEST_F(TextMeshTest, WithoutAnyFontTheMeshIsEmptyAndTheFaultLogged)
{
	TextMesh& textMesh = MakeTextMesh(true);
	// This is an empty reference, and this object model has no built-in font to fall back on.
	textMesh.SetFont(PPtr<Font>());
	textMesh.SetText("AB");
	EXPECT_EQ(0, textMesh.GetMesh()->GetVertexCount());
	const std::vector<std::string> messages = m_Log.Messages();
	EXPECT_EQ(1, std::count(messages.begin(), messages.end(), "Text cannot be laid out: no font, and the built-in font could not be loaded"));
}
}
