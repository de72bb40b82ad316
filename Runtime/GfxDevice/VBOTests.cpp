#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Tests/LogCapture.h"

namespace
{
// Six source arrays of 4 vertices whose bytes tell channel, vertex and byte
// apart: byte b of vertex v of channel c holds c * 64 + v * 16 + b (colour
// and UVs are short enough), each array laid out with its own stride.
struct Sources
{
	std::vector<UInt8> arrays[kShaderChannelCount];
	static const int kVertices = 4;
	static const int kPadding = 4; // extra bytes per element in strided arrays

	VertexBufferData Describe(unsigned mask, bool strided)
	{
		VertexBufferData data;
		data.vertexCount = kVertices;
		for (int c = 0; c < kShaderChannelCount; ++c)
		{
			const int size = kChannelVertexSize[c];
			const int stride = strided ? size + kPadding : size;
			arrays[c].assign(static_cast<size_t>(stride * kVertices), 0xEE);
			for (int v = 0; v < kVertices; ++v)
				for (int b = 0; b < size; ++b)
					arrays[c][static_cast<size_t>(v * stride + b)] = static_cast<UInt8>(c * 64 + v * 16 + b);
			if ((mask & (1u << c)) == 0)
				continue;
			data.channel[c] = arrays[c].data();
			data.channelStrides[c] = static_cast<UInt16>(strided ? stride : 0);
		}
		return data;
	}
};

// Whether the interleaving supports a channel combination: its sizes must
// begin with 12 bytes, followed by an ordered subset of a second 12-byte
// channel, the colour, up to two UV sets and the tangent, but not both UV
// sets with the tangent and without the second 12-byte channel.
bool Supported(unsigned mask)
{
	std::vector<int> sizes;
	for (int c = 0; c < kShaderChannelCount; ++c)
		if ((mask & (1u << c)) != 0)
			sizes.push_back(kChannelVertexSize[c]);
	if (sizes.empty() || sizes[0] != 12)
		return false;
	size_t i = 1;
	const bool second12 = i < sizes.size() && sizes[i] == 12;
	if (second12)
		++i;
	if (i < sizes.size() && sizes[i] == 4)
		++i;
	int uvSets = 0;
	while (i < sizes.size() && sizes[i] == 8)
		++i, ++uvSets;
	const bool tangent = i < sizes.size() && sizes[i] == 16;
	if (tangent)
		++i;
	if (i != sizes.size())
		return false;
	return !(uvSets == 2 && tangent && !second12);
}

// Every one of the 63 channel combinations: those whose element sizes form
// one of the 22 supported sequences give whole vertices, channel after channel, from tight or strided sources;
// the others copy nothing and return 0.
TEST(VertexInterleaving, EveryChannelCombination)
{
	// The distinct sequences of element sizes that interleave.
	std::set<std::vector<int>> supported;
	for (unsigned mask = 1; mask < (1u << kShaderChannelCount); ++mask)
	{
		for (bool strided : { false, true })
		{
			SCOPED_TRACE(testing::Message() << "mask " << mask << (strided ? " strided" : " tight"));
			Sources sources;
			const VertexBufferData data = sources.Describe(mask, strided);
			int expectedStride = 0;
			std::vector<int> sizes;
			for (int c = 0; c < kShaderChannelCount; ++c)
				if ((mask & (1u << c)) != 0)
				{
					expectedStride += kChannelVertexSize[c];
					sizes.push_back(kChannelVertexSize[c]);
				}
			EXPECT_EQ(CalculateVertexBufferSize(data), static_cast<size_t>(expectedStride * Sources::kVertices));

			std::vector<UInt8> out(static_cast<size_t>(expectedStride * Sources::kVertices), 0x55);
			const int stride = CopyVertexDataIntoStridedBuffer(data, out.data());
			if (!Supported(mask))
			{
				EXPECT_EQ(stride, 0);
				EXPECT_EQ(out, std::vector<UInt8>(out.size(), 0x55));
				continue;
			}
			ASSERT_EQ(stride, expectedStride);
			supported.insert(sizes);
			size_t at = 0;
			for (int v = 0; v < Sources::kVertices; ++v)
				for (int c = 0; c < kShaderChannelCount; ++c)
				{
					if ((mask & (1u << c)) == 0)
						continue;
					for (int b = 0; b < kChannelVertexSize[c]; ++b, ++at)
						ASSERT_EQ(out[at], static_cast<UInt8>(c * 64 + v * 16 + b)) << "vertex " << v << " channel " << c;
				}
		}
	}
	EXPECT_EQ(supported.size(), 22u);
}

// Position, normal, colour and one UV set: 12 + 12 + 4 + 8 bytes, the colour
// at offset 24 and the UV at 28.
TEST(VertexInterleaving, MeshBufferOfPositionNormalColourAndUV)
{
	Sources sources;
	const unsigned mask = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTangent;
	VertexBufferData data = sources.Describe(mask, true);
	UInt16 indices[] = { 0, 1, 2 };
	data.indices = indices;
	data.indexCount = 3;

	GLESVBO vbo;
	vbo.UpdateVertexData(data);
	vbo.UpdateIndexData(data);
	const VertexBufferData& drawn = vbo.GetVertexData();
	// The tangent stays out of the interleaved block.
	EXPECT_EQ(drawn.channel[kShaderChannelTangent], nullptr);
	EXPECT_EQ(vbo.GetBlockSize(), 36u * 4u);
	const UInt8* block = static_cast<const UInt8*>(drawn.channel[kShaderChannelVertex]);
	EXPECT_EQ(drawn.channelStrides[kShaderChannelVertex], 36);
	EXPECT_EQ(drawn.channel[kShaderChannelNormal], block + 12);
	EXPECT_EQ(drawn.channel[kShaderChannelColor], block + 24);
	EXPECT_EQ(drawn.channel[kShaderChannelTexCoord0], block + 28);
	EXPECT_EQ(drawn.channelStrides[kShaderChannelTexCoord0], 36);
	EXPECT_EQ(drawn.channel[kShaderChannelTexCoord1], nullptr);
	EXPECT_EQ(drawn.channelStrides[kShaderChannelTexCoord1], 0);
	// Vertex 1's colour.
	EXPECT_EQ(block[36 + 24], 2 * 64 + 16);
	EXPECT_EQ(drawn.indices, indices);
	EXPECT_EQ(drawn.indexCount, 3);

	// The same size again keeps the block; mapping hands it out.
	vbo.UpdateVertexData(data);
	EXPECT_EQ(vbo.GetVertexData().channel[kShaderChannelVertex], block);
	VertexBufferData mapped;
	ASSERT_TRUE(vbo.MapVertexBuffer(&mapped));
	EXPECT_TRUE(vbo.IsMapped());
	EXPECT_EQ(mapped.channel[kShaderChannelColor], block + 24);
	vbo.UnmapVertexBuffer();
	EXPECT_FALSE(vbo.IsMapped());
	EXPECT_FALSE(vbo.IsVertexBufferLost());
}

// A combination the interleaving cannot pack is drawn from the described
// arrays themselves, never from an unfilled block; such a buffer cannot be
// mapped for writing.
TEST(VertexInterleaving, UnsupportedCombinationDrawsFromTheSources)
{
	Sources sources;
	const VertexBufferData data = sources.Describe(kShaderChannelMaskColor | kShaderChannelMaskTexCoord0, true);
	GLESVBO vbo;
	vbo.UpdateVertexData(data);
	const VertexBufferData& drawn = vbo.GetVertexData();
	EXPECT_EQ(drawn.channel[kShaderChannelColor], data.channel[kShaderChannelColor]);
	EXPECT_EQ(drawn.channelStrides[kShaderChannelColor], data.channelStrides[kShaderChannelColor]);
	EXPECT_EQ(drawn.channel[kShaderChannelTexCoord0], data.channel[kShaderChannelTexCoord0]);
	VertexBufferData mapped;
	EXPECT_FALSE(vbo.MapVertexBuffer(&mapped));

	// A supported combination afterwards interleaves again.
	const VertexBufferData packed = sources.Describe(kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0, false);
	vbo.UpdateVertexData(packed);
	EXPECT_EQ(vbo.GetVertexData().channelStrides[kShaderChannelTexCoord0], 20);
	EXPECT_TRUE(vbo.MapVertexBuffer(&mapped));
}

TEST(VertexInterleaving, ChannelByteSizes)
{
	const int sizes[] = { 12, 12, 4, 8, 8, 16 };
	for (int c = 0; c < kShaderChannelCount; ++c)
		EXPECT_EQ(VBO::GetChannelByteSize(c), sizes[c]);
	EXPECT_STREQ(kShaderChannelName[kShaderChannelTexCoord1], "TEXCOORD1");
}
}
