#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"

namespace
{
template<class... T>
struct TypeList
{
};

// The value each type name stands for on the device. "SInt32" and "UInt32"
// are 32-bit whatever `long` is here; plain "char" is signed. A stored
// "bool" is read as its byte, taken as it is; a requested "bool" is stored
// as whether the value is not zero.
typedef TypeList<SInt32, UInt32, int, unsigned int, UInt16, SInt16, UInt8, SInt8, SInt8, UInt8> StoredIntegerTypes;
typedef TypeList<SInt32, UInt32, int, unsigned int, UInt16, SInt16, UInt8, SInt8, SInt8, bool> RequestedIntegerTypes;
const char* const kIntegerTypeNames[] = { "SInt32", "UInt32", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "char", "bool" };

// Registers (storedName, each requested name) in the order of the names.
template<class From, class... To>
void RegisterRow(const char* storedName, TypeList<To...>)
{
	int column = 0;
	(SafeBinaryRead::RegisterConverter(storedName, kIntegerTypeNames[column++], &StdTemplateConversionFunction<From, To>), ...);
}

template<class... From>
void RegisterGrid(TypeList<From...>)
{
	int row = 0;
	(RegisterRow<From>(kIntegerTypeNames[row++], RequestedIntegerTypes()), ...);
}
}

void InitializeStdConverters()
{
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<TransformComponent>", "PPtr<Transform>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<Animation>", "PPtr<AnimationClip>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<GOComponent>", "PPtr<Component>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("PPtr<Script>", "PPtr<TextAsset>");
	SafeBinaryRead::RegisterAllowTypeNameConversion("UniqueIdentifier", "GUID");
	SafeBinaryRead::RegisterAllowTypeNameConversion("Vector3f", "Vector2f");
	SafeBinaryRead::RegisterAllowTypeNameConversion("vector_set", "set");
	SafeBinaryRead::RegisterAllowTypeNameConversion("vector_map", "map");
	SafeBinaryRead::RegisterAllowTypeNameConversion("set", "vector");
	SafeBinaryRead::RegisterAllowTypeNameConversion("list", "vector");
	SafeBinaryRead::RegisterAllowTypeNameConversion("deque", "vector");

	SafeBinaryRead::RegisterConverter("float", "double", &StdTemplateConversionFunction<float, double>);
	SafeBinaryRead::RegisterConverter("double", "float", &StdTemplateConversionFunction<double, float>);

	RegisterGrid(StoredIntegerTypes());
}
