/*
 * Tests the script API's native services through the ScriptComponentTest fixture, which compiles
 * test scripts, makes game objects and captures log output in m_Log. Each test acts, runs any
 * delayed calls it needs, and then checks the engine state and the exact logged messages with
 * their modes. The last test swaps in recording render-loop and GUI hooks to see which services a
 * script component joins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoExportUtility.h"

namespace
{
// Tests compare these whole against m_Log.Messages(), so the checks cover both the order and the
// count of logged messages.
typedef std::vector<std::string> Strings;

// Adds a way to run pending delayed calls, because DestroyObjectMono queues its work even for a
// delay of 0.
class MonoExportUtilityTest : public ScriptComponentTest
{
protected:
	// Runs the delayed calls of the frame pass (where destructions happen).
	static void RunFramePass()
	{
		// kInvokeMode queues calls for this pass too, so a destruction that is due runs here.
		GetDelayedCallManager()->Update(DelayedCallManager::kPassFrame);
	}
};

TEST_F(MonoExportUtilityTest, ScriptableObjectsAreMadeOnlyFromScriptsOfTheirKind)
{
	Script("PlayerScript");
	Script("AwakeAsset");
	// The script's static counter is read before and after creation; class init runs first so the
	// before value is the initialized one.
	MonoClassField* awakes = mono_class_get_field_from_name(TestClass("AwakeAsset"), "awakes");
	MonoVTable* vtable = mono_class_vtable(mono_domain_get(), TestClass("AwakeAsset"));
	mono_runtime_class_init(vtable);
	int before = 0;
	mono_field_static_get_value(vtable, awakes, &before);

	MonoBehaviour* asset = CreateScriptableObject("AwakeAsset");
	ASSERT_NE(nullptr, asset);
	m_Owned.push_back(asset->GetInstanceID());
	ASSERT_NE(nullptr, asset->GetInstance());
	EXPECT_EQ(TestClass("AwakeAsset"), mono_object_get_class(asset->GetInstance()));
	EXPECT_EQ(nullptr, asset->GetGameObjectPtr());
	int after = 0;
	mono_field_static_get_value(vtable, awakes, &after);
	EXPECT_EQ(before + 1, after); // woken at once: it belongs to no game object
	EXPECT_TRUE(IsActiveSceneObject(*asset));
	// The message is evaluated only when the check fails, which means at least one log exists.
	EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];

	// PlayerScript exists but has the wrong script kind, and NoSuchScript is not found at all;
	// each failure logs once, in call order.
	EXPECT_EQ(nullptr, CreateScriptableObject("PlayerScript"));
	EXPECT_EQ(nullptr, CreateScriptableObject("NoSuchScript"));
	EXPECT_EQ((Strings{
		"Instance of PlayerScript couldn't be created. The the script class needs to derive from ScriptableObject.",
		"Instance of NoSuchScript couldn't be created because there is no script with that name.",
	}), m_Log.Messages());
}

// A destroyed object's wrapper equals null; two live objects are equal only
// when they are the same object.
TEST_F(MonoExportUtilityTest, WrappersCompareByTheirObjects)
{
	Vorlan::GameObject& a = MakeGameObject("A");
	Vorlan::GameObject& b = MakeGameObject("B");
	MonoObject* wrapperA = ObjectToMonoObjectImpl(&a);
	MonoObject* wrapperB = ObjectToMonoObjectImpl(&b);
	EXPECT_FALSE(CompareBaseObjects(wrapperA, wrapperB));
	EXPECT_FALSE(CompareBaseObjects(wrapperA, nullptr));
	EXPECT_TRUE(CompareBaseObjects(wrapperA, wrapperA));
	EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
	// A second wrapper object of the same instance ID.
	MonoObject* copy = mono_object_new(mono_domain_get(), mono_object_get_class(wrapperA));
	SetWrapperInstanceID(copy, a.GetInstanceID());
	EXPECT_TRUE(CompareBaseObjects(wrapperA, copy));
	// Once B is gone its ID is no longer available, so its wrapper counts as null: it equals
	// nullptr but no longer equals live A.
	DestroyObject(&b);
	EXPECT_TRUE(CompareBaseObjects(wrapperB, nullptr));
	EXPECT_FALSE(CompareBaseObjects(wrapperA, wrapperB));
}

// A component that another one needs stays, and the refusal is logged.
TEST_F(MonoExportUtilityTest, AComponentThatAnotherNeedsIsKeptAndTheReasonLogged)
{
	Vorlan::GameObject& go = MakeGameObject("Body");
	std::string error;
	// The Rigidbody needs the Transform, so removing the Transform must be refused.
	ASSERT_NE(nullptr, AddComponent(go, ClassID::kRigidbody, nullptr, &error)) << error;
	Transform* transform = static_cast<Transform*>(go.QueryComponentImplementation(ClassID::kTransform));
	DestroyObjectMono(transform, 0.0F);
	EXPECT_EQ(transform, go.QueryComponentImplementation(ClassID::kTransform)); // not inside the call
	RunFramePass();
	EXPECT_EQ(transform, go.QueryComponentImplementation(ClassID::kTransform));
	// The removal's reason is appended to the fixed prefix and logged at kLog mode, not as an
	// error.
	EXPECT_EQ((Strings{"Can't remove component.\nCan't remove Transform because Rigidbody depend on it!"}), m_Log.Messages());
	EXPECT_EQ(kLog, m_Log.Logs()[0].mode);

	Vorlan::Component* body = go.QueryComponentImplementation(ClassID::kRigidbody);
	m_Log.Clear();
	// Nothing needs the Rigidbody, so it is removed and destroyed with no log.
	DestroyObjectMono(body, 0.0F);
	RunFramePass();
	EXPECT_EQ(nullptr, go.QueryComponentImplementation(ClassID::kRigidbody));
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(MonoExportUtilityTest, ImmediateDestructionIsRefusedDuringPhysicsCallbacks)
{
	Vorlan::GameObject& go = MakeGameObject("Kept");
	const int id = go.GetInstanceID();
	// The flag is set only around this call, so the second call below is not refused.
	SetDisableImmediateDestruction(true);
	DestroyObjectMonoImmediate(&go, false);
	SetDisableImmediateDestruction(false);
	EXPECT_EQ(&go, Object::IDToPointer(id));
	EXPECT_EQ((Strings{"Destroying object immediately is not permitted during physics trigger and contact callbacks. You must use Destroy instead."}), m_Log.Messages());
	EXPECT_EQ(kError, m_Log.Logs()[0].mode);

	DestroyObjectMonoImmediate(&go, false);
	EXPECT_EQ(nullptr, Object::IDToPointer(id));
	// A null pointer resolves to nothing and returns without logging.
	DestroyObjectMonoImmediate(PPtr<Object>(), false);
}

TEST_F(MonoExportUtilityTest, AComponentThatCannotBeAddedIsLoggedWithItsReason)
{
	Vorlan::GameObject& go = MakeGameObject("Holder");
	EXPECT_EQ(nullptr, MonoAddComponent(go, MonoStringNew("NoSuchClass")));
	// The game object already has a Transform, so adding another fails with AddComponent's reason.
	EXPECT_EQ(nullptr, MonoAddComponent(go, MonoStringNew("Transform")));
	EXPECT_EQ((Strings{
		"Can't add component because class 'NoSuchClass' doesn't exist!",
		"Can't add component 'Transform' to Holder because such a component is already added to the game object!",
	}), m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kLog, log.mode);

	Script("PlayerScript");
	MonoObject* added = MonoAddComponent(go, MonoStringNew("PlayerScript"));
	ASSERT_NE(nullptr, added);
	EXPECT_EQ(TestClass("PlayerScript"), mono_object_get_class(added));
	// The wrapper of a script component is its managed instance, so lookup by script name returns
	// the same object that the add returned.
	EXPECT_EQ(added, MonoGetComponentImplementation(go, "PlayerScript"));
}

// Render and GUI hooks: the services the script's methods call for.
struct RecordingRenderLoop : RenderLoopInterface
{
	// Records the queue and keeps the renderable, so the test can call back into it directly.
	void AddCameraRenderable(Renderable* renderable, int queue) override
	{
		events.push_back("AddCameraRenderable " + std::to_string(queue));
		last = renderable;
	}
	void RemoveCameraRenderable(Renderable*) override { events.push_back("RemoveCameraRenderable"); }
	void AddImageFilter(Vorlan::Component&, ImageFilter*) override { events.push_back("AddImageFilter"); }
	void RemoveImageFilter(Vorlan::Component&, ImageFilter*) override { events.push_back("RemoveImageFilter"); }
	Strings events;
	Renderable* last = nullptr;
};

struct RecordingGUI : GUIInterface
{
	void AddGUIScript(MonoBehaviour*) override { events.push_back("AddGUIScript"); }
	void RemoveGUIScript(MonoBehaviour*) override { events.push_back("RemoveGUIScript"); }
	Strings events;
};

TEST_F(MonoExportUtilityTest, RenderAndGUIMethodsRegisterTheScriptWithTheirServices)
{
	RecordingRenderLoop renderLoop;
	RecordingGUI gui;
	ScopedTestHook<RenderLoopInterface> installedRenderLoop(&renderLoop);
	ScopedService<GUIInterface> installedGUI(&gui);
	// Cleared first so entries left by other runs of the script do not show up.
	ClearStaticList("RenderHooksScript", "received");

	// Adding the component leaves the managers before its script is set
	// (every removal is made whether it was registered or not), then joins
	// them. Without a camera no image filter is registered.
	Vorlan::GameObject& go = MakeGameObject("Hooks");
	MonoBehaviour& hooks = AddScript(go, Script("RenderHooksScript"));
	EXPECT_EQ((Strings{"RemoveCameraRenderable", "AddCameraRenderable 1000", "AddCameraRenderable 3000"}), renderLoop.events);
	EXPECT_EQ((Strings{"RemoveGUIScript", "AddGUIScript"}), gui.events);
	ASSERT_EQ(static_cast<Renderable*>(&hooks), renderLoop.last);
	// Called in the order 3000 then 1000; the recorded list follows call order, not queue order.
	renderLoop.last->RenderRenderable(3000, nullptr, "");
	renderLoop.last->RenderRenderable(1000, nullptr, "");
	EXPECT_EQ("OnRenderObject 3000, OnRenderObject 1000", StaticList("RenderHooksScript", "received"));

	renderLoop.events.clear();
	gui.events.clear();
	// Disabling only leaves both services; nothing is added back.
	hooks.SetEnabled(false);
	EXPECT_EQ((Strings{"RemoveCameraRenderable"}), renderLoop.events);
	EXPECT_EQ((Strings{"RemoveGUIScript"}), gui.events);

	renderLoop.events.clear();
	// A script with only this hook joins the render loop once, at queue 2501.
	AddScript(MakeGameObject("PreCull"), Script("PreCullScript"));
	EXPECT_EQ((Strings{"RemoveCameraRenderable", "AddCameraRenderable 2501"}), renderLoop.events);
}
}
