/*
 * Exercises the game object utilities against a fake script host and a recording resource service.
 * Each installs itself as the process-wide service on construction and restores the previous one
 * on destruction. FakeClass values form a small managed class tree whose addresses are passed as
 * MonoClass handles. The host answers every script question from its tables, so each case sets a
 * script's type, editor flag, class, requirements and the compile-error state directly. Several
 * tests are tables of cases run in a loop under SCOPED_TRACE, comparing component lists, error
 * texts and captured logs. The cloning tests build a three-level hierarchy with an inactive middle
 * level and check names, activity, poses and reference targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BehaviourTestSupport.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PrimitiveResourceInterface.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptHostInterface.h"

namespace
{
using namespace BehaviourTesting;
typedef std::vector<std::string> Strings;

// A managed class as the fake script host sees it.
struct FakeClass
{
	// parent links form the chain IsSubclassOf walks. required is what GetRequiredComponents
	// returns, in order and with duplicates kept.
	FakeClass(const std::string& n, const std::string& ns, FakeClass* p = nullptr, bool a = false, std::vector<FakeClass*> r = {})
		: name(n), nameSpace(ns), parent(p), isAbstract(a), required(r)
	{
	}
	std::string name;
	std::string nameSpace;
	FakeClass* parent;
	bool isAbstract;
	std::vector<FakeClass*> required; // null entries allowed
};

// reinterpret_cast both ways, so two handles compare equal exactly when they come from the same
// FakeClass.
MonoClass* Mono(FakeClass* klass)
{
	return reinterpret_cast<MonoClass*>(klass);
}

FakeClass* Fake(MonoClass* klass)
{
	return reinterpret_cast<FakeClass*>(klass);
}

struct ScriptInfo
{
	// type follows CheckScript's numbers: 0 passes, while 4, -1 and other nonzero values each give
	// their own message.
	int type = 0;
	bool editor = false;
	FakeClass* klass = nullptr;
};

// A script host over tables: scripts (MonoScript objects it makes), the
// managed classes of engine classes, and the script of each script
// component.
class FakeScriptHost : public ScriptHostInterface
{
public:
	// A fixture member, so it is installed before SetUp runs and stays until the fixture is
	// destroyed.
	FakeScriptHost() : m_Previous(Service<ScriptHostInterface>::Install(this)) {}
	~FakeScriptHost() override
	{
		// Restores the previous host first, then destroys every script this host produced.
		Service<ScriptHostInterface>::Install(m_Previous);
		for (const std::pair<MonoScript* const, ScriptInfo>& entry : m_Scripts)
			DestroyObject(entry.first);
	}

	MonoScript* AddScript(const std::string& name, ScriptInfo info)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript));
		script->SetName(name);
		m_Scripts[script] = info;
		return script;
	}

	// Matches the class name, not the script object's name. The map is ordered by pointer, so
	// among equal class names the first in pointer order wins.
	MonoScript* FindRuntimeScript(const std::string& className) override
	{
		for (const std::pair<MonoScript* const, ScriptInfo>& entry : m_Scripts)
			if (entry.second.klass != nullptr && entry.second.klass->name == className)
				return entry.first;
		return nullptr;
	}
	MonoScript* FindRuntimeScript(MonoClass* klass) override
	{
		for (const std::pair<MonoScript* const, ScriptInfo>& entry : m_Scripts)
			if (Mono(entry.second.klass) == klass)
				return entry.first;
		return nullptr;
	}
	MonoClass* ClassIDToMonoClass(int classID) override
	{
		std::map<int, FakeClass*>::const_iterator it = m_EngineClasses.find(classID);
		return it != m_EngineClasses.end() ? Mono(it->second) : nullptr;
	}
	bool HasCompileErrors() override { return m_HasCompileErrors; }
	// operator[] adds a default entry for an unknown script, which then reads as type 0 with no
	// editor flag and no class.
	int GetScriptType(MonoScript& script) override { return m_Scripts[&script].type; }
	bool IsEditorScript(MonoScript& script) override { return m_Scripts[&script].editor; }
	MonoClass* GetScriptClass(MonoScript& script) override { return Mono(m_Scripts[&script].klass); }
	bool IsAbstractClass(MonoClass* klass) override { return Fake(klass)->isAbstract; }
	bool IsSubclassOf(MonoClass* klass, MonoClass* parent) override
	{
		// Starts at the parent, so a class is not its own subclass; IsComponentSubclassOfMonoClass
		// tests equality separately.
		for (FakeClass* c = Fake(klass)->parent; c != nullptr; c = c->parent)
			if (Mono(c) == parent)
				return true;
		return false;
	}
	std::string GetClassName(MonoClass* klass) override { return Fake(klass)->name; }
	std::string GetClassNamespace(MonoClass* klass) override { return Fake(klass)->nameSpace; }
	std::vector<MonoClass*> GetRequiredComponents(MonoClass* klass) override
	{
		std::vector<MonoClass*> out;
		for (FakeClass* c : Fake(klass)->required)
			out.push_back(Mono(c));
		return out;
	}
	// Scripts are tracked per component instance ID through SetScript; a component never given a
	// script has none and so no class.
	MonoScript* GetScript(Vorlan::Component& behaviour) override
	{
		std::map<int, MonoScript*>::const_iterator it = m_Assigned.find(behaviour.GetInstanceID());
		return it != m_Assigned.end() ? it->second : nullptr;
	}
	MonoClass* GetClass(Vorlan::Component& behaviour) override
	{
		MonoScript* script = GetScript(behaviour);
		return script != nullptr ? Mono(m_Scripts[script].klass) : nullptr;
	}
	MonoClass* GetInstanceClass(Vorlan::Component& behaviour) override { return GetClass(behaviour); }
	void SetScript(Vorlan::Component& behaviour, MonoScript* script) override
	{
		m_Assigned[behaviour.GetInstanceID()] = script;
		// Each call is recorded so tests can check that SetScript comes before SetupAwake.
		m_Calls.push_back("SetScript(" + script->GetName() + ")");
	}
	void SetupAwake(Vorlan::Component& behaviour) override { m_Calls.push_back("SetupAwake(" + GetScript(behaviour)->GetName() + ")"); }

	// m_Scripts holds each produced script's answers, m_EngineClasses maps engine class IDs to
	// managed classes, and m_Assigned maps component IDs to their scripts.
	std::map<MonoScript*, ScriptInfo> m_Scripts;
	std::map<int, FakeClass*> m_EngineClasses;
	std::map<int, MonoScript*> m_Assigned;
	bool m_HasCompileErrors = false;
	Strings m_Calls;

private:
	// The host installed before (the script host's, when the runtime runs).
	ScriptHostInterface* m_Previous;
};

class GameObjectUtilityTest : public BehaviourFixture
{
protected:
	void SetUp() override
	{
		BehaviourFixture::SetUp();
		// Installed so CheckScript's version test has build settings to read.
		m_BuildSettings = static_cast<BuildSettings*>(InstallManager(ManagerContext::kBuildSettings, ClassID::kBuildSettings));
	}

	// Destroyed after the test (when still alive).
	template<class T>
	T* Own(T* object)
	{
		if (object != nullptr)
			m_OwnedObjects.push_back(object->GetInstanceID());
		return object;
	}

	// The class names of the components in list order; a script component
	// as "MonoBehaviour(<script>)".
	Strings Components(Vorlan::GameObject& go)
	{
		Strings names;
		for (int i = 0; i < go.GetComponentCount(); ++i)
		{
			// A script component is shown with its assigned script's name in parentheses, empty
			// when it has none, e.g. MonoBehaviour(Player).
			std::string name = Object::ClassIDToString(go.GetComponentClassIDAtIndex(i));
			if (go.GetComponentClassIDAtIndex(i) == ClassID::kMonoBehaviour)
			{
				MonoScript* script = m_Host.GetScript(*go.GetComponentAtIndex(i));
				name += "(" + (script != nullptr ? script->GetName() : std::string()) + ")";
			}
			names.push_back(name);
		}
		return names;
	}

	// A game object with the components added by name, in order.
	Vorlan::GameObject& MakeWith(const std::string& name, const Strings& components)
	{
		Vorlan::GameObject& go = MakeGameObject(name);
		for (const std::string& component : components)
		{
			std::string error;
			// A failed addition is reported with its error text, and the remaining names are still
			// added.
			EXPECT_NE(nullptr, AddComponent(go, component.c_str(), &error)) << error;
		}
		return go;
	}

	void SetVersion(const char* version)
	{
		// CheckScript compares the numeric version; AwakeFromLoad is called after the version text
		// changes.
		m_BuildSettings->m_Version = version;
		m_BuildSettings->AwakeFromLoad(kDefaultAwakeFromLoad);
	}

	FakeScriptHost m_Host;
	BuildSettings* m_BuildSettings = nullptr;
};

// Adding by name: engine classes with or without the namespace, scripts,
// the requirements first (recursively), and the failures.
TEST_F(GameObjectUtilityTest, AddComponentByName)
{
	// Player is reached by class name through FindRuntimeScript, since no engine class has that
	// name.
	FakeClass player { "Player", "" };
	m_Host.AddScript("Player", ScriptInfo { 0, false, &player });
	struct Case
	{
		Strings before;
		const char* name;
		const char* error; // "" for success
		Strings after;
	};
	// HingeJoint and Skybox show requirements added recursively and ahead of the component. A
	// second AudioSource is allowed. Collider is refused because the MeshCollider present derives
	// from it.
	const Case cases[] = {
		{ {}, "VorlanEngine.Rigidbody", "", { "Transform", "Rigidbody" } },
		{ {}, "Rigidbody", "", { "Transform", "Rigidbody" } },
		{ {}, "MeshRenderer", "", { "Transform", "MeshRenderer" } },
		{ {}, "HingeJoint", "", { "Transform", "Rigidbody", "HingeJoint" } },
		{ {}, "Skybox", "", { "Transform", "Camera", "Skybox" } },
		{ {}, "Player", "", { "MonoBehaviour(Player)" } },
		{ { "AudioSource" }, "AudioSource", "", { "Transform", "AudioSource", "AudioSource" } },
		{ {}, "NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!", {} },
		{ {}, "VorlanEngine.NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!", {} },
		{ {}, "GameObject", "Can't add component because 'GameObject' is not derived from Component.", {} },
		{ {}, "VorlanEngine.Material", "Can't add component because 'Material' is not derived from Component.", {} },
		{ { "BoxCollider" }, "BoxCollider", "Can't add component 'BoxCollider' to go because such a component is already added to the game object!",
			{ "Transform", "BoxCollider" } },
		{ { "MeshCollider" }, "Collider", "Can't add component 'Collider' to go because such a component is already added to the game object!",
			{ "Transform", "MeshCollider" } },
		// The requirement stays although the addition fails.
		{ {}, "Renderer", "Can't add component because the component 'Renderer' can't be produced.", { "Transform" } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Vorlan::GameObject& go = MakeWith("go", c.before);
		// Seeded text shows that success never writes the error.
		std::string error = "old text";
		Vorlan::Component* added = AddComponent(go, c.name, &error);
		if (*c.error == '\0')
		{
			ASSERT_NE(nullptr, added) << error;
			// The new component is last in the list, after any requirements it pulled in.
			EXPECT_EQ(added, go.GetComponentAtIndex(go.GetComponentCount() - 1));
			// A new component must have both of the two lowest change-tracking bits set.
			EXPECT_EQ(3, added->GetChangeTrackingBits() & 3);
			EXPECT_EQ("old text", error) << "success leaves the text alone";
		}
		else
		{
			EXPECT_EQ(nullptr, added);
			EXPECT_EQ(c.error, error);
		}
		EXPECT_EQ(c.after, Components(go));
		// With a null error pointer the failure still returns null.
		EXPECT_EQ(nullptr, AddComponent(go, "NoSuchThing", nullptr)) << "no error string: fails silently";
	}
	// Every failure here is reported only through *error, so the whole table logs nothing.
	EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
}

// A script requirement that cannot be added (an abstract script class) is
// logged as an error and the script is added all the same; a type in the
// engine namespace that names no engine class and has no script, and a type
// without a script, are skipped silently.
TEST_F(GameObjectUtilityTest, FailedRequirementIsLogged)
{
	Vorlan::GameObject& go = MakeGameObject("go");
	FakeClass missing { "Missing", "VorlanEngine" };     // engine namespace, no class, no script: skipped
	FakeClass noScript { "Helper", "Game" };             // no script: skipped silently
	FakeClass abstractBase { "Base", "Game", nullptr, true };
	// Missing names no engine component class and has no script; the null entry is skipped; Helper
	// has no script; Base has a script but is abstract.
	FakeClass user { "User", "Game", nullptr, false, { &missing, nullptr, &noScript, &abstractBase } };
	m_Host.AddScript("Base", ScriptInfo { 0, false, &abstractBase });
	MonoScript* script = m_Host.AddScript("User", ScriptInfo { 0, false, &user });
	// At 2.1a1 the abstract check applies, so Base is refused while User, which is concrete,
	// passes.
	SetVersion("2.1a1");
	std::string error;
	ASSERT_NE(nullptr, AddComponent(go, ClassID::kMonoBehaviour, script, &error)) << error;
	EXPECT_EQ((Strings { "MonoBehaviour(User)" }), Components(go));
	// Only Base's failure is logged; the other three entries are skipped without a message.
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Can't add script behaviour 'Base'. The script class can't be abstract!", m_Log.Logs()[0].message);
	EXPECT_EQ(kError, m_Log.Logs()[0].mode);
}

// The checks on a script, in order; %s is the script's name.
TEST_F(GameObjectUtilityTest, ScriptChecks)
{
	FakeClass concrete { "Mover", "" };
	FakeClass abstractClass { "Mover", "", nullptr, true };
	struct Case
	{
		bool noScript;
		ScriptInfo info;
		bool compileErrors;
		const char* version;
		const char* error;
	};
	// The cases follow CheckScript's order. The last two show that an older version lets an
	// abstract class pass and that compile errors do not block a script whose class is found.
	const Case cases[] = {
		{ true, {}, false, "1.6.0", "Can't add script behaviour because the script couldn't be found." },
		{ false, { 4, false, &concrete }, true, "1.6.0", "Can't add script behaviour Mover. You need to fix all compile errors in all scripts first!" },
		{ false, { 4, false, &concrete }, false, "1.6.0", "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the script!" },
		{ false, { 1, true, &concrete }, false, "1.6.0", "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be outside the 'Editor' folder." },
		{ false, { -1, false, &concrete }, false, "1.6.0", "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished and try again." },
		{ false, { 2, false, &concrete }, false, "1.6.0", "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!" },
		{ false, { 0, false, nullptr }, true, "1.6.0", "Can't add script behaviour 'Mover'. All scripts need to successfully compile first!" },
		{ false, { 0, false, nullptr }, false, "1.6.0", "Can't add script behaviour 'Mover'. The script needs to derive from MonoBehaviour!" },
		{ false, { 0, false, &abstractClass }, false, "2.1a1", "Can't add script behaviour 'Mover'. The script class can't be abstract!" },
		{ false, { 0, false, &abstractClass }, false, "2.2.0", "Can't add script behaviour 'Mover'. The script class can't be abstract!" },
		{ false, { 0, false, &abstractClass }, false, "2.0.0", "" }, // older data: abstract classes pass
		{ false, { 0, false, &concrete }, true, "2.1a1", "" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.error);
		m_Host.m_HasCompileErrors = c.compileErrors;
		SetVersion(c.version);
		// Each case gets a fresh Mover script; the scripts accumulate in the host until it is
		// destroyed.
		MonoScript* script = c.noScript ? nullptr : m_Host.AddScript("Mover", c.info);
		Vorlan::GameObject& go = MakeGameObject("go");
		std::string error;
		m_Host.m_Calls.clear();
		Vorlan::Component* added = AddComponent(go, ClassID::kMonoBehaviour, script, &error);
		if (*c.error == '\0')
		{
			ASSERT_NE(nullptr, added) << error;
			// A successful addition assigns the script and then sets up Awake, once each.
			EXPECT_EQ((Strings { "SetScript(Mover)", "SetupAwake(Mover)" }), m_Host.m_Calls);
			EXPECT_EQ("Mover (Script)", GetComponentOrScriptName(*added));
		}
		else
		{
			EXPECT_EQ(nullptr, added);
			EXPECT_EQ(c.error, error);
			// Script components pull in no engine components here, so a refused script leaves the
			// game object empty.
			EXPECT_EQ(0, go.GetComponentCount());
		}
	}
}

// A script's own required components: engine classes by name in the engine
// namespace (any case), other scripts by class; present ones are skipped.
TEST_F(GameObjectUtilityTest, ScriptRequiredComponents)
{
	FakeClass component { "Component", "VorlanEngine" };
	// The lower-case namespace still counts as the engine namespace, since the comparison ignores
	// case.
	FakeClass rigidbody { "Rigidbody", "vorlanengine", &component };
	FakeClass lockClass { "Lock", "" };
	FakeClass door { "Door", "", nullptr, false, { &rigidbody, nullptr, &lockClass } };
	// Mapping the Rigidbody class ID to this class lets an existing Rigidbody satisfy Door's
	// requirement on the second addition.
	m_Host.m_EngineClasses[ClassID::kRigidbody] = &rigidbody;
	m_Host.AddScript("Lock", ScriptInfo { 0, false, &lockClass });
	MonoScript* doorScript = m_Host.AddScript("Door", ScriptInfo { 0, false, &door });

	Vorlan::GameObject& go = MakeGameObject("go");
	std::string error;
	ASSERT_NE(nullptr, AddComponent(go, "Door", &error)) << error;
	// Door pulls in Rigidbody (with its Transform), skips the null entry, adds the Lock script,
	// and only then is added itself.
	EXPECT_EQ((Strings { "Transform", "Rigidbody", "MonoBehaviour(Lock)", "MonoBehaviour(Door)" }), Components(go));
	// Rigidbody and Lock are both satisfied now, so only a second Door is added.
	ASSERT_NE(nullptr, AddComponent(go, ClassID::kMonoBehaviour, doorScript, &error)) << error;
	EXPECT_EQ((Strings { "Transform", "Rigidbody", "MonoBehaviour(Lock)", "MonoBehaviour(Door)", "MonoBehaviour(Door)" }), Components(go));

	// The subclass test.
	Vorlan::Component* body = go.GetComponentAtIndex(1);
	EXPECT_TRUE(IsComponentSubclassOfMonoClass(*body, Mono(&rigidbody)));
	// The managed Rigidbody class has Component as its parent, so the body also counts as a
	// Component subclass.
	EXPECT_TRUE(IsComponentSubclassOfMonoClass(*body, Mono(&component)));
	EXPECT_FALSE(IsComponentSubclassOfMonoClass(*body, Mono(&lockClass)));
	EXPECT_FALSE(IsComponentSubclassOfMonoClass(*body, nullptr));
	EXPECT_FALSE(IsComponentSubclassOfMonoClass(*go.GetComponentAtIndex(0), Mono(&component))) << "Transform has no managed class here";

	// Finding components by script.
	EXPECT_EQ(go.GetComponentAtIndex(3), GetComponentWithScript(go, ClassID::kMonoBehaviour, doorScript));
	// A non-script class ignores the null script.
	EXPECT_EQ(body, GetComponentWithScript(go, ClassID::kRigidbody, nullptr));
	EXPECT_EQ(nullptr, GetComponentWithScript(go, ClassID::kMonoBehaviour, nullptr));
	EXPECT_EQ("Rigidbody", GetComponentOrScriptName(*body));
	EXPECT_EQ("Lock (Script)", GetComponentOrScriptName(*go.GetComponentAtIndex(2)));
}

// Removing is refused while another component depends on the removed one,
// unless a second component of the same kind stays.
TEST_F(GameObjectUtilityTest, RemoveComponent)
{
	FakeClass lockClass { "Lock", "" };
	FakeClass door { "Door", "", nullptr, false, { &lockClass } };
	// Gate lists Lock twice, so it appears twice among the dependents.
	FakeClass gate { "Gate", "", nullptr, false, { &lockClass, &lockClass } };
	m_Host.AddScript("Lock", ScriptInfo { 0, false, &lockClass });
	m_Host.AddScript("Door", ScriptInfo { 0, false, &door });
	m_Host.AddScript("Gate", ScriptInfo { 0, false, &gate });
	struct Case
	{
		Strings components;
		int removed; // index
		const char* error; // "" for success
	};
	// MakeWith adds a script's Lock first, so Door alone gives Lock, Door and index 0 is the Lock.
	// Door and Gate give Lock, Door, Gate, because Gate's requirements are already met. Removing
	// an engine component that nothing depends on succeeds.
	const Case cases[] = {
		{ { "HingeJoint" }, 1, "Can't remove Rigidbody because HingeJoint depend on it!" },
		{ { "HingeJoint", "FixedJoint", "ConstantForce" }, 1, "Can't remove Rigidbody because HingeJoint, FixedJoint, ConstantForce depend on it!" },
		{ { "MeshRenderer", "BoxCollider" }, 0, "Can't remove Transform because MeshRenderer, BoxCollider depend on it!" },
		{ { "Rigidbody" }, 1, "" },
		{ { "HingeJoint" }, 2, "" },
		{ { "Door" }, 0, "Can't remove Lock (Script) because Door (Script) depend on it!" },
		{ { "Door", "Gate" }, 0, "Can't remove Lock (Script) because Door (Script), Gate (Script), Gate (Script) depend on it!" },
		{ { "Door", "Lock" }, 0, "" }, // a second Lock stays
		{ { "Door" }, 1, "" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.error);
		Vorlan::GameObject& go = MakeWith("go", c.components);
		const Strings before = Components(go);
		Vorlan::Component* component = go.GetComponentAtIndex(c.removed);
		std::string error = "old text";
		const bool removed = RemoveComponent(*component, &error);
		// Success empties the error text; failure replaces it.
		EXPECT_EQ(c.error, error);
		EXPECT_EQ(*c.error == '\0', removed);
		if (removed)
		{
			EXPECT_EQ(nullptr, component->GetGameObjectPtr());
			EXPECT_EQ(before.size() - 1, Components(go).size());
			// RemoveComponent only detaches the component, so the test must destroy it.
			Own(component);
		}
		else
			EXPECT_EQ(before, Components(go));
	}
	// A component without game object.
	Object* loose = Own(Object::Produce(ClassID::kBoxCollider));
	std::string error = "old text";
	// A component that was never attached counts as removed, and the error text is left alone.
	EXPECT_TRUE(RemoveComponent(*static_cast<Vorlan::Component*>(loose), &error));
	EXPECT_EQ("old text", error);
}

// A new active game object with the listed components; failures are logged.
TEST_F(GameObjectUtilityTest, CreateGameObject)
{
	// NoSuch is unknown and the second BoxCollider is a duplicate; both are logged and the rest
	// are added.
	Vorlan::GameObject* go = Own(CreateGameObject("Thing", "MeshRenderer", "NoSuch", "BoxCollider", "BoxCollider", nullptr));
	ASSERT_NE(nullptr, go);
	EXPECT_EQ("Thing", go->GetName());
	EXPECT_TRUE(go->IsActive());
	EXPECT_EQ((Strings { "Transform", "MeshRenderer", "BoxCollider" }), Components(*go));
	EXPECT_EQ((Strings { "Can't add component because class 'NoSuch' doesn't exist!",
				  "Can't add component 'BoxCollider' to Thing because such a component is already added to the game object!" }),
		m_Log.Messages());
	for (const CapturedLog& log : m_Log.Logs())
		EXPECT_EQ(kError, log.mode);
}

TEST_F(GameObjectUtilityTest, FindGameObjectWithTag)
{
	Vorlan::GameObject& untagged = MakeGameObject("untagged");
	Vorlan::GameObject& inactive = MakeGameObject("inactive");
	Vorlan::GameObject& first = MakeGameObject("first");
	Vorlan::GameObject& second = MakeGameObject("second");
	Vorlan::GameObject& other = MakeGameObject("other");
	inactive.SetTag(7);
	inactive.Deactivate(Vorlan::kNormalDeactivate);
	first.SetTag(7);
	second.SetTag(7);
	other.SetTag(9);
	(void)untagged;
	EXPECT_EQ(&first, FindGameObjectWithTag(7));
	EXPECT_EQ(&other, FindGameObjectWithTag(9));
	// Untagged objects are never found by tag 0.
	EXPECT_EQ(nullptr, FindGameObjectWithTag(0));
	EXPECT_EQ(nullptr, FindGameObjectWithTag(8));
	// Pre-filled so the test can check the output is cleared before filling.
	std::vector<Vorlan::GameObject*> found(3, nullptr);
	FindGameObjectsWithTag(7, found);
	EXPECT_EQ((std::vector<Vorlan::GameObject*> { &first, &second }), found);
	FindGameObjectsWithTag(0, found);
	EXPECT_TRUE(found.empty());
}

// Every active game object gets the message; handlers that destroy or
// deactivate game objects not yet reached make them be skipped. (The probes
// record the messages.)
class SendMessageToEveryoneTest : public GameObjectTesting::GameObjectFixture
{
};

TEST_F(SendMessageToEveryoneTest, ReachesActiveGameObjectsThatStillExist)
{
	struct Case
	{
		const char* name;
		void (*action)(Vorlan::GameObject& other);
		size_t received;
	};
	// On its first message the handler acts on every other object, so destroying or deactivating
	// them leaves one receiver out of the three active ones.
	const Case cases[] = {
		{ "nothing", [](Vorlan::GameObject&) {}, 3 },
		{ "destroy the others", [](Vorlan::GameObject& o) { DestroyObject(&o); }, 1 },
		{ "deactivate the others", [](Vorlan::GameObject& o) { o.Deactivate(Vorlan::kNormalDeactivate); }, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<int> ids;
		for (const char* name : { "a", "b", "c", "sleeping" })
		{
			Transform& node = MakeNode(name);
			ids.push_back(node.GetGameObject()->GetInstanceID());
		}
		// sleeping is inactive before sending, so it must never receive.
		static_cast<Vorlan::GameObject*>(Object::IDToPointer(ids[3]))->Deactivate(Vorlan::kNormalDeactivate);
		GameObjectTesting::Events().clear();
		// Runs on each received message and applies the case's action to every other object that
		// still exists.
		GameObjectTesting::OnMessage() = [&](GameObjectTesting::ProbeComponent& receiver, const std::string&) {
			for (int id : ids)
			{
				Object* o = Object::IDToPointer(id);
				if (o != nullptr && o != receiver.GetGameObjectPtr())
					c.action(*static_cast<Vorlan::GameObject*>(o));
			}
		};
		SendMessageToEveryone(Vorlan::kLayerChanged, MessageData());
		GameObjectTesting::OnMessage() = nullptr;
		size_t received = 0;
		for (const std::string& event : GameObjectTesting::Events())
		{
			if (event.find("OnLayersChanged") != std::string::npos)
				++received;
			EXPECT_EQ(std::string::npos, event.find("sleeping.OnLayersChanged"));
		}
		EXPECT_EQ(c.received, received);
		for (int id : ids)
			DestroyObject(Object::IDToPointer(id));
	}
}

// Cloning fixture: a hierarchy parent > root > child, each with a transform
// and a test behaviour; root is inactive. Root's behaviour refers to the
// child (inside any clone of root), the child's to an asset outside.
class InstantiateTest : public GameObjectUtilityTest
{
protected:
	void SetUp() override
	{
		GameObjectUtilityTest::SetUp();
		m_Outside = Own(Object::Produce(ClassID::kTextAsset));
		m_Outside->SetName("outside");
		m_Parent = &MakeGameObject("Parent", true);
		m_Root = &MakeGameObject("Root", true);
		m_Child = &MakeGameObject("Child", true);
		TransformOf(*m_Root).SetParent(&TransformOf(*m_Parent), 0);
		TransformOf(*m_Child).SetParent(&TransformOf(*m_Root), 0);
		// The parent is at x = 100 and the child one unit above root, so the source child sits at
		// (100, 1, 0) in world space.
		TransformOf(*m_Parent).SetPosition(Vector3f(100.f, 0.f, 0.f));
		TransformOf(*m_Child).SetLocalPosition(Vector3f(0.f, 1.f, 0.f));
		m_RootBehaviour = AddTestBehaviour(*m_Root, "rootB");
		m_ChildBehaviour = AddTestBehaviour(*m_Child, "childB");
		m_RootBehaviour->m_Target = m_Child;
		m_ChildBehaviour->m_Target = m_Outside;
		// Root is deactivated after its behaviour was added, and the behaviour manager is updated
		// once before any test body runs.
		m_Root->Deactivate(Vorlan::kNormalDeactivate);
		GetBehaviourManager()->Update();
	}

	TestBehaviour* AddTestBehaviour(Vorlan::GameObject& go, const std::string& label)
	{
		TestBehaviour* behaviour = new TestBehaviour();
		behaviour->m_Label = label;
		go.AddComponent(behaviour);
		return behaviour;
	}

	static TestBehaviour* BehaviourOf(Vorlan::GameObject& go) { return static_cast<TestBehaviour*>(go.QueryComponentImplementation(TestBehaviour::kTestClassID)); }
	static Vorlan::GameObject* ChildOf(Vorlan::GameObject& go)
	{
		Transform& t = TransformOf(go);
		return t.GetChildrenCount() == 1 ? t.GetChild(0).GetGameObject() : nullptr;
	}

	// The cloned objects are destroyed after the test.
	void OwnHierarchy(Vorlan::GameObject* go)
	{
		if (go == nullptr)
			return;
		Own(go);
	}

	ScopedFactory m_Factory { TestBehaviour::kTestClassID, &TestBehaviour::Produce };
	Object* m_Outside = nullptr;
	Vorlan::GameObject* m_Parent = nullptr;
	Vorlan::GameObject* m_Root = nullptr;
	Vorlan::GameObject* m_Child = nullptr;
	TestBehaviour* m_RootBehaviour = nullptr;
	TestBehaviour* m_ChildBehaviour = nullptr;
};

// An inactive source gives an active clone named "(Clone)" at the given
// pose; references inside point into the clone, outside ones stay.
TEST_F(InstantiateTest, InactiveSourceGivesActivePlacedClone)
{
	// A unit quaternion: 0.6 squared plus 0.8 squared is 1.
	const Quaternionf rotation(0.f, 0.6f, 0.f, 0.8f);
	Object* result = InstantiateObject(*m_Root, Vector3f(1.f, 2.f, 3.f), rotation);
	ASSERT_NE(nullptr, result);
	ASSERT_TRUE(result->IsDerivedFrom(ClassID::kGameObject));
	Vorlan::GameObject& clone = *static_cast<Vorlan::GameObject*>(result);
	Own(&clone);
	EXPECT_NE(m_Root, &clone);
	EXPECT_EQ("Root(Clone)", clone.GetName());
	EXPECT_TRUE(clone.IsActive());
	EXPECT_FALSE(m_Root->IsActive()) << "the source stays inactive";
	// Parent lies outside the island of root, so the clone has no parent.
	EXPECT_EQ(nullptr, TransformOf(clone).GetParent()) << "a parent outside the island becomes null";
	EXPECT_EQ(Vector3f(1.f, 2.f, 3.f), TransformOf(clone).GetPosition());
	EXPECT_EQ(rotation.y, TransformOf(clone).GetRotation().y);
	EXPECT_EQ(0, clone.GetHideFlags());

	Vorlan::GameObject* childClone = ChildOf(clone);
	ASSERT_NE(nullptr, childClone);
	EXPECT_NE(m_Child, childClone);
	EXPECT_EQ("Child", childClone->GetName());
	EXPECT_TRUE(childClone->IsActive());
	EXPECT_EQ(&TransformOf(clone), TransformOf(*childClone).GetParent());
	EXPECT_EQ(&TransformOf(*m_Root), TransformOf(*m_Child).GetParent()) << "the source hierarchy is untouched";
	EXPECT_EQ(1, TransformOf(*m_Root).GetChildrenCount());

	TestBehaviour* rootClone = BehaviourOf(clone);
	TestBehaviour* childBehaviourClone = BehaviourOf(*childClone);
	ASSERT_TRUE(rootClone != nullptr && childBehaviourClone != nullptr);
	// Root's target, the child, lies inside the island, so the clone refers to the child's clone.
	EXPECT_EQ(childClone->GetInstanceID(), rootClone->m_Target.GetInstanceID()) << "a reference inside points at the clone";
	EXPECT_EQ(m_Outside->GetInstanceID(), childBehaviourClone->m_Target.GetInstanceID()) << "a reference outside stays";
	EXPECT_EQ(&clone, rootClone->GetGameObjectPtr());

	// The cloned behaviours run from the next pass on; the source's does not.
	EXPECT_TRUE(rootClone->IsAddedToManager());
	Calls().clear();
	GetBehaviourManager()->Update();
	Strings calls = Calls();
	std::sort(calls.begin(), calls.end());
	// Both clone behaviours and the source child's behaviour update, while the source root's
	// behaviour is not in the manager.
	Strings expected { childBehaviourClone->Label() + ".Update", rootClone->Label() + ".Update", "childB.Update" };
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(expected, calls);
	EXPECT_FALSE(m_RootBehaviour->IsAddedToManager());
}

// A child transform gives a root clone of its game object and subtree.
TEST_F(InstantiateTest, ChildTransformGivesRootClone)
{
	Object* result = InstantiateObject(TransformOf(*m_Root), Vector3f(5.f, 0.f, 0.f), Quaternionf(0.f, 0.f, 0.f, 1.f));
	ASSERT_NE(nullptr, result);
	ASSERT_EQ(ClassID::kTransform, result->GetClassID());
	Transform& clone = *static_cast<Transform*>(result);
	Own(clone.GetGameObject());
	EXPECT_EQ("Root(Clone)", clone.GetGameObject()->GetName());
	EXPECT_EQ(nullptr, clone.GetParent());
	EXPECT_EQ(Vector3f(5.f, 0.f, 0.f), clone.GetPosition());
	ASSERT_EQ(1, clone.GetChildrenCount());
	// With identity rotation the child clone sits at its local (0, 1, 0) offset from the clone at
	// (5, 0, 0), giving (5, 1, 0).
	EXPECT_EQ(Vector3f(5.f, 1.f, 0.f), clone.GetChild(0).GetPosition());
}

// CloneObject keeps the pose; any object can be cloned; a null entry stays
// null.
TEST_F(InstantiateTest, CloneObject)
{
	TransformOf(*m_Root).SetLocalPosition(Vector3f(0.f, 0.f, 2.f));
	Vorlan::GameObject* clone = static_cast<Vorlan::GameObject*>(Own(CloneObject(*m_Child)));
	ASSERT_NE(nullptr, clone);
	EXPECT_EQ("Child(Clone)", clone->GetName());
	// The source child sits at (100, 1, 2) under parent and root. The clone keeps only the local
	// (0, 1, 0), which is also its world position since it has no parent.
	EXPECT_EQ(Vector3f(0.f, 1.f, 0.f), TransformOf(*clone).GetPosition()) << "local values copied, no parent";
	EXPECT_EQ("Child", m_Child->GetName());

	Object* asset = Own(CloneObject(*m_Outside));
	ASSERT_NE(nullptr, asset);
	EXPECT_EQ("outside(Clone)", asset->GetName());

	std::vector<Object*> objects { nullptr, m_Outside };
	std::map<long, long> cloneMap;
	CloneObjectImpl(objects, cloneMap);
	EXPECT_EQ(nullptr, objects[0]);
	ASSERT_NE(nullptr, objects[1]);
	// A text asset's island is just itself, so one entry is recorded.
	EXPECT_EQ(1u, cloneMap.size());
	EXPECT_EQ(objects[1]->GetInstanceID(), cloneMap[m_Outside->GetInstanceID()]);
	Own(objects[1]);
}

// Primitives: the game object, its components in order and the built-in
// resources; an unknown type gives null.
class RecordingResources : public PrimitiveResourceInterface
{
public:
	// Installs itself as the resource service for the test's lifetime and records each call as
	// text.
	RecordingResources() : m_Previous(Service<PrimitiveResourceInterface>::Install(this)) {}
	~RecordingResources() override { Service<PrimitiveResourceInterface>::Install(m_Previous); }
	void SetBuiltinMesh(Vorlan::Component& meshFilter, const std::string& meshName) override { m_Calls.push_back(meshFilter.GetClassName() + " mesh " + meshName); }
	void SetBuiltinMaterial(Vorlan::Component& renderer, const std::string& materialName) override { m_Calls.push_back(renderer.GetClassName() + " material " + materialName); }
	PrimitiveResourceInterface* m_Previous;
	Strings m_Calls;
};

TEST_F(GameObjectUtilityTest, CreatePrimitive)
{
	struct Case
	{
		int type;
		const char* name;
		const char* collider;
		const char* mesh;
	};
	const Case cases[] = {
		{ 0, "Sphere", "SphereCollider", "New-Sphere.mb" },
		{ 1, "Capsule", "CapsuleCollider", "New-Capsule.mb" },
		{ 2, "Cylinder", "CapsuleCollider", "New-Cylinder.mb" },
		{ 3, "Cube", "BoxCollider", "Cube.mb" },
		{ 4, "Plane", "MeshCollider", "New-Plane.mb" },
	};
	RecordingResources resources;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		resources.m_Calls.clear();
		Vorlan::GameObject* go = Own(CreatePrimitive(c.type));
		ASSERT_NE(nullptr, go);
		EXPECT_EQ(c.name, go->GetName());
		EXPECT_TRUE(go->IsActive());
		EXPECT_EQ((Strings { "Transform", "MeshFilter", c.collider, "MeshRenderer" }), Components(*go));
		// The mesh is set before the material, and the collider's Reset leaves no record.
		EXPECT_EQ((Strings { std::string("MeshFilter mesh ") + c.mesh, "MeshRenderer material Default-Diffuse.mat" }), resources.m_Calls);
	}
	// Types 5 and -1 lie outside the five-entry table.
	EXPECT_EQ(nullptr, CreatePrimitive(5));
	EXPECT_EQ(nullptr, CreatePrimitive(-1));
	EXPECT_EQ(0u, m_Log.Count());
}
}
