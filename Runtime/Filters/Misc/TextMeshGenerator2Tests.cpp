/*
 * Tests the GUI text layout cache and the layouts built through TextMeshGenerator2::Get, using a
 * small rectangle font made in SetUp whose round widths let every expected position be worked out
 * by hand. Layout turns a string's bytes into UTF-16 units held in a member vector, so the units
 * stay alive while Get generates. SetFrame installs a time manager and advances it, so frame-based
 * freeing can be checked. TearDown flushes the cache and removes any time manager SetFrame made,
 * so nothing carries into the next test. A disabled test writes sample inputs for a fuzz target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Fuzz/GUITextLayoutFuzzInput.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GUI/GUITestSupport.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
// A rectangle font of line spacing 10.4 (10 when rounded): the space
// advances 5, "A" to "Z" 10 (a 10 x 10 quad below the pen) and "!" 41.
class TextLayoutTest : public GUIObjectTest
{
protected:
	void SetUp() override
	{
		GUIObjectTest::SetUp();
		m_Font = &Own<Font>(Object::Produce(ClassID::kFont));
		m_Font->SetGridFont(false);
		// 10.4 makes the rounding visible: layouts use a line height of 10.
		m_Font->SetLineSpacing(10.4F);
		auto glyph = [](int code, float width) {
			Font::CharacterInfo info;
			info.index = code;
			info.width = width;
			// Height -10 at y 0: Generate subtracts the y-up rect from the pen's y, so each quad
			// reaches 10 pixels below the pen.
			info.vert = Rectf(0, 0, width, -10);
			info.uv = Rectf(0.5F, 0.5F, 0.25F, 0.25F);
			return info;
		};
		m_Font->GetCharacterRects() = { glyph(' ', 5), glyph('!', 41) };
		for (int code = 'A'; code <= 'Z'; ++code)
			m_Font->GetCharacterRects().push_back(glyph(code, 10));
		m_Font->AwakeFromLoad(kDefaultAwakeFromLoad);
	}

	void TearDown() override
	{
		TextMeshGenerator2::Flush();
		// The time manager is removed only when SetFrame made one.
		if (m_Time != nullptr)
		{
			GetManagerContext().m_Managers[ManagerContext::kTimeManager] = nullptr;
			DestroyObject(m_Time);
		}
		GUIObjectTest::TearDown();
	}

	TextMeshGenerator2* Layout(const std::string& text, int anchor = 0, float wrap = 0.0F, float tab = 20.0F)
	{
		// Each byte becomes one code unit, so only ASCII text maps one to one.
		m_Units.assign(text.begin(), text.end());
		return TextMeshGenerator2::Get(UTF16String(m_Units.data(), static_cast<int>(m_Units.size())), m_Font, anchor, wrap, tab);
	}

	// A time manager at the frame count.
	void SetFrame(int frame)
	{
		if (m_Time == nullptr)
		{
			m_Time = static_cast<TimeManager*>(CreateManager(ClassID::kTimeManager));
			GetManagerContext().m_Managers[ManagerContext::kTimeManager] = m_Time;
		}
		// The frame count only moves forward; a smaller frame leaves it as it is.
		while (m_Time->GetFrameCount() < frame)
			m_Time->Update();
	}

	Font* m_Font = nullptr;
	TimeManager* m_Time = nullptr;
	std::vector<UInt16> m_Units;
};

TEST_F(TextLayoutTest, LayoutsAreCachedByTheirInputs)
{
	TextMeshGenerator2* a = Layout("AB");
	// Same inputs return the same layout. Each differing input makes a new one: AB, AB wrapped at
	// 100, AB with tab 30, AC, and AB with anchor 4 give five layouts.
	EXPECT_EQ(a, Layout("AB"));
	EXPECT_NE(a, Layout("AB", 0, 100.0F));
	EXPECT_NE(a, Layout("AB", 0, 0.0F, 30.0F));
	EXPECT_NE(a, Layout("AC"));
	TextMeshGenerator2* centred = Layout("AB", 4);
	EXPECT_NE(a, centred);
	EXPECT_EQ(5, TextMeshGenerator2::GetCachedCount());
	// Anchor 9 takes any cached anchor; a new layout gets anchor 0.
	EXPECT_EQ(a, Layout("AB", 9));
	// "ZZ" has no match, so it is made with anchor 0, and a later request with anchor 0 finds it.
	TextMeshGenerator2* fresh = Layout("ZZ", 9);
	EXPECT_EQ(0, fresh->GetAnchor());
	EXPECT_EQ(fresh, Layout("ZZ", 0));
}

TEST_F(TextLayoutTest, UnusedLayoutsAreFreedAfterFiveFrames)
{
	SetFrame(100);
	TextMeshGenerator2* drawn = Layout("AB");
	// "CD" is never stamped and keeps frame 0, so at frame 101 it is 101 frames old and is freed.
	// drawn is stamped at 100 by RenderRaw.
	Layout("CD");
	drawn->RenderRaw();
	EXPECT_EQ(100, drawn->GetLastUsedFrame());
	const int meshID = drawn->GetMesh()->GetInstanceID();
	SetFrame(101);
	TextMeshGenerator2::GarbageCollect();
	EXPECT_EQ(1, TextMeshGenerator2::GetCachedCount()) << "made at 100 and never used: freed at 101";
	// At 105 drawn is 5 frames old and kept; at 106 its age 6 exceeds 5.
	SetFrame(105);
	TextMeshGenerator2::GarbageCollect();
	EXPECT_EQ(1, TextMeshGenerator2::GetCachedCount());
	SetFrame(106);
	TextMeshGenerator2::GarbageCollect();
	EXPECT_EQ(0, TextMeshGenerator2::GetCachedCount());
	EXPECT_EQ(nullptr, Object::IDToPointer(meshID)) << "the mesh goes with its layout";
}

TEST_F(TextLayoutTest, WordsWrapAtTheWrapWidth)
{
	// Words of 60 and 50 pixels: the second moves to the next line at x 0.
	TextMeshGenerator2* words = Layout("AAAAAA BBBBB", 0, 100.0F);
	const std::vector<Vector2f>& cursor = words->GetCursorPositions();
	// Index 7, the first B, started at (65, 0) and moved by (-65, 10) when the fifth B would have
	// ended at 105. Index 12 is the end-of-text position.
	EXPECT_EQ(Vector2f(0, 10), cursor[7]);
	EXPECT_EQ(Vector2f(40, 10), cursor[11]);
	EXPECT_EQ(Vector2f(50, 10), cursor[12]);
	// The width is the first line's 60, because its trailing space is excluded. The height is two
	// rounded line heights.
	EXPECT_EQ(60.0F, words->GetRect().width);
	EXPECT_EQ(20.0F, words->GetRect().height);
	const std::vector<Vector3f>& vertices = words->GetMesh()->GetVertices();
	EXPECT_EQ(Vector3f(0, 10, 0), vertices[4 * 7]) << "the first letter's top-left corner";
	EXPECT_EQ(Vector3f(10, 20, 0), vertices[4 * 7 + 2]);

	// One 150-pixel word breaks before the letter that would end past 100.
	TextMeshGenerator2* long_ = Layout("CCCCCCCCCCCCCCC", 0, 100.0F);
	// The tenth C ends exactly at 100 and stays on the first line.
	EXPECT_EQ(Vector2f(90, 0), long_->GetCursorPositions()[9]);
	EXPECT_EQ(Vector2f(0, 10), long_->GetCursorPositions()[10]);
	EXPECT_EQ(20.0F, long_->GetRect().height);

	// Without a wrap width only line feeds break: the height is the line
	// count times the rounded spacing; an empty text is one line.
	EXPECT_EQ(10.0F, Layout("CCCCCCCCCCCCCCC")->GetRect().height);
	// Two line feeds plus the one fed in after the text give three lines; an empty text gets one
	// line from that final line feed.
	EXPECT_EQ(30.0F, Layout("A\n\nB")->GetRect().height);
	EXPECT_EQ(10.0F, Layout("")->GetRect().height);
	EXPECT_EQ(0.0F, Layout("")->GetRect().width);
}

TEST_F(TextLayoutTest, LinesAlignByTheAnchorsColumn)
{
	const struct
	{
		int anchor;
		float lineX;
		float rectX;
	} kCases[] = { { 0, 0, 0 }, { 4, -21, -21 }, { 7, -21, -21 }, { 2, -41, -41 }, { 8, -41, -41 } };
	for (const auto& c : kCases)
	{
		TextMeshGenerator2* layout = Layout("!", c.anchor);
		EXPECT_EQ(c.lineX, layout->GetCursorPositions()[0].x) << c.anchor;
		EXPECT_EQ(c.rectX, layout->GetRect().x) << c.anchor;
		EXPECT_EQ(41.0F, layout->GetRect().width);
	}
}

TEST_F(TextLayoutTest, CursorsMapBetweenIndicesAndPixels)
{
	// Two lines, "AB" and "CDE", in a rectangle at (100, 50).
	TextMeshGenerator2* layout = Layout("AB\nCDE");
	const Rectf rect(100, 50, 300, 100);
	// Anchor 0 puts layout (0, 0) at the rectangle's corner.
	EXPECT_EQ(Vector2f(100, 50), layout->GetTextOffset(rect));
	EXPECT_EQ(Vector2f(100, 50), layout->GetCursorPosition(rect, -3));
	// 99 is clamped to index 6, the end after E at layout (30, 10).
	EXPECT_EQ(Vector2f(130, 60), layout->GetCursorPosition(rect, 99)) << "after the last character";
	EXPECT_EQ(Vector2f(110, 50), layout->GetCursorPosition(rect, 1));

	const struct
	{
		Vector2f point;
		int index;
	} kCases[] = {
		{ Vector2f(112, 40), 0 },  // above the first line
		{ Vector2f(112, 500), 6 }, // below the last line: the text's length
		{ Vector2f(104, 55), 0 },
		{ Vector2f(106, 55), 1 },
		{ Vector2f(300, 55), 2 },  // right of the first line's end
		{ Vector2f(300, 65), 6 },
		{ Vector2f(100, 65), 3 },
	};
	// (112, 40) lies above every line, so the search ends with hi -1 and returns 0. (112, 500)
	// lies below every line and returns the last index, 6. (300, 55) matches the line feed's slot,
	// 2, because the next cursor is on another line.
	for (const auto& c : kCases)
		EXPECT_EQ(c.index, layout->GetCursorIndexAtPosition(rect, c.point)) << c.point.x << ", " << c.point.y;

	// The font's hacked offset moves every offset and cursor.
	m_Font->SetHackedOffset(Vector2f(2, -1));
	EXPECT_EQ(Vector2f(102, 49), layout->GetTextOffset(rect));
	EXPECT_EQ(Vector2f(112, 49), layout->GetCursorPosition(rect, 1));

	// The anchor places the block in the rectangle: middle centre, lower
	// right.
	m_Font->SetHackedOffset(Vector2f(0, 0));
	// Anchor 4 centres x at 100 + 150 = 250 and y at (50 + 150 - 20) / 2 = 90. Anchor 8 puts x at
	// the right edge, 400, and y at 150 - 20 = 130.
	EXPECT_EQ(Vector2f(250, 90), Layout("AB\nCDE", 4)->GetTextOffset(rect));
	EXPECT_EQ(Vector2f(400, 130), Layout("AB\nCDE", 8)->GetTextOffset(rect));
}

TEST_F(TextLayoutTest, ALongTextLaysOutItsFirstCodeUnits)
{
	// The text is 10 units past the limit. Only kMaxCodeUnits units get vertices, the cursor
	// positions add one end slot, and indices past the end clamp to that slot.
	TextMeshGenerator2* layout = Layout(std::string(TextMeshGenerator2::kMaxCodeUnits + 10, 'A'));
	EXPECT_EQ(TextMeshGenerator2::kMaxCodeUnits * 4, layout->GetMesh()->GetVertexCount());
	EXPECT_EQ(static_cast<size_t>(TextMeshGenerator2::kMaxCodeUnits) + 1, layout->GetCursorPositions().size());
	const Rectf rect(0, 0, 10, 10);
	EXPECT_EQ(layout->GetCursorPosition(rect, TextMeshGenerator2::kMaxCodeUnits), layout->GetCursorPosition(rect, TextMeshGenerator2::kMaxCodeUnits + 5));
	// Get compares the full text, length included, not the laid-out prefix.
	EXPECT_EQ(layout, Layout(std::string(TextMeshGenerator2::kMaxCodeUnits + 10, 'A'))) << "found again by the whole text";
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

TEST_F(TextLayoutTest, WidthsThatAreNotNumbersFindTheirLayoutAgain)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// Get turns a NaN wrap width and tab size into 0, so the NaN request, a second NaN request and
	// a (0, 0) request all find the one layout.
	TextMeshGenerator2* layout = Layout("AB", 0, nan, nan);
	EXPECT_EQ(layout, Layout("AB", 0, nan, nan));
	EXPECT_EQ(layout, Layout("AB", 0, 0.0F, 0.0F));
	EXPECT_EQ(1, TextMeshGenerator2::GetCachedCount());
}

// Writes the GUI text layout fuzz target's corpus (Fuzz/corpus/GUITextLayout).
TEST_F(TextLayoutTest, DISABLED_WriteFuzzCorpus)
{
	// The kerning pair and hacked offset give the corpus inputs that reach the kerning path and
	// the offset addition.
	m_Font->GetKerningValues()[Font::KerningPair('A', 'V')] = -2.0F;
	m_Font->SetHackedOffset(Vector2f(1, -1));
	std::vector<UInt8> font;
	WriteObjectToVector(*m_Font, &font, 0);
	const struct
	{
		const char* name;
		int anchor;
		float wrap;
		float tab;
		std::vector<UInt16> text;
	} kInputs[] = {
		{ "words-wrapped", 0, 100.0F, 16.0F, { 'A', 'A', 'A', ' ', 'B', 'B', ' ', 'A', 'V', 'A', 'V', 'A', 'V', 'A', 'V' } },
		{ "lines-centred", 4, 0.0F, 16.0F, { 'A', 10, 10, 'B', 'C', 10, '!' } },
		{ "tabs-wrapped", 8, 40.0F, 16.0F, { 9, 'A', 9, 9, 'B', 9, 'C' } },
		{ "surrogates", 9, 0.0F, 0.0F, { 0xD800, 'A', 0xDC00, 0xDBFF, 0xDFFF, 0xFFFF, 0 } },
		{ "empty", 2, 10.0F, 16.0F, {} },
	};
	// The folder is created when absent, and each input is written to a file named after it,
	// replacing any earlier file of that name.
	const std::filesystem::path folder = std::filesystem::path(VORLAN_SOURCE_DIR) / "Fuzz" / "corpus" / "GUITextLayout";
	std::filesystem::create_directories(folder);
	for (const auto& input : kInputs)
	{
		// Each input combines the anchor, wrap width, tab size, serialised font and code units
		// into one byte buffer.
		const std::vector<UInt8> bytes = MakeGUITextLayoutFuzzInput(input.anchor, input.wrap, input.tab, font, input.text);
		std::ofstream out(folder / input.name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}
}
}
