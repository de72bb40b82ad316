/*
 * Tests how GUIText places itself on screen, how older serialized records are read, where its
 * material comes from, and writes a fuzz corpus. The fixture builds a two-glyph rectangle font
 * with a texture and records every object it produces through Own. Texts are made on game objects
 * holding a Transform and a GUIText. The expected numbers follow from the glyph sizes, the line
 * spacing and the window size. TearDown destroys the owned objects newest first, after the base
 * fixture's tear-down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fuzz/GUIOverlayFuzzInput.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// GUI texts in a rectangle font of line spacing 10 whose "A" advances 5
// (quad 5 x 10 hanging from the pen) and whose space advances 2, with a
// texture (pixel scale 1); the window is 320 x 480.
class GUITextTest : public CameraTest
{
protected:
	void SetUp() override
	{
		CameraTest::SetUp();
		// The font is produced directly, not through a game object, so Own must record it or
		// nothing destroys it.
		m_Font = &Own<Font>(Object::Produce(ClassID::kFont));
		m_Font->SetGridFont(false);
		m_Font->SetLineSpacing(10.0F);
		Font::CharacterInfo a;
		a.index = 'A';
		a.width = 5.0F;
		a.vert = Rectf(0, 0, 5, -10);
		Font::CharacterInfo space;
		space.index = ' ';
		space.width = 2.0F;
		m_Font->GetCharacterRects() = { a, space };
		// AwakeFromLoad runs only after the character table and line spacing are set, so it sees
		// both glyphs.
		m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
		Texture2D& texture = Own<Texture2D>(Object::Produce(ClassID::kTexture2D));
		// The texture is owned before the assertion, so it is still destroyed if this assertion
		// ends SetUp early.
		ASSERT_TRUE(texture.InitTexture(16, 16, kTexFormatAlpha8, 0, 1));
		m_Font->SetTexture(&texture);
	}

	void TearDown() override
	{
		// The base fixture tears down first. Then the owned objects go in reverse order, so the
		// texture goes before the font and each material before its shader.
		CameraTest::TearDown();
		for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
			DestroyObject(Object::IDToPointer(*it));
	}

	template<class T>
	T& Own(Object* object)
	{
		// An instance ID is stored rather than the pointer, and TearDown looks each one up again.
		// The cast is unchecked, so the caller must pass an object of type T.
		m_Owned.push_back(object->GetInstanceID());
		return *static_cast<T*>(object);
	}

	GUIText& MakeText(const std::string& text, const Vector3f& position)
	{
		// The game object goes into the base fixture's m_GameObjects, not into m_Owned.
		Vorlan::GameObject& go = *CreateGameObject("text", "Transform", "GUIText", nullptr);
		m_GameObjects.push_back(&go);
		GUIText& element = *static_cast<GUIText*>(go.QueryComponentImplementation(ClassID::kGUIText));
		element.SetFont(m_Font);
		element.SetText(text);
		element.GetTransformPtr()->SetLocalPosition(position);
		// Scale 1, so the element's size comes from the font alone.
		element.GetTransformPtr()->SetLocalScale(Vector3f(1, 1, 1));
		return element;
	}

	Font* m_Font = nullptr;
	std::vector<int> m_Owned;
};

TEST_F(GUITextTest, APixelCorrectTextSitsOnWholePixels)
{
	GUIText& text = MakeText("A", Vector3f(0.5F, 0.5F, 0));
	EXPECT_TRUE(text.m_PixelCorrect);
	// These are the expected corner's sources: 0.5 × 320 + 0.3 = 160.3 and 0.5 × 480 − 0.6 =
	// 239.4. Each is rounded to the nearest whole pixel, giving (160, 239).
	text.m_PixelOffset = Vector2f(0.3F, -0.6F);
	// Upper-left anchor: the origin is the top-left corner, (160, 239).
	const Rectf rect = text.GetScreenRect(nullptr);
	EXPECT_EQ(160.0F, rect.x);
	EXPECT_EQ(239.0F, rect.y + rect.height);
	// One "A" is 5 × 10 font units, and at pixel scale 1 that is 5 × 10 pixels.
	EXPECT_EQ(5.0F, rect.width);
	EXPECT_EQ(10.0F, rect.height);
	// The camera is not used.
	Camera& camera = MakeCamera("camera");
	// This viewport starts at x = 160, so x would move if the camera were used.
	camera.SetNormalizedViewportRect(Rectf(0.5F, 0, 0.5F, 1));
	EXPECT_EQ(rect.x, text.GetScreenRect(&camera).x);

	// An empty text covers nothing.
	text.SetText("");
	const Rectf empty = text.GetScreenRect(nullptr);
	// One expectation over the sum of the four fields.
	EXPECT_EQ(0.0F, empty.x + empty.y + empty.width + empty.height);
}

TEST_F(GUITextTest, AScaledTextMovesByItsOffsetAsAFractionOfTheViewport)
{
	GUIText& text = MakeText("AA", Vector3f(0.25F, 0.5F, 0));
	// No longer pixel-correct, so size and offset follow the transform and the viewport.
	text.m_PixelCorrect = false;
	const Rectf plain = text.GetScreenRect(nullptr);
	text.m_PixelOffset = Vector2f(32.0F, 0.0F);
	const Rectf moved = text.GetScreenRect(nullptr);
	// An offset of 32 moves the text by 0.1 × 320 = 32 pixels here.
	EXPECT_FLOAT_EQ(plain.x + 0.1F * 320.0F, moved.x);
	EXPECT_FLOAT_EQ(plain.width, moved.width);
	// Size 0.1 of the font units, scaled by 0.05 of the window: "AA" is 10
	// units, 1 scaled unit, 0.05 of 320 pixels.
	EXPECT_FLOAT_EQ(16.0F, plain.width);
	// The upper-left anchor at position 0.25 with no offset gives x = 80.
	EXPECT_FLOAT_EQ(0.25F * 320.0F, plain.x);

	// The generator is set up at a tenth, with the tab size not reduced.
	TextMeshGenerator generator;
	text.Configure(generator, *m_Font);
	EXPECT_FLOAT_EQ(0.1F, generator.characterSize);
	// The tab is 4 spaces of 2 units each, 8 in all, not multiplied by the 0.1 character size.
	EXPECT_FLOAT_EQ(4.0F * 2.0F, generator.tabSize);
	EXPECT_FALSE(generator.pixelCorrect);

	// A viewport without width gives nothing to divide by.
	Camera& camera = MakeCamera("camera");
	camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 1));
	const Rectf none = text.GetScreenRect(&camera);
	// With zero width the whole rectangle is expected to be zero.
	EXPECT_EQ(0.0F, none.x + none.y + none.width + none.height);
}

TEST_F(GUITextTest, OlderRecordsReadAsTheyWereMeant)
{
	GUIText& written = MakeText("A", Vector3f(0, 0, 0));
	// 0.5 is written in the current format, and every case below reads back these same bytes.
	written.m_LineSpacing = 0.5F;
	std::vector<UInt8> bytes;
	WriteObjectToVector(written, &bytes, 0);
	const struct
	{
		int version;
		bool pixelCorrect;
		float lineSpacing;
	} kCases[] = { { 1, false, (10.0F + 0.5F) / 10.0F }, { 2, true, (10.0F + 0.5F) / 10.0F }, { 3, true, 0.5F } };
	for (const auto& c : kCases)
	{
		SCOPED_TRACE(c.version);
		TypeTree tree = GeneratedTypeTree<ClassID::kGUIText>();
		// Only the tree's version changes, so the reader treats the current bytes as an older
		// record.
		tree.m_Version = c.version;
		// Each version gets a fresh, owned GUIText with no game object.
		GUIText& read = Own<GUIText>(Object::Produce(ClassID::kGUIText));
		EXPECT_FALSE(SafeReadObject(read, tree, bytes));
		// The fields are checked only after AwakeFromLoad has run.
		read.AwakeFromLoad(kDidLoadFromDisk);
		EXPECT_EQ(c.pixelCorrect, read.m_PixelCorrect);
		EXPECT_FLOAT_EQ(c.lineSpacing, read.m_LineSpacing);
		EXPECT_EQ("A", read.GetText());
		EXPECT_EQ(m_Font, read.GetFont());
	}
}

TEST_F(GUITextTest, TheMaterialComesFromTheElementOrItsFont)
{
	GUIText& text = MakeText("A", Vector3f(0, 0, 0));
	Shader& shader = Own<Shader>(Object::Produce(ClassID::kShader));
	Vorlan::Material& fontMaterial = Own<Vorlan::Material>(Vorlan::Material::CreateMaterial(shader, 0));
	Vorlan::Material& own = Own<Vorlan::Material>(Vorlan::Material::CreateMaterial(shader, 0));
	m_Font->SetMaterial(&fontMaterial);
	// With no material of its own, the text answers with its font's material.
	EXPECT_EQ(&fontMaterial, text.GetMaterial());
	text.SetChangeTrackingBits(0);
	text.SetMaterial(&own);
	EXPECT_EQ(&own, text.GetMaterial());
	EXPECT_EQ(1, text.GetChangeTrackingBits() & 1);

	// Without a font of its own and without the built-in resources: logged
	// at every resolution, nothing drawn with.
	text.SetFont(PPtr<Font>());
	// Cleared so that only this loop's messages are counted.
	m_Log.Clear();
	for (int i = 1; i <= 2; ++i)
	{
		Font* font = m_Font;
		// Both outputs start non-null, which shows the call overwrites them with null.
		Vorlan::Material* material = &own;
		text.GetFontAndMaterial(font, material);
		EXPECT_EQ(nullptr, font);
		EXPECT_EQ(nullptr, material);
		int reported = 0;
		for (const CapturedLog& log : m_Log.Logs())
		{
			if (log.message == "Couldn't load default font!")
			{
				++reported;
				EXPECT_EQ(kLog, log.mode);
			}
		}
		// The count grows to i, so the message is logged on every call, not just once.
		EXPECT_EQ(i, reported);
	}
}

// Writes the GUI overlay fuzz target's corpus (Fuzz/corpus/GUIOverlay): GUI
// textures, GUI texts and a GUI layer by every reader and byte order, and an
// older GUI text.
template<int kClassID>
void WriteOverlayCorpusFile(const std::string& name, int options, Object& object, int version = 0)
{
	// A version of 0 keeps the generated tree's current version.
	TypeTree tree = GeneratedTypeTree<kClassID>();
	if (version != 0)
		tree.m_Version = version;
	std::vector<UInt8> bytes;
	WriteObjectToVector(object, &bytes, 0);
	// With the swap flag, the bytes are swapped using the tree.
	if ((options & kGUIOverlayFuzzSwap) != 0)
		bytes = Swapped(tree, bytes);
	// A type tree is passed only when the options carry kGUIOverlayFuzzSafe. Otherwise a null
	// pointer is passed.
	const std::vector<UInt8> input = MakeStoredObjectInput(options, (options & kGUIOverlayFuzzSafe) != 0 ? &tree : nullptr, bytes);
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "GUIOverlay";
	// The folder is created if it is missing.
	std::filesystem::create_directories(folder);
	// The stream opens as binary output and replaces any file of that name.
	std::ofstream out(folder / name, std::ios::binary);
	out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// The DISABLED_ prefix keeps gtest from running this unless disabled tests are asked for. It
// writes into the source tree.
TEST_F(GUITextTest, DISABLED_WriteOverlayFuzzCorpus)
{
	// Produced without a game object, so the element has no transform.
	GUITexture& image = Own<GUITexture>(Object::Produce(ClassID::kGUITexture));
	image.m_PixelInset = Rectf(-32, -16, 64, 32);
	image.m_LeftBorder = image.m_RightBorder = 4;
	image.m_TopBorder = image.m_BottomBorder = 2;
	image.SetColor(ColorRGBAf(0.5F, 0.25F, 0.5F, 0.5F));
	GUIText& text = Own<GUIText>(Object::Produce(ClassID::kGUIText));
	text.SetText("Score\t1234\nA A");
	text.m_Anchor = 4;
	text.m_Alignment = 1;
	text.m_PixelOffset = Vector2f(3.5F, -2.0F);
	// The place values are (options + 5) shifted, giving 5 to 8 for the four option sets.
	for (int options : { 0, 1, 2, 3 })
	{
		const int place = (options + 5) << kGUIOverlayFuzzPlaceShift;
		WriteOverlayCorpusFile<ClassID::kGUITexture>("texture-" + std::to_string(options), options | place, image);
		WriteOverlayCorpusFile<ClassID::kGUIText>("text-" + std::to_string(options), options | (1 << kGUIOverlayFuzzKindShift) | place, text);
	}
	text.m_PixelCorrect = false;
	// Written after clearing pixelCorrect, with place 8.
	WriteOverlayCorpusFile<ClassID::kGUIText>("text-scaled", (1 << kGUIOverlayFuzzKindShift) | (8 << kGUIOverlayFuzzPlaceShift), text);
	WriteOverlayCorpusFile<ClassID::kGUIText>("text-version-1", kGUIOverlayFuzzSafe | (1 << kGUIOverlayFuzzKindShift), text, 1);
	GUILayer& layer = Own<GUILayer>(Object::Produce(ClassID::kGUILayer));
	// Layers use kind 2, where textures use 0 and texts use 1. The layer file carries no place
	// bits.
	WriteOverlayCorpusFile<ClassID::kGUILayer>("layer", 2 << kGUIOverlayFuzzKindShift, layer);
}
}
