/*
 * Tests that every program text yields null, that bad text is reported once as a shader error and
 * then served from the cache, how program kinds map to vertex and fragment bits, and how the
 * parameter lists are filled. Stdout is captured to check printed lines, and the fixture's log
 * capture checks shader errors.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "External/duvaveviz/Library/DuvaveVizErrors.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Tests/LogCapture.h"

namespace
{
// The program cache lives for the whole run, so every test uses texts of
// its own.
class GpuProgramTest : public LogCaptureTest
{
protected:
	GpuProgram* Create(const std::string& text) { return CreateGpuProgram(text, m_Parameters, m_Channels); }

	// The shader errors logged so far, each as its message, " @" and its
	// recorded line and " #" and its recorded type.
	std::vector<std::string> Errors() const
	{
		static const std::string kPrefix = "DuvaveViz error: ";
		std::vector<std::string> errors;
		for (const std::string& message : m_Log.Messages())
		{
			// Keeps only messages logged as shader errors, then attaches line and type by finding
			// the parse error with the same text; a text recorded twice among the parse errors is
			// listed twice.
			if (message.compare(0, kPrefix.size(), kPrefix) != 0)
				continue;
			const std::string text = message.substr(kPrefix.size());
			for (const DuvaveViz::ParseError& error : DuvaveViz::GetParseErrors())
			{
				if (error.message == text)
					errors.push_back(text + " @" + std::to_string(error.line) + " #" + std::to_string(error.type));
			}
		}
		return errors;
	}

	GpuProgramParameters m_Parameters;
	DuvaveViz::ChannelAssigns m_Channels;
};

TEST_F(GpuProgramTest, KnownProgramKindsYieldNullSilently)
{
	const char* const prefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!ATIfs1.0",
		"vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "!!TS1.0", "!!RC1.0"};
	for (const char* prefix : prefixes)
	{
		testing::internal::CaptureStdout();
		// Each prefix gives a different text, so each call is a cache miss that classifies its
		// text.
		EXPECT_EQ(nullptr, Create(std::string(prefix) + "\nMOV result.color, fragment.color;\nEND\n"));
		EXPECT_EQ("", testing::internal::GetCapturedStdout()) << prefix;
	}
	// A known kind adds no log entry and no parameter.
	EXPECT_EQ(0U, m_Log.Count());
	EXPECT_EQ(0U, m_Parameters.GetVectorParams().size());
}

TEST_F(GpuProgramTest, BadTextIsReportedOnceAndCached)
{
	const int hits = GpuProgram::GetCacheHits();
	const int misses = GpuProgram::GetCacheMisses();
	EXPECT_EQ(nullptr, Create("abc"));
	// The repeated text is a cache hit: no second error, one hit, and three misses for the three
	// distinct texts.
	EXPECT_EQ(nullptr, Create("abc"));
	// Only the first 10 characters are quoted.
	EXPECT_EQ(nullptr, Create("0123456789 and more"));
	// One character off a known prefix makes the text unknown.
	EXPECT_EQ(nullptr, Create("!!ARBfp2.0"));
	EXPECT_EQ((std::vector<std::string>{
				  "Unrecognized program string: abc ... @-1 #0",
				  "Unrecognized program string: 0123456789 ... @-1 #0",
				  "Unrecognized program string: !!ARBfp2.0 ... @-1 #0",
			  }),
		Errors());
	EXPECT_EQ(hits + 1, GpuProgram::GetCacheHits());
	EXPECT_EQ(misses + 3, GpuProgram::GetCacheMisses());
}

TEST_F(GpuProgramTest, EmptyTextAndTheErrorMarker)
{
	EXPECT_EQ(nullptr, Create(""));
	EXPECT_EQ(std::vector<std::string>{"Empty program string @-1 #0"}, Errors());

	// Clearing the log keeps the empty-text error out of the next check.
	m_Log.Clear();
	testing::internal::CaptureStdout();
	EXPECT_EQ(nullptr, Create("!!error"));
	// The second call is a hit, so the line is printed once; the marker adds no shader error.
	EXPECT_EQ(nullptr, Create("!!error"));
	EXPECT_EQ("Shader had programs with errors, disabling subshader\n", testing::internal::GetCapturedStdout());
	EXPECT_EQ(std::vector<std::string>(), Errors());
	// Only the whole text is the marker.
	EXPECT_EQ(nullptr, Create("!!errors"));
	EXPECT_EQ(std::vector<std::string>{"Unrecognized program string: !!errors ... @-1 #0"}, Errors());
}

TEST_F(GpuProgramTest, ShaderTypesByProgramKind)
{
	const int masks[] = {1, 2, 2, 3, 1, 2, 0, 0};
	// Kinds 6 and 7, like -1, fall to the default 0.
	for (int kind = 0; kind < 8; ++kind)
		EXPECT_EQ(masks[kind], GpuProgram::GetShaderTypesMaskOfKind(kind)) << kind;
	EXPECT_EQ(0, GpuProgram::GetShaderTypesMaskOfKind(-1));
}

TEST(GpuProgramParametersTest, VectorParametersNamedAfterATexturePlacementCarryTheTexture)
{
	GpuProgramParameters parameters;
	const DuvaveViz::vec4 value(1.0F, 2.0F, 3.0F, 4.0F);
	parameters.AddVectorParam(0, 4, "_MainTex_ST", value);
	parameters.AddVectorParam(1, 3, "_MainTex_ST", value);
	parameters.AddVectorParam(2, 4, "_ST", value);
	parameters.AddVectorParam(3, 4, "_Color", value);
	parameters.AddVectorParam(4, 4, "x_ST", value);

	const std::vector<GpuProgramParameters::VectorParameter>& vectors = parameters.GetVectorParams();
	ASSERT_EQ(5U, vectors.size());
	EXPECT_EQ(DuvaveViz::FastPropertyName("_MainTex"), vectors[0].textureName);
	EXPECT_STREQ("_MainTex", vectors[0].textureName.GetName());
	// Index -1 is the default name: the 3-component, suffix-only and unsuffixed names name no
	// texture.
	EXPECT_EQ(-1, vectors[1].textureName.index);
	EXPECT_EQ(-1, vectors[2].textureName.index);
	EXPECT_EQ(-1, vectors[3].textureName.index);
	EXPECT_EQ(DuvaveViz::FastPropertyName("x"), vectors[4].textureName);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(i, vectors[i].index);
	EXPECT_EQ(3, vectors[1].count);
	float value0[4];
	vectors[0].value.get(value0);
	// The value is kept as given: its fourth component is 4.
	EXPECT_EQ(4.0F, value0[3]);
}

TEST(GpuProgramParametersTest, MatrixAndTextureParametersAreAppendedInOrder)
{
	GpuProgramParameters parameters;
	parameters.AddMatrixParam(4, DuvaveViz::FastPropertyName("_Object2World"));
	parameters.AddMatrixParam(8, DuvaveViz::FastPropertyName("_World2Object"));
	parameters.AddTextureParam("_MainTex", kTexDim2D, 0);
	// Accepted although the device has no cube maps, since the dimension is dropped.
	parameters.AddTextureParam("_BumpMap", kTexDimCUBE, 1);

	ASSERT_EQ(2U, parameters.GetMatrixParams().size());
	EXPECT_EQ(8, parameters.GetMatrixParams()[1].index);
	EXPECT_STREQ("_World2Object", parameters.GetMatrixParams()[1].name.GetName());
	ASSERT_EQ(2U, parameters.GetTextureParams().size());
	EXPECT_STREQ("_BumpMap", parameters.GetTextureParams()[1].name.GetName());
	EXPECT_EQ(1, parameters.GetTextureParams()[1].unit);
	// Matrix and texture calls leave the vector list empty.
	EXPECT_EQ(0U, parameters.GetVectorParams().size());
}
}
