/*
 * Builds a type tree as a walk down and back up the caller's tree: BeginTransfer appends a node
 * under m_ActiveFather and descends into it, and EndTransfer climbs back and folds the ended
 * node's byte size and alignment mark into its father. Every BeginTransfer must be matched by one
 * EndTransfer, or later fields land under the wrong father. Each m_Father and m_ActiveFather
 * points into the tree, so adding a child must not move nodes already made. m_TemporaryDepth is
 * raised around fields on stack temporaries so that their addresses are never taken for offsets.
 */
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"

#include <cstdint>

ProxyTransfer::ProxyTransfer(TypeTree& tree, int flags, void* object, int objectSize)
	: TransferBase(flags)
	, m_TypeTree(tree)
	, m_ObjectPtr(static_cast<char*>(object))
	, m_ObjectSize(objectSize)
{
}

void ProxyTransfer::BeginTransfer(const char* name, const char* typeName, char* data, int metaFlags)
{
	TypeTree* node;
	if (m_ActiveFather == nullptr)
	{
		// The root takes the caller's meta flags as they are and has no father.
		node = &m_TypeTree;
		node->m_Father = nullptr;
		node->m_MetaFlag = metaFlags;
	}
	else
	{
		m_ActiveFather->m_Children.push_back(TypeTree());
		node = &m_ActiveFather->m_Children.back();
		node->m_Father = m_ActiveFather;
		// The father's kAnyChildUsesAlignBytesFlag may already be set by an earlier child; it
		// describes the father's own children, so it is masked out. Example: in Outer, "after" is
		// begun when "inner" already carries 0x8800, and it gets only 0x800.
		node->m_MetaFlag = (metaFlags | m_ActiveFather->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
	}
	node->m_Type = typeName;
	node->m_Name = name;
	node->m_ByteSize = 0;
	// Pre-order: a node's index is taken before any of its children are begun.
	node->m_Index = m_Index++;
	m_ActiveFather = node;

	if (m_TemporaryDepth == 0 && m_ObjectPtr != nullptr && data != nullptr)
	{
		// Compared as addresses: the field need not lie in the object at all.
		const intptr_t offset = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(m_ObjectPtr));
		// Half-open range: with objectSize 24, a field at offset 24 gets no offset and keeps its
		// default.
		if (offset >= 0 && offset < m_ObjectSize)
			node->m_ByteOffset = static_cast<SInt32>(offset);
	}
	node->m_DataPointer = data;
}

void ProxyTransfer::EndTransfer()
{
	AssertOrReturn(m_ActiveFather != nullptr);
	TypeTree* ended = m_ActiveFather;
	m_ActiveFather = ended->m_Father;
	// Ending the root leaves its size as its children summed it.
	if (m_ActiveFather == nullptr)
		return;
	// A single variable-size child makes every ancestor -1.
	if (m_ActiveFather->m_ByteSize == -1 || ended->m_ByteSize == -1)
		m_ActiveFather->m_ByteSize = -1;
	else
		m_ActiveFather->m_ByteSize += ended->m_ByteSize;
	// Lifts the alignment mark one level; repeated at each EndTransfer, it reaches every ancestor.
	if ((ended->m_MetaFlag & kAnyChildUsesAlignBytesFlag) != 0)
		m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void ProxyTransfer::BeginArrayTransfer(const char* name, const char* typeName, long& size, int metaFlags)
{
	BeginTransfer(name, typeName, nullptr, metaFlags);
	m_ActiveFather->m_IsArray = 1;
	Transfer(size, "size", 0);
}

void ProxyTransfer::EndArrayTransfer()
{
	// Set before EndTransfer so the father sums -1, whatever "size" and the element added.
	m_ActiveFather->m_ByteSize = -1;
	EndTransfer();
}

void ProxyTransfer::SetVersion(int version)
{
	// Called before any node is begun, the version is dropped.
	if (m_ActiveFather != nullptr)
		m_ActiveFather->m_Version = version;
}

void ProxyTransfer::Align()
{
	if (m_ActiveFather == nullptr || m_ActiveFather->m_Children.empty())
		return;
	// Align always follows the field it comes after, so that field is the last child so far.
	m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
	m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void ProxyTransfer::TransferTypeless(int*, int*, const char* name, int metaFlags)
{
	++m_TemporaryDepth;
	BeginTransfer(name, "TypelessData", nullptr, metaFlags);
	m_ActiveFather->m_IsArray = 1;
	long size = 0;
	UInt8 data = 0;
	Transfer(size, "size", 0);
	Transfer(data, "data", metaFlags);
	m_ActiveFather->m_ByteSize = -1;
	EndTransfer();
	--m_TemporaryDepth;
	// Called after the block has ended, so the alignment mark lands on the "TypelessData" node
	// itself.
	Align();
}

bool ProxyTransfer::TransferInstanceID(int&, void* fieldAddress)
{
	BeginTransfer("m_FileID", "SInt32", static_cast<char*>(fieldAddress), kProtocolFieldFlag);
	// Begun directly rather than through Transfer, so the 4-byte size of the SInt32 is set here.
	m_ActiveFather->m_ByteSize = 4;
	EndTransfer();

	++m_TemporaryDepth;
	long pathID = 0;
	Transfer(pathID, "m_PathID", kProtocolFieldFlag);
	--m_TemporaryDepth;
	return false;
}
