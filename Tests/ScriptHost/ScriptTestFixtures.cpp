#include "Tests/ScriptHost/ScriptTestFixtures.h"

#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <mono/metadata/loader.h>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "PlatformDependent/LinuxPlayer/InputScript.h"
#include "PlatformDependent/LinuxPlayer/ShellTouches.h"
#include "PlatformDependent/LinuxPlayer/PreferencesFile.h"
#include "Runtime/Audio/AudioOutput.h"
#include "Runtime/Export/Generated/BindingConventions.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Input/InputInterface.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreferencesStore.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LoopbackHttpServer.h"
#include "Tests/ScriptHost/AnimationTestFixtures.h"
#include "Tests/ScriptHost/GUITestFixtures.h"
#include "Tests/ScriptHost/RenderingTestFixtures.h"

namespace
{
int CreateEngineObject(MonoString* className)
{
	const int classID = Object::StringToClassID(MonoStringToCpp(className));
	Object* object = classID != -1 ? Object::Produce(classID) : nullptr;
	if (object == nullptr)
	{
		RaiseMonoException("No engine class " + MonoStringToCpp(className));
		return 0;
	}
	return object->GetInstanceID();
}

void DestroyEngineObject(int instanceID)
{
	DestroyObject(Object::IDToPointer(instanceID));
}

MonoObject* WrapperOf(int instanceID)
{
	return ObjectToMonoObjectImpl(Object::IDToPointer(instanceID));
}

void CollectGarbage()
{
	CollectMonoGarbage();
}

// Counts its destruction: proof that the binding's frame was left normally.
std::atomic<int> gDestroyedGuards{0};
struct Guard
{
	~Guard() { ++gDestroyedGuards; }
};

void RaiseWithLocals(MonoString* message)
{
	Guard guard;
	const std::string text = "Raised by a binding: " + MonoStringToCpp(message);
	RaiseMonoException(text);
}

int DestroyedGuards()
{
	return gDestroyedGuards;
}

void RaiseNull()
{
	RaiseNullException(static_cast<MonoObject*>(nullptr));
}

void RaiseOutOfRange(MonoString* message)
{
	const std::string text = MonoStringToCpp(message);
	RaiseOutOfRangeException(text);
}

std::atomic<int> gQueuedCalls{0};
std::atomic<int> gQueuedCallsRun{0};
std::atomic<int> gQueuedCallsRunOffMainThread{0};

void RecordQueuedCall(void*)
{
	++gQueuedCallsRun;
	if (!IsMainThread())
		++gQueuedCallsRunOffMainThread;
}

void QueueFromFinalizer()
{
	++gQueuedCalls;
	RunOnMainThread(&RecordQueuedCall, nullptr);
}

int QueuedCallsPending()
{
	return gQueuedCalls - gQueuedCallsRun;
}

int QueuedCallsRun()
{
	return gQueuedCallsRun;
}

int QueuedCallsRunOffMainThread()
{
	return gQueuedCallsRunOffMainThread;
}

// Recorded input played into RunFrames' ticks (the first tick after
// PlayInputScripts is tick 1), as the shell plays --touch-script and
// --accelerometer-script.
std::unique_ptr<InputScript> gInputScript;
int gInputScriptTick = 0;

void DeliverRecordedInput()
{
	if (gInputScript != nullptr)
		gInputScript->DeliverBeforeTick(++gInputScriptTick);
}

// The sound of the frames run, rendered and dropped, as the headless shell
// does: a voice ends when the mix has played it.
AudioMixRecorder gMix;

void RunFrames(int count)
{
	for (int i = 0; i < count; ++i)
	{
		GetScriptTestClock().Advance(1.0 / 60.0);
		DeliverRecordedInput();
		VorlanInputProcess();
		VorlanPlayerLoop();
		if (const TimeManager* time = GetTimeManager())
			gMix.AdvanceTo(time->GetCurTime());
	}
}

// Gives the game object a tag number, registered or not.
void SetTagNumber(int instanceID, int tag)
{
	Object* object = Object::IDToPointer(instanceID);
	if (object != nullptr && object->IsDerivedFrom(ClassID::kGameObject))
		static_cast<Vorlan::GameObject*>(object)->SetTag(static_cast<unsigned long>(tag));
}

// Script components and the script API services.

// Raises for a wrapper whose object is gone, as a binding does.
template<class T>
T* Required(MonoObject* wrapper)
{
	T* object = EngineObject<T>(wrapper);
	if (object == nullptr)
		RaiseNullException(wrapper);
	return object;
}

// The assembly whose tests run (SetScriptTestAssembly).
std::string gTestAssembly = "VorlanTests.dll";

// A script asset for a class of the test assembly (global namespace), listed
// by the script host's manager and resolved; the one listed already when
// there is one.
void RegisterScript(MonoString* className)
{
	MonoManager& manager = GetMonoManager();
	const std::string name = MonoStringToCpp(className);
	if (manager.FindRuntimeScript(name) != nullptr)
		return;
	MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
	script->Reset();
	script->Init("", 0, name, gTestAssembly, false);
	script->SetName(name);
	manager.m_Scripts.insert(PPtr<MonoScript>(script));
	script->Rebuild(manager);
}

MonoObject* CreateGameObject(MonoString* name)
{
	return ObjectToMonoObjectImpl(MonoCreateGameObject(name));
}

MonoObject* AddComponent(MonoObject* go, MonoString* className)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr ? MonoAddComponent(*object, className) : nullptr;
}

MonoObject* GetComponent(MonoObject* go, MonoObject* type)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr ? MonoGetComponentImplementation(*object, type, false) : nullptr;
}

MonoObject* GetComponentByName(MonoObject* go, MonoString* name)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr ? MonoGetComponentImplementation(*object, MonoStringToCpp(name)) : nullptr;
}

MonoArray* GetComponents(MonoObject* go, MonoObject* type)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr ? MonoGetComponentsImplementation(*object, type) : nullptr;
}

MonoArray* FindObjectsOfTypeFixture(MonoObject* type, int mode)
{
	return FindObjectsOfType(type, static_cast<FindMode>(mode));
}

MonoBoolean SendMessageFixture(MonoObject* go, MonoString* name, MonoObject* value)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr && SendMonoMessage(*object, name, value, 0) ? 1 : 0;
}

MonoBoolean SendMessageUpwardsFixture(MonoObject* go, MonoString* name, MonoObject* value)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr && SendMonoMessageUpwards(*object, name, value, 0) ? 1 : 0;
}

MonoBoolean BroadcastMessageFixture(MonoObject* go, MonoString* name, MonoObject* value)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	return object != nullptr && BroadcastMonoMessage(*object, name, value, 0) ? 1 : 0;
}

void InvokeFixture(MonoObject* behaviour, MonoString* name, float time, float repeatRate)
{
	if (MonoBehaviour* script = Required<MonoBehaviour>(behaviour))
		InvokeDelayed(*script, name, time, repeatRate);
}

MonoBoolean IsInvokingFixture(MonoObject* behaviour, MonoString* name)
{
	MonoBehaviour* script = Required<MonoBehaviour>(behaviour);
	if (script == nullptr)
		return 0;
	return (name != nullptr ? IsInvoking(*script, name) : IsInvoking(*script)) ? 1 : 0;
}

void CancelInvokeFixture(MonoObject* behaviour, MonoString* name)
{
	MonoBehaviour* script = Required<MonoBehaviour>(behaviour);
	if (script == nullptr)
		return;
	if (name != nullptr)
		CancelInvoke(*script, name);
	else
		CancelInvoke(*script);
}

void DestroyFixture(MonoObject* object, float delay)
{
	DestroyObjectMono(PPtr<Object>::FromInstanceID(WrapperInstanceIDOrZero(object)), delay);
}

void DestroyImmediateFixture(MonoObject* object)
{
	DestroyObjectMonoImmediate(PPtr<Object>::FromInstanceID(WrapperInstanceIDOrZero(object)), false);
}

MonoBoolean IsAlive(MonoObject* object)
{
	return CompareBaseObjects(object, nullptr) ? 0 : 1;
}

void SetEnabled(MonoObject* behaviour, MonoBoolean enabled)
{
	if (Behaviour* component = Required<Behaviour>(behaviour))
		component->SetEnabled(enabled != 0);
}

MonoBoolean GetEnabled(MonoObject* behaviour)
{
	Behaviour* component = Required<Behaviour>(behaviour);
	return component != nullptr && component->GetEnabled() ? 1 : 0;
}

void SetActive(MonoObject* go, MonoBoolean active)
{
	Vorlan::GameObject* object = Required<Vorlan::GameObject>(go);
	if (object == nullptr)
		return;
	if (active != 0)
		object->Activate();
	else
		object->Deactivate(Vorlan::kNormalDeactivate);
}

void SetParent(MonoObject* child, MonoObject* parent)
{
	Vorlan::GameObject* childObject = Required<Vorlan::GameObject>(child);
	Vorlan::GameObject* parentObject = parent != nullptr ? Required<Vorlan::GameObject>(parent) : nullptr;
	if (childObject == nullptr || (parent != nullptr && parentObject == nullptr))
		return;
	Transform* transform = static_cast<Transform*>(childObject->QueryComponentImplementation(ClassID::kTransform));
	Transform* parentTransform = parentObject != nullptr ? static_cast<Transform*>(parentObject->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	if (transform != nullptr)
		transform->SetParent(parentTransform, 1);
}

// Marks an object as one that belongs to a file (an asset), or not.
void SetPersistent(MonoObject* object, MonoBoolean persistent)
{
	if (Object* engineObject = Required<Object>(object))
		engineObject->SetIsPersistent(persistent != 0);
}

int FixedStepsInLastFrame()
{
	return GetFrameStats()->fixedStepCount;
}

// The console output of a stretch of a test: standard output goes to a
// temporary file until the capture ends.
FILE* gCaptureFile = nullptr;
int gSavedStdout = -1;

void BeginConsoleCapture()
{
	if (gCaptureFile != nullptr)
		return;
	fflush(stdout);
	gCaptureFile = tmpfile();
	if (gCaptureFile == nullptr)
		return;
	gSavedStdout = dup(fileno(stdout));
	dup2(fileno(gCaptureFile), fileno(stdout));
}

MonoString* EndConsoleCapture()
{
	if (gCaptureFile == nullptr)
		return MonoStringNew("");
	fflush(stdout);
	dup2(gSavedStdout, fileno(stdout));
	close(gSavedStdout);
	gSavedStdout = -1;
	std::string text;
	rewind(gCaptureFile);
	char buffer[4096];
	size_t read;
	while ((read = fread(buffer, 1, sizeof(buffer), gCaptureFile)) > 0)
		text.append(buffer, read);
	fclose(gCaptureFile);
	gCaptureFile = nullptr;
	// Shown as well, for the test run's own log.
	printf_console("%s", text.c_str());
	return MonoStringNew(text);
}

// Coroutines.

int LiveCoroutines()
{
	return Coroutine::GetLiveCount();
}

int ActiveCoroutines(MonoObject* behaviour)
{
	MonoBehaviour* script = Required<MonoBehaviour>(behaviour);
	if (script == nullptr)
		return 0;
	int count = 0;
	for (List::iterator it = script->GetActiveCoroutines().begin(); it != script->GetActiveCoroutines().end(); ++it)
		++count;
	return count;
}

// Downloads from a loopback server started on first use: "/held" answers
// once the test releases the held responses, every other path at once.
std::unique_ptr<LoopbackHttpServer> gServer;
std::atomic<bool> gResponsesHeld{false};

void AddWebDownloadHandlers(LoopbackHttpServer& server);

LoopbackHttpServer& Server()
{
	if (gServer == nullptr)
	{
		gServer.reset(new LoopbackHttpServer());
		AddWebDownloadHandlers(*gServer);
		gServer->Handle("/held", [](const LoopbackHttpServer::Request&, LoopbackHttpServer::Connection& connection) {
			if (connection.WaitUntil([] { return !gResponsesHeld.load(); }))
				connection.Send(LoopbackHttpServer::Response(200, "held"));
		});
		gServer->Handle("/now", [](const LoopbackHttpServer::Request&, LoopbackHttpServer::Connection& connection) {
			connection.Send(LoopbackHttpServer::Response(200, "now"));
		});
	}
	return *gServer;
}

void HoldResponses(MonoBoolean held)
{
	gResponsesHeld = held != 0;
}

WWW* DownloadOf(MonoObject* www)
{
	return www != nullptr ? GetHandleNativePointer<WWW>(www) : nullptr;
}

// A managed WWW holding a new request for the path of the loopback server
// (one reference, dropped by ReleaseDownload).
MonoObject* CreateDownload(MonoString* path)
{
	MonoObject* www = GetMonoManager().CreateInstance("WWW", kEngineNameSpace);
	if (www == nullptr)
		return nullptr;
	WWW* request = WWW::Create(Server().Url(MonoStringToCpp(path)), nullptr, -1, WWWHeaders());
	request->Retain();
	SetHandleNativePointer(www, request);
	return www;
}

void WaitForDownload(MonoObject* www)
{
	if (WWW* request = DownloadOf(www))
		request->BlockUntilDone();
}

void ReleaseDownload(MonoObject* www)
{
	WWW* request = DownloadOf(www);
	if (request == nullptr)
		return;
	SetHandleNativePointer(www, nullptr);
	request->Release();
}

int LiveDownloads()
{
	return WWW::GetLiveRequestCount();
}

// The web download bindings' server: well-behaved and misbehaving responses,
// a picture and a web stream holding an asset bundle.

const char* const kBundlePoemPath = "texts/poem";
const char* const kBundlePoem = "Roses are red, the stream is done.";

std::string HeadWithLength(size_t length)
{
	return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

// A PNG picture of 4 x 2 pixels.
std::string MakePicture()
{
	Image image(4, 2, kTexFormatRGBA32);
	image.ClearImage(ColorRGBA32(200, 40, 10, 255));
	std::vector<UInt8> bytes;
	ConvertImageToPNGBuffer(image, bytes);
	return std::string(bytes.begin(), bytes.end());
}

// A web stream of one file, "CAB-main": the bundle (file ID 1) listing the
// text asset (file ID 2) under kBundlePoemPath. Main thread: the objects are
// made, written and destroyed again.
std::string MakeBundleStream()
{
	TextAsset* poem = static_cast<TextAsset*>(Object::Produce(ClassID::kTextAsset));
	poem->SetName("Poem");
	poem->SetScript(kBundlePoem);
	AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
	bundle->SetName("bundle");
	AssetBundle::AssetInfo info;
	info.asset = poem;
	bundle->m_Container.insert({kBundlePoemPath, info});
	const int poemID = poem->GetInstanceID();
	const int bundleID = bundle->GetInstanceID();
	SerializedFileWriter writer("CAB-main");
	writer.SetReferenceResolver([&](int instanceID, std::string* path, int* fileID) {
		*path = "CAB-main";
		*fileID = instanceID == bundleID ? 1 : instanceID == poemID ? 2 : 0;
		return *fileID != 0;
	});
	std::vector<UInt8> file;
	std::vector<UInt8> stream;
	VorlanWebStreamWriter streamWriter;
	const bool written = writer.AddObject(*bundle, 1) && writer.AddObject(*poem, 2) && writer.WriteToMemory(&file);
	DestroyObject(bundle);
	DestroyObject(poem);
	if (!written)
		return std::string();
	streamWriter.AddFile("CAB-main", file);
	if (!streamWriter.WriteToMemory(&stream))
		return std::string();
	return std::string(stream.begin(), stream.end());
}

// Attempts seen per request target (path with query) of "/drop-once".
std::mutex gAttemptsMutex;
std::map<std::string, int> gAttempts;

void AddWebDownloadHandlers(LoopbackHttpServer& server)
{
	typedef LoopbackHttpServer::Request Request;
	typedef LoopbackHttpServer::Connection Connection;
	// The method, each header line as received, an empty line, the body.
	server.Handle("/echo", [](const Request& request, Connection& connection) {
		std::string echo = request.method + "\n";
		for (const auto& header : request.headers)
			echo += header.first + ": " + header.second + "\n";
		connection.Send(LoopbackHttpServer::Response(200, echo + "\n" + request.body));
	});
	// Drops the first attempt of each target after half the body.
	server.Handle("/drop-once", [](const Request& request, Connection& connection) {
		int attempt;
		{
			std::lock_guard<std::mutex> lock(gAttemptsMutex);
			attempt = ++gAttempts[request.target];
		}
		if (attempt == 1)
			connection.Send(HeadWithLength(10) + "ABCDE");
		else
			connection.Send(LoopbackHttpServer::Response(200, "0123456789"));
	});
	// One byte of twenty, the rest once responses are no longer held.
	server.Handle("/drip", [](const Request&, Connection& connection) {
		if (connection.Send(HeadWithLength(20) + "d") && connection.WaitUntil([] { return !gResponsesHeld.load(); }))
			connection.Send(std::string(19, 'd'));
	});
	// Forty bytes of a hundred promised, then the connection closes (once
	// responses are no longer held).
	server.Handle("/truncated", [](const Request&, Connection& connection) {
		if (connection.Send(HeadWithLength(100) + std::string(40, 't')))
			connection.WaitUntil([] { return !gResponsesHeld.load(); });
	});
	// No length and no end.
	server.Handle("/endless", [](const Request&, Connection& connection) {
		const std::string chunk(65536, 'e');
		if (connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"))
		{
			while (connection.Send(chunk))
			{
			}
		}
	});
	server.Handle("/loop", [&server](const Request&, Connection& connection) {
		connection.Send(LoopbackHttpServer::Response(302, "", "Location: " + server.Url("/loop") + "\r\n"));
	});
	const std::string picture = MakePicture();
	server.Handle("/picture", [picture](const Request&, Connection& connection) {
		connection.Send(LoopbackHttpServer::Response(200, picture));
	});
	const std::string bundle = MakeBundleStream();
	server.Handle("/bundle", [bundle](const Request&, Connection& connection) {
		connection.Send(LoopbackHttpServer::Response(200, bundle));
	});
	// The whole web stream of "/bundle" as the first bytes of a body 100
	// bytes longer; the connection is then held open while responses are
	// held, or dripped a byte every 50 ms.
	server.Handle("/bundle-then-held", [bundle](const Request&, Connection& connection) {
		if (connection.Send(HeadWithLength(bundle.size() + 100) + bundle))
			connection.WaitUntil([] { return !gResponsesHeld.load(); });
	});
	server.Handle("/bundle-then-dripping", [bundle](const Request&, Connection& connection) {
		if (!connection.Send(HeadWithLength(bundle.size() + 100) + bundle))
			return;
		for (int i = 0; i < 100 && gResponsesHeld.load(); i++)
		{
			if (!connection.Sleep(0.05) || !connection.Send("x"))
				return;
		}
	});
}

MonoString* ServerUrl(MonoString* path)
{
	return MonoStringNew(Server().Url(MonoStringToCpp(path)));
}

int ServerRequests(MonoString* target)
{
	return Server().CountRequests(MonoStringToCpp(target));
}

void SetMaxDownloadSize(int bytes)
{
	WWW::SetMaxDownloadSize(bytes > 0 ? static_cast<size_t>(bytes) : WWW::kDefaultMaxDownloadSize);
}

void SetStallTimeout(double seconds)
{
	WWW::SetStallTimeout(seconds > 0.0 ? seconds : WWW::kDefaultStallTimeout);
}

MonoString* TextureSize(MonoObject* texture)
{
	Texture2D* object = Required<Texture2D>(texture);
	if (object == nullptr)
		return nullptr;
	return MonoStringNew(std::to_string(object->GetDataWidth()) + "x" + std::to_string(object->GetDataHeight()));
}

// The text of the bundle's text asset at the path; "<none>" when there is
// no such asset.
MonoString* BundleText(MonoObject* bundle, MonoString* path)
{
	AssetBundle* object = Required<AssetBundle>(bundle);
	if (object == nullptr)
		return nullptr;
	AssetBundle::range assets = object->GetPathRange(MonoStringToCpp(path));
	Object* asset = assets.first != assets.second ? static_cast<Object*>(assets.first->second.asset) : nullptr;
	if (asset == nullptr || !asset->IsDerivedFrom(ClassID::kTextAsset))
		return MonoStringNew("<none>");
	return MonoStringNew(static_cast<TextAsset*>(asset)->GetScript());
}

// Destroys the bundle with every object loaded from it and closes its files.
void UnloadBundle(MonoObject* bundle)
{
	if (AssetBundle* object = Required<AssetBundle>(bundle))
		UnloadAssetBundle(*object, true);
}

// Input, application and settings services.

// The key-name table's name of a key code ("" for none).
MonoString* KeyName(int key)
{
	return MonoStringNew(KeyToString(key));
}

// Holds the named key down or lets it go, as the window's keyboard would
// before the next frame (a key that goes down is down in that frame); false
// for a name the key-name table lacks.
MonoBoolean SetKeyHeld(MonoString* name, MonoBoolean held)
{
	const int key = StringToKey(MonoStringToCpp(name));
	InputManager* input = GetInputManager();
	if (key <= 0 || input == nullptr)
		return false;
	input->SetKeyState(key, held != 0);
	return true;
}

// Writes every change of the preferences store to its file, waiting for the
// writer; the file's path (empty when the store is not a file).
MonoString* SyncedPreferencesFile()
{
	PreferencesStore& store = Service<PreferencesStore>::Get();
	store.Sync();
	const PreferencesFile* file = dynamic_cast<const PreferencesFile*>(&store);
	return MonoStringNew(file != nullptr ? file->GetPath() : std::string());
}

// Loads a touch script and an accelerometer script (either path may be null
// or empty) with the shell's reader; the following RunFrames deliver them,
// tick by tick. Raises VorlanException with the reader's error for a script
// that cannot be played.
void PlayInputScripts(MonoString* touchScript, MonoString* accelerometerScript)
{
	gInputScript.reset();
	std::unique_ptr<InputScript> script(new InputScript());
	const std::string touches = MonoStringToCpp(touchScript);
	const std::string readings = MonoStringToCpp(accelerometerScript);
	std::string error;
	if ((!touches.empty() && !script->LoadTouchScript(touches, &error)) || (!readings.empty() && !script->LoadAccelerometerScript(readings, &error)))
	{
		RaiseMonoException(error);
		return;
	}
	script->SetClock(GetScriptTestClock().GetTimeSinceStartup(), 1.0 / 60.0);
	gInputScript = std::move(script);
	gInputScriptTick = 0;
}

// Ends the playback; the script's fingers still down leave the screen.
void StopInputScripts()
{
	gInputScript.reset();
}

// The fixtures' own fingers (TouchLandscape), as a device of their own in
// the shell's table of fingers, and those of them that are down.
const long long kFixtureTouchDevice = -3;
std::set<long long> gFixtureFingersDown;

// Puts a finger of the fixtures' own down at a point of the landscape screen
// (x along the long side, y up from the bottom edge), moves it there, lifts
// it there or cancels it (phase 0, 1, 3 or 4, as iPhoneTouchPhase numbers
// them), delivered before the next frame's input step. In landscape a
// screen point (x, y) is the window point (y, x). False when the finger's
// state refuses the event (down already, not down, another phase).
MonoBoolean TouchLandscape(int finger, int phase, float x, float y)
{
	ShellTouches& touches = GetShellTouches();
	ShellTouches::FingerKey key;
	key.device = kFixtureTouchDevice;
	key.finger = finger;
	const Vector2f window(y, x);
	const double now = GetScriptTestClock().GetTimeSinceStartup();
	bool delivered = false;
	switch (phase)
	{
	case iphone::kTouchBegan:
		delivered = touches.Began(key, window, 1, now);
		break;
	case iphone::kTouchMoved:
		delivered = touches.Moved(key, window, now);
		break;
	case iphone::kTouchEnded:
		delivered = touches.Ended(key, window, now);
		break;
	case iphone::kTouchCancelled:
		delivered = touches.Cancelled(key, now);
		break;
	default:
		break;
	}
	if (touches.IsDown(key))
		gFixtureFingersDown.insert(key.finger);
	else
		gFixtureFingersDown.erase(key.finger);
	return delivered;
}

// Cancels every finger of the fixtures' own that is still down.
void CancelFixtureTouches()
{
	const std::set<long long> down = gFixtureFingersDown;
	for (long long finger : down)
		TouchLandscape(static_cast<int>(finger), iphone::kTouchCancelled, 0.0F, 0.0F);
}

MonoBoolean QuitRequested()
{
	return TestHook<InputInterface>::Get().GetShouldQuit();
}

// Resources and asset bundles.

// Lists the asset in the resources under the path (as given: stored paths
// are lower case).
void AddResource(MonoString* path, MonoObject* asset)
{
	GetResourceManager().m_Container.insert(ResourceManager::Container::value_type(MonoStringToCpp(path), PPtr<Object>(ResolveWrapper(asset))));
}

// Removes every entry under the path.
void RemoveResources(MonoString* path)
{
	GetResourceManager().m_Container.erase(MonoStringToCpp(path));
}

// Replaces the text asset's text with the bytes, every one of them.
void SetTextAssetBytes(MonoObject* asset, MonoArray* bytes)
{
	TextAsset* text = EngineObject<TextAsset>(asset);
	if (text == nullptr || bytes == nullptr)
		return;
	text->SetScript(std::string(mono_array_addr(bytes, char, 0), mono_array_length(bytes)));
}

// A new asset bundle without a web stream, with that main asset.
MonoObject* CreateAssetBundle(MonoObject* mainAsset)
{
	AssetBundle* bundle = static_cast<AssetBundle*>(Object::Produce(ClassID::kAssetBundle));
	bundle->m_MainAsset.asset = PPtr<Object>(ResolveWrapper(mainAsset));
	return ObjectToMonoObjectImpl(bundle);
}

// Lists the asset in the bundle under the path (as given).
void AddBundleAsset(MonoObject* bundle, MonoString* path, MonoObject* asset)
{
	AssetBundle* found = EngineObject<AssetBundle>(bundle);
	if (found == nullptr)
		return;
	AssetBundle::AssetInfo info;
	info.asset = PPtr<Object>(ResolveWrapper(asset));
	found->m_Container.insert(AssetBundle::AssetMap::value_type(MonoStringToCpp(path), info));
}

// The assets that level loads must keep.

// A managed int[] of the IDs.
MonoArray* IntArray(const std::vector<int>& ids)
{
	return CreateStructArray(ids.data(), static_cast<int>(ids.size()), GetMonoManager().GetCommonClasses().systemInt32);
}

// The instance IDs of the shaders in the shader name map, in the map's
// order; 0 for an entry that no longer resolves.
MonoArray* NameMapShaderIDs()
{
	std::vector<int> ids;
	if (ScriptMapper* mapper = GetScriptMapperPtr())
	{
		for (const auto& entry : mapper->GetShaders().GetObjectToName())
			ids.push_back(static_cast<Shader*>(entry.first) != nullptr ? entry.first.GetInstanceID() : 0);
	}
	return IntArray(ids);
}

// The instance IDs of the script assets the script host lists that were read
// from a data file (run-time scripts, such as RegisterScript's, are left
// out), ascending; 0 for one that no longer resolves.
MonoArray* StoredScriptIDs()
{
	std::vector<int> ids;
	for (const PPtr<MonoScript>& script : GetMonoManager().m_Scripts)
	{
		if (script.GetInstanceID() > 0)
			ids.push_back(static_cast<MonoScript*>(script) != nullptr ? script.GetInstanceID() : 0);
	}
	return IntArray(ids);
}

// Follows every reference of the objects it is given, reading objects not in
// memory, and records each object reached once.
class ReachedObjects : public GenerateIDFunctor
{
public:
	long GenerateInstanceID(long instanceID, int) override
	{
		Object* object = PPtr<Object>::FromInstanceID(static_cast<int>(instanceID));
		if (object != nullptr && m_Reached.insert(static_cast<int>(instanceID)).second)
		{
			RemapPPtrTransfer transfer(0);
			transfer.SetGenerateIDFunctor(this);
			object->VirtualRedirectTransfer(transfer);
		}
		return instanceID;
	}

	std::set<int> m_Reached;
};

// The instance IDs of the assets (objects other than game objects and
// components) that the object reaches through its references and theirs,
// ascending; an asset not in memory is read from its file.
MonoArray* ReachedAssetIDs(MonoObject* root)
{
	Object* object = Required<Object>(root);
	if (object == nullptr)
		return nullptr;
	ReachedObjects walk;
	walk.GenerateInstanceID(object->GetInstanceID(), 0);
	std::vector<int> ids;
	for (int id : walk.m_Reached)
	{
		Object* found = Object::IDToPointer(id);
		if (found != nullptr && !found->IsDerivedFrom(ClassID::kGameObject) && !found->IsDerivedFrom(ClassID::kComponent))
			ids.push_back(id);
	}
	return IntArray(ids);
}

// Whether the player settings were changed since the last call.
MonoBoolean TakePlayerSettingsChanged()
{
	PlayerSettings* settings = GetPlayerSettings();
	if (settings == nullptr)
		return false;
	const bool changed = (settings->GetChangeTrackingBits() & 1) != 0;
	settings->SetChangeTrackingBits(settings->GetChangeTrackingBits() & ~1);
	return changed;
}

// Whether the engine object was marked changed since the last call.
MonoBoolean TakeChanged(MonoObject* target)
{
	Object* object = ResolveWrapper(target);
	if (object == nullptr)
		return false;
	const bool changed = (object->GetChangeTrackingBits() & 1) != 0;
	object->SetChangeTrackingBits(object->GetChangeTrackingBits() & ~1);
	return changed;
}

// The freeSpin value the engine holds in a hinge joint's motor.
int HingeMotorFreeSpin(MonoObject* target)
{
	Object* object = ResolveWrapper(target);
	return object && object->IsDerivedFrom(ClassID::kHingeJoint) ? static_cast<Vorlan::HingeJoint*>(object)->GetMotor().freeSpin : -1;
}

// The normal of side 0 of a joint's kit joint, in its body's frame; zero without one.
Vector3f JointKitNormal(MonoObject* target)
{
	Object* object = ResolveWrapper(target);
	NxJoint* kit = object && object->IsDerivedFrom(ClassID::kJoint) ? static_cast<Vorlan::Joint*>(object)->GetNxJoint() : nullptr;
	if (kit && kit->isD6Joint())
	{
		NxD6JointDesc desc;
		kit->isD6Joint()->saveToDesc(desc);
		return desc.localNormal[0];
	}
	if (kit && kit->isRevoluteJoint())
	{
		NxRevoluteJointDesc desc;
		kit->isRevoluteJoint()->saveToDesc(desc);
		return desc.localNormal[0];
	}
	return Vector3f(0.0f, 0.0f, 0.0f);
}

void Add(const char* method, const void* function)
{
	mono_add_internal_call((std::string("VorlanTests.Native::") + method).c_str(), function);
}
}

void RunScriptTestFrames(int count)
{
	RunFrames(count);
}

ManualStartupClock& GetScriptTestClock()
{
	static ManualStartupClock clock;
	return clock;
}

void RegisterScriptTestFixtures()
{
	// Downloads never wake a mobile link: nothing leaves the machine.
	WWW::SetWakeUpHost("", 0);
	Add("CreateEngineObject", reinterpret_cast<const void*>(&CreateEngineObject));
	Add("DestroyEngineObject", reinterpret_cast<const void*>(&DestroyEngineObject));
	Add("WrapperOf", reinterpret_cast<const void*>(&WrapperOf));
	Add("CollectGarbage", reinterpret_cast<const void*>(&CollectGarbage));
	Add("RaiseWithLocals", reinterpret_cast<const void*>(&RaiseWithLocals));
	Add("DestroyedGuards", reinterpret_cast<const void*>(&DestroyedGuards));
	Add("RaiseNull", reinterpret_cast<const void*>(&RaiseNull));
	Add("RaiseOutOfRange", reinterpret_cast<const void*>(&RaiseOutOfRange));
	Add("QueueFromFinalizer", reinterpret_cast<const void*>(&QueueFromFinalizer));
	Add("QueuedCallsPending", reinterpret_cast<const void*>(&QueuedCallsPending));
	Add("QueuedCallsRun", reinterpret_cast<const void*>(&QueuedCallsRun));
	Add("QueuedCallsRunOffMainThread", reinterpret_cast<const void*>(&QueuedCallsRunOffMainThread));
	Add("RunFrames", reinterpret_cast<const void*>(&RunFrames));
	Add("RegisterScript", reinterpret_cast<const void*>(&RegisterScript));
	Add("CreateGameObject", reinterpret_cast<const void*>(&CreateGameObject));
	Add("AddComponent", reinterpret_cast<const void*>(&AddComponent));
	Add("GetComponent", reinterpret_cast<const void*>(&GetComponent));
	Add("GetComponentByName", reinterpret_cast<const void*>(&GetComponentByName));
	Add("GetComponents", reinterpret_cast<const void*>(&GetComponents));
	Add("FindObjectsOfType", reinterpret_cast<const void*>(&FindObjectsOfTypeFixture));
	Add("SendMessage", reinterpret_cast<const void*>(&SendMessageFixture));
	Add("SendMessageUpwards", reinterpret_cast<const void*>(&SendMessageUpwardsFixture));
	Add("BroadcastMessage", reinterpret_cast<const void*>(&BroadcastMessageFixture));
	Add("Invoke", reinterpret_cast<const void*>(&InvokeFixture));
	Add("IsInvoking", reinterpret_cast<const void*>(&IsInvokingFixture));
	Add("CancelInvoke", reinterpret_cast<const void*>(&CancelInvokeFixture));
	Add("Destroy", reinterpret_cast<const void*>(&DestroyFixture));
	Add("DestroyImmediate", reinterpret_cast<const void*>(&DestroyImmediateFixture));
	Add("IsAlive", reinterpret_cast<const void*>(&IsAlive));
	Add("SetEnabled", reinterpret_cast<const void*>(&SetEnabled));
	Add("GetEnabled", reinterpret_cast<const void*>(&GetEnabled));
	Add("SetActive", reinterpret_cast<const void*>(&SetActive));
	Add("SetParent", reinterpret_cast<const void*>(&SetParent));
	Add("SetPersistent", reinterpret_cast<const void*>(&SetPersistent));
	Add("FixedStepsInLastFrame", reinterpret_cast<const void*>(&FixedStepsInLastFrame));
	Add("BeginConsoleCapture", reinterpret_cast<const void*>(&BeginConsoleCapture));
	Add("EndConsoleCapture", reinterpret_cast<const void*>(&EndConsoleCapture));
	Add("LiveCoroutines", reinterpret_cast<const void*>(&LiveCoroutines));
	Add("ActiveCoroutines", reinterpret_cast<const void*>(&ActiveCoroutines));
	Add("HoldResponses", reinterpret_cast<const void*>(&HoldResponses));
	Add("CreateDownload", reinterpret_cast<const void*>(&CreateDownload));
	Add("WaitForDownload", reinterpret_cast<const void*>(&WaitForDownload));
	Add("ReleaseDownload", reinterpret_cast<const void*>(&ReleaseDownload));
	Add("LiveDownloads", reinterpret_cast<const void*>(&LiveDownloads));
	Add("ServerUrl", reinterpret_cast<const void*>(&ServerUrl));
	Add("ServerRequests", reinterpret_cast<const void*>(&ServerRequests));
	Add("SetMaxDownloadSize", reinterpret_cast<const void*>(&SetMaxDownloadSize));
	Add("SetStallTimeout", reinterpret_cast<const void*>(&SetStallTimeout));
	Add("TextureSize", reinterpret_cast<const void*>(&TextureSize));
	Add("BundleText", reinterpret_cast<const void*>(&BundleText));
	Add("UnloadBundle", reinterpret_cast<const void*>(&UnloadBundle));
	Add("SetTagNumber", reinterpret_cast<const void*>(&SetTagNumber));
	Add("KeyName", reinterpret_cast<const void*>(&KeyName));
	Add("SetKeyHeld", reinterpret_cast<const void*>(&SetKeyHeld));
	Add("SyncedPreferencesFile", reinterpret_cast<const void*>(&SyncedPreferencesFile));
	Add("PlayInputScripts", reinterpret_cast<const void*>(&PlayInputScripts));
	Add("StopInputScripts", reinterpret_cast<const void*>(&StopInputScripts));
	Add("TouchLandscape", reinterpret_cast<const void*>(&TouchLandscape));
	Add("CancelFixtureTouches", reinterpret_cast<const void*>(&CancelFixtureTouches));
	Add("QuitRequested", reinterpret_cast<const void*>(&QuitRequested));
	Add("TakePlayerSettingsChanged", reinterpret_cast<const void*>(&TakePlayerSettingsChanged));
	Add("TakeChanged", reinterpret_cast<const void*>(&TakeChanged));
	Add("HingeMotorFreeSpin", reinterpret_cast<const void*>(&HingeMotorFreeSpin));
	Add("JointKitNormal", reinterpret_cast<const void*>(&JointKitNormal));
	Add("AddResource", reinterpret_cast<const void*>(&AddResource));
	Add("RemoveResources", reinterpret_cast<const void*>(&RemoveResources));
	Add("SetTextAssetBytes", reinterpret_cast<const void*>(&SetTextAssetBytes));
	Add("CreateAssetBundle", reinterpret_cast<const void*>(&CreateAssetBundle));
	Add("AddBundleAsset", reinterpret_cast<const void*>(&AddBundleAsset));
	Add("NameMapShaderIDs", reinterpret_cast<const void*>(&NameMapShaderIDs));
	Add("StoredScriptIDs", reinterpret_cast<const void*>(&StoredScriptIDs));
	Add("ReachedAssetIDs", reinterpret_cast<const void*>(&ReachedAssetIDs));
	RegisterRenderingTestFixtures();
	RegisterAnimationTestFixtures();
	RegisterGUITestFixtures();
}

void SetScriptTestAssembly(const std::string& assembly)
{
	gTestAssembly = assembly;
}

void ShutdownScriptTestFixtures()
{
	CancelFixtureTouches();
	gInputScript.reset();
	ShutdownRenderingTestFixtures();
	ShutdownAnimationTestFixtures();
	gResponsesHeld = false;
	gServer.reset();
	WWW::SetMaxDownloadSize(WWW::kDefaultMaxDownloadSize);
	WWW::SetStallTimeout(WWW::kDefaultStallTimeout);
}
