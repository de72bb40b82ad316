/*
 * Checks the generated internal-call tables against the committed table text and against the
 * loaded managed runtime. ReadTable turns the text into rows in file order and gives each row the
 * section header above it as its area. Each test walks GetInternalCallTables table by table with
 * one running row index, so the file's i-th call must match the i-th entry across all twelve
 * tables. The three tests pin the order and counts, then the names and their uniqueness, then the
 * function the runtime binds to each managed method.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <mono/metadata/loader.h>

#include "Runtime/Export/Generated/ExportBindings.h"
#include "Runtime/Mono/MonoTestSupport.h"

namespace
{
struct TableRow
{
	std::string area;    // the registration function, "ExportBaseClass", ...
	std::string cls;     // managed class
	std::string member;  // get_x, set_x, INTERNAL_CALL_Name or .ctor
	// True when the fifth column is exactly "pending".
	bool pending;
};

std::string Trim(const std::string& text)
{
	const size_t first = text.find_first_not_of(" \t\r");
	const size_t last = text.find_last_not_of(" \t\r");
	// An all-blank line makes first npos and returns empty; "  a b\r" gives first 2 and last 4, so
	// substr(2, 3) is "a b".
	return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The calls of the committed table, in table order.
std::vector<TableRow> ReadTable()
{
	std::vector<TableRow> rows;
	std::ifstream table(std::string(VORLAN_SOURCE_DIR) + "/Runtime/Export/InternalCalls.txt");
	std::string area;
	std::string line;
	while (std::getline(table, line))
	{
		line = Trim(line);
		// Blank lines, # comments and lines beginning "type " carry no call.
		if (line.empty() || line[0] == '#' || line.compare(0, 5, "type ") == 0)
			continue;
		if (line[0] == '[')
		{
			// The first and last characters are dropped, so "[Math]" becomes area "ExportMath",
			// the form of the registrationFunction names.
			area = "Export" + line.substr(1, line.size() - 2);
			continue;
		}
		std::vector<std::string> columns;
		size_t start = 0;
		// Splits at every '|': "a | b" pushes "a" inside the loop and "b" after it.
		for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
			columns.push_back(Trim(line.substr(start, bar - start)));
		columns.push_back(Trim(line.substr(start)));
		// Only rows with exactly five columns count as calls; columns 2 and 3 are not kept.
		if (columns.size() == 5)
			rows.push_back(TableRow{area, columns[0], columns[1], columns[4] == "pending"});
	}
	return rows;
}

class InternalCallTableTest : public ScriptHostTest
{
};

// What the script host registers at start-up: the twelve tables in this
// order, each with this many calls.
TEST_F(InternalCallTableTest, TheTwelveBindingsFilesRegisterInTheirFixedOrder)
{
	struct
	{
		const char* function;
		int count;
	} const expected[kInternalCallTableCount] = {
		{"ExportBaseClass", 282},
		{"ExportAnimations", 86},
		{"ExportGraphics", 498},
		{"ExportGUI", 4},
		{"ExportGUIUtility", 44},
		{"ExportHandles", 15},
		{"ExportMath", 26},
		{"ExportNetworking", 107},
		{"ExportNewDynamics", 281},
		{"ExportScriptAssets", 2},
		{"ExportUtils", 18},
		{"ExportiPhoneInput", 17},
	};
	const InternalCallTable* tables = GetInternalCallTables();
	for (int i = 0; i < kInternalCallTableCount; ++i)
	{
		EXPECT_STREQ(expected[i].function, tables[i].registrationFunction);
		EXPECT_EQ(expected[i].count, tables[i].count) << tables[i].registrationFunction;
	}
	EXPECT_EQ(&ExportBaseClass, tables[0].registerCalls);
	EXPECT_EQ(&ExportiPhoneInput, tables[kInternalCallTableCount - 1].registerCalls);
}

TEST_F(InternalCallTableTest, EveryNameOfTheTableIsRegisteredInTableOrderOnce)
{
	const std::vector<TableRow> rows = ReadTable();
	// 1380 is the sum of the twelve counts expected by the first test.
	ASSERT_EQ(1380u, rows.size());
	std::vector<std::string> registered;
	const InternalCallTable* tables = GetInternalCallTables();
	size_t row = 0;
	for (int t = 0; t < kInternalCallTableCount; ++t)
	{
		for (int i = 0; i < tables[t].count; ++i, ++row)
		{
			ASSERT_LT(row, rows.size());
			EXPECT_EQ(rows[row].area, tables[t].registrationFunction);
			EXPECT_EQ("VorlanEngine." + rows[row].cls + "::" + rows[row].member, tables[t].names[i]);
			registered.push_back(tables[t].names[i]);
		}
	}
	EXPECT_EQ(rows.size(), row);
	// Duplicates collapse in the set, so a smaller set means some name was registered twice.
	EXPECT_EQ(registered.size(), std::set<std::string>(registered.begin(), registered.end()).size()) << "a name is registered twice";
}

// Read back from the runtime: each managed member of the engine assembly
// resolves to the very function its table entry names.
TEST_F(InternalCallTableTest, TheRuntimeBindsEveryManagedMemberToItsTableFunction)
{
	MonoImage* engine = m_Manager->GetScriptImage(0);
	const std::vector<TableRow> rows = ReadTable();
	const InternalCallTable* tables = GetInternalCallTables();
	std::set<const void*> boundFunctions;
	size_t row = 0;
	for (int t = 0; t < kInternalCallTableCount; ++t)
	{
		for (int i = 0; i < tables[t].count; ++i, ++row)
		{
			MonoClass* klass = mono_class_from_name(engine, "VorlanEngine", rows[row].cls.c_str());
			ASSERT_NE(nullptr, klass) << rows[row].cls;
			// A count of -1 accepts any parameter count, so an overloaded member name resolves to
			// whichever method of that name is found first.
			MonoMethod* method = mono_class_get_method_from_name(klass, rows[row].member.c_str(), -1);
			ASSERT_NE(nullptr, method) << tables[t].names[i];
			EXPECT_EQ(tables[t].functions[i], mono_lookup_internal_call(method)) << tables[t].names[i];
			// insert reports false when an earlier entry already bound the same function pointer.
			EXPECT_TRUE(boundFunctions.insert(tables[t].functions[i]).second) << tables[t].names[i] << " shares its function";
		}
	}
}
}
