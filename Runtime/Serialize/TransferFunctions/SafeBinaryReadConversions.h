#pragma once
// The safe reader's standard conversions: the type-name conversions (a stored
// type name accepted where another is requested, read field by field by
// name) and the conversion functions between the basic integer, boolean and
// floating-point types, registered once at start-up.
//
// A conversion function reads the stored value with its stored type and
// stores it cast to the requested type: between types of the same width the
// bits are kept, to a narrower integer the low bits, to a wider one the value
// is sign-extended from a signed type and zero-extended from an unsigned one
// or "bool"; to "bool" the result is whether the stored value is not zero.
// Floating-point values are never converted to or from integers, and 64-bit
// integers not at all: such a field keeps its value.
#include <cstring>

#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

// Registers the 13 standard type-name conversions, then the conversion
// functions "float" <-> "double" and one for each ordered pair of "SInt32",
// "UInt32", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8",
// "char" and "bool". Registering twice changes nothing.
void InitializeStdConverters();

// Reads the stored value of the reader's current field as From, through a
// sub-reader rooted at that field (the root is not type-checked, and the
// bytes are reversed under kSwapEndianess), and stores it at data as To.
// Always true.
template<class From, class To>
bool StdTemplateConversionFunction(void* data, SafeBinaryRead& reader)
{
	const TypeTree& stored = reader.GetActiveOldTypeTree();
	SafeBinaryRead sub;
	sub.Init(reader);
	From value = From();
	sub.TransferWithTypeString(value, stored.m_Name.c_str(), SerializeTraits<From>::GetTypeString(), 0);
	const To converted = static_cast<To>(value);
	std::memcpy(data, &converted, sizeof(To));
	return true;
}
