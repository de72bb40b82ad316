#pragma once
// The client-memory vertex buffers of the OpenGL ES device: GL ES 1.1 draws
// from vertex arrays in client memory, so no GL buffer object is ever made.
//
// GLESVBO keeps one interleaved copy of a mesh's vertex channels (the tangent
// left out: fixed function never reads it) and a pointer to the mesh's own
// indices. DynamicGLESVBO hands out fresh memory for every chunk and gives the
// memory of an earlier chunk to its device, which frees it after the frame is
// presented, since GL may read client arrays until then.
//
// Both draw through the current device (GetGfxDevice): its GL table, its
// texture-generation state and its frame statistics.
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;

// The GL type of each channel's components: float, or unsigned byte for the
// colour.
extern const unsigned kChannelTypes[kShaderChannelCount];

// Points the GL vertex arrays at the channels as the pass's channel
// assignment binds them: each bound component gets its channel's array
// (stride 0 meaning the element size), every other one of position, colour,
// normal and the texture coordinates of units 0 and 1 is disabled.
// Components whose channel is set in excludedChannels (a channel mask), or
// whose channel has no data, are left unbound. Components the fixed-function
// device cannot feed print "Unsupported vertex component\n". Units whose
// texture generation needs positions or normals get those as 3-component
// texture coordinates.
void SetupVertexInput(const DuvaveViz::ChannelAssigns& channels, void* const* channelPointers, const UInt16* strides, unsigned excludedChannels);

class GLESVBO : public VBO
{
public:
	GLESVBO() = default;
	~GLESVBO() override;

	// Interleaves the channels into the buffer's own block (see
	// UpdateData). A channel combination the interleaving cannot pack is
	// drawn straight from the described arrays instead.
	void UpdateVertexData(const VertexBufferData& data) override;
	// Keeps the index pointer (2-byte indices are not copied) with the index
	// size and count. 4-byte indices are narrowed into a copy of the buffer's
	// own, or refused with an error when one does not fit 2 bytes; a refused
	// buffer draws nothing until it is given indices again.
	void UpdateIndexData(const VertexBufferData& data) override;
	// Nothing without index data; otherwise one glDrawElements of 2-byte
	// indices, counted in the device's statistics.
	void Draw(const DuvaveViz::ChannelAssigns& channels, unsigned firstByte, unsigned indexCount, unsigned topology, unsigned triangleCount,
		unsigned vertexCount, int excludedChannels) override;
	// The buffer's own interleaved channels, for writing vertices in place;
	// false (nothing to write into) while it draws from described arrays.
	bool MapVertexBuffer(VertexBufferData* out) override;
	void UnmapVertexBuffer() override { m_IsMapped = false; }
	bool IsVertexBufferLost() const override { return false; }

	// The channels and indices as the buffer draws them.
	const VertexBufferData& GetVertexData() const { return m_Data; }
	// Bytes of the owned interleaved block.
	size_t GetBlockSize() const { return m_BlockSize; }

private:
	// Takes a copy of data without its tangent, (re)allocates the block when
	// its size changes, interleaves into it and points every present channel
	// into the block with the interleaved stride.
	void UpdateData(const VertexBufferData& data);

	VertexBufferData m_Data;
	// The vertex channels point into the described arrays, not the block.
	bool m_DrawsFromSource = false;
	unsigned char* m_Block = nullptr;
	size_t m_BlockSize = 0;
	// 2-byte copies of indices given 4 bytes wide; m_Data.indices then
	// points here and the draw's first byte is halved.
	UInt16* m_NarrowIndices = nullptr;
};

class DynamicGLESVBO : public DynamicVBO
{
public:
	// Quads the shared quad index list covers: vertices 0 to 65,519.
	static const unsigned kMaxQuads = 16380;

	// Old chunk memory goes to device (FreeAfterPresent), which outlives
	// the buffer.
	explicit DynamicGLESVBO(GfxDevice& device);
	~DynamicGLESVBO() override;

	// Memory for vertexCount vertices of stride bytes (8 vertices' worth
	// when vertexCount is 0) and, when indexCount is not 0, for as many
	// 2-byte indices: the blocks of earlier chunks, grown when they are too
	// small. False, with the chunk closed and nothing to draw, when either
	// cannot be allocated.
	bool GetChunk(unsigned channelMask, unsigned vertexCount, unsigned indexCount, RenderMode mode, void** outVertices, void** outIndices) override;
	// Closes the chunk with the counts written (at most those asked for).
	// Without vertices, or indexed without indices, it will draw nothing.
	void ReleaseChunk(unsigned vertexCount, unsigned indexCount) override;
	// Indexed triangles, one strip, or quads (four vertices each, drawn as
	// two triangles from the shared quad list; more quads than the list
	// covers are drawn in several calls).
	void DrawChunk(const DuvaveViz::ChannelAssigns& channels) override;

	// The shared quad list (built on the first quad draw), or null.
	const UInt16* GetQuadIndices() const { return m_QuadIndices; }
	// Builds the shared quad list: for quad q with first vertex v = 4q the
	// indices v+1, v+2, v, v+2, v+3, v.
	void InitializeQuadsIB();

private:
	GfxDevice& m_Device;
	void* m_ChannelPointers[kShaderChannelCount] = {};
	UInt16 m_ChannelStrides[kShaderChannelCount] = {};
	UInt16* m_QuadIndices = nullptr;
	// Makes block hold at least bytes: kept when it does, else handed to the
	// device (freed after present) and replaced. False when out of memory.
	bool GrowBlock(void*& block, size_t& capacity, size_t bytes);

	void* m_VertexBlock = nullptr;
	UInt16* m_IndexBlock = nullptr;
	size_t m_VertexBlockBytes = 0;
	size_t m_IndexBlockBytes = 0;
	RenderMode m_LastRenderMode = kDrawIndexedTriangles;
	// What the open chunk was given room for.
	unsigned m_ChunkVertexRoom = 0;
	unsigned m_ChunkIndexRoom = 0;
};
