/*
 * Checks ChannelAssigns with a table of channel and component pairs, then checks the masks after
 * Unbind and MergeWith, and then channel lookup by name. The LogCaptureTest fixture provides
 * m_Log, which records logged messages. Each case uses it to count the errors that Bind reports
 * and to compare their text.
 */
#include "External/duvaveviz/Library/ChannelAssigns.h"

#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using DuvaveViz::ChannelAssigns;

class ChannelAssignsTest : public LogCaptureTest
{
};

TEST_F(ChannelAssignsTest, ValidAndInvalidBindings)
{
	const struct
	{
		ShaderChannel channel;
		// This is an int rather than the enum, so the table can hold numbers the enum does not
		// name, such as 20 (a generic attribute) and 0.
		int component;
		const char* error; // null: valid
	} cases[] = {
		{kShaderChannelVertex, DuvaveViz::kVertexCompVertex, nullptr},
		{kShaderChannelNormal, DuvaveViz::kVertexCompNormal, nullptr},
		{kShaderChannelColor, DuvaveViz::kVertexCompColor, nullptr},
		{kShaderChannelTexCoord0, DuvaveViz::kVertexCompTexCoord, nullptr},
		{kShaderChannelTexCoord1, DuvaveViz::kVertexCompTexCoord7, nullptr},
		{kShaderChannelTangent, 20, nullptr},
		{kShaderChannelTangent, DuvaveViz::kVertexCompTexCoord0 + 2, nullptr},
		{kShaderChannelColor, DuvaveViz::kVertexCompAttrib15, nullptr},
		{kShaderChannelNormal, DuvaveViz::kVertexCompVertex, "Invalid channel binding (NORMAL to 1)"},
		{kShaderChannelVertex, DuvaveViz::kVertexCompNormal, "Invalid channel binding (VERTEX to 3)"},
		{kShaderChannelTexCoord0, DuvaveViz::kVertexCompColor, "Invalid channel binding (TEXCOORD to 2)"},
		{kShaderChannelNone, DuvaveViz::kVertexCompAttrib0, "Invalid channel binding (<none> to 13)"},
		{kShaderChannelColor, 0, "Invalid channel binding (COLOR to 0)"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.channel << " to " << c.component);
		// The log is cleared for each case so the count covers only this case's Bind.
		m_Log.Clear();
		ChannelAssigns assigns;
		const bool bound = assigns.Bind(c.channel, static_cast<DuvaveViz::VertexComponent>(c.component));
		EXPECT_EQ(c.error == nullptr, bound);
		if (c.error == nullptr)
		{
			// A single binding sets exactly one bit in each mask, e.g. Tangent to 20 gives a
			// target map of 1 << 20.
			EXPECT_EQ(1U << c.component, assigns.GetTargetMap());
			EXPECT_EQ(1U << c.channel, assigns.GetSourceMap());
			EXPECT_EQ(c.channel, assigns.GetSourceForTarget(static_cast<DuvaveViz::VertexComponent>(c.component)));
			EXPECT_EQ(0U, m_Log.Count());
		}
		else
		{
			// A rejected Bind must leave the table equal to a freshly constructed one, with the
			// masks included.
			EXPECT_EQ(ChannelAssigns(), assigns);
			ASSERT_EQ(1U, m_Log.Count());
			// AddParseError adds the "DuvaveViz error: " prefix to every message.
			EXPECT_EQ(std::string("DuvaveViz error: ") + c.error, m_Log.Logs()[0].message);
		}
	}
}

TEST_F(ChannelAssignsTest, UnbindingKeepsTheSourceAndMergingIntoItselfChangesNothing)
{
	ChannelAssigns assigns;
	assigns.Bind(kShaderChannelTexCoord1, DuvaveViz::kVertexCompTexCoord);
	assigns.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
	assigns.Unbind(DuvaveViz::kVertexCompTexCoord);
	// Only the vertex bit remains in the target map, but the source map still holds TexCoord1 from
	// the binding that was undone.
	EXPECT_EQ(1U << DuvaveViz::kVertexCompVertex, assigns.GetTargetMap());
	EXPECT_EQ((1U << kShaderChannelTexCoord1) | (1U << kShaderChannelVertex), assigns.GetSourceMap());
	EXPECT_EQ(kShaderChannelNone, assigns.GetSourceForTarget(DuvaveViz::kVertexCompTexCoord));

	const ChannelAssigns before = assigns;
	// Here other is the same object, so each Bind writes back the value it just read, and the copy
	// taken before is expected to match.
	assigns.MergeWith(assigns);
	EXPECT_EQ(before, assigns);

	ChannelAssigns other;
	other.Bind(kShaderChannelColor, DuvaveViz::kVertexCompColor);
	assigns.MergeWith(other);
	// Merging adds the color binding and keeps the vertex binding that was already there.
	EXPECT_EQ(kShaderChannelColor, assigns.GetSourceForTarget(DuvaveViz::kVertexCompColor));
	EXPECT_EQ(kShaderChannelVertex, assigns.GetSourceForTarget(DuvaveViz::kVertexCompVertex));
}

TEST_F(ChannelAssignsTest, ChannelsByNameInAnyCase)
{
	EXPECT_EQ(kShaderChannelTexCoord1, DuvaveViz::GetShaderChannelFromName("texcoord1"));
	EXPECT_EQ(kShaderChannelVertex, DuvaveViz::GetShaderChannelFromName("Vertex"));
	EXPECT_EQ(kShaderChannelTangent, DuvaveViz::GetShaderChannelFromName("TANGENT"));
	// A name missing from the channel name table gives kShaderChannelNone, and so does the empty
	// string on the next line.
	EXPECT_EQ(kShaderChannelNone, DuvaveViz::GetShaderChannelFromName("TEXCOORD2"));
	EXPECT_EQ(kShaderChannelNone, DuvaveViz::GetShaderChannelFromName(""));
}
}
