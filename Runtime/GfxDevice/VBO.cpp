/*
 * Packs a mesh's separate vertex channels into one interleaved buffer.
 * CopyVertexDataIntoStridedBuffer gathers the present channels in channel order, looks up a copy
 * function by the sequence of their element sizes in a fixed table of 22 template instantiations,
 * runs it over all vertices and then swaps colour bytes if gGraphicsCaps asks for it;
 * CalculateVertexBufferSize gives the bytes the destination needs.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>
#include <utility>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const kShaderChannelName[kShaderChannelCount] = { "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" };
const int kChannelSizes[kShaderChannelCount] = { 3, 3, 4, 2, 2, 4 };
const int kChannelVertexSize[kShaderChannelCount] = { 12, 12, 4, 8, 8, 16 };

namespace
{
// The element types of the interleaving copy: a position or normal, a UV
// set, a tangent; the colour is a UInt32.
struct Bytes12
{
	UInt8 bytes[12];
};
struct Bytes8
{
	UInt8 bytes[8];
};
struct Bytes16
{
	UInt8 bytes[16];
};

typedef void (*StridedCopyFunction)(void* dest, const void** sources, const int* sourceStrides, int count);

template<class... Elements, size_t... I>
void CopyToStridedFormatImpl(void* dest, const void** sources, const int* sourceStrides, int count, std::index_sequence<I...>)
{
	UInt8* out = static_cast<UInt8*>(dest);
	const UInt8* in[sizeof...(Elements)] = { static_cast<const UInt8*>(sources[I])... };
	// For every vertex the fold copies one element of each source in order, advancing the output
	// by the element size and each source by its own stride; a comma fold runs left to right, so
	// channel order holds. Example: {Bytes12, UInt32} writes 16 bytes a vertex.
	for (int v = 0; v < count; ++v)
	{
		((std::memcpy(out, in[I], sizeof(Elements)), out += sizeof(Elements), in[I] += sourceStrides[I]), ...);
	}
}

// Copies count vertices: for each, one element of each source in order,
// each source advancing by its stride (never 0 here).
template<class... Elements>
void CopyToStridedFormat(void* dest, const void** sources, const int* sourceStrides, int count)
{
	CopyToStridedFormatImpl<Elements...>(dest, sources, sourceStrides, count, std::index_sequence_for<Elements...>());
}

struct StridedCopyVariant
{
	int sizes[kShaderChannelCount]; // element sizes in order, 0 after the last
	StridedCopyFunction copy;
};

// The 22 supported sequences of element sizes.
const StridedCopyVariant kStridedCopyVariants[] = {
	{ { 12 }, &CopyToStridedFormat<Bytes12> },
	{ { 12, 12 }, &CopyToStridedFormat<Bytes12, Bytes12> },
	{ { 12, 4 }, &CopyToStridedFormat<Bytes12, UInt32> },
	{ { 12, 8 }, &CopyToStridedFormat<Bytes12, Bytes8> },
	{ { 12, 16 }, &CopyToStridedFormat<Bytes12, Bytes16> },
	{ { 12, 12, 4 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32> },
	{ { 12, 12, 8 }, &CopyToStridedFormat<Bytes12, Bytes12, Bytes8> },
	{ { 12, 12, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, Bytes16> },
	{ { 12, 4, 8 }, &CopyToStridedFormat<Bytes12, UInt32, Bytes8> },
	{ { 12, 4, 16 }, &CopyToStridedFormat<Bytes12, UInt32, Bytes16> },
	{ { 12, 8, 8 }, &CopyToStridedFormat<Bytes12, Bytes8, Bytes8> },
	{ { 12, 8, 16 }, &CopyToStridedFormat<Bytes12, Bytes8, Bytes16> },
	{ { 12, 12, 4, 8 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32, Bytes8> },
	{ { 12, 12, 4, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32, Bytes16> },
	{ { 12, 12, 8, 8 }, &CopyToStridedFormat<Bytes12, Bytes12, Bytes8, Bytes8> },
	{ { 12, 12, 8, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, Bytes8, Bytes16> },
	{ { 12, 4, 8, 8 }, &CopyToStridedFormat<Bytes12, UInt32, Bytes8, Bytes8> },
	{ { 12, 4, 8, 16 }, &CopyToStridedFormat<Bytes12, UInt32, Bytes8, Bytes16> },
	{ { 12, 12, 4, 8, 8 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32, Bytes8, Bytes8> },
	{ { 12, 12, 4, 8, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32, Bytes8, Bytes16> },
	{ { 12, 12, 8, 8, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, Bytes8, Bytes8, Bytes16> },
	{ { 12, 12, 4, 8, 8, 16 }, &CopyToStridedFormat<Bytes12, Bytes12, UInt32, Bytes8, Bytes8, Bytes16> },
};
// Keeps the table in step with the stated count of combinations.
static_assert(sizeof(kStridedCopyVariants) / sizeof(kStridedCopyVariants[0]) == 22, "one copy per supported channel combination");

StridedCopyFunction FindStridedCopy(const int* sizes, int count)
{
	for (const StridedCopyVariant& variant : kStridedCopyVariants)
	{
		int length = 0;
		// A full row of six sizes has no terminating 0, so the scan also stops at six.
		while (length < kShaderChannelCount && variant.sizes[length] != 0)
			++length;
		// The match is by sizes, not by channels: a normal and a UV set without a position give
		// {12, 8}, the same function as a position and a UV set.
		if (length == count && std::memcmp(variant.sizes, sizes, sizeof(int) * static_cast<size_t>(count)) == 0)
			return variant.copy;
	}
	return nullptr;
}
}

size_t CalculateVertexBufferSize(const VertexBufferData& data)
{
	size_t size = 0;
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		if (data.channel[c] != nullptr)
			size += static_cast<size_t>(kChannelVertexSize[c]);
	}
	// A zero or negative count gives 0. Example: position, normal and UV set are 12 + 12 + 8 = 32
	// bytes, so 100 vertices need 3200.
	return size * static_cast<size_t>(data.vertexCount > 0 ? data.vertexCount : 0);
}

int CopyVertexDataIntoStridedBuffer(const VertexBufferData& data, unsigned char* dest)
{
	const void* sources[kShaderChannelCount];
	int strides[kShaderChannelCount];
	int sizes[kShaderChannelCount];
	int count = 0;
	int stride = 0;
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		if (data.channel[c] == nullptr)
			continue;
		sources[count] = data.channel[c];
		sizes[count] = kChannelVertexSize[c];
		// A stride of 0 means tightly packed source elements.
		strides[count] = data.channelStrides[c] != 0 ? data.channelStrides[c] : kChannelVertexSize[c];
		// The destination stride is the sum of the element sizes, whatever the source strides are.
		stride += kChannelVertexSize[c];
		++count;
	}
	// No channel, or a size sequence outside the table, returns 0 with dest untouched.
	const StridedCopyFunction copy = count != 0 ? FindStridedCopy(sizes, count) : nullptr;
	if (copy == nullptr)
		return 0;
	// A zero or negative count copies nothing but still returns the stride.
	if (data.vertexCount > 0)
		copy(dest, sources, strides, data.vertexCount);
	if (gGraphicsCaps.needsToSwizzleVertexColors && data.channel[kShaderChannelColor] != nullptr)
	{
		// The colour lies after the position and normal present before it.
		int offset = 0;
		// Example: with position and normal present the colour starts at byte 24; with only the
		// position, at 12.
		for (int c = 0; c < kShaderChannelColor; ++c)
			offset += data.channel[c] != nullptr ? kChannelVertexSize[c] : 0;
		for (int v = 0; v < data.vertexCount; ++v)
			std::swap(dest[v * stride + offset], dest[v * stride + offset + 2]);
	}
	return stride;
}

int VBO::GetChannelByteSize(int channel)
{
	// The channel indexes the size table, so out-of-range values are stopped here.
	AssertOrReturn(channel >= 0 && channel < kShaderChannelCount, 0);
	return kChannelVertexSize[channel];
}
