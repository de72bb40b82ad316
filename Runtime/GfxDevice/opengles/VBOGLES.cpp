/*
 * Feeds the fixed-function vertex arrays of the OpenGL ES device from client memory and issues its
 * draws. SetupVertexInput is shared by both buffer kinds: it enables and points the arrays that a
 * pass binds, disables the rest, and adds texture-generation inputs. GLESVBO either interleaves a
 * mesh into its own block or keeps the caller's arrays, narrows 4-byte indices to 2 bytes, and
 * draws ranges of them. DynamicGLESVBO follows a fixed cycle of GetChunk, then writing into the
 * chunk, then ReleaseChunk, then DrawChunk, reusing its blocks between chunks. Every draw is
 * followed by BeforeDrawCall and a timed GL call, and is then added to the device's frame
 * statistics.
 */
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// Indexed by shader channel; the single unsigned-byte entry must stay at the colour channel's
// index.
const unsigned kChannelTypes[kShaderChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT };

namespace
{
// Monotonic ticks (nanoseconds) for the device's draw time.
UInt64 DrawClock()
{
	// The steady clock's epoch is arbitrary, so only differences between two readings, as taken
	// around each draw, mean anything.
	return static_cast<UInt64>(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Counts one GL draw call in the device's frame statistics.
void CountDraw(GfxDevice& device, UInt32 triangles, UInt32 vertices, UInt64 ticks)
{
	GfxDeviceStats& stats = device.GetFrameStats();
	stats.drawCalls += 1;
	stats.triangles += triangles;
	stats.vertices += vertices;
	stats.drawTime += ticks;
}

int ChannelStride(const UInt16* strides, int channel)
{
	// A stride of 0 means tightly packed and is replaced by the element size; for example, a
	// position channel given stride 0 goes to glVertexPointer with 12.
	return strides[channel] != 0 ? strides[channel] : kChannelVertexSize[channel];
}

// What a chunk user wrote of a chunk with room for room: more than the room
// was never written.
unsigned WrittenCount(unsigned count, unsigned room)
{
	// Caps the count at the chunk's room so that a draw never reads past the memory lent: for
	// example, a count of 10 with room for 8 asserts and returns 8.
	AssertOrReturn(count <= room, room);
	return count;
}
}

void SetupVertexInput(const DuvaveViz::ChannelAssigns& channels, void* const* channelPointers, const UInt16* strides, unsigned excludedChannels)
{
	GfxDevice& device = GetGfxDevice();
	const GLESFunctions& gl = device.GetGL();

	// The components to feed: bound ones whose channel is neither excluded
	// nor without data (an enabled array must never point at nothing).
	UInt32 mask = 0;
	for (int c = 0; c < DuvaveViz::kVertexCompCount; ++c)
	{
		if ((channels.m_TargetMask & (1u << c)) == 0)
			continue;
		const int source = channels.m_Channels[c];
		// Keeps source in range for channelPointers, kChannelTypes and the size tables.
		if (source < 0 || source >= kShaderChannelCount || (excludedChannels & (1u << source)) != 0 || channelPointers[source] == nullptr)
			continue;
		mask |= 1u << c;
	}

	// Every component is visited, not just the bound ones, because GL client state persists
	// between draws; an array left enabled by an earlier draw would otherwise be read again.
	for (int c = 0; c < DuvaveViz::kVertexCompCount; ++c)
	{
		const bool bound = (mask & (1u << c)) != 0;
		// s is meaningful only when bound; 0 just keeps the array indexing valid.
		const int s = bound ? channels.m_Channels[c] : 0;
		switch (c)
		{
			case DuvaveViz::kVertexCompVertex:
				if (bound)
				{
					gl.glEnableClientState(GL_VERTEX_ARRAY);
					gl.glVertexPointer(kChannelSizes[s], kChannelTypes[s], ChannelStride(strides, s), channelPointers[s]);
				}
				else
					gl.glDisableClientState(GL_VERTEX_ARRAY);
				break;
			case DuvaveViz::kVertexCompColor:
				if (bound)
				{
					gl.glEnableClientState(GL_COLOR_ARRAY);
					gl.glColorPointer(kChannelSizes[s], kChannelTypes[s], ChannelStride(strides, s), channelPointers[s]);
				}
				else
					gl.glDisableClientState(GL_COLOR_ARRAY);
				break;
			case DuvaveViz::kVertexCompNormal:
				if (bound)
				{
					gl.glEnableClientState(GL_NORMAL_ARRAY);
					gl.glNormalPointer(kChannelTypes[s], ChannelStride(strides, s), channelPointers[s]);
				}
				else
					gl.glDisableClientState(GL_NORMAL_ARRAY);
				break;
			case DuvaveViz::kVertexCompTexCoord0:
			case DuvaveViz::kVertexCompTexCoord1:
				// The texture-coordinate array is per client-active unit, so the unit (0 or 1,
				// from c) is selected before it is enabled or disabled.
				gl.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(c - DuvaveViz::kVertexCompTexCoord0));
				if (bound)
				{
					gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
					gl.glTexCoordPointer(kChannelSizes[s], kChannelTypes[s], ChannelStride(strides, s), channelPointers[s]);
				}
				else
					gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
				break;
			default:
				// Only bound components beyond the fixed-function set print a line, and they print
				// it on every call.
				if (bound)
					printf_console("Unsupported vertex component\n");
				break;
		}
	}

	// Emulated texture generation reads positions or normals as texture
	// coordinates; BeforeDrawCall supplies the matching texture matrix.
	const struct
	{
		int component;
		bool (GfxDevice::*required)(int) const;
	} feeds[] = {
		{ DuvaveViz::kVertexCompVertex, &GfxDevice::IsPositionRequiredForTexGen },
		{ DuvaveViz::kVertexCompNormal, &GfxDevice::IsNormalRequiredForTexGen },
	};
	// This runs after the main loop, so for a unit that needs texture generation it replaces the
	// coordinates set above, and it leaves that unit client-active.
	for (const auto& feed : feeds)
	{
		// The position or normal component must itself be bound with data.
		if ((mask & (1u << feed.component)) == 0)
			continue;
		const int s = channels.m_Channels[feed.component];
		for (int unit = 0; unit < gGraphicsCaps.maxTexUnits; ++unit)
		{
			if (!(device.*feed.required)(unit))
				continue;
			gl.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
			gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			// Always 3 components, taken from the source channel with its own stride.
			gl.glTexCoordPointer(3, kChannelTypes[s], ChannelStride(strides, s), channelPointers[s]);
		}
	}
}

// GLESVBO

GLESVBO::~GLESVBO()
{
	// m_Block comes from malloc and the narrowed indices come from new[], so each is released with
	// its matching call.
	std::free(m_Block);
	delete[] m_NarrowIndices;
}

void GLESVBO::UpdateVertexData(const VertexBufferData& data)
{
	// Without interleaving, the described arrays are adopted as they are, and the index fields set
	// by UpdateIndexData are kept.
	if (m_Interleave)
		UpdateData(data);
	else
	{
		VertexBufferData copy = data;
		copy.indices = m_Data.indices;
		copy.indexSize = m_Data.indexSize;
		copy.indexCount = m_Data.indexCount;
		m_Data = copy;
		m_DrawsFromSource = true;
	}
}

void GLESVBO::UpdateData(const VertexBufferData& data)
{
	// Starts from the current data so that the index fields survive a vertex update.
	VertexBufferData copy = m_Data;
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		copy.channel[c] = data.channel[c];
		copy.channelStrides[c] = data.channelStrides[c];
	}
	copy.channel[kShaderChannelTangent] = nullptr;
	copy.channelStrides[kShaderChannelTangent] = 0;
	copy.vertexCount = data.vertexCount;

	const size_t size = CalculateVertexBufferSize(copy);
	// The block is replaced only when the size changes; an update of the same size reuses it and
	// writes in place.
	if (size != m_BlockSize)
	{
		std::free(m_Block);
		m_Block = size != 0 ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
		// When malloc fails, the size stays 0, so the next update tries again.
		m_BlockSize = m_Block != nullptr ? size : 0;
	}
	const int stride = m_Block != nullptr ? CopyVertexDataIntoStridedBuffer(copy, m_Block) : 0;
	if (stride == 0)
	{
		// Nothing interleaved (no memory, or a channel combination the copy
		// cannot pack): draw from the described arrays themselves.
		m_Data = copy;
		m_DrawsFromSource = true;
		return;
	}
	// Offsets assume the packed layout puts present channels in channel order, each
	// kChannelVertexSize[c] wide; for the four-channel mesh, position sits at 0, normal at 12,
	// colour at 24 and UV at 28, with stride 36.
	int offset = 0;
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		if (copy.channel[c] == nullptr)
		{
			copy.channelStrides[c] = 0;
			continue;
		}
		copy.channel[c] = m_Block + offset;
		copy.channelStrides[c] = static_cast<UInt16>(stride);
		offset += kChannelVertexSize[c];
	}
	m_Data = copy;
	// Only now is the data writable through MapVertexBuffer.
	m_DrawsFromSource = false;
}

void GLESVBO::UpdateIndexData(const VertexBufferData& data)
{
	// The old narrowed copy is released first, since m_Data.indices may point into it and is about
	// to be replaced.
	delete[] m_NarrowIndices;
	m_NarrowIndices = nullptr;
	m_Data.indices = data.indices;
	m_Data.indexSize = data.indexSize;
	m_Data.indexCount = data.indexCount;
	// Indices of any size other than 4, null or empty are kept as the caller's pointer, with no
	// copy.
	if (data.indexSize != 4 || data.indices == nullptr || data.indexCount <= 0)
		return;

	// The device draws 2-byte indices only.
	const UInt32* wide = static_cast<const UInt32*>(data.indices);
	UInt32 largest = 0;
	for (int i = 0; i < data.indexCount; ++i)
		largest = wide[i] > largest ? wide[i] : largest;
	// One index above 65535 refuses the whole list; the null indices and count 0 then make Draw
	// return early.
	if (largest > 0xFFFF)
	{
		ErrorString(Format("Vertex buffer indices up to %u cannot be drawn: the device draws 2-byte indices only.", largest));
		m_Data.indices = nullptr;
		m_Data.indexCount = 0;
		return;
	}
	// The buffer owns this copy until the next UpdateIndexData or its destructor.
	m_NarrowIndices = new UInt16[static_cast<size_t>(data.indexCount)];
	for (int i = 0; i < data.indexCount; ++i)
		m_NarrowIndices[i] = static_cast<UInt16>(wide[i]);
	m_Data.indices = m_NarrowIndices;
}

bool GLESVBO::MapVertexBuffer(VertexBufferData* out)
{
	if (m_DrawsFromSource)
		return false;
	// The caller writes straight into the block; the vertex pointers stay the ones already held.
	m_IsMapped = true;
	*out = m_Data;
	return true;
}

void GLESVBO::Draw(const DuvaveViz::ChannelAssigns& channels, unsigned firstByte, unsigned indexCount, unsigned topology, unsigned triangleCount,
	unsigned vertexCount, int excludedChannels)
{
	// A buffer never given indices, or one whose indices were refused, draws nothing.
	if (m_Data.indices == nullptr)
		return;
	// Byte positions are the index data's own; narrowed indices take half.
	const size_t first = m_NarrowIndices != nullptr ? firstByte / 2 : firstByte;
	// The range is checked in 2-byte units: for 9 indices, first byte 6 and 3 indices, 6 + 3 x 2 =
	// 12 <= 18.
	AssertOrReturn(first + static_cast<size_t>(indexCount) * 2 <= static_cast<size_t>(m_Data.indexCount) * 2);

	GfxDevice& device = GetGfxDevice();
	SetupVertexInput(channels, m_Data.channel, m_Data.channelStrides, static_cast<unsigned>(excludedChannels));
	device.BeforeDrawCall();
	const UInt64 start = DrawClock();
	// Any non-zero topology draws a strip; indices are always sent as GL_UNSIGNED_SHORT, which is
	// why 4-byte ones were narrowed.
	device.GetGL().glDrawElements(topology != 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
		static_cast<const UInt8*>(m_Data.indices) + first);
	// Only the GL call is timed; the triangle and vertex counts are the caller's, taken as given.
	CountDraw(device, triangleCount, vertexCount, DrawClock() - start);
}

// DynamicGLESVBO

DynamicGLESVBO::DynamicGLESVBO(GfxDevice& device)
	: m_Device(device)
{
}

DynamicGLESVBO::~DynamicGLESVBO()
{
	// Only the current blocks are freed here; blocks given up earlier already went to the device.
	std::free(m_VertexBlock);
	std::free(m_IndexBlock);
	delete[] m_QuadIndices;
}

bool DynamicGLESVBO::GetChunk(unsigned channelMask, unsigned vertexCount, unsigned indexCount, RenderMode mode, void** outVertices, void** outIndices)
{
	// One chunk at a time: the one lent out stays valid.
	AssertOrReturn(!m_LendsChunk, false);
	m_LendsChunk = true;
	m_LastRenderMode = mode;
	// Bits outside the known channels are dropped, so they add nothing to the stride.
	m_LastChunkChannels = channelMask & kShaderChannelMaskAll;
	m_LastChunkStride = 0;
	// The stride is the sum of the chosen channels' element sizes: position 12 plus one UV set 8
	// gives 20.
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		if ((m_LastChunkChannels & (1u << c)) != 0)
			m_LastChunkStride += static_cast<unsigned>(kChannelVertexSize[c]);
	}
	m_ChunkVertexRoom = vertexCount;
	// No index room unless indices are asked for, so ReleaseChunk caps any claimed index count to
	// 0.
	m_ChunkIndexRoom = 0;

	// GL reads client arrays when a draw is issued, so a block is reused
	// for the next chunk: memory is allocated only when a chunk needs more
	// room than any before it (a frame of steady drawing allocates nothing).
	// A block given up may still be referenced by GL state until the frame is
	// presented: the device frees it then.
	const size_t vertexBytes = static_cast<size_t>(m_LastChunkStride) * (vertexCount != 0 ? vertexCount : 8);
	// On failure the chunk is closed and its channels are cleared, so DrawChunk draws nothing.
	if (!GrowBlock(m_VertexBlock, m_VertexBlockBytes, vertexBytes))
	{
		m_LendsChunk = false;
		m_LastChunkChannels = 0;
		return false;
	}
	*outVertices = m_VertexBlock;
	if (indexCount != 0)
	{
		// GrowBlock takes a void*&, which a UInt16* member cannot bind to; the result is written
		// back even on failure so that m_IndexBlock never keeps a block already handed to the
		// device.
		void* indexBlock = m_IndexBlock;
		// 2 bytes per index.
		const bool grown = GrowBlock(indexBlock, m_IndexBlockBytes, static_cast<size_t>(indexCount) * 2);
		m_IndexBlock = static_cast<UInt16*>(indexBlock);
		if (!grown)
		{
			m_LendsChunk = false;
			m_LastChunkChannels = 0;
			return false;
		}
		m_ChunkIndexRoom = indexCount;
		// Callers drawing without indices may pass a null outIndices.
		if (outIndices != nullptr)
			*outIndices = m_IndexBlock;
	}
	return true;
}

bool DynamicGLESVBO::GrowBlock(void*& block, size_t& capacity, size_t bytes)
{
	// Capacity never shrinks: any chunk up to the largest size seen so far reuses the block.
	if (block != nullptr && bytes <= capacity)
		return true;
	// The old block is not freed here, because GL may still read it until present.
	m_Device.FreeAfterPresent(block);
	block = std::malloc(bytes);
	// A failed malloc records capacity 0, so the next request tries again.
	capacity = block != nullptr ? bytes : 0;
	return block != nullptr;
}

void DynamicGLESVBO::ReleaseChunk(unsigned vertexCount, unsigned indexCount)
{
	// Releasing without an open chunk asserts and changes nothing.
	AssertOrReturn(m_LendsChunk);
	m_LendsChunk = false;
	m_LastChunkVertices = WrittenCount(vertexCount, m_ChunkVertexRoom);
	m_LastChunkIndices = WrittenCount(indexCount, m_ChunkIndexRoom);
	// With nothing drawable, clearing the channels makes DrawChunk return early.
	if (m_LastChunkVertices == 0 || (m_LastRenderMode == kDrawIndexedTriangles && m_LastChunkIndices == 0))
	{
		m_LastChunkChannels = 0;
		return;
	}
	unsigned offset = 0;
	for (int c = 0; c < kShaderChannelCount; ++c)
	{
		if ((m_LastChunkChannels & (1u << c)) == 0)
		{
			m_ChannelPointers[c] = nullptr;
			m_ChannelStrides[c] = 0;
			continue;
		}
		// Pointers follow the same channel order as GetChunk's stride sum: for position and UV,
		// they land at 0 and 12 with stride 20.
		m_ChannelPointers[c] = static_cast<UInt8*>(m_VertexBlock) + offset;
		m_ChannelStrides[c] = static_cast<UInt16>(m_LastChunkStride);
		offset += static_cast<unsigned>(kChannelVertexSize[c]);
	}
}

void DynamicGLESVBO::InitializeQuadsIB()
{
	// The list is built once and shared by every quad draw.
	if (m_QuadIndices != nullptr)
		return;
	// 16380 x 6 = 98280 indices.
	m_QuadIndices = new UInt16[kMaxQuads * 6];
	for (unsigned q = 0; q < kMaxQuads; ++q)
	{
		// The last quad starts at 16379 x 4 = 65516, so v + 3 = 65519 still fits in 16 bits.
		const UInt16 v = static_cast<UInt16>(q * 4);
		UInt16* out = m_QuadIndices + q * 6;
		out[0] = static_cast<UInt16>(v + 1);
		out[1] = static_cast<UInt16>(v + 2);
		out[2] = v;
		out[3] = static_cast<UInt16>(v + 2);
		out[4] = static_cast<UInt16>(v + 3);
		out[5] = v;
	}
}

void DynamicGLESVBO::DrawChunk(const DuvaveViz::ChannelAssigns& channels)
{
	// Nothing is drawn while a chunk is lent out, or after a release that left nothing to draw.
	if (m_LastChunkChannels == 0 || m_LendsChunk)
		return;
	GfxDevice& device = GetGfxDevice();
	const GLESFunctions& gl = device.GetGL();
	switch (m_LastRenderMode)
	{
		case kDrawIndexedTriangles:
		{
			SetupVertexInput(channels, m_ChannelPointers, m_ChannelStrides, 0);
			device.BeforeDrawCall();
			const UInt64 start = DrawClock();
			gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_LastChunkIndices), GL_UNSIGNED_SHORT, m_IndexBlock);
			// A triangle list draws one triangle for every 3 indices.
			CountDraw(device, m_LastChunkIndices / 3, m_LastChunkVertices, DrawClock() - start);
			break;
		}
		case kDrawTriangleStrip:
		{
			SetupVertexInput(channels, m_ChannelPointers, m_ChannelStrides, 0);
			device.BeforeDrawCall();
			const UInt64 start = DrawClock();
			gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_LastChunkVertices));
			// A strip of n vertices draws n - 2 triangles; the guard keeps 0 or 1 vertices from
			// wrapping around below zero.
			CountDraw(device, m_LastChunkVertices >= 2 ? m_LastChunkVertices - 2 : 0, m_LastChunkVertices, DrawClock() - start);
			break;
		}
		case kDrawQuads:
		{
			// Whole quads only, at most as many per call as the quad list
			// covers; later calls start their arrays further on.
			InitializeQuadsIB();
			// A leftover of 1 to 3 vertices is dropped: 3 vertices give 0 quads and no draw.
			const unsigned quads = m_LastChunkVertices / 4;
			for (unsigned firstQuad = 0; firstQuad < quads; firstQuad += kMaxQuads)
			{
				const unsigned count = quads - firstQuad < kMaxQuads ? quads - firstQuad : kMaxQuads;
				void* pointers[kShaderChannelCount];
				for (int c = 0; c < kShaderChannelCount; ++c)
					pointers[c] = m_ChannelPointers[c] != nullptr ? static_cast<UInt8*>(m_ChannelPointers[c]) + static_cast<size_t>(firstQuad) * 4 * m_LastChunkStride : nullptr;
				SetupVertexInput(channels, pointers, m_ChannelStrides, 0);
				device.BeforeDrawCall();
				const UInt64 start = DrawClock();
				gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, m_QuadIndices);
				// Each quad counts as 2 triangles and 4 vertices.
				CountDraw(device, count * 2, count * 4, DrawClock() - start);
			}
			break;
		}
		default:
			break;
	}
}
