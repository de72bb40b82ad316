#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<std::string> Calls;

// The device over a recording GL table, installed as the device the vertex
// buffers draw through.
class VBOGLESTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		gGraphicsCaps.InitGLES();
		m_Device = new GfxDevice(m_GL.Table());
		SetGfxDevice(m_Device);
		m_GL.Clear();
	}
	void TearDown() override { SetGfxDevice(nullptr); }

	Calls Take() { return m_GL.TakeCalls(); }
	GfxDeviceStats& Stats() { return m_Device->GetFrameStats(); }

	// Position to component 1, colour to 2, normal to 3, the UV set to unit 0.
	static DuvaveViz::ChannelAssigns LitTexturedPass()
	{
		DuvaveViz::ChannelAssigns channels;
		channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
		channels.Bind(kShaderChannelColor, DuvaveViz::kVertexCompColor);
		channels.Bind(kShaderChannelNormal, DuvaveViz::kVertexCompNormal);
		channels.Bind(kShaderChannelTexCoord0, DuvaveViz::kVertexCompTexCoord0);
		return channels;
	}

	GLESRecorder m_GL;
	GfxDevice* m_Device = nullptr;
};

// Four vertices of position, normal, colour and one UV set.
struct QuadMesh
{
	float positions[12] = {};
	float normals[12] = {};
	UInt8 colors[16] = {};
	float uv[8] = {};
	UInt16 indices[9] = { 0, 1, 2, 2, 1, 3, 0, 1, 2 };

	VertexBufferData Describe()
	{
		VertexBufferData data;
		data.channel[kShaderChannelVertex] = positions;
		data.channel[kShaderChannelNormal] = normals;
		data.channel[kShaderChannelColor] = colors;
		data.channel[kShaderChannelTexCoord0] = uv;
		data.vertexCount = 4;
		data.indices = indices;
		data.indexCount = 9;
		return data;
	}
};

TEST_F(VBOGLESTest, MeshBufferDrawsOneRangeOfItsIndices)
{
	QuadMesh quad;
	const VertexBufferData data = quad.Describe();
	GLESVBO vbo;
	vbo.UpdateVertexData(data);
	vbo.UpdateIndexData(data);
	m_GL.Clear();

	vbo.Draw(LitTexturedPass(), 6, 3, 0, 1, 4, 0);
	const Calls expected = {
		"glEnableClientState(GL_VERTEX_ARRAY)",
		"glVertexPointer(3, GL_FLOAT, 36, ptr)",
		"glEnableClientState(GL_COLOR_ARRAY)",
		"glColorPointer(4, GL_UNSIGNED_BYTE, 36, ptr)",
		"glEnableClientState(GL_NORMAL_ARRAY)",
		"glNormalPointer(GL_FLOAT, 36, ptr)",
		"glClientActiveTexture(GL_TEXTURE0)",
		"glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
		"glTexCoordPointer(2, GL_FLOAT, 36, ptr)",
		"glClientActiveTexture(GL_TEXTURE1)",
		"glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
		// The device's draw-time set-up (BeforeDrawCall) returns to its
		// resting matrix mode.
		"glMatrixMode(GL_MODELVIEW)",
		"glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, ptr)",
	};
	EXPECT_EQ(Take(), expected);
	const std::vector<const void*> pointers = m_GL.TakePointers();
	const UInt8* block = static_cast<const UInt8*>(vbo.GetVertexData().channel[kShaderChannelVertex]);
	ASSERT_EQ(pointers.size(), 5u);
	EXPECT_EQ(pointers[0], block);
	EXPECT_EQ(pointers[1], block + 24);
	EXPECT_EQ(pointers[2], block + 12);
	EXPECT_EQ(pointers[3], block + 28);
	// The indices are the mesh's own, from the range's first byte.
	EXPECT_EQ(pointers[4], reinterpret_cast<const UInt8*>(quad.indices) + 6);
	EXPECT_EQ(Stats().drawCalls, 1u);
	EXPECT_EQ(Stats().triangles, 1u);
	EXPECT_EQ(Stats().vertices, 4u);

	// A strip; a channel the mesh lacks is left out of the vertex input.
	vbo.Draw(LitTexturedPass(), 0, 4, 2, 2, 4, kShaderChannelMaskNormal);
	const Calls calls = Take();
	EXPECT_EQ(calls[4], "glDisableClientState(GL_NORMAL_ARRAY)");
	EXPECT_EQ(calls.back(), "glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, ptr)");
	EXPECT_EQ(Stats().drawCalls, 2u);
	EXPECT_EQ(Stats().triangles, 3u);

	// Without index data nothing is drawn.
	GLESVBO empty;
	empty.UpdateVertexData(data);
	m_GL.Clear();
	empty.Draw(LitTexturedPass(), 0, 3, 0, 1, 4, 0);
	EXPECT_TRUE(Take().empty());
	EXPECT_EQ(Stats().drawCalls, 2u);
}

// The device draws 2-byte indices: 4-byte ones are narrowed into the
// buffer's own copy when they fit, else refused with an error.
TEST_F(VBOGLESTest, FourByteIndicesAreNarrowedOrRefused)
{
	QuadMesh quad;
	VertexBufferData data = quad.Describe();
	UInt32 wide[] = { 0, 1, 2, 3, 2, 1 };
	data.indices = wide;
	data.indexSize = 4;
	data.indexCount = 6;
	GLESVBO vbo;
	vbo.UpdateVertexData(data);
	vbo.UpdateIndexData(data);
	EXPECT_EQ(m_Log.Count(), 0u);
	m_GL.Clear();
	// Byte 12 of the 4-byte data is index 3.
	vbo.Draw(LitTexturedPass(), 12, 3, 0, 1, 4, 0);
	EXPECT_EQ(Take().back(), "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, ptr)");
	const UInt16* drawn = static_cast<const UInt16*>(m_GL.TakePointers().back());
	EXPECT_EQ(drawn[0], 3);
	EXPECT_EQ(drawn[1], 2);
	EXPECT_EQ(drawn[2], 1);

	wide[4] = 70000;
	vbo.UpdateIndexData(data);
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].message, "Vertex buffer indices up to 70000 cannot be drawn: the device draws 2-byte indices only.");
	EXPECT_EQ(m_Log.Logs()[0].mode, kError);
	m_GL.Clear();
	vbo.Draw(LitTexturedPass(), 0, 3, 0, 1, 4, 0);
	EXPECT_TRUE(Take().empty());
}

TEST_F(VBOGLESTest, VertexInputFeedsOnlyWhatTheDeviceCan)
{
	QuadMesh quad;
	VertexBufferData data = quad.Describe();
	void* pointers[kShaderChannelCount];
	for (int c = 0; c < kShaderChannelCount; ++c)
		pointers[c] = data.channel[c];

	// A channel bound to texture coordinates for all units, or to a generic
	// attribute, cannot be fed: a console line for each, at every draw.
	DuvaveViz::ChannelAssigns channels;
	channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
	channels.Bind(kShaderChannelTexCoord0, DuvaveViz::kVertexCompTexCoord);
	channels.Bind(kShaderChannelNormal, DuvaveViz::kVertexCompAttrib0);
	testing::internal::CaptureStdout();
	SetupVertexInput(channels, pointers, data.channelStrides, 0);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unsupported vertex component\nUnsupported vertex component\n");
	const Calls fed = {
		"glEnableClientState(GL_VERTEX_ARRAY)",
		"glVertexPointer(3, GL_FLOAT, 12, ptr)",
		"glDisableClientState(GL_COLOR_ARRAY)",
		"glDisableClientState(GL_NORMAL_ARRAY)",
		"glClientActiveTexture(GL_TEXTURE0)",
		"glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
		"glClientActiveTexture(GL_TEXTURE1)",
		"glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
	};
	EXPECT_EQ(Take(), fed);

	// A bound channel without data is never enabled: its array would point
	// at nothing.
	pointers[kShaderChannelColor] = nullptr;
	SetupVertexInput(LitTexturedPass(), pointers, data.channelStrides, 0);
	EXPECT_EQ(Take()[2], "glDisableClientState(GL_COLOR_ARRAY)");

	// A sphere-mapped unit receives the normals as 3-component coordinates,
	// over the pass's own coordinates for that unit.
	const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
	m_Device->SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, identity);
	pointers[kShaderChannelColor] = data.channel[kShaderChannelColor];
	m_GL.TakePointers();
	SetupVertexInput(LitTexturedPass(), pointers, data.channelStrides, 0);
	const Calls calls = Take();
	const Calls tail(calls.end() - 3, calls.end());
	const Calls texGen = {
		"glClientActiveTexture(GL_TEXTURE0)",
		"glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
		"glTexCoordPointer(3, GL_FLOAT, 12, ptr)",
	};
	EXPECT_EQ(tail, texGen);
	EXPECT_EQ(m_GL.TakePointers().back(), data.channel[kShaderChannelNormal]);
}

class DynamicVBOTest : public VBOGLESTest
{
protected:
	DynamicVBO& Buffer() { return m_Device->GetDynamicVBO(); }

	// A chunk of vertexCount position-and-UV vertices (20 bytes each) in the
	// given mode, all written.
	void Chunk(DynamicVBO::RenderMode mode, unsigned vertexCount, unsigned indexCount = 0)
	{
		void* vertices = nullptr;
		void* indices = nullptr;
		ASSERT_TRUE(Buffer().GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, vertexCount, indexCount, mode, &vertices, &indices));
		ASSERT_NE(vertices, nullptr);
		if (indexCount != 0)
		{
			ASSERT_NE(indices, nullptr);
			for (unsigned i = 0; i < indexCount; ++i)
				static_cast<UInt16*>(indices)[i] = static_cast<UInt16>(i % (vertexCount != 0 ? vertexCount : 1));
		}
		m_Chunk = static_cast<UInt8*>(vertices);
		Buffer().ReleaseChunk(vertexCount, indexCount);
	}

	static DuvaveViz::ChannelAssigns TexturedPass()
	{
		DuvaveViz::ChannelAssigns channels;
		channels.Bind(kShaderChannelVertex, DuvaveViz::kVertexCompVertex);
		channels.Bind(kShaderChannelTexCoord0, DuvaveViz::kVertexCompTexCoord0);
		return channels;
	}

	UInt8* m_Chunk = nullptr;
};

TEST_F(DynamicVBOTest, QuadsDrawTwoTrianglesEachFromTheSharedList)
{
	Chunk(DynamicVBO::kDrawQuads, 8);
	Buffer().DrawChunk(TexturedPass());
	const Calls expected = {
		"glEnableClientState(GL_VERTEX_ARRAY)",
		"glVertexPointer(3, GL_FLOAT, 20, ptr)",
		"glDisableClientState(GL_COLOR_ARRAY)",
		"glDisableClientState(GL_NORMAL_ARRAY)",
		"glClientActiveTexture(GL_TEXTURE0)",
		"glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
		"glTexCoordPointer(2, GL_FLOAT, 20, ptr)",
		"glClientActiveTexture(GL_TEXTURE1)",
		"glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
		"glMatrixMode(GL_MODELVIEW)",
		"glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, ptr)",
	};
	EXPECT_EQ(Take(), expected);
	const std::vector<const void*> pointers = m_GL.TakePointers();
	EXPECT_EQ(pointers[0], m_Chunk);
	EXPECT_EQ(pointers[1], m_Chunk + 12);
	const UInt16* indices = static_cast<const UInt16*>(pointers[2]);
	EXPECT_EQ(indices, static_cast<DynamicGLESVBO&>(Buffer()).GetQuadIndices());
	EXPECT_EQ(std::vector<UInt16>(indices, indices + 12), (std::vector<UInt16> { 1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4 }));
	// The list's last quad addresses vertex 65,519.
	EXPECT_EQ(indices[DynamicGLESVBO::kMaxQuads * 6 - 2], 65519);
	EXPECT_EQ(Stats().drawCalls, 1u);
	EXPECT_EQ(Stats().triangles, 4u);
	EXPECT_EQ(Stats().vertices, 8u);
}

// More quads than the shared list covers are drawn in several calls, each
// with its arrays moved on to its first vertex; an unfinished quad is left
// out instead of indexing past the vertices.
TEST_F(DynamicVBOTest, QuadsBeyondTheListAreSplit)
{
	const unsigned vertices = (DynamicGLESVBO::kMaxQuads + 2) * 4 + 3;
	Chunk(DynamicVBO::kDrawQuads, vertices);
	Buffer().DrawChunk(TexturedPass());
	const Calls calls = Take();
	std::vector<std::string> draws;
	for (const std::string& call : calls)
		if (call.rfind("glDrawElements", 0) == 0)
			draws.push_back(call);
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_EQ(draws[0], "glDrawElements(GL_TRIANGLES, 98280, GL_UNSIGNED_SHORT, ptr)");
	EXPECT_EQ(draws[1], "glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, ptr)");
	const std::vector<const void*> pointers = m_GL.TakePointers();
	ASSERT_EQ(pointers.size(), 6u);
	EXPECT_EQ(pointers[3], m_Chunk + 65520 * 20);
	EXPECT_EQ(pointers[4], m_Chunk + 65520 * 20 + 12);
	EXPECT_EQ(Stats().drawCalls, 2u);
	EXPECT_EQ(Stats().triangles, (DynamicGLESVBO::kMaxQuads + 2) * 2);

	Chunk(DynamicVBO::kDrawQuads, 6);
	Buffer().DrawChunk(TexturedPass());
	EXPECT_EQ(Take().back(), "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, ptr)");
}

TEST_F(DynamicVBOTest, ChunkModes)
{
	struct Case
	{
		const char* name;
		DynamicVBO::RenderMode mode;
		unsigned vertices;
		unsigned indices;
		const char* draw; // null: nothing drawn
		UInt32 triangles;
	};
	const Case cases[] = {
		{ "indexed", DynamicVBO::kDrawIndexedTriangles, 4, 6, "glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, ptr)", 2 },
		{ "strip of 5", DynamicVBO::kDrawTriangleStrip, 5, 0, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 5)", 3 },
		{ "strip of 2", DynamicVBO::kDrawTriangleStrip, 2, 0, "glDrawArrays(GL_TRIANGLE_STRIP, 0, 2)", 0 },
		{ "no vertices", DynamicVBO::kDrawQuads, 0, 0, nullptr, 0 },
		{ "indexed without indices", DynamicVBO::kDrawIndexedTriangles, 4, 0, nullptr, 0 },
		{ "unfinished quad", DynamicVBO::kDrawQuads, 3, 0, nullptr, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Stats().ResetFrame();
		Chunk(c.mode, c.vertices, c.indices);
		m_GL.Clear();
		Buffer().DrawChunk(TexturedPass());
		const Calls calls = Take();
		if (c.draw == nullptr)
		{
			EXPECT_TRUE(calls.empty() || calls.back().rfind("glDraw", 0) != 0);
			EXPECT_EQ(Stats().drawCalls, 0u);
			continue;
		}
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), c.draw);
		EXPECT_EQ(Stats().drawCalls, 1u);
		EXPECT_EQ(Stats().triangles, c.triangles);
		EXPECT_EQ(Stats().vertices, c.vertices);
	}
}

// A chunk whose index block cannot be allocated is refused, not handed out
// with no room for its indices.
TEST_F(DynamicVBOTest, SteadyDrawingReusesTheChunkMemory)
{
	// Chunks that fit the room of an earlier one get the same memory (no
	// allocation per frame); a larger one gets a new block.
	Chunk(DynamicVBO::kDrawIndexedTriangles, 100, 300);
	UInt8* first = m_Chunk;
	Buffer().DrawChunk(TexturedPass());
	for (unsigned vertices : {100u, 40u, 100u})
	{
		Chunk(DynamicVBO::kDrawIndexedTriangles, vertices, 300);
		EXPECT_EQ(m_Chunk, first) << vertices;
		Buffer().DrawChunk(TexturedPass());
	}
	Chunk(DynamicVBO::kDrawIndexedTriangles, 1000, 300);
	EXPECT_NE(m_Chunk, first);
}

// Asking for a chunk while one is lent is a programmer error: refused, and the
// lent chunk keeps its memory and layout, so it draws what was written into
// it.
TEST_F(DynamicVBOTest, AChunkAskedForWhileOneIsLentIsRefused)
{
	void* vertices = nullptr;
	void* indices = nullptr;
	ASSERT_TRUE(Buffer().GetChunk(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, 8, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
	m_Log.ExpectAssertions();
	void* other = nullptr;
	EXPECT_FALSE(Buffer().GetChunk(kShaderChannelMaskVertex, 100000, 0, DynamicVBO::kDrawTriangleStrip, &other, &indices));
	EXPECT_EQ(m_Log.Count(), 1u);
	EXPECT_TRUE(Buffer().IsChunkOpen());
	Buffer().ReleaseChunk(8, 0);
	m_GL.Clear();
	Buffer().DrawChunk(TexturedPass());
	const Calls calls = Take();
	EXPECT_NE(std::find(calls.begin(), calls.end(), "glVertexPointer(3, GL_FLOAT, 20, ptr)"), calls.end());
	EXPECT_EQ(m_GL.TakePointers()[0], vertices);
	EXPECT_EQ(Stats().triangles, 4u);
}

TEST_F(DynamicVBOTest, ChunkWithoutIndexMemoryIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
#else
	// Room for a little more than the process holds now.
	long pages = 0;
	FILE* statm = fopen("/proc/self/statm", "r");
	ASSERT_NE(statm, nullptr);
	ASSERT_EQ(fscanf(statm, "%ld", &pages), 1);
	fclose(statm);
	rlimit saved;
	ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
	rlimit tight = saved;
	tight.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
	ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
	void* vertices = nullptr;
	void* indices = nullptr;
	const bool granted = Buffer().GetChunk(kShaderChannelMaskVertex, 4, 1u << 30, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices);
	setrlimit(RLIMIT_AS, &saved);
	EXPECT_FALSE(granted);
	EXPECT_FALSE(Buffer().IsChunkOpen());
	m_GL.Clear();
	Buffer().DrawChunk(TexturedPass());
	EXPECT_TRUE(Take().empty());
	// The buffer works again afterwards.
	Chunk(DynamicVBO::kDrawIndexedTriangles, 4, 3);
	Buffer().DrawChunk(TexturedPass());
	EXPECT_EQ(Take().back(), "glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, ptr)");
#endif
}
}
