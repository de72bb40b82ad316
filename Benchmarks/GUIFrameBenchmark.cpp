// One GUI frame of a 320 x 480 screen of 24 labels and 24 buttons drawn by
// one script's "OnGUI" (VorlanTests.GUIBenchmarkScript) with the built-in
// skin: no queued input, so the GUI manager's repaint runs the layout pass
// and the repaint pass through the script host; then a wait until GL has
// drawn it, on the shell's headless surface.
//
// The reference, in the same binary, draws the same 48 native styles,
// rectangles and texts by direct calls of the native style drawing inside
// one clip, then waits for GL the same way.
//
// Before timing, the GUI frame is checked once warm: it must make no native
// heap allocation, and its managed allocations must equal those of the same
// frame with a script whose "OnGUI" is empty (the per-pass Event objects).
// The same screen with one window over it (VorlanTests.
// GUIWindowBenchmarkScript) may allocate more managed bytes only by what a
// window's layout event makes anew: its layout cache's two fresh groups and
// the two size options of its rectangle.
// A failed check reports an error, which fails the program's test run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/LinuxPlayer/ClassGroups.h"
#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/GLContext.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TimeSinceStartup.h"
#include "Tests/AllocationCounting.h"

namespace
{
const int kRows = 24;

ManualStartupClock gClock;

struct Screen
{
	int benchmarkScript = 0; // the game object of the 48 controls
	int emptyScript = 0;     // the game object of the empty "OnGUI"
	int windowScript = 0;    // the game object of the 48 controls and a window
	MonoMethod* makeWindowLayout = nullptr;
	GUIStyle* label = nullptr;
	GUIStyle* button = nullptr;
	std::vector<std::u16string> labels;
	std::vector<std::u16string> buttons;
	MonoMethod* allocatedBytes = nullptr;
};

MonoScript* ScriptOf(MonoManager& manager, const char* className)
{
	if (MonoScript* script = manager.FindRuntimeScript(className))
		return script;
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	script->Reset();
	script->Init("", 0, className, "VorlanTests.dll", false);
	script->SetName(className);
	manager.m_Scripts.insert(PPtr<MonoScript>(script));
	script->Rebuild(manager);
	return script;
}

// A game object with the script; its instance ID.
int AddScriptObject(MonoManager& manager, const char* className)
{
	Vorlan::GameObject* go = CreateGameObject(className, "Transform", nullptr);
	AddComponent(*go, ClassID::kMonoBehaviour, ScriptOf(manager, className), nullptr);
	return go->GetInstanceID();
}

void SetActive(int gameObject, bool active)
{
	if (Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::IDToPointer(gameObject)))
	{
		if (active)
			go->Activate();
		else
			go->Deactivate(Vorlan::kNormalDeactivate);
	}
}

GUIStyle* NativeStyle(MonoObject* skin, const char* field)
{
	MonoObject* style = nullptr;
	if (MonoClassField* found = skin != nullptr ? mono_class_get_field_from_name(mono_object_get_class(skin), field) : nullptr)
		mono_field_get_value(skin, found, &style);
	return style != nullptr ? GetHandleNativePointer<GUIStyle>(style) : nullptr;
}

std::u16string Text(const std::string& prefix, int number)
{
	const std::string text = prefix + std::to_string(number);
	return std::u16string(text.begin(), text.end());
}

Screen& GetScreen()
{
	static Screen screen;
	static const bool started = [] {
		Service<StartupClock>::Install(&gClock);
		RegisterAllClasses();
		RegisterShellServices();
		RegisterMonoModules();
		SetShellWindowed(false);
		const std::string data = VORLAN_SCRIPT_TEST_DATA;
		SetPreferencesPath(AppendPathName(DeleteLastPathNameComponent(data), "benchmark-preferences"));
		VorlanInitApplication(DeleteLastPathNameComponent(data).c_str(), data.c_str());
		MonoManager& manager = GetMonoManager();
		screen.emptyScript = AddScriptObject(manager, "GUIEmptyScript");
		SetActive(screen.emptyScript, false);
		screen.windowScript = AddScriptObject(manager, "GUIWindowBenchmarkScript");
		SetActive(screen.windowScript, false);
		screen.benchmarkScript = AddScriptObject(manager, "GUIBenchmarkScript");
		MonoClass* windowClass = ScriptOf(manager, "GUIWindowBenchmarkScript")->GetClass();
		screen.makeWindowLayout = windowClass != nullptr ? mono_class_get_method_from_name(windowClass, "MakeWindowLayout", 0) : nullptr;
		// The skin's native label and button styles, as the script draws them.
		MonoClass* utility = manager.GetMonoClass("GUIUtility", kEngineNameSpace);
		MonoMethod* builtinSkin = utility != nullptr ? mono_class_get_method_from_name(utility, "GetBuiltinSkin", 1) : nullptr;
		int mode = 0;
		void* arguments[] = {&mode};
		MonoObject* skin = builtinSkin != nullptr ? mono_runtime_invoke(builtinSkin, nullptr, arguments, nullptr) : nullptr;
		screen.label = NativeStyle(skin, "m_Label");
		screen.button = NativeStyle(skin, "m_Button");
		for (int i = 0; i < kRows; ++i)
		{
			screen.labels.push_back(Text("Label ", i + 1));
			screen.buttons.push_back(Text("Button ", i + 1));
		}
		MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
		screen.allocatedBytes = gc != nullptr ? mono_class_get_method_from_name(gc, "GetAllocatedBytesForCurrentThread", 0) : nullptr;
		return true;
	}();
	(void)started;
	return screen;
}

long long ManagedBytes(const Screen& screen)
{
	MonoObject* boxed = mono_runtime_invoke(screen.allocatedBytes, nullptr, nullptr, nullptr);
	return boxed != nullptr ? *static_cast<long long*>(mono_object_unbox(boxed)) : -1;
}

// The managed bytes and native allocations of one GUI frame, warm.
void MeasureFrame(const Screen& screen, long long* managed, long* native)
{
	for (int i = 0; i < 5; ++i)
		GetGUIManager().Repaint();
	const long long before = ManagedBytes(screen);
	BeginCountingAllocations();
	GetGUIManager().Repaint();
	*native = EndCountingAllocations();
	*managed = ManagedBytes(screen) - before;
}

void BM_GUIFrame(benchmark::State& state)
{
	Screen& screen = GetScreen();
	if (screen.allocatedBytes == nullptr)
	{
		state.SkipWithError("System.GC.GetAllocatedBytesForCurrentThread is missing");
		return;
	}
	// The empty script's frame, then the controls' frame.
	SetActive(screen.benchmarkScript, false);
	SetActive(screen.emptyScript, true);
	long long emptyBytes = 0;
	long emptyNative = 0;
	MeasureFrame(screen, &emptyBytes, &emptyNative);
	SetActive(screen.emptyScript, false);
	SetActive(screen.benchmarkScript, true);
	long long bytes = 0;
	long native = 0;
	MeasureFrame(screen, &bytes, &native);
	state.counters["native_allocations"] = static_cast<double>(native);
	state.counters["managed_bytes"] = static_cast<double>(bytes);
	state.counters["empty_managed_bytes"] = static_cast<double>(emptyBytes);
	if (native != 0 || bytes != emptyBytes)
	{
		static std::string message;
		message = "the warm GUI frame allocates more than the empty script's: " + std::to_string(native) + " native allocations, " + std::to_string(bytes) +
			" managed bytes against " + std::to_string(emptyBytes) + " (native " + std::to_string(emptyNative) + ")";
		state.SkipWithError(message.c_str());
		return;
	}
	// The same screen with a window: only the window's fresh layout parts more.
	SetActive(screen.benchmarkScript, false);
	SetActive(screen.windowScript, true);
	long long windowBytes = 0;
	long windowNative = 0;
	MeasureFrame(screen, &windowBytes, &windowNative);
	SetActive(screen.windowScript, false);
	SetActive(screen.benchmarkScript, true);
	long long allowance = -1;
	if (screen.makeWindowLayout != nullptr)
	{
		mono_runtime_invoke(screen.makeWindowLayout, nullptr, nullptr, nullptr);
		const long long before = ManagedBytes(screen);
		mono_runtime_invoke(screen.makeWindowLayout, nullptr, nullptr, nullptr);
		allowance = ManagedBytes(screen) - before;
	}
	state.counters["window_managed_bytes"] = static_cast<double>(windowBytes);
	state.counters["window_layout_bytes"] = static_cast<double>(allowance);
	if (allowance < 0 || windowNative != 0 || windowBytes > bytes + allowance)
	{
		static std::string message;
		message = "the warm GUI frame with a window allocates more than its layout parts: " + std::to_string(windowNative) + " native allocations, " +
			std::to_string(windowBytes) + " managed bytes against " + std::to_string(bytes) + " + " + std::to_string(allowance);
		state.SkipWithError(message.c_str());
		return;
	}
	glFinish();
	for (auto _ : state)
	{
		GetGUIManager().Repaint();
		glFinish();
	}
}
BENCHMARK(BM_GUIFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same 48 styles, rectangles and texts by direct native drawing.
void BM_GUIFrameReference(benchmark::State& state)
{
	Screen& screen = GetScreen();
	if (screen.label == nullptr || screen.button == nullptr)
	{
		state.SkipWithError("the built-in skin's styles are missing");
		return;
	}
	InputEvent repaint;
	repaint.EmptyRepaintEvent();
	GetGUIManager().Repaint();
	glFinish();
	for (auto _ : state)
	{
		InputEvent event = repaint;
		GUIClip::Begin(event, InputEvent::repaint);
		for (int i = 0; i < kRows; ++i)
		{
			const float y = 8.0F + static_cast<float>(i) * 19.0F;
			const std::u16string& label = screen.labels[static_cast<size_t>(i)];
			const std::u16string& button = screen.buttons[static_cast<size_t>(i)];
			screen.label->Draw(Rectf(10.0F, y, 140.0F, 18.0F), UTF16String(reinterpret_cast<const UInt16*>(label.data()), static_cast<int>(label.size())), nullptr,
				false, false, false, false);
			screen.button->Draw(Rectf(170.0F, y, 140.0F, 18.0F), UTF16String(reinterpret_cast<const UInt16*>(button.data()), static_cast<int>(button.size())), nullptr,
				false, false, false, false);
		}
		GUIClip::End(InputEvent::repaint);
		glFinish();
	}
}
BENCHMARK(BM_GUIFrameReference)->UseRealTime()->Unit(benchmark::kMicrosecond);
}
