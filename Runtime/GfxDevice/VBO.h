#pragma once
// Vertex data as the device draws it: the six vertex channels, the
// description of a mesh's vertex and index data (VertexBufferData), the
// interleaving copy that packs the present channels into whole vertices, and
// the two vertex-buffer abstractions the engine draws through:
//
// - VBO: the vertex and index data of one mesh (meshes and skinned meshes own
//   one each, made by GfxDevice::CreateVBO), drawn range by range as
//   triangle lists or strips;
// - DynamicVBO: the device's one buffer for geometry built every frame: the
//   caller asks for a chunk of memory, writes whole vertices (and indices)
//   into it, releases it with the counts written and draws it.
//
// OpenGL ES 1.1 draws from client memory only; the implementations are in
// opengles/VBOGLES.h. Main thread only.
#include <cstddef>

#include "Runtime/Utilities/Types.h"

namespace DuvaveViz
{
struct ChannelAssigns;
}

// The vertex channels, in interleaving order; a mask has bit 1 << channel.
enum ShaderChannel
{
	kShaderChannelNone = -1,
	kShaderChannelVertex = 0,
	kShaderChannelNormal = 1,
	kShaderChannelColor = 2,
	kShaderChannelTexCoord0 = 3,
	kShaderChannelTexCoord1 = 4,
	kShaderChannelTangent = 5,
	kShaderChannelCount = 6,
};

// The channel mask bits.
enum ShaderChannelMask
{
	kShaderChannelMaskVertex = 1 << kShaderChannelVertex,
	kShaderChannelMaskNormal = 1 << kShaderChannelNormal,
	kShaderChannelMaskColor = 1 << kShaderChannelColor,
	kShaderChannelMaskTexCoord0 = 1 << kShaderChannelTexCoord0,
	kShaderChannelMaskTexCoord1 = 1 << kShaderChannelTexCoord1,
	kShaderChannelMaskTangent = 1 << kShaderChannelTangent,
	kShaderChannelMaskAll = (1 << kShaderChannelCount) - 1,
};

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT".
extern const char* const kShaderChannelName[kShaderChannelCount];
// Components of one element: 3, 3, 4, 2, 2, 4.
extern const int kChannelSizes[kShaderChannelCount];
// Bytes of one element: 12, 12, 4, 8, 8, 16 (floats; the colour is 4 bytes).
extern const int kChannelVertexSize[kShaderChannelCount];

// Where a mesh's vertex channels and indices lie. Nothing is owned: the
// pointers borrow the arrays of whoever filled the description.
struct VertexBufferData
{
	// In channel order; null when the channel is absent.
	void* channel[kShaderChannelCount] = {};
	// Bytes from one element to the next; 0 means the element size.
	UInt16 channelStrides[kShaderChannelCount] = {};
	// The indices of all submeshes back to back.
	void* indices = nullptr;
	// Bytes per index: 2, or 4.
	int indexSize = 2;
	int vertexCount = 0;
	int indexCount = 0;
};

// Bytes of the interleaved data: the element sizes of the present channels
// times the vertex count.
size_t CalculateVertexBufferSize(const VertexBufferData& data);

// Interleaves the present channels of data into dest, whole vertices one
// after another with the channels in channel order, and returns the stride
// (the sum of the element sizes). The supported channel combinations are
// those whose first channel is 12 bytes wide (the position, or the normal
// without a position) followed by any ordered subset of a second 12-byte
// channel, the colour, one or two UV sets and the tangent, except the two
// that hold both UV sets and the tangent without the second 12-byte channel:
// 22 combinations. Any other returns 0 and copies nothing. dest must hold
// CalculateVertexBufferSize(data) bytes. Colours are copied as their four
// bytes, with the first and third exchanged when the device asks for
// swizzled vertex colours (gGraphicsCaps).
int CopyVertexDataIntoStridedBuffer(const VertexBufferData& data, unsigned char* dest);

// A mesh's vertex and index data on the device.
class VBO
{
public:
	VBO() = default;
	virtual ~VBO() {}
	VBO(const VBO&) = delete;
	VBO& operator=(const VBO&) = delete;

	// Takes the described vertex channels (for drawing, the buffer keeps
	// what it needs of them; see the implementation).
	virtual void UpdateVertexData(const VertexBufferData& data) = 0;
	// Takes the index pointer, index size and index count of data.
	virtual void UpdateIndexData(const VertexBufferData& data) = 0;
	// Draws indexCount indices from byte firstByte of the index data as a
	// triangle strip (topology not 0) or a triangle list, feeding the vertex
	// inputs that channels binds, less the channels set in excludedChannels
	// (a channel mask).
	virtual void Draw(const DuvaveViz::ChannelAssigns& channels, unsigned firstByte, unsigned indexCount, unsigned topology, unsigned triangleCount,
		unsigned vertexCount, int excludedChannels) = 0;
	// Describes the buffer's own vertex memory for writing in place; true
	// when out was filled. UnmapVertexBuffer ends the writing.
	virtual bool MapVertexBuffer(VertexBufferData* out) = 0;
	virtual void UnmapVertexBuffer() = 0;
	// True when the buffer's memory was lost and must be filled again.
	virtual bool IsVertexBufferLost() const = 0;

	// Bytes of one element of the channel.
	static int GetChannelByteSize(int channel);

	bool IsMapped() const { return m_IsMapped; }
	// Skinned meshes set 1: their vertices change every frame.
	void SetDynamicHint(int hint) { m_DynamicHint = hint; }
	int GetDynamicHint() const { return m_DynamicHint; }

protected:
	bool m_IsMapped = false;
	// The buffer keeps its own interleaved copy of the vertices.
	bool m_Interleave = true;
	int m_DynamicHint = 0;
};

// The device's buffer for geometry built every frame.
class DynamicVBO
{
public:
	enum RenderMode
	{
		kDrawIndexedTriangles = 0,
		kDrawTriangleStrip = 1, // no indices
		kDrawQuads = 2,         // four vertices a quad, no indices
	};

	DynamicVBO() = default;
	virtual ~DynamicVBO() {}
	DynamicVBO(const DynamicVBO&) = delete;
	DynamicVBO& operator=(const DynamicVBO&) = delete;

	// Opens a chunk of vertexCount vertices of the channels in channelMask
	// (and indexCount 16-bit indices) and hands out its memory; false when
	// the memory cannot be had, and the caller draws nothing.
	virtual bool GetChunk(unsigned channelMask, unsigned vertexCount, unsigned indexCount, RenderMode mode, void** outVertices, void** outIndices) = 0;
	// Closes the chunk with the counts actually written.
	virtual void ReleaseChunk(unsigned vertexCount, unsigned indexCount) = 0;
	// Draws the last released chunk.
	virtual void DrawChunk(const DuvaveViz::ChannelAssigns& channels) = 0;

	bool IsChunkOpen() const { return m_LendsChunk; }

protected:
	unsigned m_LastChunkChannels = 0;
	unsigned m_LastChunkStride = 0;
	unsigned m_LastChunkVertices = 0;
	unsigned m_LastChunkIndices = 0;
	bool m_LendsChunk = false;
};
