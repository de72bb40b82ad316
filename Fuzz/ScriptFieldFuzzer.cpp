// Feeds a script component's stored bytes to one of the readers: the
// type-tree reader against a stored tree from the input (or the script's own
// tree), or the streamed reader in either byte order. The component then
// goes through every other pass of the field walk: it is written, its
// references are remapped, its type tree is built. Whatever the bytes and
// the tree, nothing may be read or written outside the stored bytes or the
// managed objects' fields, no count may allocate beyond the data, and a
// reference may only land in a field of a class its object has.
//
// A stored GUI skin's styles, pushed into their native records as they are
// read, are then measured and drawn (over a GL that does nothing).
//
// The managed runtime runs the test assembly (the C# tests' data folder), as
// in the script host's tests.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/attrdefs.h>

#include "Fuzz/FuzzerOptions.h"
#include "Fuzz/ScriptFieldFuzzInput.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"

namespace
{
// The own type tree of each script's components.
std::vector<TypeTree> gScriptTrees;
// The script host's manager, the script assets and the objects inputs refer
// to: kept for the whole process (never freed, so still reachable at exit).
MonoManager* gManager = nullptr;
std::vector<Object*>* gKept = nullptr;

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
		if (!InitializeMonoFromMain(VORLAN_SCRIPT_TEST_DATA, VORLAN_SCRIPT_TEST_DATA, 0, nullptr))
			abort();
		// Script assembly names are relative to the data folder.
		File::SetCurrentDirectory(VORLAN_SCRIPT_TEST_DATA);
		MonoManager* manager = gManager = static_cast<MonoManager*>(Object::Produce(ClassID::kMonoManager));
		GetManagerContext().m_Managers[ManagerContext::kMonoManager] = manager;
		manager->SetAssemblyName(2, "VorlanTests.dll", "VorlanTests.dll");
		manager->AwakeFromLoad(kDidLoadFromDisk);
		if (manager->GetScriptImage(2) == nullptr)
			abort();
		gKept = new std::vector<Object*>(ProduceScriptFieldFuzzObjects(*manager));
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		for (int i = 0; i < kScriptFieldFuzzScriptCount; ++i)
		{
			MonoBehaviour* prototype = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
			prototype->SetScript(PPtr<MonoScript>::FromInstanceID(ScriptFieldFuzzScriptID(i)));
			gScriptTrees.emplace_back();
			GenerateTypeTree(*prototype, &gScriptTrees.back(), 0);
			DestroyObject(prototype);
		}
		return true;
	}();
	(void)initialized;
}

// Measures and draws every style a skin's instance holds, in every state.
void DrawSkinStyles(MonoBehaviour& skin)
{
	MonoObject* instance = skin.GetInstance();
	if (instance == nullptr)
		return;
	static const UInt16 kText[] = {'G', 'U', 'I', ' ', 's', 'k', 'i', 'n', '\n', 't', 'e', 'x', 't'};
	const UTF16String text(kText, 13);
	MonoClass* klass = mono_object_get_class(instance);
	void* iterator = nullptr;
	while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
	{
		if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
			continue;
		MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
		if (fieldClass == nullptr || std::strcmp(mono_class_get_name(fieldClass), "GUIStyle") != 0)
			continue;
		MonoObject* managedStyle = nullptr;
		mono_field_get_value(instance, field, &managedStyle);
		GUIStyle* style = managedStyle != nullptr ? GetHandleNativePointer<GUIStyle>(managedStyle) : nullptr;
		if (style == nullptr)
			continue;
		style->CalcSize(text, nullptr);
		float minWidth = 0.0F, maxWidth = 0.0F;
		style->CalcMinMaxWidth(text, nullptr, &minWidth, &maxWidth);
		style->CalcHeight(text, nullptr, 100.0F);
		for (int state = 0; state < 16; ++state)
			style->Draw(Rectf(10.0F, 20.0F, 120.0F, 40.0F), text, nullptr, (state & 1) != 0, (state & 2) != 0, (state & 4) != 0, (state & 8) != 0);
		style->DrawWithTextSelection(Rectf(0.0F, 0.0F, 50.0F, 30.0F), text, nullptr, true, true, false, true, 2, 9, ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 1, 1));
	}
}

// Every reference keeps its ID: the remap pass visits them all.
class KeepIDs : public GenerateIDFunctor
{
public:
	long GenerateInstanceID(long instanceID, int) override { return instanceID; }
};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
	AddDefaultFuzzerFlags(argc, argv, { "-max_len=16384" });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > (1u << 16))
		return 0;
	const int options = data[0];
	const int reader = options & 3;
	const int scriptIndex = ((options >> kScriptFieldFuzzScriptShift) & 15) % kScriptFieldFuzzScriptCount;
	const unsigned char* cursor = data + 1;
	const unsigned char* end = data + size;
	TypeTree storedTree;
	if ((options & kScriptFieldFuzzStoredTree) != 0 && !ReadTypeTree(storedTree, cursor, end, kScriptFieldFuzzTreeVersion, false))
		return 0;
	const TypeTree& tree = (options & kScriptFieldFuzzStoredTree) != 0 ? storedTree : gScriptTrees[static_cast<size_t>(scriptIndex)];

	std::vector<UInt8> bytes(cursor, end);

	MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(ClassID::kMonoBehaviour));
	behaviour->SetScript(PPtr<MonoScript>::FromInstanceID(ScriptFieldFuzzScriptID(scriptIndex)));
	const int instanceID = behaviour->GetInstanceID();
	if (reader == kScriptFieldFuzzSafe || reader == kScriptFieldFuzzSafeSwapped)
		SafeReadObject(*behaviour, tree, bytes, reader == kScriptFieldFuzzSafeSwapped);
	else
		StreamedReadObject(*behaviour, bytes, reader != kScriptFieldFuzzStreamed);

	// A script's constructor may have destroyed the component.
	if (Object::IDToPointer(instanceID) == behaviour)
	{
		std::vector<unsigned char> written;
		WriteObjectToVector(*behaviour, &written, 0);
		RemapPPtrTransfer remap(0);
		KeepIDs keep;
		remap.SetGenerateIDFunctor(&keep);
		behaviour->VirtualRedirectTransfer(remap);
		TypeTree current;
		GenerateTypeTree(*behaviour, &current, 0);
		if (scriptIndex == kScriptFieldFuzzSkinScript)
			DrawSkinStyles(*behaviour);
		DestroyObject(behaviour);
	}
	return 0;
}
