#include "Runtime/GfxDevice/opengles/VBOGLES.h"

#include <cstdlib>

GLESVBO::~GLESVBO()
{
	std::free(m_Block);
}

void GLESVBO::UpdateVertexData(const VertexBufferData& data)
{
	if (m_Interleave)
		UpdateData(data);
	else
	{
		const void* indices = m_Data.indices;
		const int indexSize = m_Data.indexSize;
		const int indexCount = m_Data.indexCount;
		m_Data = data;
		m_Data.indices = const_cast<void*>(indices);
		m_Data.indexSize = indexSize;
		m_Data.indexCount = indexCount;
		m_DrawsFromSource = true;
	}
}

void GLESVBO::UpdateData(const VertexBufferData& data)
{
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
	if (size != m_BlockSize)
	{
		std::free(m_Block);
		m_Block = size != 0 ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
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
	m_DrawsFromSource = false;
}

void GLESVBO::UpdateIndexData(const VertexBufferData& data)
{
	m_Data.indices = data.indices;
	m_Data.indexSize = data.indexSize;
	m_Data.indexCount = data.indexCount;
}

bool GLESVBO::MapVertexBuffer(VertexBufferData* out)
{
	if (m_DrawsFromSource)
		return false;
	m_IsMapped = true;
	*out = m_Data;
	return true;
}

void GLESVBO::Draw(const DuvaveViz::ChannelAssigns& channels, unsigned firstByte, unsigned indexCount, unsigned topology, unsigned triangleCount,
	unsigned vertexCount, int excludedChannels)
{
	(void)channels, (void)firstByte, (void)indexCount, (void)topology, (void)triangleCount, (void)vertexCount, (void)excludedChannels;
}
