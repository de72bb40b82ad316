#pragma once
// Test helpers for meshes: a mesh's stored form as a plain structure (so
// tests and the fuzz corpus can store any content, valid or not, in the
// current layout or in the version-1 layout with levels of detail), reading
// stored bytes into a mesh through the safe and the streamed readers
// (StoredObjectTestSupport.h), a shader library whose applied pass reads the
// vertex channels a test chooses, and a device whose vertex buffers record
// what meshes hand them.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "External/duvaveviz/Library/ChannelAssigns.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ShaderInterface.h"

// A mesh as stored. Version 2 stores the fourteen fields of the mesh;
// version 1 stores the same without "m_Use16BitIndices", "m_IndexBuffer" and
// "m_SubMeshes", followed by "m_LODData".
struct StoredMesh
{
	int version = 2;
	// Leave single fields out, as files of other versions may.
	bool storeIndexWidth = true;
	bool storeUsageFlags = true;
	std::string m_Name;
	int m_Use16BitIndices = 1;
	std::vector<UInt8> m_IndexBuffer;
	std::vector<SubMesh> m_SubMeshes;
	std::vector<Vector3f> m_Vertices;
	std::vector<BoneInfluence> m_Skin;
	std::vector<Matrix4x4f> m_BindPose;
	std::vector<Vector2f> m_UV;
	std::vector<Vector2f> m_UV1;
	std::vector<Tangent> m_TangentSpace;
	AABB m_LocalAABB { Vector3f::zero, Vector3f::zero };
	std::vector<ColorRGBA32> m_Colors;
	std::vector<unsigned long> m_CollisionTriangles;
	int m_CollisionVertexCount = 0;
	int m_MeshUsageFlags = 0;
	std::vector<DeprecatedLOD> m_LODData;

	static const char* GetTypeString() { return "Mesh"; }

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(version);
		transfer.Transfer(m_Name, "m_Name", 1);
		if (version >= 2)
		{
			if (storeIndexWidth)
				transfer.Transfer(m_Use16BitIndices, "m_Use16BitIndices", 1);
			transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
			transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
		}
		transfer.Transfer(m_Vertices, "m_Vertices", 1);
		transfer.Transfer(m_Skin, "m_Skin", 1);
		transfer.Transfer(m_BindPose, "m_BindPose", 1);
		transfer.Transfer(m_UV, "m_UV", 1);
		transfer.Transfer(m_UV1, "m_UV1", 1);
		transfer.Transfer(m_TangentSpace, "m_TangentSpace", 1);
		transfer.Transfer(m_LocalAABB, "m_LocalAABB", 1);
		transfer.Transfer(m_Colors, "m_Colors", 1);
		transfer.Transfer(m_CollisionTriangles, "m_CollisionTriangles", 1);
		transfer.Transfer(m_CollisionVertexCount, "m_CollisionVertexCount", 1);
		if (storeUsageFlags)
			transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);
		if (version == 1)
			transfer.Transfer(m_LODData, "m_LODData", 1);
	}

	// Appends indices of the stored width (2 bytes, or 4 when
	// m_Use16BitIndices is 0) in the machine's byte order, or reversed.
	void AppendIndices(const std::vector<UInt32>& indices, bool reversed = false)
	{
		const size_t size = m_Use16BitIndices != 0 ? 2 : 4;
		for (UInt32 index : indices)
		{
			UInt8 bytes[4];
			if (size == 2)
			{
				const UInt16 narrow = static_cast<UInt16>(index);
				std::memcpy(bytes, &narrow, 2);
			}
			else
				std::memcpy(bytes, &index, 4);
			for (size_t i = 0; i < size; ++i)
				m_IndexBuffer.push_back(bytes[reversed ? size - 1 - i : i]);
		}
	}

	// A submesh covering the next count indices after the last one.
	void AddSubMesh(UInt32 count, bool strip = false)
	{
		SubMesh sub;
		sub.firstByte = m_SubMeshes.empty() ? 0 : m_SubMeshes.back().firstByte + m_SubMeshes.back().indexCount * (m_Use16BitIndices != 0 ? 2 : 4);
		sub.indexCount = count;
		sub.isTriStrip = strip ? 2 : 0;
		sub.triangleCount = strip ? 0 : count / 3;
		m_SubMeshes.push_back(sub);
	}
};

// The stored tree of a StoredMesh, rooted at "Base".
inline TypeTree StoredMeshTypeTree(StoredMesh& stored)
{
	TypeTree tree;
	ProxyTransfer proxy(tree, 0, &stored, static_cast<int>(sizeof(stored)));
	proxy.Transfer(stored, "Base", 0);
	return tree;
}

// The stored bytes of a StoredMesh, in the machine's byte order.
inline std::vector<UInt8> StoredMeshBytes(StoredMesh& stored)
{
	std::vector<UInt8> bytes;
	MemoryCacher cacher(&bytes, 0);
	StreamedBinaryWrite<false> writer;
	writer.Init(0);
	writer.m_Cache.InitWrite(cacher, 0);
	writer.Transfer(stored, "Base");
	writer.m_Cache.End();
	return bytes;
}

// The shader library as mesh drawing sees it: the applied pass reads the
// channels of Read (position and normal at first).
class ChannelShaders : public ShaderInterface
{
public:
	ChannelShaders() { Read(kShaderChannelMaskVertex | kShaderChannelMaskNormal); }

	void Read(unsigned mask)
	{
		static const DuvaveViz::VertexComponent kTargets[kShaderChannelCount] = { DuvaveViz::kVertexCompVertex, DuvaveViz::kVertexCompNormal,
			DuvaveViz::kVertexCompColor, DuvaveViz::kVertexCompTexCoord0, DuvaveViz::kVertexCompTexCoord1, DuvaveViz::kVertexCompTexCoord1 };
		channels = DuvaveViz::ChannelAssigns();
		for (int c = 0; c < kShaderChannelCount; ++c)
		{
			if ((mask & (1u << c)) != 0)
				channels.Bind(static_cast<ShaderChannel>(c), kTargets[c]);
		}
	}

	Shader* GetCurrentShader() override { return shader; }
	unsigned GetSourceChannelsMask(Shader&, int) override { return channels.GetSourceMap(); }
	const DuvaveViz::ChannelAssigns& GetChannels(Shader&) override { return channels; }

	Shader* shader = nullptr;
	DuvaveViz::ChannelAssigns channels;
};

// What a mesh handed to its vertex buffer, and when it was destroyed.
struct VBORecord
{
	int vertexUploads = 0;
	int indexUploads = 0;
	VertexBufferData lastVertexData;
	VertexBufferData lastIndexData;
	bool deleted = false;
};

class RecordingVBO : public VBO
{
public:
	explicit RecordingVBO(std::shared_ptr<VBORecord> record) : m_Record(std::move(record)) {}
	void UpdateVertexData(const VertexBufferData& data) override
	{
		++m_Record->vertexUploads;
		m_Record->lastVertexData = data;
	}
	void UpdateIndexData(const VertexBufferData& data) override
	{
		++m_Record->indexUploads;
		m_Record->lastIndexData = data;
	}
	void Draw(const DuvaveViz::ChannelAssigns&, unsigned, unsigned, unsigned, unsigned, unsigned, int) override {}
	bool MapVertexBuffer(VertexBufferData*) override { return false; }
	void UnmapVertexBuffer() override {}
	bool IsVertexBufferLost() const override { return false; }

	std::shared_ptr<VBORecord> m_Record;
};

// A device whose vertex buffers record what they are handed; install it with
// SetGfxDevice (which owns it from then on). onDelete runs when a buffer is
// destroyed, so tests can order that against messages.
class RecordingVBODevice : public GfxDevice
{
public:
	RecordingVBODevice() : GfxDevice(GetNullGLESFunctions()) {}
	VBO* CreateVBO() override
	{
		records.push_back(std::make_shared<VBORecord>());
		return new RecordingVBO(records.back());
	}
	void DeleteVBO(VBO* vbo) override
	{
		if (RecordingVBO* recording = dynamic_cast<RecordingVBO*>(vbo))
		{
			recording->m_Record->deleted = true;
			if (onDelete)
				onDelete();
		}
		delete vbo;
	}

	std::vector<std::shared_ptr<VBORecord>> records;
	std::function<void()> onDelete;
};
