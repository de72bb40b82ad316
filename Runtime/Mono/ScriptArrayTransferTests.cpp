#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Runtime/Mono/ScriptFieldTestSupport.h"

namespace
{
// Stored bytes in the machine's byte order.
struct Stored
{
	std::vector<UInt8> bytes;

	Stored& Int(SInt32 value)
	{
		const UInt8* p = reinterpret_cast<const UInt8*>(&value);
		bytes.insert(bytes.end(), p, p + 4);
		return *this;
	}
	Stored& Byte(UInt8 value)
	{
		bytes.push_back(value);
		return *this;
	}
	Stored& Align()
	{
		while (bytes.size() % 4 != 0)
			bytes.push_back(0);
		return *this;
	}
	Stored& String(const std::string& text)
	{
		Int(static_cast<SInt32>(text.size()));
		bytes.insert(bytes.end(), text.begin(), text.end());
		return Align();
	}
};

class ScriptArrayTransferTest : public ScriptFieldTest
{
protected:
	// The bytes of a component's own fields: those before the script's.
	size_t EngineFieldsSize() { return BytesOf(Detached(static_cast<MonoScript*>(nullptr))).size(); }

	MonoArray* NewArray(const char* elementClass, int count)
	{
		return mono_array_new(mono_domain_get(), AnyTestClass(elementClass), static_cast<uintptr_t>(count));
	}
};

// Arrays are stored as their count and elements: byte arrays aligned after
// their last byte, a null array as the count 0, a null string as the empty
// string, nested classes field by field.
TEST_F(ScriptArrayTransferTest, ArraysAreStoredAsTheirCountAndElements)
{
	MonoBehaviour& layout = Detached("FieldArrayLayout");
	const std::vector<UInt8> bytes = BytesOf(layout);
	const size_t start = EngineFieldsSize();
	Stored expected;
	expected.Int(3).Int(1).Int(2).Int(3);
	expected.Int(5).Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Align();
	expected.Int(9);
	expected.Int(0);
	expected.Int(2).String("a").String("");
	expected.Int(3);
	for (int i = 0; i < 3; ++i)
		expected.Int(3).String("settings").Int(0).Int(0);
	ASSERT_EQ(start + expected.bytes.size(), bytes.size());
	EXPECT_EQ(expected.bytes, std::vector<UInt8>(bytes.begin() + static_cast<long>(start), bytes.end()));
}

// Every read leaves an array in an array field: an empty one for a null
// array, and a null string element reads back as the empty string.
TEST_F(ScriptArrayTransferTest, ReadingLeavesAnArrayInEveryArrayField)
{
	std::vector<UInt8> bytes = BytesOf(Detached("FieldArrayLayout"));
	MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
	EXPECT_FALSE(StreamedReadObject<false>(read, bytes));
	MonoObject* instance = read.GetInstance();
	MonoArray* nothing = Get<MonoArray*>(instance, "nothing");
	ASSERT_NE(nullptr, nothing);
	EXPECT_EQ(0u, mono_array_length(nothing));
	MonoArray* texts = Get<MonoArray*>(instance, "texts");
	ASSERT_EQ(2, mono_array_length_safe(texts));
	MonoString* second = mono_array_get(texts, MonoString*, 1);
	ASSERT_NE(nullptr, second);
	EXPECT_EQ("", MonoStringToCpp(second));
}

// Data without an array field: a null array becomes empty, an array keeps
// its object and values. A reference array stored for another element class
// is read all the same.
TEST_F(ScriptArrayTransferTest, ASafeReadWithoutTheArrayKeepsItsArrayAndReadsReferencesOfAnyClass)
{
	Vorlan::GameObject& go = MakeGameObject("Item");
	MonoScript& script = GlobalScript("FieldArraysOld");
	MonoBehaviour& old = Detached(&script);
	MonoArray* items = mono_array_new(mono_domain_get(), mono_object_get_class(ObjectToMonoObjectImpl(&TransformOf(go))), 2);
	mono_array_setref(items, 1, ObjectToMonoObjectImpl(&TransformOf(go)));
	SetObject(old.GetInstance(), "items", items);
	const TypeTree tree = TreeOf(old);
	std::vector<UInt8> bytes = BytesOf(old);

	ASSERT_TRUE(script.Rebuild(AnyTestClass("FieldArraysNew"), nullptr, *m_Manager));
	MonoBehaviour& read = Detached(&script);
	MonoObject* instance = read.GetInstance();
	MonoArray* numbers = Get<MonoArray*>(instance, "numbers");
	ASSERT_EQ(nullptr, Get<MonoArray*>(instance, "nullNumbers"));
	EXPECT_FALSE(SafeReadObject(read, tree, bytes));

	EXPECT_EQ(numbers, Get<MonoArray*>(instance, "numbers"));
	ASSERT_EQ(2, mono_array_length_safe(numbers));
	EXPECT_EQ(5, mono_array_get(numbers, int, 1));
	MonoArray* nullNumbers = Get<MonoArray*>(instance, "nullNumbers");
	ASSERT_NE(nullptr, nullNumbers);
	EXPECT_EQ(0u, mono_array_length(nullNumbers));
	MonoArray* readItems = Get<MonoArray*>(instance, "items");
	ASSERT_EQ(2, mono_array_length_safe(readItems));
	EXPECT_EQ(nullptr, mono_array_get(readItems, MonoObject*, 0));
	EXPECT_EQ(ObjectToMonoObjectImpl(&TransformOf(go)), mono_array_get(readItems, MonoObject*, 1));
	EXPECT_EQ(9, Get<int>(instance, "after"));
}

// An array of nested classes whose stored count equals its length keeps its
// array and element objects; another count gives a new array of new
// elements.
TEST_F(ScriptArrayTransferTest, ANestedClassArrayIsKeptWhenItsLengthIsTheStoredCount)
{
	MonoScript& script = GlobalScript("FieldArrayLayout");
	MonoBehaviour& source = Detached(&script);
	std::vector<UInt8> three = BytesOf(source);
	SetObject(source.GetInstance(), "list", NewArray("FieldSettings", 2));
	std::vector<UInt8> two = BytesOf(source);
	const TypeTree tree = TreeOf(source);

	for (bool safe : { false, true })
	{
		SCOPED_TRACE(safe ? "safe" : "streamed");
		MonoBehaviour& read = Detached(&script);
		MonoObject* instance = read.GetInstance();
		MonoArray* list = Get<MonoArray*>(instance, "list");
		MonoObject* first = mono_array_get(list, MonoObject*, 0);
		EXPECT_FALSE(safe ? SafeReadObject(read, tree, three) : StreamedReadObject<false>(read, three));
		EXPECT_EQ(list, Get<MonoArray*>(instance, "list"));
		EXPECT_EQ(first, mono_array_get(list, MonoObject*, 0));

		EXPECT_FALSE(safe ? SafeReadObject(read, tree, two) : StreamedReadObject<false>(read, two));
		MonoArray* shorter = Get<MonoArray*>(instance, "list");
		ASSERT_EQ(2, mono_array_length_safe(shorter));
		EXPECT_NE(list, shorter);
		for (int i = 0; i < 2; ++i)
		{
			MonoObject* element = mono_array_get(shorter, MonoObject*, i);
			ASSERT_NE(nullptr, element);
			EXPECT_NE(first, element);
			EXPECT_EQ(3, Get<int>(element, "count"));
		}
	}
}

// A stored count whose elements cannot fit in the data left is refused
// before anything is allocated for it, by every reader and for every kind
// of array: the read fails with the count named.
TEST_F(ScriptArrayTransferTest, ACountTheDataCannotHoldIsRefusedBeforeAnythingIsAllocated)
{
	MonoBehaviour& source = Detached("FieldArrayLayout");
	const TypeTree tree = TreeOf(source);
	const std::vector<UInt8> bytes = BytesOf(source);
	const size_t start = EngineFieldsSize();
	struct Case
	{
		const char* field;
		size_t offset; // of the count, after the engine's fields
		SInt32 count;
	};
	const Case cases[] = {
		{ "numbers", 0, 0x7fffffff },
		{ "numbers", 0, -1 },
		{ "bytes", 16, 1000000 },
		{ "texts", 36, 0x40000000 },
		{ "list", 52, 100000 },
	};
	for (const Case& c : cases)
	{
		for (int reader = 0; reader < 2; ++reader)
		{
			SCOPED_TRACE(std::string(c.field) + (reader == 0 ? " streamed" : " safe"));
			std::vector<UInt8> damaged = bytes;
			std::memcpy(damaged.data() + start + c.offset, &c.count, 4);
			MonoBehaviour& read = Detached(static_cast<MonoScript*>(nullptr));
			m_Log.Clear();
			EXPECT_TRUE(reader == 0 ? StreamedReadObject<false>(read, damaged) : SafeReadObject(read, tree, damaged));
			EXPECT_TRUE(m_Log.Contains("Invalid array size " + std::to_string(c.count) + " while reading serialized data")) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
			MonoArray* array = Get<MonoArray*>(read.GetInstance(), c.field);
			// Empty, or the constructor's array kept.
			EXPECT_LE(mono_array_length_safe(array), 5);
		}
	}
	m_Log.Clear();
}
}
