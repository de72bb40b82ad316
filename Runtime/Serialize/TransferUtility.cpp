/*
 * Moves whole objects through the transfer functions: a proxy pass builds a type tree, a writer
 * and a reader carry fields through a byte vector, and RemapPPtrTransfer passes with a pluggable
 * functor rewrite or collect references. Cloning uses them in order: CollectAndProduceIsland makes
 * empty objects, each is filled by writing its original and reading into it, and RemapPPtrs then
 * points references through the same map.
 */
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kTransferUtilitySource = "Runtime/Serialize/TransferUtility";
}

void GenerateTypeTree(Object& object, TypeTree* tree, int flags)
{
	*tree = TypeTree();
	// With no RTTI entry for the class, the bound on recorded offsets is 0.
	const Object::RTTI* rtti = Object::ClassIDToRTTI(object.GetClassID());
	ProxyTransfer proxy(*tree, flags, &object, rtti != nullptr ? rtti->size : 0);
	object.VirtualRedirectTransfer(proxy);
}

void WriteObjectToVector(Object& object, std::vector<unsigned char>* data, int flags)
{
	// Cleared so the writer starts at position 0 of an empty vector, which lets the end position
	// be compared with the final size.
	data->clear();
	MemoryCacher cacher(data, 0);
	StreamedBinaryWrite<false> writer;
	writer.Init(flags);
	writer.m_Cache.InitWrite(cacher, 0);
	object.VirtualRedirectTransfer(writer);
	const int position = writer.m_Cache.End();
	if (static_cast<size_t>(position) != data->size())
		DebugStringToFile("Error while writing serialized data.", 0, kTransferUtilitySource, 37, kError);
}

void ReadObjectFromVector(Object* object, std::vector<unsigned char>& data, int flags)
{
	const int size = static_cast<int>(data.size());
	MemoryCacher cacher(&data, size);
	StreamedBinaryRead<false> reader;
	reader.m_Flags = flags;
	reader.m_Cache.InitRead(cacher, 0, size);
	object->VirtualRedirectTransfer(reader);
	const int position = reader.m_Cache.End();
	// Only running past the vector is reported; reading less than the whole vector is accepted.
	if (position > size)
		DebugStringToFile("Error while reading serialized data.", 0, kTransferUtilitySource, 69, kError);
}

void CopySerialized(Object& source, Object& destination)
{
	std::vector<unsigned char> buffer;
	WriteObjectToVector(source, &buffer, 0);
	ReadObjectFromVector(&destination, buffer, 0);
	// Fields are read before properties are cleared and the object is woken, so AwakeFromLoad sees
	// the cleared state.
	destination.ClearPropertiesForCloning();
	destination.AwakeFromLoad(kDefaultAwakeFromLoad);
	destination.SetDirty();
}

long RemapFunctor::GenerateInstanceID(long instanceID, int metaFlags)
{
	// Example with map {-10 -> -20}: -10 with meta 0x2 stays -10 and with meta 0 becomes -20; the
	// map is checked before the clearing bit, so -10 with meta 0x80 still becomes -20.
	if ((metaFlags & kKeepReferenceWhenCopying) != 0)
		return instanceID;
	std::map<long, long>::const_iterator found = m_Remap->find(instanceID);
	if (found != m_Remap->end())
		return found->second;
	if ((metaFlags & kClearReferenceOutsideCopy) != 0)
		return 0;
	if ((m_Flags & kReadWriteFromSerializedFile) == 0)
		return instanceID;
	// Only references to stored assets survive.
	PersistentManager* manager = GetPersistentManagerPtr();
	// A path name marks a stored asset; with no persistent manager, nothing counts as stored.
	if (manager != nullptr && !manager->GetPathName(instanceID).empty())
		return instanceID;
	return 0;
}

long IDCollectorFunctor::GenerateInstanceID(long instanceID, int metaFlags)
{
	if ((metaFlags & kStrongReferenceFlag) == 0)
		return instanceID;
	Object* object = PPtr<Object>::FromInstanceID(static_cast<int>(instanceID));
	// The insert both records the ID and stops a second visit, so cycles of strong references end.
	// IDs whose object is not found are neither entered nor followed.
	if (object != nullptr && m_IDs->insert(instanceID).second)
	{
		RemapPPtrTransfer transfer(0);
		transfer.SetGenerateIDFunctor(this);
		object->VirtualRedirectTransfer(transfer);
	}
	return instanceID;
}

void RemapPPtrs(Object& object, const std::map<long, long>& remap, int flags)
{
	RemapFunctor functor(remap, flags);
	RemapPPtrTransfer transfer(0);
	transfer.SetGenerateIDFunctor(&functor);
	object.VirtualRedirectTransfer(transfer);
}

void CollectPPtrs(Object& object, std::set<long>* ids)
{
	IDCollectorFunctor functor(ids);
	// Passing the object's own ID as a strong reference enters the object itself before anything
	// it reaches.
	functor.GenerateInstanceID(object.GetInstanceID(), kStrongReferenceFlag);
}

void CollectAndProduceIsland(Object& object, std::map<long, long>* remap)
{
	std::set<long> island;
	CollectPPtrs(object, &island);
	for (long instanceID : island)
	{
		// IDs the caller already mapped, even to themselves, get no new object.
		if (remap->count(instanceID) != 0)
			continue;
		Object* original = Object::IDToPointer(static_cast<int>(instanceID));
		if (original == nullptr)
			original = ReadObjectFromPersistentManager(static_cast<int>(instanceID));
		if (original == nullptr)
			continue;
		// A member that can be neither found nor produced stays out of remap, so RemapFunctor's
		// later rules decide its references.
		Object* clone = Object::Produce(original->GetClassID(), 0, kCreateObjectDefault);
		if (clone == nullptr)
			continue;
		(*remap)[instanceID] = clone->GetInstanceID();
	}
}
