#pragma once
// Builds the type tree of a class by running its Transfer: one node per
// field visited, with its name, type name, byte size, array mark, version,
// meta flags, pre-order index and byte offset inside the object.
//
// A node's byte size is the sum of its children's (0 for a class without
// fields) unless any descendant is variable, then -1; array, string, vector,
// set, map and typeless nodes are always -1. Alignment adds no bytes: it is
// recorded by kAlignBytesFlag on the field after which the stream aligns and
// kAnyChildUsesAlignBytesFlag on every node above it. A child inherits its
// parent's meta flags except kAnyChildUsesAlignBytesFlag.
//
// A byte offset is recorded for a field whose address lies inside
// [object, object + objectSize); fields that live on temporaries (an array's
// "size" and "data", a reference's "m_PathID", a typeless block's children)
// have -1. The tree is the caller's; the builder keeps only pointers into it.
#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class ProxyTransfer : public TransferBase
{
public:
	// tree is empty; object (may be null) and objectSize bound the offsets.
	ProxyTransfer(TypeTree& tree, int flags, void* object, int objectSize);
	ProxyTransfer(const ProxyTransfer&) = delete;
	ProxyTransfer& operator=(const ProxyTransfer&) = delete;

	// Begins a node: the root when none is current, else a new last child of
	// the current node; it becomes the current node.
	void BeginTransfer(const char* name, const char* typeName, char* data, int metaFlags);
	// Ends the current node and adds its byte size and alignment mark to its
	// father, which becomes the current node.
	void EndTransfer();
	// Begins an array node with its "size" child.
	void BeginArrayTransfer(const char* name, const char* typeName, long& size, int metaFlags);
	void EndArrayTransfer();

	// Records the version on the current node.
	void SetVersion(int version);
	// Marks the stream as aligned after the current node's last child.
	void Align();
	// A "TypelessData" array of UInt8; byteSize and dataPosition are untouched.
	void TransferTypeless(int* byteSize, int* dataPosition, const char* name, int metaFlags = 0);
	void TransferTypelessData(int, int, int, void*, int = 0) {}

	template<class T>
	void Transfer(T& data, const char* name, int metaFlags = 0)
	{
		BeginTransfer(name, SerializeTraits<T>::GetTypeString(), reinterpret_cast<char*>(&data), metaFlags);
		if constexpr (kIsBasicSerializeType<T>)
			m_ActiveFather->m_ByteSize = SerializeTraits<T>::kStoredSize;
		else
			SerializeTraits<T>::Transfer(data, *this);
		EndTransfer();
	}

	// One "Array" node with "size" and one default "data" element; the
	// container itself is never looked at.
	template<class Container>
	void TransferSTLStyleArray(Container&, int metaFlags = 0)
	{
		TransferArrayOf<typename Container::value_type>(metaFlags);
	}

	template<class Container>
	void TransferSTLStyleMap(Container&, int metaFlags = 0)
	{
		TransferArrayOf<typename ContainerElement<Container>::type>(metaFlags);
	}

	// "m_FileID" at the reference's own address and "m_PathID" on a
	// temporary, both "SInt32" with kProtocolFieldFlag.
	bool TransferInstanceID(int& instanceID, void* fieldAddress);

private:
	template<class Element>
	void TransferArrayOf(int metaFlags)
	{
		++m_TemporaryDepth;
		long size = 0;
		BeginArrayTransfer("Array", "Array", size, metaFlags);
		Element element{};
		Transfer(element, "data", 0);
		EndArrayTransfer();
		--m_TemporaryDepth;
	}

	TypeTree& m_TypeTree;
	TypeTree* m_ActiveFather = nullptr; // the node whose children are being added
	char* m_ObjectPtr;
	int m_ObjectSize;
	int m_Index = 0;                    // given to the next node begun
	int m_TemporaryDepth = 0;           // > 0 while the fields live on temporaries
};
