/*
 * Tests the message system: how start-up numbers the registered MessageIdentifiers, how a
 * MessageHandler built from per-class MessageForwarders dispatches a message to a receiver's
 * handlers, and how MessageData carries one argument. Each fixture test gets a fresh handler built
 * from MakeForwarders and six receivers made in SetUp. Every handler wrapper appends to the shared
 * gCalls log, so tests compare that log, in order, against expected handler labels, receivers,
 * message numbers and argument words. The engine's global handler is saved in SetUp and restored
 * in TearDown because one test rebuilds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Tests/LogCapture.h"

// Only the pointer type is used, so typeid(Collision*) can give the parameter type name of the
// collision messages.
class Collision;

namespace
{
// One recorded handler invocation, compared in call order against a test's expectations.
struct Call
{
	// The label the wrapper passes to Record, not a registered message name.
	std::string handler;
	void* receiver;
	int messageID;
	// The raw argument word copied from MessageData::data, so ints, floats and pointers are all
	// compared as the same word.
	intptr_t data;
};
// Cleared by SetUp and by tests between sends, so each check sees only its own calls.
std::vector<Call> gCalls;
// The only receiver ScriptCanHandle accepts; while it is null, scripts decline every query.
void* gWillingScript = nullptr;

void Record(const char* handler, void* receiver, int messageID, MessageData& data)
{
	// The word is copied at call time, so later changes to the sender's MessageData do not alter
	// the record.
	gCalls.push_back(Call{handler, receiver, messageID, data.data});
}

// Each wrapper's label names the class and message it is registered for, so the log shows which
// registration fired.
void RigidbodyTransformChanged(void* r, int m, MessageData& d) { Record("Rigidbody.OnTransformChanged", r, m, d); }
void RendererTransformChanged(void* r, int m, MessageData& d) { Record("Renderer.OnTransformChanged", r, m, d); }
void RendererLayersChanged(void* r, int m, MessageData& d) { Record("Renderer.OnLayersChanged", r, m, d); }
void MeshRendererTransformChanged(void* r, int m, MessageData& d) { Record("MeshRenderer.OnTransformChanged", r, m, d); }
void ColliderLayersChanged(void* r, int m, MessageData& d) { Record("Collider.OnLayersChanged", r, m, d); }
void ColliderForceRecreate(void* r, int m, MessageData& d) { Record("Collider.ForceRecreateCollider", r, m, d); }
void BoxColliderTransformChanged(void* r, int m, MessageData& d) { Record("BoxCollider.OnTransformChanged", r, m, d); }
void ScriptHandler(void* r, int m, MessageData& d) { Record("Script", r, m, d); }
// Says yes only for gWillingScript and only with an empty argument (null type, zero word); the
// dispatch test still expects ScriptHandler to get kEnterContact with a collision argument, so
// this check shows up only in WillHandleMessage queries.
bool ScriptCanHandle(void* r, int, MessageData& d) { return r == gWillingScript && d.type == nullptr && d.data == 0; }

// kTransformChanged takes this type; a handler registered under another type name is dropped when
// the table is built.
const char* IntType() { return typeid(int).name(); }

// A few of the engine's registrations, on a table of their own.
std::vector<MessageForwarder> MakeForwarders(const char* rigidbodyParameterType)
{
	// One forwarder per class ID from 0 to kMonoBehaviour, indexed by class ID; classes not
	// registered below stay empty.
	std::vector<MessageForwarder> forwarders(ClassID::kMonoBehaviour + 1);
	// The Rigidbody's type name comes from the caller, so a test can register it under a type that
	// does not match the message.
	forwarders[ClassID::kRigidbody].RegisterMessageCallback(kTransformChanged.messageID, RigidbodyTransformChanged, rigidbodyParameterType);
	// Renderer is registered with a null type, yet the dispatch test expects it to get the
	// int-typed kTransformChanged for SkinnedMeshRenderer.
	forwarders[ClassID::kRenderer].RegisterMessageCallback(kTransformChanged.messageID, RendererTransformChanged, nullptr);
	forwarders[ClassID::kRenderer].RegisterMessageCallback(Vorlan::kLayerChanged.messageID, RendererLayersChanged, nullptr);
	forwarders[ClassID::kMeshRenderer].RegisterMessageCallback(kTransformChanged.messageID, MeshRendererTransformChanged, IntType());
	forwarders[ClassID::kCollider].RegisterMessageCallback(Vorlan::kLayerChanged.messageID, ColliderLayersChanged, nullptr);
	forwarders[ClassID::kCollider].RegisterMessageCallback(kForceRecreateCollider.messageID, ColliderForceRecreate, nullptr);
	forwarders[ClassID::kBoxCollider].RegisterMessageCallback(kTransformChanged.messageID, BoxColliderTransformChanged, IntType());
	// Scripts get one catch-all handler plus a query, not one entry per message.
	forwarders[ClassID::kMonoBehaviour].RegisterAllMessagesCallback(ScriptHandler, ScriptCanHandle);
	Vorlan::AddBaseClassMessages(forwarders);
	return forwarders;
}

class MessageTest : public LogCaptureTest
{
protected:
	// Runs once before any SetUp, so Object::Produce can make the receivers.
	static void SetUpTestSuite() { InitializeObjectModelForTests(); }

	void SetUp() override
	{
		// Saved because EngineTableIsBuiltFromRegisteredHandlers replaces the global handler;
		// TearDown writes it back.
		m_SavedHandler = Vorlan::gMessageHandler;
		gCalls.clear();
		gWillingScript = nullptr;
		// Must come before MakeForwarders, which runs in the next line's argument and reads each
		// identifier's messageID; before numbering every one is -1.
		m_Handler.InitializeMessageIdentifiers();
		m_Handler.Initialize(MakeForwarders(IntType()));
		// This order fixes the receiver indexes used in expectations: 0 Rigidbody, 1 MeshRenderer,
		// 2 SkinnedMeshRenderer, 3 BoxCollider, 4 AudioSource, 5 MonoBehaviour.
		const int classes[] = {ClassID::kRigidbody, ClassID::kMeshRenderer, ClassID::kSkinnedMeshRenderer, ClassID::kBoxCollider, ClassID::kAudioSource, ClassID::kMonoBehaviour};
		for (int classID : classes)
			m_Receivers.push_back(Object::Produce(classID));
	}

	void TearDown() override
	{
		for (Object* receiver : m_Receivers)
			DestroyObject(receiver);
		Vorlan::gMessageHandler = m_SavedHandler;
	}

	// What a game object does for each of its components.
	void SendToAll(const MessageHandler& handler, const MessageIdentifier& message, MessageData data)
	{
		// Each receiver is dispatched under its own class ID in m_Receivers order, so gCalls comes
		// out in that order.
		for (Object* receiver : m_Receivers)
			handler.HandleMessage(receiver, receiver->GetClassID(), message.messageID, data);
	}

	// Built fresh in every SetUp; tests that need another table build a local handler instead.
	MessageHandler m_Handler;
	MessageHandler m_SavedHandler;
	std::vector<Object*> m_Receivers;
};

// Numbering

struct NumberedMessage
{
	const char* name;
	int number;
	// Every global that shares this name; each must carry the row's number.
	std::vector<const MessageIdentifier*> globals;
};

TEST_F(MessageTest, MessagesAreNumberedAlphabetically)
{
	// Numbers follow byte-wise name order from 0; names with two globals, such as OnCollisionEnter
	// as kOnCollisionEnter and kEnterContact, give both the same number, here 5.
	const NumberedMessage table[] = {
		{"ForceRecreateCollider", 0, {&kForceRecreateCollider}},
		{"OnApplicationPause", 1, {&kPlayerPause}},
		{"OnApplicationQuit", 2, {&kPlayerQuit}},
		{"OnBecameInvisible", 3, {&Vorlan::kBecameInvisible}},
		{"OnBecameVisible", 4, {&Vorlan::kBecameVisible}},
		{"OnCollisionEnter", 5, {&kOnCollisionEnter, &kEnterContact}},
		{"OnCollisionExit", 6, {&kOnCollisionExit, &kExitContact}},
		{"OnCollisionStay", 7, {&kOnCollisionStay, &kStayContact}},
		{"OnControllerColliderHit", 8, {&kControllerColliderHit}},
		{"OnControllerControllerHit", 9, {&kControllerControllerHit}},
		{"OnDidAddComponent", 10, {&Vorlan::kDidAddComponent}},
		{"OnDidModifyMesh", 11, {&kDidModifyMesh}},
		{"OnDidModifyMeshBounds", 12, {&kDidModifyBounds}},
		{"OnDidModifyMeshDelete", 13, {&kDidDeleteMesh}},
		{"OnDidModifyMeshValidity", 14, {&kDidModifyValidity}},
		{"OnDidRemoveComponent", 15, {&Vorlan::kWillRemoveComponent}},
		{"OnJointBreak", 16, {&kJointBreak}},
		{"OnLayersChanged", 17, {&Vorlan::kLayerChanged}},
		{"OnLevelWasLoaded", 18, {&kLevelWasLoaded}},
		{"OnParticleCollision", 19, {&kParticleCollisionEvent}},
		{"OnPostRender", 20, {&kPostRender}},
		{"OnPreCull", 21, {&kPreCull}},
		{"OnPreRender", 22, {&kPreRender}},
		{"OnTransformChanged", 23, {&kTransformChanged}},
		{"OnTriggerEnter", 24, {&kEnterTrigger}},
		{"OnTriggerExit", 25, {&kExitTrigger}},
		{"OnTriggerStay", 26, {&kStayTrigger}},
		{"OnWillRenderObject", 27, {&Vorlan::kOnWillRenderObject, &kOnWillRenderObject}},
	};
	const MessageHandler& engine = Vorlan::GetMessageHandler();
	EXPECT_EQ(engine.GetMessageCount(), 28);
	for (const NumberedMessage& row : table)
	{
		EXPECT_STREQ(engine.MessageIDToName(row.number), row.name);
		EXPECT_EQ(engine.MessageIDToMessageIdentifier(row.number).messageID, row.number);
		for (const MessageIdentifier* global : row.globals)
		{
			EXPECT_STREQ(global->messageName, row.name);
			EXPECT_EQ(global->messageID, row.number) << row.name;
			EXPECT_STREQ(engine.MessageIDToParameter(row.number), global->parameterClassName) << row.name;
		}
	}
	// Numbers outside 0 to 27 give a null name and a blank identifier numbered -1 rather than
	// reading past the table.
	EXPECT_EQ(engine.MessageIDToName(28), nullptr);
	EXPECT_EQ(engine.MessageIDToName(-1), nullptr);
	EXPECT_EQ(engine.MessageIDToMessageIdentifier(28).messageID, -1);

	// Parameter types are spelled like the registry's type IDs.
	EXPECT_EQ(Object::TypeIDToClassID(engine.MessageIDToParameter(10)), ClassID::kComponent);
	EXPECT_EQ(Object::TypeIDToClassID(engine.MessageIDToParameter(19)), ClassID::kGameObject);
	EXPECT_STREQ(engine.MessageIDToParameter(8), "MonoObjectPtr");
	EXPECT_STREQ(engine.MessageIDToParameter(23), typeid(int).name());

	// The notification keeps -1 here.
	EXPECT_EQ(Vorlan::kDestroyedComponentNotification.messageID, -1);
	// true selects only kUseNotificationManager identifiers, which stay out of the numbering;
	// exactly one is registered.
	const MessageIdentifier::SortedMessages notifications = MessageIdentifier::GetSortedMessages(true);
	ASSERT_EQ(notifications.size(), 1u);
	EXPECT_EQ(notifications.begin()->first, "OnDestroyedComponent");
}

TEST_F(MessageTest, ConflictingDefinitionsAreLoggedAndShareTheFirstNumber)
{
	// Kept so the end of the test can check that the four locals removed themselves from the list
	// when destroyed.
	const size_t registered = MessageIdentifier::GetRegisteredMessages().size();
	{
		// Three local redefinitions of OnCollisionEnter: one that matches, one with another
		// parameter type and one with other options.
		MessageIdentifier same("OnCollisionEnter", MessageIdentifier::kSendToScripts, typeid(Collision*).name());
		MessageIdentifier otherParameter("OnCollisionEnter", MessageIdentifier::kSendToScripts, typeid(int).name());
		MessageIdentifier otherOptions("OnCollisionEnter", MessageIdentifier::kNoOptions, typeid(Collision*).name());
		MessageIdentifier notification("OnSomethingNotified", MessageIdentifier::kUseNotificationManager);

		MessageHandler handler;
		// Renumbering with the locals registered: each differing definition logs once, the
		// matching one logs nothing, and the first definition is kept.
		handler.InitializeMessageIdentifiers();
		EXPECT_EQ(m_Log.Messages(), (std::vector<std::string>{
			"There are conflicting definitions of the message: OnCollisionEnter. The parameter of one message has to be the same across all definitions of that message.",
			"There are conflicting options of the message: OnCollisionEnter"}));
		// Numbers go by name, so every local OnCollisionEnter gets 5 like the engine's global,
		// while the notification stays -1.
		EXPECT_EQ(same.messageID, 5);
		EXPECT_EQ(otherParameter.messageID, 5);
		EXPECT_EQ(otherOptions.messageID, 5);
		EXPECT_EQ(notification.messageID, -1);
		// The first definition is the one kept.
		EXPECT_STREQ(handler.MessageIDToParameter(5), typeid(Collision*).name());
		// Even with an empty forwarder table the count stays 28: the duplicate names add no
		// numbers and the notification is not numbered.
		handler.Initialize({});
		EXPECT_EQ(handler.GetMessageCount(), 28);
	}
	// Identifiers leave the list when they go.
	EXPECT_EQ(MessageIdentifier::GetRegisteredMessages().size(), registered);
	// Renumbering with the locals did not move the engine's own global away from 5.
	EXPECT_EQ(kOnCollisionEnter.messageID, 5);
}

// Dispatch

TEST_F(MessageTest, AMessageReachesExactlyItsHandlersWithItsArgument)
{
	// Only the address is used: it travels as MessageData's word and is compared, never
	// dereferenced.
	int collisionStandIn = 0;
	Collision* collision = reinterpret_cast<Collision*>(&collisionStandIn);
	struct Expected { const char* handler; int receiver; };
	struct Case { const MessageIdentifier* message; MessageData data; std::vector<Expected> expected; };
	// For kTransformChanged, AudioSource (4) and the script (5) get nothing, since AudioSource has
	// no handler and the message lacks kSendToScripts; kDidModifyMesh has no handler anywhere and
	// reaches no one.
	const Case cases[] = {
		// Own handlers win over the base's; SkinnedMeshRenderer inherits Renderer's.
		{&kTransformChanged, MessageData(11, IntType()),
			{{"Rigidbody.OnTransformChanged", 0}, {"MeshRenderer.OnTransformChanged", 1}, {"Renderer.OnTransformChanged", 2}, {"BoxCollider.OnTransformChanged", 3}}},
		{&Vorlan::kLayerChanged, MessageData(),
			{{"Renderer.OnLayersChanged", 1}, {"Renderer.OnLayersChanged", 2}, {"Collider.OnLayersChanged", 3}}},
		{&kForceRecreateCollider, MessageData(), {{"Collider.ForceRecreateCollider", 3}}},
		// Only the script's catch-all handler takes messages sent to scripts.
		{&kEnterContact, MessageData(collision, typeid(Collision*).name()), {{"Script", 5}}},
		{&kJointBreak, MessageData(2.5f, typeid(float).name()), {{"Script", 5}}},
		{&kDidModifyMesh, MessageData(), {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.message->messageName);
		gCalls.clear();
		SendToAll(m_Handler, *c.message, c.data);
		// ASSERT so that a size mismatch stops before c.expected is indexed past its end.
		ASSERT_EQ(gCalls.size(), c.expected.size());
		for (size_t i = 0; i < gCalls.size(); ++i)
		{
			EXPECT_EQ(gCalls[i].handler, c.expected[i].handler);
			EXPECT_EQ(gCalls[i].receiver, m_Receivers[static_cast<size_t>(c.expected[i].receiver)]);
			EXPECT_EQ(gCalls[i].messageID, c.message->messageID);
			// The argument word must arrive unchanged, whether it holds an int, a float or a
			// pointer.
			EXPECT_EQ(gCalls[i].data, c.data.data);
		}
	}
	// None of MakeForwarders' registrations conflicts with a message type, so dispatch logs
	// nothing.
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(MessageTest, AHandlerWithAnotherParameterTypeIsLeftOut)
{
	MessageHandler handler;
	handler.InitializeMessageIdentifiers();
	// The Rigidbody registers with float while kTransformChanged takes int, so Initialize drops
	// just that registration and logs it.
	handler.Initialize(MakeForwarders(typeid(float).name()));
	EXPECT_EQ(m_Log.Messages(), (std::vector<std::string>{"The message: OnTransformChanged in the class with classID: 54 uses a parameter type that is different from the messages parameter type."}));
	EXPECT_FALSE(handler.HasMessageCallback(ClassID::kRigidbody, kTransformChanged.messageID));
	// BoxCollider registered with int's type-info name and keeps its handler.
	EXPECT_TRUE(handler.HasMessageCallback(ClassID::kBoxCollider, kTransformChanged.messageID));

	SendToAll(handler, kTransformChanged, MessageData(1, IntType()));
	// Four calls minus the dropped Rigidbody: MeshRenderer, SkinnedMeshRenderer through Renderer,
	// and BoxCollider.
	EXPECT_EQ(gCalls.size(), 3u);
	for (const Call& call : gCalls)
		EXPECT_NE(call.handler, "Rigidbody.OnTransformChanged");
}

TEST_F(MessageTest, ScriptsSupportEveryScriptMessageAndAreAskedWhetherTheyHandleIt)
{
	// Scripts have a callback for a message exactly when it carries kSendToScripts; AudioSource
	// has none for any message.
	for (int m = 0; m < m_Handler.GetMessageCount(); ++m)
	{
		const MessageIdentifier message = m_Handler.MessageIDToMessageIdentifier(m);
		const bool toScripts = (message.options & MessageIdentifier::kSendToScripts) != 0;
		EXPECT_EQ(m_Handler.HasMessageCallback(ClassID::kMonoBehaviour, m), toScripts) << message.messageName;
		EXPECT_FALSE(m_Handler.HasMessageCallback(ClassID::kAudioSource, m)) << message.messageName;
	}

	Object* script = m_Receivers[5];
	// With a catch-all handler the answer comes from ScriptCanHandle, which declines until
	// gWillingScript names this receiver.
	EXPECT_FALSE(m_Handler.WillHandleMessage(script, ClassID::kMonoBehaviour, kEnterContact.messageID));
	gWillingScript = script;
	EXPECT_TRUE(m_Handler.WillHandleMessage(script, ClassID::kMonoBehaviour, kEnterContact.messageID));
	// kTransformChanged is not sent to scripts, so the answer is no even though ScriptCanHandle
	// would accept this receiver.
	EXPECT_FALSE(m_Handler.WillHandleMessage(script, ClassID::kMonoBehaviour, kTransformChanged.messageID));
	// A registered handler answers yes without asking.
	EXPECT_TRUE(m_Handler.WillHandleMessage(m_Receivers[0], ClassID::kRigidbody, kTransformChanged.messageID));
	// AudioSource has no entry and no catch-all, so it answers no.
	EXPECT_FALSE(m_Handler.WillHandleMessage(m_Receivers[4], ClassID::kAudioSource, kTransformChanged.messageID));
}

TEST_F(MessageTest, MessagesCanBeSwitchedOffAndOnPerClass)
{
	// Turning off only the Rigidbody's entry leaves the other three kTransformChanged calls.
	m_Handler.SetMessageEnabled(ClassID::kRigidbody, kTransformChanged.messageID, false);
	SendToAll(m_Handler, kTransformChanged, MessageData(1, IntType()));
	EXPECT_EQ(gCalls.size(), 3u);

	gCalls.clear();
	m_Handler.SetMessageEnabled(ClassID::kRigidbody, kTransformChanged.messageID, true);
	SendToAll(m_Handler, kTransformChanged, MessageData(1, IntType()));
	EXPECT_EQ(gCalls.size(), 4u);
}

TEST_F(MessageTest, ClassAndMessageIDsOutsideTheTableAreNeverIndexed)
{
	struct Case { int classID; int messageID; };
	// Class IDs and message numbers below zero, just past the tables and at the int extremes; 28
	// is one past the last message.
	const Case cases[] = {{-1, 0}, {158, 0}, {100000, 23}, {INT_MIN, 23}, {ClassID::kRigidbody, -1}, {ClassID::kRigidbody, 28}, {ClassID::kRigidbody, INT_MAX}};
	MessageData data(1, IntType());
	for (const Case& c : cases)
	{
		EXPECT_FALSE(m_Handler.HasMessageCallback(c.classID, c.messageID)) << c.classID << "/" << c.messageID;
		// Receiver 0 is a real object, so only the IDs are out of range, and none of the three
		// calls may record anything.
		EXPECT_FALSE(m_Handler.WillHandleMessage(m_Receivers[0], c.classID, c.messageID));
		m_Handler.HandleMessage(m_Receivers[0], c.classID, c.messageID, data);
	}
	EXPECT_TRUE(gCalls.empty());
}

TEST_F(MessageTest, EngineTableIsBuiltFromRegisteredHandlers)
{
	// The engine forwarder list must reach one past this highest ID, which is why at least 154
	// entries are expected below.
	EXPECT_EQ(Vorlan::GetHighestGOComponentClassID(), 153);

	// These go into the engine's pending list, not a local table.
	Vorlan::RegisterMessageHandler(ClassID::kRenderer, kTransformChanged, RendererTransformChanged, nullptr);
	Vorlan::RegisterMessageHandler(ClassID::kMeshRenderer, kTransformChanged, MeshRendererTransformChanged, IntType());
	Vorlan::RegisterAllMessagesHandler(ClassID::kMonoBehaviour, ScriptHandler, ScriptCanHandle);
	EXPECT_GE(Vorlan::gRegisteredMessageForwarders.size(), 154u);
	// Builds the global handler from the pending list and then empties it, so every registration
	// must come before this call.
	Vorlan::InitializeMessageHandlers();
	EXPECT_TRUE(Vorlan::gRegisteredMessageForwarders.empty());

	MessageData data(3, IntType());
	for (Object* receiver : m_Receivers)
		Vorlan::SendMessageDirect(*receiver, kTransformChanged, data);
	// Only the engine registrations count: MeshRenderer's own handler and SkinnedMeshRenderer's
	// through Renderer; MakeForwarders' Rigidbody and BoxCollider entries are not in this table.
	ASSERT_EQ(gCalls.size(), 2u);
	EXPECT_EQ(gCalls[0].handler, "MeshRenderer.OnTransformChanged");
	EXPECT_EQ(gCalls[1].handler, "Renderer.OnTransformChanged");
	EXPECT_EQ(gCalls[1].receiver, m_Receivers[2]);
	EXPECT_EQ(gCalls[1].data, 3);

	gCalls.clear();
	MessageData none;
	// The tests expect kPlayerQuit to reach the MonoBehaviour receiver through its catch-all
	// handler.
	Vorlan::SendMessageDirect(*m_Receivers[5], kPlayerQuit, none);
	ASSERT_EQ(gCalls.size(), 1u);
	EXPECT_EQ(gCalls[0].messageID, kPlayerQuit.messageID);
}

TEST(MessageData, HoldsAPointerSizedWord)
{
	static_assert(sizeof(MessageData::data) == sizeof(void*), "pointers must fit");
	// The word is stored and returned without being dereferenced, so any address round-trips.
	Object* pointer = reinterpret_cast<Object*>(static_cast<uintptr_t>(0x7ffe12345678ull));
	EXPECT_EQ(MessageData(pointer, "P6Object").GetData<Object*>(), pointer);
	EXPECT_EQ(MessageData(-7, "i").GetData<int>(), -7);
	// The float's bytes are copied into the word, so the same bits come back and exact equality
	// holds.
	EXPECT_EQ(MessageData(0.25f, "f").GetData<float>(), 0.25f);
	EXPECT_EQ(MessageData(true, "b").GetData<bool>(), true);
	EXPECT_STREQ(MessageData(true, "b").type, "b");
	// A default MessageData has a null type and a zero word, the empty argument ScriptCanHandle
	// accepts.
	EXPECT_EQ(MessageData().type, nullptr);
	EXPECT_EQ(MessageData().data, 0);
}
}
