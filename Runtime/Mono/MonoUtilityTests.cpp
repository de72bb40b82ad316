/*
 * Tests the conversion helpers. The location tests parse exception texts and read or write UTF-16
 * buffers without starting the runtime. The MonoUtilityTest cases use the ScriptHostTest fixture,
 * which starts the runtime and loads the engine and test assemblies before each case. They
 * round-trip strings, build value-type arrays, unbox booleans and type objects, and run default
 * constructors declared by test classes.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <mono/metadata/reflection.h>

#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/MonoUtility.h"

namespace
{
// Source locations in exception texts; no runtime needed.
TEST(ExceptionLocationTest, TheLocationReportedForAnExceptionText)
{
	// Where no persistent manager supplies a data folder, GetScriptDataFolder uses this directory,
	// so absolute paths under /game/Data count as script paths.
	File::SetCurrentDirectory("/game/Data");
	const struct
	{
		const char* text;
		bool result;
		int line;
		const char* path;
	} cases[] = {
		// The innermost frame lies in the game's scripts.
		{"E: m\nGame.A:f() (at Scripts/A.cs:12)\nGame.B:g() (at Scripts/B.cs:3)\n", false, 12, "Scripts/A.cs"},
		{"E: m\nGame.A:f() (at /game/Data/A.cs:7)\n", false, 7, "/game/Data/A.cs"},
		// It does not: the first frame with a relative path.
		{"E: m\nLib:f() (at /usr/src/Lib.cs:40)\nGame.B:g() (at Scripts/B.cs:3)\n", true, 3, "Scripts/B.cs"},
		// No frame does: the first one.
		{"E: m\nLib:f() (at /usr/src/Lib.cs:40)\nLib:g() (at /usr/src/Lib.cs:41)\n", true, 40, "/usr/src/Lib.cs"},
		// No location at all: unchanged.
		{"E: m\nGame.A:f()\n", false, -1, ""},
		{"E: m (at no colon", false, -1, ""},
	};
	for (const auto& c : cases)
	{
		// Starting at -1 and empty makes the "unchanged" cases check that nothing was written.
		int line = -1;
		std::string path;
		EXPECT_EQ(c.result, ExceptionToLineAndPath(c.text, line, path)) << c.text;
		EXPECT_EQ(c.line, line) << c.text;
		EXPECT_EQ(c.path, path) << c.text;
	}
}

TEST(ExceptionLocationTest, ExtractingLocationsOneAfterTheOther)
{
	// The third location has no colon, so the third extraction must fail.
	const std::string text = "a (at x.cs:1) b (at y.cs:22) c (at z";
	unsigned long position = 0;
	int line = 0;
	std::string path;
	ASSERT_TRUE(ExtractLineAndPath(text, position, line, path));
	EXPECT_EQ("x.cs", path);
	EXPECT_EQ(1, line);
	// The first colon in the text is the one in "x.cs:1", because nothing before it holds a colon.
	EXPECT_EQ(text.find(':'), position);
	ASSERT_TRUE(ExtractLineAndPath(text, position, line, path));
	EXPECT_EQ("y.cs", path);
	EXPECT_EQ(22, line);
	// This call finds "(at z" but no colon. It returns false, path keeps "y.cs" from the previous
	// call, and the position ends just past that last "(at ".
	EXPECT_FALSE(ExtractLineAndPath(text, position, line, path));
	EXPECT_EQ(text.rfind("(at ") + 4, position); // past the last "(at "
	EXPECT_EQ("y.cs", path);
}

TEST(ExceptionLocationTest, ScriptAssetPaths)
{
	File::SetCurrentDirectory("/game/Data");
	EXPECT_TRUE(IsScriptAssetPath("/game/Data/Scripts/A.cs"));
	EXPECT_TRUE(IsScriptAssetPath("Scripts/A.cs"));
	EXPECT_FALSE(IsScriptAssetPath("/usr/src/A.cs"));
	EXPECT_FALSE(IsScriptAssetPath(""));
}

TEST(FastAsciiTest, StopsAtTheFirstUnitOutsideAscii)
{
	// Three units and a four-byte output, so the fourth byte shows that no terminator is written.
	const unsigned short ascii[] = {'a', 'b', 'c'};
	const unsigned short mixed[] = {'a', 'b', 0xE9, 'c'};
	char out[4] = {'-', '-', '-', '-'};
	EXPECT_TRUE(FastTestAndConvertUtf16ToAscii(out, ascii, 3));
	EXPECT_EQ(std::string("abc-"), std::string(out, 4)); // no terminator written
	char partial[4] = {'-', '-', '-', '-'};
	// The third unit is 0xE9, at or above 128. The first two bytes are written and the rest keep
	// their '-' fill.
	EXPECT_FALSE(FastTestAndConvertUtf16ToAscii(partial, mixed, 4));
	EXPECT_EQ(std::string("ab--"), std::string(partial, 4));
}

class MonoUtilityTest : public ScriptHostTest
{
};

TEST_F(MonoUtilityTest, StringsBothWays)
{
	// 256 characters is the longest string that takes the copy path; 257 forces the runtime's
	// UTF-8 conversion.
	const std::string ascii256(256, 'x');
	const std::string ascii257(257, 'y');
	// Holds bytes of 128 or more, so the managed string has units outside ASCII and the conversion
	// path is taken.
	const std::string accented = "h\xc3\xa9llo w\xc3\xb6rld";
	for (const std::string& text : {std::string(), ascii256, ascii257, accented})
		EXPECT_EQ(text, MonoStringToCpp(MonoStringNew(text)));
	EXPECT_EQ(7, mono_string_length(MonoStringNew("h\xc3\xa9llo w"))); // UTF-16 units
	EXPECT_EQ("", MonoStringToCpp(nullptr));

	// Text that is not UTF-8 gives the empty string, never null.
	MonoString* invalid = MonoStringNew("\xff\xfe bad");
	ASSERT_NE(nullptr, invalid);
	EXPECT_EQ(0, mono_string_length(invalid));
	ASSERT_NE(nullptr, MonoStringNew(static_cast<const char*>(nullptr)));

	// The text ends at an embedded zero, in both directions.
	EXPECT_EQ("ab", MonoStringToCpp(MonoStringNewLength("ab\0cd", 5)));
	// Only the first 3 bytes are taken; the rest of the literal is never read.
	EXPECT_EQ("abc", MonoStringToCpp(MonoStringNewLength("abcdef", 3)));
}

TEST_F(MonoUtilityTest, StructArrays)
{
	MonoClass* vector3 = m_Manager->GetCommonClasses().vector3;
	// A null source with count 5 still gives an empty array, not five zeroed elements.
	EXPECT_EQ(0, mono_array_length_safe(CreateStructArray(nullptr, 5, vector3)));
	EXPECT_EQ(0, mono_array_length_safe(nullptr));

	const float values[] = {1, 2, 3, 4, 5, 6};
	MonoArray* array = CreateStructArray(values, 2, vector3);
	ASSERT_EQ(2, mono_array_length_safe(array));
	// Two Vector3 elements of 12 bytes each compare against all 24 bytes of values.
	EXPECT_EQ(0, memcmp(mono_array_addr_with_size(array, 12, 0), values, sizeof(values)));

	// Every other element of a wider record.
	const float records[] = {1, 2, 3, 99, 4, 5, 6, 99};
	// A stride of 16 reads each 12-byte Vector3 and skips the trailing 99, so the result equals
	// the dense values.
	MonoArray* strided = CreateStructArrayStride(records, 2, vector3, 16);
	ASSERT_EQ(2, mono_array_length_safe(strided));
	EXPECT_EQ(0, memcmp(mono_array_addr_with_size(strided, 12, 0), values, sizeof(values)));
}

TEST_F(MonoUtilityTest, BooleansAndTypeObjects)
{
	const int one = 1;
	const MonoBoolean yes = 1;
	const MonoBoolean no = 0;
	// A boxed int holding 1 is not a boolean, so MonoObjectToBool gives false.
	EXPECT_FALSE(MonoObjectToBool(mono_value_box(mono_domain_get(), mono_get_int32_class(), const_cast<int*>(&one))));
	EXPECT_TRUE(MonoObjectToBool(mono_value_box(mono_domain_get(), mono_get_boolean_class(), const_cast<MonoBoolean*>(&yes))));
	EXPECT_FALSE(MonoObjectToBool(mono_value_box(mono_domain_get(), mono_get_boolean_class(), const_cast<MonoBoolean*>(&no))));
	EXPECT_FALSE(MonoObjectToBool(nullptr));

	MonoClass* vector3 = EngineClass("Vector3");
	// The System.Type object for Vector3 must lead back to the same class pointer.
	MonoObject* type = reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(vector3)));
	EXPECT_EQ(vector3, mono_reflection_type_get_class(type));
	EXPECT_EQ(nullptr, mono_reflection_type_get_class(nullptr));
}

TEST_F(MonoUtilityTest, DefaultConstructorsWithTheirExceptions)
{
	MonoClass* counting = TestClass("CountingConstructor");
	MonoVTable* vtable = mono_class_vtable(mono_domain_get(), counting);
	MonoClassField* count = mono_class_get_field_from_name(counting, "count");
	int before = 0;
	// The static counter is read before and after, because other cases may already have
	// constructed this class.
	mono_field_static_get_value(vtable, count, &before);

	// Preset to a non-null value, so the test shows that the call clears it.
	MonoException* exception = reinterpret_cast<MonoException*>(1);
	mono_runtime_object_init_exception(mono_object_new(mono_domain_get(), counting), &exception);
	EXPECT_EQ(nullptr, exception);
	int after = 0;
	mono_field_static_get_value(vtable, count, &after);
	// Exactly one constructor run raises the count by one.
	EXPECT_EQ(before + 1, after);

	MonoObject* throwing = mono_object_new(mono_domain_get(), TestClass("ThrowingConstructor"));
	mono_runtime_object_init_exception(throwing, &exception);
	ASSERT_NE(nullptr, exception);
	// The thrown object is returned through the out parameter, not raised into this native code.
	EXPECT_STREQ("InvalidOperationException", mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))));

	// Without a parameterless constructor nothing runs.
	exception = reinterpret_cast<MonoException*>(1);
	mono_runtime_object_init_exception(mono_object_new(mono_domain_get(), TestClass("NoDefaultConstructor")), &exception);
	EXPECT_EQ(nullptr, exception);
	// The counter belongs to CountingConstructor. It must not change, since no constructor of that
	// class ran here.
	mono_field_static_get_value(vtable, count, &before);
	EXPECT_EQ(after, before);
}
}
