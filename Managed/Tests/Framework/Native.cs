using System;
using System.Runtime.CompilerServices;
using VorlanEngine;

namespace VorlanTests
{
	// The native fixtures of the engine host (Tests/ScriptHost/
	// ScriptTestFixtures.cpp).
	public static class Native
	{
		// A new engine object of the registered class; its instance ID.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int CreateEngineObject(string className);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void DestroyEngineObject(int instanceID);
		// The engine's wrapper of the live object of that instance ID.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static object WrapperOf(int instanceID);
		// A full collection of the managed heap, started by the engine.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void CollectGarbage();

		// Raises VorlanException("Raised by a binding: " + message) from a
		// binding that holds a std::string and a guard object; each guard
		// destroyed is counted.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseWithLocals(string message);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int DestroyedGuards();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseNull();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RaiseOutOfRange(string message);

		// Called by finalizers: hands a call to the main thread.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void QueueFromFinalizer();
		// Calls handed over and not yet run; calls run, and how many of them
		// ran off the main thread.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsPending();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsRun();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int QueuedCallsRunOffMainThread();

		// Runs player frames (input, then the player loop) on a clock that
		// advances 1/60 s per frame.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RunFrames(int count);
		// The fixed steps the last frame took.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int FixedStepsInLastFrame();

		// A script asset for a script class of this assembly (global
		// namespace), listed by the script host; nothing when listed already.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RegisterScript(string className);

		// The script API services, as the bindings reach them.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static GameObject CreateGameObject(string name);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Component AddComponent(GameObject go, string className);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Component GetComponent(GameObject go, Type type);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Component GetComponentByName(GameObject go, string name);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Component[] GetComponents(GameObject go, Type type);
		// mode 0: scene objects and assets, 1: active scene objects, 2: all.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static VorlanEngine.Object[] FindObjectsOfType(Type type, int mode);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool SendMessage(GameObject go, string name, object value);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool SendMessageUpwards(GameObject go, string name, object value);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool BroadcastMessage(GameObject go, string name, object value);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void Invoke(MonoBehaviour behaviour, string name, float time, float repeatRate);
		// A null name asks about (or cancels) every invoke of the behaviour.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool IsInvoking(MonoBehaviour behaviour, string name);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void CancelInvoke(MonoBehaviour behaviour, string name);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void Destroy(VorlanEngine.Object target, float delay);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void DestroyImmediate(VorlanEngine.Object target);
		// False for null and for an object that is gone.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool IsAlive(VorlanEngine.Object target);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetEnabled(Behaviour behaviour, bool enabled);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool GetEnabled(Behaviour behaviour);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetActive(GameObject go, bool active);
		// Parents keep world placements; null makes the child a root.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetParent(GameObject child, GameObject parent);

		// Marks an object as one that belongs to a file (an asset), or not;
		// a test unmarks what it marked before destroying it.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetPersistent(VorlanEngine.Object target, bool persistent);

		// Coroutine records that exist, and the records a script component
		// lists as running.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int LiveCoroutines();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int ActiveCoroutines(MonoBehaviour behaviour);

		// Downloads from a loopback server: "/held" answers only while
		// responses are not held, "/now" at once. A download holds its
		// request until ReleaseDownload.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void HoldResponses(bool held);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static WWW CreateDownload(string path);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void WaitForDownload(WWW www);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void ReleaseDownload(WWW www);
		// Requests that exist.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int LiveDownloads();
		// The loopback server's URL of a path (started on first use). Its paths
		// for the web download tests: "/echo" answers with the method, the
		// header lines received and, after an empty line, the body; "/drop-once"
		// drops the first request of each target (path and query) after 5 of
		// its 10 bytes, then answers "0123456789"; "/drip" sends 1 of 20 bytes,
		// the rest once responses are not held; "/truncated" promises 100 bytes,
		// sends 40 and closes once responses are not held; "/endless" never
		// ends; "/loop" redirects to itself; "/picture" is a 4 x 2 PNG picture;
		// "/bundle" a web stream whose asset bundle holds a text asset;
		// "/bundle-then-held" and "/bundle-then-dripping" send that stream as
		// the start of a body 100 bytes longer, then hold the connection open
		// while responses are held, or drip a byte every 50 ms while they are.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string ServerUrl(string path);
		// Requests received for exactly this target.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int ServerRequests(string target);
		// The byte cap of downloads started afterwards; 0 restores the default.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetMaxDownloadSize(int bytes);
		// The stall limit (seconds) of downloads started afterwards; 0
		// restores the default.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetStallTimeout(double seconds);
		// "<width>x<height>" of the texture's image.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string TextureSize(Texture2D texture);
		// The text of the bundle's text asset at the path, "<none>" without one.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string BundleText(AssetBundle bundle, string path);
		// Destroys the bundle and what was loaded from it.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void UnloadBundle(AssetBundle bundle);

		// Everything printed to the console in between, which is still
		// printed.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void BeginConsoleCapture();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string EndConsoleCapture();

		// Gives the game object of that instance ID a tag number, registered
		// or not.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetTagNumber(int instanceID, int tag);

		// Writes every change of the preferences to their file and gives
		// its path (empty when the preferences are kept elsewhere).
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string SyncedPreferencesFile();

		// The key-name table's name of a key code ("" for none).
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string KeyName(int key);
		// Holds the named key down (it goes down in the next frame) or lets
		// it go; false for a name the key table lacks.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool SetKeyHeld(string name, bool held);
		// Plays a touch script and an accelerometer script (either may be
		// null) into the following RunFrames, as the player plays
		// --touch-script and --accelerometer-script; the first frame is
		// tick 1. StopInputScripts ends the playback (fingers still down
		// leave the screen).
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void PlayInputScripts(string touchScript, string accelerometerScript);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void StopInputScripts();
		// A finger of the fixtures' own at a point of the landscape screen
		// (x along the long side, y up from the bottom edge): phase 0 puts it
		// down, 1 moves it, 3 lifts it, 4 cancels it (iPhoneTouchPhase),
		// delivered before the next frame. False when the finger's state
		// refuses the event. CancelFixtureTouches cancels those still down.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool TouchLandscape(int finger, int phase, float x, float y);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void CancelFixtureTouches();
		// Whether the player was asked to quit.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool QuitRequested();
		// Whether the player settings were changed since the last call.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool TakePlayerSettingsChanged();
		// Whether the engine object was marked changed since the last call.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool TakeChanged(VorlanEngine.Object target);

		// The freeSpin value the engine holds in a hinge joint's motor (-1 for another object).
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int HingeMotorFreeSpin(VorlanEngine.Object hinge);

		// The normal of side 0 of a joint's physics joint, in its body's frame; zero without one.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static VorlanEngine.Vector3 JointKitNormal(VorlanEngine.Object joint);

		// Lists the asset in the resources under the path, as given (stored
		// paths are lower case); RemoveResources removes every entry under
		// the path.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void AddResource(string path, VorlanEngine.Object asset);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void RemoveResources(string path);
		// Replaces the text asset's text with every one of the bytes.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetTextAssetBytes(TextAsset asset, byte[] bytes);
		// A new asset bundle without a web stream, with that main asset; its
		// assets listed under paths as given.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static AssetBundle CreateAssetBundle(VorlanEngine.Object mainAsset);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void AddBundleAsset(AssetBundle bundle, string path, VorlanEngine.Object asset);

		// What level loads must keep: the instance IDs of the shader name
		// map's shaders (in its order), of the script assets the script host
		// lists that were read from a data file (ascending), and of the
		// assets (neither game objects nor components) an object reaches
		// through its references (ascending). A shader or script that no
		// longer resolves is 0.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int[] NameMapShaderIDs();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int[] StoredScriptIDs();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int[] ReachedAssetIDs(VorlanEngine.Object root);

		// Rendering (Tests/ScriptHost/RenderingTestFixtures.cpp).
		// The camera's own ray through the screen point.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Ray ScreenPointToRay(Camera camera, float x, float y);
		// Takes a second reference to the block (as a queued draw would), the
		// held block's bytes of records and references (-1 without one), and
		// lets go of it.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void HoldPropertyBlock(MaterialPropertyBlock block);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int HeldPropertyBlockUsedSize();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int HeldPropertyBlockReferences();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void ReleaseHeldPropertyBlock();
		// The light's count of changes made from script.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int LightChangeCount(Light light);
		// A pixel of the last frame drawn (x, y from the bottom-left of the
		// screen, upright in landscape too); alpha -1 when it cannot be read.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Color ReadScreenPixel(int x, int y);
		// The renderer's own visible flag (whether it is drawn at all).
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool RendererShown(Renderer renderer);
		// Whether a world particle collider sends "OnParticleCollision".
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetParticleCollisionMessages(Component collider, bool send);
		// The particle emitters' generators back at a fresh process's state.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void ResetParticleRandom();
		// Read from GL itself: how many of its lights are switched on, and
		// the light model's ambient colour.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int EnabledGLLights();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Color GLAmbient();
		// The GL calls of the frames run in between, as text, one a line
		// ("glBindTexture(GL_TEXTURE_2D, 7)"; pointers show as "ptr"): the
		// device records each call, then makes it.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void BeginGLRecording();
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string EndGLRecording();
	
		// Animation (Tests/ScriptHost/AnimationTestFixtures.cpp).
		// A new enabled state of the clip at time start, owned by the game
		// object (which needs a Transform), updated once without moving (only
		// events exactly at start fire) and once by step seconds; its wrapped
		// time. The fixture holds a reference on it until ReleasePlayedStates.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static float PlayClip(GameObject go, AnimationClip clip, int wrapMode, float speed, float start, float step);
		// A new handle of the index-th state PlayClip made.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static AnimationState PlayedState(int index);
		// The number of live handles of the index-th state.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int PlayedStateHandles(int index);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void ReleasePlayedStates();
		// The Animation component's synced layers, ascending.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int[] SyncedLayers(Animation animation);

		// GUI (Tests/ScriptHost/GUITestFixtures.cpp).
		// Queues a GUI event (EventType number, position in GUI pixels from
		// the top left) to the GUI manager for the next frame's delivery.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void QueueGUIEvent(int type, float x, float y, int button, int keyCode, int character, int modifiers, int clickCount);
		// Queues a scroll-wheel event with the wheel's delta.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void QueueGUIScroll(float x, float y, float dx, float dy);
		// The tints native style drawing holds: 0 colour, 1 background, 2 content.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static Color NativeGUIColor(int which);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static bool NativeGUIEnabled();
		// How many GUI clips are open.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static int GUIClipDepth();
		// "" when the managed Event's fields lie at the native record's
		// offsets, else the first field that does not.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string EventLayoutMismatch();
		// The command name held by an event's record (null for none), and
		// giving it one.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void SetEventCommandName(Event evt, string name);
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static string EventCommandName(Event evt);
		// Takes a loaded asset out of memory, kept in its file.
		[MethodImpl(MethodImplOptions.InternalCall)]
		public extern static void UnloadAsset(VorlanEngine.Object asset);
	}
}
