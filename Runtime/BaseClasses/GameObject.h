#pragma once
// Game objects and components.
//
// A Vorlan::GameObject is a named, tagged, layered container owning an ordered
// list of components; a Vorlan::Component is one part of exactly one game
// object. The game object adds and removes components, activates and
// deactivates them together, finds them by class, routes messages to them,
// caches the mask of engine messages they react to and keeps itself in the
// engine-wide lists of active game objects.
//
// Every walk over the component list runs in list order (the order of
// addition, or the stored order) and reads the list's size again before each
// step, so components added by a callee are reached.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"

namespace Vorlan
{
class Component;
class GameObject;

// The argument of Component::Deactivate: kDeactivateForLevelLoad only when
// the level loader deactivates the game objects that survive a level load.
enum DeactivateOperation
{
	kNormalDeactivate = 0,
	kDeactivateForLevelLoad = 1,
};

// Bits of the supported-message mask: the union over a game object's
// components of what their CalculateSupportedMessages returns.
enum SupportedMessages
{
	kSupportsCollisionStay = 1,         // a script has "OnCollisionStay"
	kSupportsCollisionEnterExit = 2,    // a script has "OnCollisionEnter" or "OnCollisionExit"
	kSupportsTransformChanged = 8,      // some component handles "OnTransformChanged"
	kSupportsOnWillRenderObject = 16,   // a script has "OnWillRenderObject"
};

class GameObject : public EditorExtension
{
	REGISTER_DERIVED_CLASS(GameObject, EditorExtension)
	DECLARE_OBJECT_SERIALIZE(GameObject)

	// (recorded class ID, component). The class ID is recorded when the
	// component is added or read from a file; lookups and dispatch use it and
	// never ask the component. It is a `long` because it is stored as "SInt32".
	typedef std::pair<long, ImmediatePtr<Component>> ComponentPair;
	typedef std::vector<ComponentPair> Container;

	explicit GameObject(ObjectCreationMode mode);
	// Unlinks the active node; a run-time game object then destroys its
	// components, last first. A persistent one destroys none (the components
	// belong to its file and are unloaded with it).
	~GameObject() override;

	// From a file (mode bit 1): the component checks that load nothing
	// (CheckComponentsWithoutLoading) first, then every entry is resolved,
	// loading its component, and kept only when the component belongs here
	// (ResolveLoadedComponents). From an asset file (bit 2) the game object
	// is a prefab asset (IsPrefabAsset).
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// After loading (when the loader's rule says): drops entries that are
	// not available, resolves (loads) the rest and drops those that load as
	// nothing, are of another class than recorded or belong to another game
	// object.
	void CheckConsistency() override;
	void Reset() override;
	const std::string& GetName() const override { return m_Name; }
	void SetName(const std::string& name) override;
	void ClearPropertiesForCloning() override;
	void SetHideFlags(int flags) override;

	// Components.
	// Adds a component that belongs to no game object. Class-level checks
	// (requirements, uniqueness) are the caller's.
	void AddComponent(Component* component);
	// Takes a component out without destroying it. Sends "OnDidRemoveComponent"
	// to the components even when the component is not found.
	void RemoveComponent(Component* component);
	void RemoveComponentAtIndex(int index);
	// The first component whose recorded class is classID or derives from it,
	// resolved; null when none matches.
	Component* QueryComponentImplementation(int classID) const;
	int CountDerivedComponents(int classID) const;
	Component* GetComponentAtIndex(int index) const;
	int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
	int GetComponentClassIDAtIndex(int index) const { return static_cast<int>(m_Component[static_cast<size_t>(index)].first); }
	const Container& GetComponentContainer() const { return m_Component; }

	// Activation. Neither sends a message; each component does its own work.
	// On a prefab asset both only set its stored flag.
	void Activate();
	void Deactivate(DeactivateOperation operation);
	// Whether the game object is in the world: its active flag is set and it
	// is not a prefab asset. Its components follow it.
	bool IsActive() const { return m_IsActive != 0 && !m_IsPrefabAsset; }
	// The active flag itself, as stored with the game object: what a prefab
	// asset says (Instantiate switches every copy on, whatever it says).
	bool IsActiveFlagSet() const { return m_IsActive != 0; }
	// A game object read from an asset file rather than a scene (a prefab):
	// never in the world, whatever its flag says. Nothing draws, finds,
	// updates or messages it or its components; Instantiate makes copies of
	// it that are.
	bool IsPrefabAsset() const { return m_IsPrefabAsset; }

	// Layer 0-31; anything else is logged and refused.
	void SetLayer(int layer);
	int GetLayer() const { return static_cast<int>(m_Layer); }
	// Stores the low 16 bits; moves the game object between the active lists.
	void SetTag(unsigned long tag);
	int GetTag() const { return m_Tag; }

	// The cached union of the components' supported messages, recomputed
	// when it is dirty (-1).
	int GetSupportedMessages();
	void SetSupportedMessagesDirty();
	// Re-places the active node: in the tagged list when active with a tag,
	// in the untagged list when active without, in none when inactive.
	void UpdateActiveGONode();

	bool GetIsStatic() const { return false; }
	void SetIsStatic(bool) {}

	// Messages: delivers to every component whose recorded class handles the
	// message, in list order. A handler may destroy the game object: the walk
	// then stops.
	void SendMessageAny(const MessageIdentifier& message, MessageData& data);
	// True when some component will really handle the message.
	bool WillHandleMessage(const MessageIdentifier& message);

	// The engine's dispatch table; see MessageHandler.h.
	static void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, const char* parameterType);
	static void RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr canHandle);
	static void InitializeMessageIdentifiers();
	static void InitializeMessageHandlers();
	static MessageHandler& GetMessageHandler();

	// The node in one of the game-object manager's active lists.
	ListNode<GameObject*>& GetActiveGONode() { return m_ActiveGONode; }

	// True while the destructor runs.
	bool IsDestroying() const { return m_IsDestroying; }
	// Removes every entry of the component, comparing instance IDs and
	// resolving nothing; true when there was one. The supported messages are
	// recomputed when next asked for.
	bool EraseComponentEntries(int componentID);
	// Whether an entry names the component, comparing instance IDs and
	// resolving nothing.
	bool ListsComponent(int componentID) const;

private:
	friend void ClearActiveBitHack(GameObject& go);

	// The checks of a game object just read from a file that load nothing:
	// entries that are not available, that would load as nothing or whose
	// object is of another class than recorded (by the live object, or by
	// its file) go, with the messages of CheckConsistency; so does a second
	// entry of one component.
	void CheckComponentsWithoutLoading();
	// After those checks: resolves every entry (loading its component) and
	// drops each whose component belongs to another game object
	// (KeepsLoadedComponent).
	void ResolveLoadedComponents();
	// Whether an entry of this game object keeps the loaded component. The
	// component belongs to the game object it names when that one lists it
	// (which is loaded to see): the entry here goes, logged with both game
	// objects' names, and the component is hidden (flags 13). A component
	// that names no game object listing it is taken by this one. So each
	// component stays listed by one game object, whatever the order in
	// which the file's objects are loaded.
	bool KeepsLoadedComponent(Component& component);
	// A layer read from outside 0-31 is refused: logged with the object's
	// name, and the object is put in the default layer, so that no layer
	// mask is ever shifted by it.
	void RefuseStoredLayerOutOfRange();

	Container m_Component;
	// Stored as "UInt32".
	unsigned long m_Layer;
	UInt16 m_Tag;
	UInt8 m_IsActive;
	bool m_IsPrefabAsset;
	bool m_IsDestroying;
	int m_SupportedMessages;
	std::string m_Name;
	ListNode<GameObject*> m_ActiveGONode;
};

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.SetVersion(3);
	transfer.Transfer(m_Component, "m_Component", 0x10061);
	transfer.Transfer(m_Layer, "m_Layer", 0);
	transfer.Transfer(m_Name, "m_Name", 0);
	transfer.Transfer(m_Tag, "m_Tag", 0);
	// The 2-byte tag and the 1-byte flag come last; no alignment follows.
	transfer.Transfer(m_IsActive, "m_IsActive", 1);
	if (transfer.IsReading())
		RefuseStoredLayerOutOfRange();
}

// Sets the active flag false without deactivating any component and
// re-places the node (used on fresh clones before they are woken).
void ClearActiveBitHack(GameObject& go);

// The game object of the instance ID if one is in memory; never loads. Null
// also when the object in memory is of another class, which damaged data
// may name where a game object belongs.
GameObject* GameObjectInMemory(int instanceID);

class Component : public EditorExtension
{
	REGISTER_DERIVED_CLASS(Component, EditorExtension)
	DECLARE_OBJECT_SERIALIZE(Component)

	explicit Component(ObjectCreationMode mode) : EditorExtension(mode) {}
	// Sends the "OnDestroyedComponent" notification for the component. A
	// component deleted while its game object still lists it is taken off the
	// list (no callback runs: the component is half destroyed), so the game
	// object never reaches freed memory; DestroyObject removes an attached
	// component properly before it deletes it. No other game object lists it
	// (GameObject::KeepsLoadedComponent).
	~Component() override;
	// From a file (mode bit 1): a component whose own game object does not
	// list it (its entry was damaged and dropped) lets go of that game
	// object, now or when the game object is loaded, so that the game
	// object's destruction leaves no link to freed memory behind.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;

	// The game object's name; the class name without a game object.
	const std::string& GetName() const override;
	// Names the game object; nothing without one.
	void SetName(const std::string& name) override;
	// Hide flags 0 and no game object.
	void ClearPropertiesForCloning() override;

	// Slots continuing those of EditorExtension.
	virtual int CalculateSupportedMessages() { return 0; }
	virtual void SupportedMessagesDidChange(int newMask) { (void)newMask; }
	virtual void Activate() {}
	virtual void Deactivate(DeactivateOperation operation) { (void)operation; }
	virtual void SetGameObject(const GameObject* go)
	{
		m_GameObject = const_cast<GameObject*>(go);
		m_GameObjectInstanceID = go != nullptr ? go->GetInstanceID() : 0;
	}

	// The owner (resolved), or null.
	GameObject* GetGameObjectPtr() const { return m_GameObject; }
	// The owner's instance ID, without loading it or touching it (it stays
	// right when the owner is gone).
	int GetGameObjectInstanceID() const { return m_GameObjectInstanceID; }
	GameObject* GetGameObject() const { return m_GameObject; }
	// True when the component has a game object and it is active.
	bool IsActive() const;

	// Sends through the game object; nothing without one.
	void SendMessageAny(const MessageIdentifier& message, MessageData& data);

private:
	ImmediatePtr<GameObject> m_GameObject;
	// The owner's instance ID, kept beside the reference whenever it is set
	// or transferred: a run-time component can outlive an owner that was
	// unloaded with its file, and then only the ID can be checked.
	int m_GameObjectInstanceID = 0;
};

// The engine-wide lists of active game objects: the tagged ones (tag not 0),
// then the untagged ones. Tag and path lookups walk them.
class GameObjectManager
{
public:
	List m_TaggedNodes;
	List m_ActiveNodes;

	// The game object of a node in one of the lists.
	static GameObject& GetGameObject(ListNode_& node) { return *static_cast<ListNode<GameObject*>&>(node).GetData(); }
};

// The process-wide manager, made on first use.
GameObjectManager& GetGameObjectManager();

// Delivery of a notification through the notification manager
// (Service<NotificationSender>, installed by the registration of the settings
// managers). Without it, the component destructor's notification goes
// nowhere.
class NotificationSender
{
public:
	virtual ~NotificationSender() {}
	virtual void SendNotification(const MessageIdentifier& notification, Object& sender) { (void)notification, (void)sender; }
};
}

template<class TransferFunction>
void Vorlan::Component::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	// A type tree for animation binding leaves the owner out; remapping
	// always visits it.
	if (std::is_same_v<TransferFunction, RemapPPtrTransfer> || (transfer.GetFlags() & 0x2) == 0)
	{
		transfer.Transfer(m_GameObject, "m_GameObject", 0x10061);
		m_GameObjectInstanceID = m_GameObject.GetInstanceID();
	}
}
