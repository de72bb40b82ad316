#pragma once
// The client-memory vertex buffers of the OpenGL ES device: GL ES 1.1 draws
// from vertex arrays in client memory, so no GL buffer object is ever made.
//
// GLESVBO keeps one interleaved copy of a mesh's vertex channels (the tangent
// left out: fixed function never reads it) and a pointer to the mesh's own
// indices. DynamicGLESVBO hands out fresh memory for every chunk and gives a
// drawn chunk's memory to the device, which frees it after the frame is
// presented, since GL may read client arrays until then.
#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class GLESVBO : public VBO
{
public:
	GLESVBO() = default;
	~GLESVBO() override;

	// Interleaves the channels into the buffer's own block (see
	// UpdateData). A channel combination the interleaving cannot pack is
	// drawn straight from the described arrays instead.
	void UpdateVertexData(const VertexBufferData& data) override;
	// Keeps the index pointer (the indices are not copied) with the index
	// size and count.
	void UpdateIndexData(const VertexBufferData& data) override;
	void Draw(const DuvaveViz::ChannelAssigns& channels, unsigned firstByte, unsigned indexCount, unsigned topology, unsigned triangleCount,
		unsigned vertexCount, int excludedChannels) override;
	// The buffer's own interleaved channels, for writing vertices in place;
	// false (nothing to write into) while it draws from described arrays.
	bool MapVertexBuffer(VertexBufferData* out) override;
	void UnmapVertexBuffer() override { m_IsMapped = false; }
	bool IsVertexBufferLost() const override { return false; }

	// The channels as the buffer draws them.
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
};
