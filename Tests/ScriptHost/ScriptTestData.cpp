// vorlan-script-test-data DATA_FOLDER: writes the data folder the C# tests
// run on: the game's data files, with the test assembly "VorlanTests.dll"
// listed as a script assembly after the game's own. The assemblies
// themselves are copied in by the build. Exit status as vorlan-build's.
#include <cstdio>

#include "Game/Content/Content.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
int gErrorCount = 0;

void CountErrors(std::string&, int, std::string&, int*, int mode, Object const*)
{
	if ((mode & (kError | kAssert)) != 0)
		++gErrorCount;
}

// The script host's manager of the main data file; null when it has none.
MonoManager* FindMonoManager(const ContentFile& file)
{
	for (const std::pair<const int, int>& entry : file.GetObjects())
	{
		Object* object = Object::IDToPointer(entry.second);
		if (object != nullptr && object->GetClassID() == ClassID::kMonoManager)
			return static_cast<MonoManager*>(object);
	}
	return nullptr;
}
}

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vorlan-script-test-data DATA_FOLDER\n");
		return 2;
	}
	RegisterLogPreprocessor(&CountErrors);
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	BuildAllContent(builder);
	ContentFile* mainData = builder.FindFile(kMainData);
	MonoManager* manager = mainData != nullptr ? FindMonoManager(*mainData) : nullptr;
	if (manager == nullptr)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the main data holds no script host manager\n");
		return 1;
	}
	manager->SetAssemblyName(manager->GetAssemblyCount(), "VorlanTests.dll", "VorlanTests.dll");
	if (gErrorCount != 0 || !builder.WriteAll(argv[1]) || gErrorCount != 0)
	{
		std::fprintf(stderr, "vorlan-script-test-data: the data was not written\n");
		return 1;
	}
	return 0;
}
