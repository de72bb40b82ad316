#pragma once
// The few calls through which the object model reaches the persistent manager
// (the owner of the mapping between live objects and stored ones). The object
// model knows only this interface, Service<PersistentManagerInterface>, which
// answers with the persistent manager while one lives. While none does, no
// file holds anything: reads give null, nothing is available, unpersisting
// does nothing, and the ID conversions map nothing but the null reference.
#include "Runtime/Utilities/Service.h"

class Object;

// How MakeObjectUnpersistent treats the object's stored copy.
enum UnpersistMode
{
	kDontDestroyFromFile = 0,           // only forget the mapping
	kDestroyFromFile = 1,               // mark the stored object destroyed, forget the mapping
	kDestroyFromFileKeepInstanceID = 2, // as 1, and give the same instance ID when it is mapped again
};

class PersistentManagerInterface
{
public:
	virtual ~PersistentManagerInterface() {}

	// Loads the object from its file and returns it, or null.
	virtual Object* ReadObject(int instanceID) { (void)instanceID; return nullptr; }
	// True when the object can be loaded from a file.
	virtual bool IsObjectAvailable(int instanceID) { (void)instanceID; return false; }
	// The class ID the object is stored with, or -1 when no file holds it;
	// loads nothing.
	virtual int GetSerializedClassID(long instanceID) { (void)instanceID; return -1; }
	virtual void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) { (void)instanceID, (void)mode; }
	// Reference conversions used while object data is written or read.
	virtual bool MemoryIDToFileID(long instanceID, long* localFileIndex, long* fileID)
	{
		*localFileIndex = 0;
		*fileID = 0;
		return instanceID == 0;
	}
	virtual void FileIDToMemoryID(long localFileIndex, long fileID, long* instanceID)
	{
		(void)localFileIndex, (void)fileID;
		*instanceID = 0;
	}
};
