// Feeds stored type trees and stored bytes to the safe reader: the tree is
// parsed as a serialized file's metadata would be, then the bytes are read
// against it into a fixture with one field of each kind, a TextAsset or a
// Transform. Whatever the input, the read must stay within the bytes and
// allocate only in proportion to them.
#include <cstddef>
#include <cstdint>

#include "Fuzz/SafeBinaryReadFuzzFixture.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		SafeBinaryRead::RegisterAllowNameConversion("SafeReadFuzzFixture", "m_OldName", "m_Name");
		SafeBinaryRead::RegisterAllowNameConversion("SafeReadFuzzItem", "m_Id", "id");
		return true;
	}();
	(void)initialized;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > 1 << 20)
		return 0;
	const int options = data[0];
	const unsigned char* cursor = data + 1;
	const unsigned char* end = data + size;
	TypeTree tree;
	if (!ReadTypeTree(tree, cursor, end, kSafeReadFuzzTreeVersion, false))
		return 0;

	// The object's bytes follow the tree.
	std::vector<unsigned char> bytes(cursor, end);
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	int flags = 0;
	if ((options & kSafeReadFuzzSwap) != 0)
		flags |= kSwapEndianess;
	if ((options & kSafeReadFuzzFileReferences) != 0)
		flags |= kReadWriteFromSerializedFile;

	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, flags);
	switch ((options >> kSafeReadFuzzTargetShift) & 3)
	{
		case kSafeReadFuzzTargetTextAsset:
		case kSafeReadFuzzTargetTransform:
		{
			const int classID = ((options >> kSafeReadFuzzTargetShift) & 3) == kSafeReadFuzzTargetTextAsset ? TextAsset::kClassID : Transform::kClassID;
			Object* object = Object::Produce(classID);
			object->VirtualRedirectTransfer(reader);
			DestroyObject(object);
			break;
		}
		default:
		{
			SafeReadFuzzFixture fixture;
			reader.TransferWithTypeString(fixture, "Base", SafeReadFuzzFixture::GetTypeString(), 0);
			break;
		}
	}
	reader.CacheEnd();
	return 0;
}
