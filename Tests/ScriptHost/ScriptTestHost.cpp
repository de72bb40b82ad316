// vorlan-script-tests: runs the C# tests inside the engine host.
//
//   vorlan-script-tests --data DATA_FOLDER [--assembly NAME]
//                       [--preferences FILE] [FILTER]
//
// Starts the player the way the shell does (VorlanInitApplication, headless)
// on a data folder whose script host lists the test assembly NAME
// ("VorlanTests.dll" by default; the data is built by
// vorlan-script-test-data), registers the native fixtures
// (ScriptTestFixtures.h), then runs every method of that assembly marked
// [VorlanTests.Test] whose "Class.Method" name contains FILTER, in name
// order. The preferences are kept in FILE (default: "preferences" beside
// the data folder). Each case prints "[PASS] name" or "[FAIL] name" followed by its
// exception, logged the engine's way (type, message, trace, location); a
// case also fails when it logs an assertion. The last line is
// "N passed, N failed"; the exit status is 1 when a case failed or the tests
// could not be run. Unlike the player, the host cleans the engine and the
// managed runtime up before it exits.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/ScriptHost/ScriptTestFixtures.h"

namespace
{
const char* const kDefaultTestAssembly = "VorlanTests.dll";
const char* const kTestNamespace = "VorlanTests";

struct TestCase
{
	std::string name; // "Class.Method"
	MonoMethod* method;
};

// Counts the assertions logged while a case runs.
class CountingAssertionHandler : public AssertionHandler
{
public:
	void OnAssertion(const char*, const char*, int) override { ++m_Count; }
	int m_Count = 0;
};

// Every [Test] method of the image, in name order.
std::vector<TestCase> FindTests(MonoImage* image)
{
	std::vector<TestCase> tests;
	MonoClass* testAttribute = mono_class_from_name(image, kTestNamespace, "TestAttribute");
	if (testAttribute == nullptr)
		return tests;
	const int typeCount = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
	for (int row = 1; row <= typeCount; ++row)
	{
		MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
		if (klass == nullptr)
			continue;
		void* iterator = nullptr;
		while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
		{
			MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
			if (attributes == nullptr)
				continue;
			const bool isTest = mono_custom_attrs_has_attr(attributes, testAttribute) != 0;
			mono_custom_attrs_free(attributes);
			if (isTest)
				tests.push_back(TestCase{std::string(mono_class_get_name(klass)) + "." + mono_method_get_name(method), method});
		}
	}
	std::sort(tests.begin(), tests.end(), [](const TestCase& a, const TestCase& b) { return a.name < b.name; });
	return tests;
}

bool RunTest(const TestCase& test)
{
	MonoMethodSignature* signature = mono_method_get_signature(test.method, nullptr, 0);
	if (signature == nullptr || mono_signature_is_instance(signature) || mono_signature_get_param_count(signature) != 0)
	{
		printf_console("[FAIL] %s\nA test is a static method without parameters.\n", test.name.c_str());
		return false;
	}
	CountingAssertionHandler assertions;
	ScopedService<AssertionHandler> handler(&assertions);
	MonoObject* exception = nullptr;
	mono_runtime_invoke(test.method, nullptr, nullptr, &exception);
	if (exception != nullptr)
	{
		printf_console("[FAIL] %s\n", test.name.c_str());
		LogException(reinterpret_cast<MonoException*>(exception), nullptr, std::string());
		return false;
	}
	if (assertions.m_Count != 0)
	{
		printf_console("[FAIL] %s\n%d assertion(s) logged\n", test.name.c_str(), assertions.m_Count);
		return false;
	}
	printf_console("[PASS] %s\n", test.name.c_str());
	return true;
}

int Finish(int passed, int failed)
{
	printf_console("%d passed, %d failed\n", passed, failed);
	return failed != 0 ? 1 : 0;
}
}

int main(int argc, char** argv)
{
	const char* const usage = "usage: vorlan-script-tests --data DATA_FOLDER [--assembly NAME] [--preferences FILE] [FILTER]\n";
	std::string dataPath;
	std::string testAssembly = kDefaultTestAssembly;
	std::string preferencesPath;
	std::string filter;
	for (int i = 1; i < argc; ++i)
	{
		if (strcmp(argv[i], "--data") == 0 && i + 1 < argc)
			dataPath = argv[++i];
		else if (strcmp(argv[i], "--assembly") == 0 && i + 1 < argc)
			testAssembly = argv[++i];
		else if (strcmp(argv[i], "--preferences") == 0 && i + 1 < argc)
			preferencesPath = argv[++i];
		else if (filter.empty() && argv[i][0] != '-')
			filter = argv[i];
		else
		{
			fprintf(stderr, "%s", usage);
			return 2;
		}
	}
	if (dataPath.empty())
	{
		fprintf(stderr, "%s", usage);
		return 2;
	}
	char workingDirectory[4096];
	if (getcwd(workingDirectory, sizeof(workingDirectory)) != nullptr)
		File::SetCurrentDirectory(workingDirectory);
	dataPath = PathToAbsolutePath(dataPath);
	const std::string bundlePath = DeleteLastPathNameComponent(dataPath);

	// The player's start-up, headless, on a clock the tests advance; the
	// preferences go to a file of the test run.
	RegisterAllClasses();
	RegisterShellServices();
	Service<StartupClock>::Install(&GetScriptTestClock());
	SetPreferencesPath(!preferencesPath.empty() ? PathToAbsolutePath(preferencesPath) : AppendPathName(bundlePath, "preferences"));
	SetShellWindowed(false);
	VorlanInitApplication(bundlePath.c_str(), dataPath.c_str());
	RegisterScriptTestFixtures();
	SetScriptTestAssembly(testAssembly);
	// The player's first two frames after its start-up, on the scene it
	// loaded: the time manager's start-up takes them as steps of 0.02 s
	// whatever the clock says. Run here, before any test, so that every
	// test's frames move game time by the host's 1/60 s, whichever test
	// comes first: a test that loads a scene sees the same clock on the
	// run's first load as on any later one.
	RunScriptTestFrames(2);

	int passed = 0;
	int failed = 0;
	MonoManager* manager = GetMonoManagerPtr();
	MonoImage* image = manager != nullptr ? manager->GetScriptImage(manager->GetAssemblyIndexFromIdentifier(testAssembly)) : nullptr;
	if (image == nullptr)
	{
		printf_console("The test assembly %s was not loaded from %s\n", testAssembly.c_str(), dataPath.c_str());
		return Finish(0, 1);
	}
	for (const TestCase& test : FindTests(image))
	{
		if (!filter.empty() && test.name.find(filter) == std::string::npos)
			continue;
		if (RunTest(test))
			++passed;
		else
			++failed;
	}

	// Unlike the shell at termination, the host cleans everything up (the
	// engine's objects, then the managed runtime), so that a sanitizer build
	// sees what the tests leaked.
	ShutdownScriptTestFixtures();
	PlayerCleanup(true, true);
	CloseShellContext();
	DestroyGfxDevice();
	Service<StartupClock>::Install(nullptr);
	return Finish(passed, failed);
}
