#pragma once
// Services built on the transfer functions: type trees of live objects,
// object data through memory buffers, field copies between objects, reference
// rewriting, and the collection and production of the set of objects an object
// reaches through its strong references (what cloning copies).
#include <map>
#include <set>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

class Object;
class TypeTree;

// Replaces *tree with the type tree of the object's class, with the byte
// offset of each field inside the object (bounded by the size registered for
// its class).
void GenerateTypeTree(Object& object, TypeTree* tree, int flags);

// Replaces *data with the object's fields as the streamed writer writes them;
// the vector ends exactly as long as the written data.
void WriteObjectToVector(Object& object, std::vector<unsigned char>* data, int flags);
// Sets the object's fields from data with the native-order streamed reader.
// Data shorter than the object's fields leaves the rest zero (the store
// reports the overrun once).
void ReadObjectFromVector(Object* object, std::vector<unsigned char>& data, int flags);

// Copies every serialized field of source into destination (same class),
// then clears the destination's properties for cloning, wakes it with awake
// mode 0 and marks it dirty.
void CopySerialized(Object& source, Object& destination);

// Rewrites references through an old-to-new instance ID map, in this order:
// a field with meta bit 0x2 keeps its reference; a mapped ID takes its new
// ID; a field with meta bit 0x80 becomes null; without flag 0x1 the reference
// is kept; with it a reference to a stored object is kept and any other
// becomes null.
class RemapFunctor : public GenerateIDFunctor
{
public:
	// The map is not owned and must outlive the functor.
	RemapFunctor(const std::map<long, long>& remap, int flags) : m_Remap(&remap), m_Flags(flags) {}
	long GenerateInstanceID(long instanceID, int metaFlags) override;

private:
	const std::map<long, long>* m_Remap;
	int m_Flags;
};

// Collects the objects reachable through references with meta bit 0x40,
// loading them as needed; each object is entered and followed once. Rewrites
// nothing.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
	// The set is not owned and must outlive the functor.
	explicit IDCollectorFunctor(std::set<long>* ids) : m_IDs(ids) {}
	~IDCollectorFunctor() override {}
	long GenerateInstanceID(long instanceID, int metaFlags) override;

private:
	std::set<long>* m_IDs;
};

// Rewrites every reference the object holds through remap (RemapFunctor).
void RemapPPtrs(Object& object, const std::map<long, long>& remap, int flags);
// Inserts the object and everything it reaches through strong references,
// depth first in field order.
void CollectPPtrs(Object& object, std::set<long>* ids);
// Collects the object's island and produces one new, empty object of the same
// class for every member not yet a key of remap, entering (old -> new). The
// new objects are neither filled nor woken.
void CollectAndProduceIsland(Object& object, std::map<long, long>* remap);
