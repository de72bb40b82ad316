/*
 * Turns a serialized file into readable text. The engine's SerializedFile reader accepts or
 * rejects the file first, and its tables give the header, the types with their trees, the object
 * list and the external references. Each object's bytes are then walked by FieldPrinter along the
 * object's stored type tree, which prints one line per field and describes references through a
 * lambda that resolves file indices against this file's objects and external references. Every
 * object is printed even when some are damaged. Damage lines go into the text, and the first one
 * becomes the returned error.
 */
#include "Tools/Dump/SerializedFileDump.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The meta-flag bit that Align tests: a field carrying it is followed by padding up to a 4-byte
// boundary.
const SInt32 kAlignBytes = 0x4000;

// Takes the most significant byte first and checks no bounds, so the caller must have offset + 4
// bytes available.
UInt32 ReadBigEndianWord(const std::vector<UInt8>& bytes, size_t offset)
{
	return (UInt32(bytes[offset]) << 24) | (UInt32(bytes[offset + 1]) << 16) | (UInt32(bytes[offset + 2]) << 8) | UInt32(bytes[offset + 3]);
}

std::string ClassName(int classID)
{
	const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
	// Class IDs missing from the registry still print, labelled "unregistered class".
	return rtti != nullptr ? rtti->className : std::string("unregistered class");
}

// Escapes the quote, the backslash, newline and tab, and writes other control bytes and 0x7F as
// \xNN. Bytes from 0x80 up pass through unchanged. For example, the bytes a"b followed by 0x01
// become "a\"b\x01".
std::string Quote(const char* text, size_t length)
{
	std::string quoted = "\"";
	for (size_t i = 0; i < length; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		if (c == '"' || c == '\\')
		{
			quoted += '\\';
			quoted += static_cast<char>(c);
		}
		else if (c == '\n')
			quoted += "\\n";
		else if (c == '\t')
			quoted += "\\t";
		else if (c < 0x20 || c == 0x7F)
			quoted += Format("\\x%02X", c);
		else
			quoted += static_cast<char>(c);
	}
	return quoted + "\"";
}

std::string Quote(const std::string& text)
{
	return Quote(text.data(), text.size());
}

// Prints upper-case byte pairs separated by single spaces with no trailing space, for example "0A
// FF".
std::string HexBytes(const UInt8* bytes, size_t count)
{
	std::string hex;
	for (size_t i = 0; i < count; ++i)
		hex += Format(i == 0 ? "%02X" : " %02X", bytes[i]);
	return hex;
}

bool IsReferenceNode(const TypeTree& node)
{
	// A reference is recognised only by this exact shape: a type starting "PPtr<" with two 4-byte
	// leaf children named m_FileID and then m_PathID. Anything else prints as an ordinary
	// composite.
	if (node.m_Type.compare(0, 5, "PPtr<") != 0 || node.m_Children.size() != 2)
		return false;
	const TypeTree& fileID = node.m_Children.front();
	const TypeTree& pathID = node.m_Children.back();
	return fileID.m_Name == "m_FileID" && fileID.m_ByteSize == 4 && fileID.m_Children.empty() && pathID.m_Name == "m_PathID" &&
		pathID.m_ByteSize == 4 && pathID.m_Children.empty();
}

bool IsByteLeaf(const TypeTree& node)
{
	// A single non-array byte. This lets byte arrays print as hex and strings print as text.
	return node.m_Children.empty() && node.m_IsArray == 0 && node.m_ByteSize == 1;
}

// A composite whose one child is an array: a vector, map, set or string.
const TypeTree* OnlyArrayChild(const TypeTree& node)
{
	if (node.m_Children.size() != 1 || node.m_Children.front().m_IsArray == 0)
		return nullptr;
	return &node.m_Children.front();
}

// The fewest digits that read back as the same value (so 0.02f shows as
// 0.02, not 0.0199999996).
std::string ShortestFloat(float value)
{
	// Tries 6, 7 and then 8 significant digits. Nine always read back as the same float. For
	// 0.02f, "%.6g" already gives 0.02, which strtof reads back exactly.
	for (int digits = 6; digits < 9; ++digits)
	{
		const std::string text = Format("%.*g", digits, double(value));
		if (std::strtof(text.c_str(), nullptr) == value)
			return text;
	}
	return Format("%.9g", double(value));
}

std::string ShortestDouble(double value)
{
	// The double version of the same search: 15 and 16 digits, with 17 always reading back.
	for (int digits = 15; digits < 17; ++digits)
	{
		const std::string text = Format("%.*g", digits, value);
		if (std::strtod(text.c_str(), nullptr) == value)
			return text;
	}
	return Format("%.17g", value);
}

// A basic value in the machine's byte order, formatted by its type name.
std::string FormatLeaf(const TypeTree& leaf, const UInt8* bytes)
{
	// Dispatches on byte size first and type name second, so a known name stored with an
	// unexpected size falls through to the raw-bytes form. A bool stored as 2 prints "true (stored
	// as 2)", and a char 65 prints "65 'A'".
	const std::string& type = leaf.m_Type;
	const int size = leaf.m_ByteSize;
	// The value is copied out with memcpy, so the bytes need no alignment for the type.
	auto load = [bytes](auto value) {
		std::memcpy(&value, bytes, sizeof(value));
		return value;
	};
	if (size == 1)
	{
		const UInt8 value = bytes[0];
		if (type == "bool")
			return value == 0 ? "false" : value == 1 ? "true" : Format("true (stored as %u)", value);
		if (type == "char")
			return std::isprint(value) ? Format("%d '%c'", int(static_cast<SInt8>(value)), value) : Format("%d", int(static_cast<SInt8>(value)));
		if (type == "SInt8")
			return Format("%d", int(static_cast<SInt8>(value)));
		if (type == "UInt8")
			return Format("%u", unsigned(value));
	}
	else if (size == 2)
	{
		if (type == "SInt16" || type == "short")
			return Format("%d", int(load(SInt16(0))));
		if (type == "UInt16" || type == "unsigned short")
			return Format("%u", unsigned(load(UInt16(0))));
	}
	else if (size == 4)
	{
		if (type == "int" || type == "SInt32" || type == "long")
			return Format("%d", load(SInt32(0)));
		if (type == "unsigned int" || type == "UInt32" || type == "unsigned long")
			return Format("%u", load(UInt32(0)));
		if (type == "float")
			return ShortestFloat(load(0.0f));
	}
	else if (size == 8)
	{
		if (type == "SInt64" || type == "long long")
			return Format("%lld", static_cast<long long>(load(SInt64(0))));
		if (type == "UInt64" || type == "unsigned long long")
			return Format("%llu", static_cast<unsigned long long>(load(UInt64(0))));
		if (type == "double")
			return ShortestDouble(load(0.0));
	}
	// An unknown type: its bytes.
	switch (size)
	{
	case 1: return Format("0x%02X", unsigned(bytes[0]));
	case 2: return Format("0x%04X", unsigned(load(UInt16(0))));
	case 4: return Format("0x%08X", load(UInt32(0)));
	case 8: return Format("0x%016llX", static_cast<unsigned long long>(load(UInt64(0))));
	default: return size == 0 ? std::string("(no bytes)") : "bytes " + HexBytes(bytes, static_cast<size_t>(size));
	}
}

// Prints one object's fields along its stored type tree. Every read is
// checked against the object's bytes; the first failure stops the walk with
// its reason in m_Error.
class FieldPrinter
{
public:
	// Describes a reference by (local file index, file ID).
	typedef std::function<std::string(SInt32 fileIndex, SInt32 fileID)> ReferenceDescriber;

	// describe and out are held by reference, so both must outlive the printer.
	FieldPrinter(const UInt8* data, SInt64 size, bool swap, const ReferenceDescriber& describe, std::string& out)
		: m_Data(data), m_Size(size), m_Swap(swap), m_Describe(describe), m_Out(out)
	{
	}

	// The root's fields, one level below the object's heading.
	bool PrintRoot(const TypeTree& root)
	{
		// A root that is not an array and has no children and no size stores nothing.
		if (root.m_IsArray == 0 && root.m_Children.empty() && root.m_ByteSize == 0)
		{
			Line(Indent(1) + "(no stored fields)");
			return true;
		}
		// A root that is itself an array or a leaf prints as a single field under its own name.
		if (root.m_IsArray != 0 || root.m_Children.empty())
			return Print(root, 1, root.m_Name);
		// A script component's own fields follow its name: listed under a
		// heading of their own.
		const bool isScriptComponent = root.m_Type == "MonoBehaviour";
		int depth = 1;
		for (const TypeTree& child : root.m_Children)
		{
			if (!Print(child, depth, child.m_Name))
				return false;
			// After a MonoBehaviour's top-level m_Name, the remaining children print one level
			// deeper under "script fields:". This happens at most once, and not when m_Name is the
			// last child.
			if (isScriptComponent && depth == 1 && child.m_Name == "m_Name" && &child != &root.m_Children.back())
			{
				Line(Indent(1) + "script fields:");
				depth = 2;
			}
		}
		// The root's own padding is applied after all of its children.
		Align(root);
		return true;
	}

	SInt64 GetPosition() const { return m_Position; }
	const std::string& GetError() const { return m_Error; }

private:
	bool Print(const TypeTree& node, int depth, const std::string& label)
	{
		// The label stays on m_Path while the node is printed, so Fail can name the field. It is
		// popped whether printing succeeds or not.
		m_Path.push_back(label);
		const bool printed = PrintNode(node, depth, label);
		m_Path.pop_back();
		return printed;
	}

	bool PrintNode(const TypeTree& node, int depth, const std::string& label)
	{
		const std::string heading = Indent(depth) + label + " (" + node.m_Type + ")";
		if (node.m_IsArray != 0)
		{
			if (!PrintArray(node, depth, heading))
				return false;
		}
		else if (node.m_Children.empty())
		{
			UInt8 bytes[8];
			const UInt8* value = nullptr;
			if (!ReadLeaf(node, bytes, &value))
				return false;
			Line(heading + " = " + FormatLeaf(node, value));
		}
		else if (IsReferenceNode(node))
		{
			UInt8 fileIndex[8];
			UInt8 fileID[8];
			const UInt8* index = nullptr;
			const UInt8* id = nullptr;
			if (!ReadLeaf(node.m_Children.front(), fileIndex, &index) || !ReadLeaf(node.m_Children.back(), fileID, &id))
				return false;
			// Both children are known to be 4-byte leaves, already converted to machine order by
			// ReadLeaf.
			SInt32 storedIndex;
			SInt32 storedID;
			std::memcpy(&storedIndex, index, 4);
			std::memcpy(&storedID, id, 4);
			Line(heading + " = " + m_Describe(storedIndex, storedID));
		}
		else if (const TypeTree* array = OnlyArrayChild(node); array != nullptr && node.m_Type == "string" && array->m_Children.size() == 2 &&
			IsByteLeaf(array->m_Children.back()))
		{
			SInt32 count;
			if (!ReadCount(*array, &count))
				return false;
			Line(heading + " = " + Quote(reinterpret_cast<const char*>(m_Data + m_Position), static_cast<size_t>(count)));
			// The characters are skipped unread, then the array's padding is applied. The node's
			// own padding follows below.
			m_Position += count;
			Align(*array);
		}
		else if (const TypeTree* onlyArray = OnlyArrayChild(node))
		{
			if (!PrintArray(*onlyArray, depth, heading))
				return false;
		}
		else
		{
			Line(heading);
			for (const TypeTree& child : node.m_Children)
			{
				if (!Print(child, depth + 1, child.m_Name))
					return false;
			}
		}
		// Every branch ends with the node's padding, applied after that of its children.
		Align(node);
		return true;
	}

	// "size" first, the element node last; bytes print as hex, 16 a line.
	bool PrintArray(const TypeTree& array, int depth, const std::string& heading)
	{
		SInt32 count;
		if (!ReadCount(array, &count))
			return false;
		const TypeTree& element = array.m_Children.back();
		// Byte arrays whose element carries the align flag go element by element instead, because
		// each byte's read would then be followed by its own padding.
		if (IsByteLeaf(element) && (element.m_MetaFlag & kAlignBytes) == 0)
		{
			Line(heading + Format(" [%d bytes]", count));
			for (SInt32 i = 0; i < count; i += 16)
				Line(Indent(depth + 1) + HexBytes(m_Data + m_Position + i, static_cast<size_t>(std::min(16, count - i))));
			m_Position += count;
		}
		else
		{
			Line(heading + Format(" [%d]", count));
			for (SInt32 i = 0; i < count; ++i)
			{
				// Element labels are "[i]", which Fail joins without a dot, giving for example
				// m_Items[3].m_Name.
				if (!Print(element, depth + 1, Format("[%d]", i)))
					return false;
			}
		}
		Align(array);
		return true;
	}

	bool ReadCount(const TypeTree& array, SInt32* count)
	{
		// The count is taken as the array's first child and must be 4 bytes. The element is the
		// last child, so at least two children are needed.
		if (array.m_Children.size() < 2 || array.m_Children.front().m_ByteSize != 4)
			return Fail("its type tree has an array without a 4-byte count");
		UInt8 bytes[8];
		const UInt8* value = nullptr;
		if (!ReadLeaf(array.m_Children.front(), bytes, &value))
			return false;
		std::memcpy(count, value, 4);
		// The count is refused when it is negative or larger than the bytes left. With 100 bytes
		// left, a count of 1000000 fails before any element is read.
		if (*count < 0 || *count > m_Size - m_Position)
			return Fail(Format("the array count %d does not fit in the %lld bytes left", *count, static_cast<long long>(m_Size - m_Position)));
		return true;
	}

	// A basic value: into scratch in the machine's byte order when it is up to
	// 8 bytes, else in place. Moves past it and its alignment.
	bool ReadLeaf(const TypeTree& leaf, UInt8 (&scratch)[8], const UInt8** value)
	{
		// The size is compared with the bytes left in 64-bit arithmetic, so a large size cannot
		// wrap around.
		if (leaf.m_ByteSize < 0)
			return Fail(Format("its type tree gives the field a size of %d bytes", leaf.m_ByteSize));
		if (leaf.m_ByteSize > m_Size - m_Position)
			return Fail(Format("the data ends before the %d-byte value at offset %lld", leaf.m_ByteSize, static_cast<long long>(m_Position)));
		const UInt8* at = m_Data + m_Position;
		// Values up to 8 bytes are copied and reversed when the file's byte order differs from the
		// machine's. Larger values are returned pointing into the data, unswapped.
		if (leaf.m_ByteSize <= 8)
		{
			std::memcpy(scratch, at, static_cast<size_t>(leaf.m_ByteSize));
			if (m_Swap)
				std::reverse(scratch, scratch + leaf.m_ByteSize);
			at = scratch;
		}
		*value = at;
		m_Position += leaf.m_ByteSize;
		Align(leaf);
		return true;
	}

	// Positions are relative to the object's start, a 4-byte boundary. The
	// padding may run past the object's end; every later read then fails.
	void Align(const TypeTree& node)
	{
		// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
		if ((node.m_MetaFlag & kAlignBytes) != 0)
			m_Position = (m_Position + 3) & ~SInt64(3);
	}

	bool Fail(const std::string& reason)
	{
		std::string path;
		for (const std::string& name : m_Path)
			path += (path.empty() || name[0] == '[') ? name : "." + name;
		m_Error = reason + (path.empty() ? std::string() : " (at " + path + ")");
		return false;
	}

	// Two spaces per level. Object headings sit at depth 0 and root fields at depth 1.
	static std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 2, ' '); }
	void Line(const std::string& text) { m_Out += text + "\n"; }

	const UInt8* m_Data;
	SInt64 m_Size;
	bool m_Swap;
	const ReferenceDescriber& m_Describe;
	std::string& m_Out;
	// The offset from the object's start of the next byte to read.
	SInt64 m_Position = 0;
	// The labels from the root field down to the node being printed, used only in error messages.
	std::vector<std::string> m_Path;
	std::string m_Error;
};

void DumpTypeTree(const TypeTree& tree, std::string& out)
{
	// Reindents TypeTreeToString's tab-indented lines to four spaces plus two per tab. A line
	// starting with two tabs gets eight spaces.
	const std::string text = TypeTreeToString(tree);
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(start, end - start);
		size_t tabs = 0;
		while (tabs < line.size() && line[tabs] == '\t')
			++tabs;
		out += std::string(4 + 2 * tabs, ' ') + line.substr(tabs) + "\n";
		start = end + 1;
	}
}

// A clip's curves (kind, path, key count) and events, read by the engine's
// own reader from the object's bytes; nothing when they cannot be read.
void DescribeClip(const TypeTree& tree, const UInt8* data, SInt64 size, bool swapped, std::string& text)
{
	// A fresh clip is produced for the engine's reader to fill, and it is destroyed again at the
	// end. If no clip can be produced, nothing is printed.
	Object* object = Object::Produce(ClassID::kAnimationClip);
	if (object == nullptr)
		return;
	AnimationClip& clip = *static_cast<AnimationClip*>(object);
	// The reader gets its own copy of just this object's bytes.
	std::vector<UInt8> bytes(data, data + size);
	if (!SafeReadObject(clip, tree, bytes, swapped))
	{
		text += Format("  clip: sample rate %g\n", clip.GetSampleRate());
		for (const AnimationClip::QuaternionCurve& record : clip.GetRotationCurves())
			text += Format("    rotation curve %s: %d keys\n", Quote(record.path).c_str(), record.curve.GetKeyCount());
		for (const AnimationClip::Vector3Curve& record : clip.GetPositionCurves())
			text += Format("    position curve %s: %d keys\n", Quote(record.path).c_str(), record.curve.GetKeyCount());
		for (const AnimationClip::Vector3Curve& record : clip.GetScaleCurves())
			text += Format("    scale curve %s: %d keys\n", Quote(record.path).c_str(), record.curve.GetKeyCount());
		for (const AnimationClip::FloatCurve& record : clip.GetFloatCurves())
			text += Format("    float curve %s %s (class %d): %d keys\n", Quote(record.path).c_str(), Quote(record.attribute).c_str(), record.classID, record.curve.GetKeyCount());
		for (const AnimationEvent& event : clip.GetEvents())
			text += Format("    event at %g: %s (data %s)\n", event.time, Quote(event.functionName).c_str(), Quote(event.data).c_str());
	}
	DestroyObject(object);
}
}

bool DumpSerializedFile(const std::vector<UInt8>& bytes, std::string* out, std::string* error)
{
	// The reader keeps pointing into its buffer: give it a copy it may keep.
	std::vector<UInt8> buffer(bytes);
	SerializedFile file;
	// Checked before the int cast below, so the size passed to the reader cannot be truncated.
	if (bytes.size() > static_cast<size_t>(INT32_MAX))
	{
		*error = "the file is larger than a serialized file can be";
		return false;
	}
	// The reader's own reason, as the engine would meet it.
	if (!file.InitializeMemory("dump", buffer.data(), static_cast<int>(buffer.size()), 0))
	{
		*error = file.GetReadError();
		return false;
	}

	std::string& text = *out;
	// The word at offset 0 is read most significant byte first whatever the file's byte order. The
	// reader has already accepted the file, so at least four bytes exist.
	const UInt32 metadataSize = ReadBigEndianWord(bytes, 0);
	text += "Header\n";
	text += Format("  metadata size: %u bytes\n", metadataSize);
	text += Format("  file size: %zu bytes\n", bytes.size());
	text += Format("  format version: %d\n", file.GetFileVersion());
	// The object data runs from the fixed header size to the end reported by the reader.
	text += Format("  object data: bytes %d to %d\n", int(SerializedFile::kHeaderSize), file.GetDataEnd());
	text += Format("  byte order: %s\n", file.IsFileBigEndian() ? "big-endian" : "little-endian");

	text += Format("\nTypes: %zu\n", file.GetTypes().size());
	for (const auto& [typeID, type] : file.GetTypes())
	{
		// Negative type IDs key the trees of single objects.
		if (typeID < 0)
			text += Format("  type %d (one object's own)\n", typeID);
		else
			text += Format("  class %d (%s)\n", typeID, ClassName(typeID).c_str());
		// Types without a stored tree print only their heading line.
		if (type.oldType != nullptr)
			DumpTypeTree(*type.oldType, text);
	}

	const SerializedFile::ObjectMap& objects = file.GetObjects();
	text += Format("\nObjects: %zu\n", objects.size());
	for (const auto& [fileID, info] : objects)
	{
		// Only the low 16 bits of the class ID count, read as signed.
		const int classID = static_cast<SInt16>(info.classID);
		text += Format("  file ID %d: class %d (%s), type %d, %d bytes at %d%s\n", fileID, classID, ClassName(classID).c_str(), info.typeID,
			info.byteSize, info.byteStart, info.isDestroyed != 0 ? ", destroyed" : "");
	}

	const std::vector<FileIdentifier>& externals = file.GetExternalRefs();
	text += Format("\nExternal references: %zu\n", externals.size());
	for (size_t i = 0; i < externals.size(); ++i)
	{
		const FileIdentifier& external = externals[i];
		// External references are numbered from 1, matching the file indices that references use.
		text += Format("  %zu: %s", i + 1, Quote(external.pathName).c_str());
		if (file.GetFileVersion() > 4)
			text += Format(" (type %d, GUID %08X%08X%08X%08X", external.type, external.guid[0], external.guid[1], external.guid[2], external.guid[3]);
		if (file.GetFileVersion() > 5)
			text += ", auxiliary path " + Quote(external.auxiliaryPath);
		text += file.GetFileVersion() > 4 ? ")\n" : "\n";
	}
	if (file.GetFileVersion() > 4)
		text += "Trailing string: " + Quote(file.GetTrailingString()) + "\n";

	// Index 0 means this file, and 1 to n index the external references. With three external
	// references, (2, 7) prints as file ID 7 in the second reference's quoted path, and (0, 0)
	// prints as null.
	const FieldPrinter::ReferenceDescriber describe = [&](SInt32 fileIndex, SInt32 fileID) -> std::string {
		if (fileIndex == 0 && fileID == 0)
			return "null";
		if (fileIndex == 0)
		{
			SerializedFile::ObjectMap::const_iterator target = objects.find(fileID);
			if (target == objects.end())
				return Format("file ID %d (this file, which has no such object)", fileID);
			return Format("file ID %d (this file, %s)", fileID, ClassName(static_cast<SInt16>(target->second.classID)).c_str());
		}
		if (fileIndex > 0 && static_cast<size_t>(fileIndex) <= externals.size())
			return Format("file ID %d in %s", fileID, Quote(externals[static_cast<size_t>(fileIndex - 1)].pathName).c_str());
		return Format("file ID %d in external reference %d, which the file does not have", fileID, fileIndex);
	};

	std::string firstDamage;
	// Every damage line is printed under its object, but only the first is kept for the error, so
	// the walk goes on through all objects.
	auto damage = [&](int fileID, const std::string& reason) {
		text += "  !! " + reason + "\n";
		if (firstDamage.empty())
			firstDamage = Format("the object with file ID %d is damaged: ", fileID) + reason;
	};
	for (const auto& [fileID, info] : objects)
	{
		const int classID = static_cast<SInt16>(info.classID);
		text += Format("\nObject file ID %d: %s (class %d)%s\n", fileID, ClassName(classID).c_str(), classID, info.isDestroyed != 0 ? ", destroyed" : "");
		// What the engine's reader refuses, in its own words; then the fields.
		const std::string refusal = file.GetObjectDamage(fileID);
		// An object the engine's reader refuses is not walked at all.
		if (!refusal.empty())
		{
			damage(fileID, refusal);
			continue;
		}
		SerializedFile::TypeMap::const_iterator type = file.GetTypes().find(info.typeID);
		if (info.typeID < 0)
			text += Format("  (stored by its own type tree, type %d)\n", info.typeID);
		else if (info.typeID != classID)
			text += Format("  (stored by type entry %d)\n", info.typeID);
		// Each object gets its own printer, so positions and errors start again from the object's
		// first byte.
		FieldPrinter printer(bytes.data() + info.byteStart, info.byteSize, file.IsFileBigEndian(), describe, text);
		if (!printer.PrintRoot(*type->second.oldType))
			damage(fileID, printer.GetError());
		else if (printer.GetPosition() > info.byteSize)
			damage(fileID, Format("its %d bytes end inside the padding after its last field", info.byteSize));
		else if (printer.GetPosition() != info.byteSize)
			damage(fileID, Format("%lld of its %d bytes follow the last field", static_cast<long long>(info.byteSize - printer.GetPosition()), info.byteSize));
		else if (classID == ClassID::kAnimationClip)
			DescribeClip(*type->second.oldType, bytes.data() + info.byteStart, info.byteSize, file.IsFileBigEndian(), text);
	}

	// The full text is kept even when false is returned, so the caller can still print what was
	// read.
	if (!firstDamage.empty())
	{
		*error = firstDamage;
		return false;
	}
	return true;
}
