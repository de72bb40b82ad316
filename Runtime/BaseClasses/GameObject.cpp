#include "Runtime/BaseClasses/GameObject.h"

#include <typeinfo>

#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/PendingLinkChecks.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace Vorlan
{
namespace
{

// Handlers and component callbacks may destroy the game object that is
// calling them. Every such walk keeps a guard on this stack; the destructor
// marks the guards of its game object, and the walk stops instead of touching
// freed memory.
struct DestructionGuard
{
	explicit DestructionGuard(const GameObject* go) : m_GameObject(go), m_Destroyed(false), m_Previous(ms_Top) { ms_Top = this; }
	~DestructionGuard() { ms_Top = m_Previous; }
	DestructionGuard(const DestructionGuard&) = delete;
	DestructionGuard& operator=(const DestructionGuard&) = delete;

	static void MarkDestroyed(const GameObject* go)
	{
		for (DestructionGuard* guard = ms_Top; guard != nullptr; guard = guard->m_Previous)
		{
			if (guard->m_GameObject == go)
				guard->m_Destroyed = true;
		}
	}

	const GameObject* m_GameObject;
	bool m_Destroyed;
	DestructionGuard* m_Previous;
	static DestructionGuard* ms_Top;
};
DestructionGuard* DestructionGuard::ms_Top = nullptr;

const char* ComponentPointerType()
{
	return typeid(Component*).name();
}

// Components woken from a file before the game object they name as their
// owner was in memory: checked when it is loaded.
PendingLinkChecks gUncheckedOwners;

std::string FailedToLoadComponent(const std::string& className)
{
	return "Failed to load component (" + className + ")! Removing it!";
}

std::string ListedByAnother(const Component& component, const GameObject& lister, const GameObject& owner)
{
	return "The component (" + component.GetClassName() + ") listed by the game object '" + lister.GetName() + "' belongs to the game object '" + owner.GetName()
		+ "'! Removing it from '" + lister.GetName() + "'!";
}

std::string ListedTwice(const std::string& className, const GameObject& lister)
{
	return "The game object '" + lister.GetName() + "' lists the component (" + className + ") twice! Removing the second entry!";
}

// A component that names owner as its game object but is not listed there
// (the entry was damaged, and dropped when the game object was checked) is
// not part of it: the game object is destroyed without it, so the component
// lets go of it instead of keeping a pointer to freed memory.
void LetGoOfOwnerThatDoesNotListIt(Component& component, const GameObject& owner)
{
	if (component.GetGameObjectInstanceID() == owner.GetInstanceID() && !owner.ListsComponent(component.GetInstanceID()))
		component.SetGameObject(nullptr);
}
}

// GameObject

GameObject::GameObject(ObjectCreationMode mode)
	: EditorExtension(mode)
	, m_Layer(0)
	, m_Tag(0)
	, m_IsActive(1)
	, m_IsPrefabAsset(false)
	, m_IsDestroying(false)
	, m_SupportedMessages(0)
	, m_ActiveGONode(this)
{
	UpdateActiveGONode();
}

GameObject::~GameObject()
{
	DestructionGuard::MarkDestroyed(this);
	m_ActiveGONode.RemoveFromList();

	// Components of a file are unloaded with the file, like its other objects.
	if (IsPersistent())
		return;

	const bool wasActive = IsActive();
	m_IsDestroying = true;
	m_IsActive = 0;
	while (!m_Component.empty())
	{
		Component* component = m_Component.back().second;
		if (component != nullptr)
		{
			if (wasActive)
				component->Deactivate(kNormalDeactivate);
			component->SetGameObject(nullptr);
		}
		// Remove every entry of the component before destroying it (the
		// callbacks above may have changed the list, and a list naming one
		// component twice must not destroy it twice).
		bool erased = false;
		for (size_t i = m_Component.size(); i-- > 0;)
		{
			if (static_cast<Component*>(m_Component[i].second) == component)
			{
				m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
				erased = true;
			}
		}
		if (!erased)
			continue; // a callback took it out already and owns its fate
		DestroyObject(component);
	}
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	if ((mode & kDidLoadAsAsset) != 0)
		m_IsPrefabAsset = true;
	// The loader runs CheckConsistency when its rule says. These checks run
	// for every game object read from a file, before anything walks its
	// list: a broken entry never reaches dispatch, and a component stays
	// listed only by the one game object it belongs to.
	if ((mode & kDidLoadFromDisk) != 0)
	{
		CheckComponentsWithoutLoading();
		std::vector<int> claimants;
		gUncheckedOwners.Take(GetInstanceID(), claimants);
		for (int componentID : claimants)
		{
			Object* component = Object::IDToPointer(componentID);
			if (component != nullptr && component->IsDerivedFrom(ClassID::kComponent))
				LetGoOfOwnerThatDoesNotListIt(*static_cast<Component*>(component), *this);
		}
		ResolveLoadedComponents();
	}
	SetSupportedMessagesDirty();
	UpdateActiveGONode();
}

void GameObject::CheckComponentsWithoutLoading()
{
	const int selfID = GetInstanceID();
	for (size_t i = 0; i < m_Component.size();)
	{
		const int recordedClassID = static_cast<int>(m_Component[i].first);
		const int componentID = m_Component[i].second.GetInstanceID();
		Object* live = Object::IDToPointer(componentID);
		if (live == nullptr && !IsObjectAvailable(componentID))
		{
			ErrorStringObject("Component could not be loaded. Cleaning up!", this);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		const int classID = GetClassIDWithoutLoading(componentID);
		const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
		if (rtti == nullptr || rtti->isAbstract || !Object::IsDerivedFromClassID(classID, ClassID::kComponent))
		{
			// It would load as nothing.
			ErrorStringObject(FailedToLoadComponent(Object::ClassIDToString(recordedClassID)), this);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		// Dispatch and component queries go by the recorded class: an entry
		// of another class would run them on an object of that other class.
		if (classID != recordedClassID)
		{
			ErrorStringObject(FailedToLoadComponent(Object::ClassIDToString(classID)), this);
			if (live != nullptr)
			{
				Component* component = static_cast<Component*>(live);
				if (component->GetGameObjectInstanceID() == selfID)
					component->SetGameObject(nullptr);
				component->SetHideFlags(13);
			}
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		// One entry per component: a second one would activate, message and
		// destroy it twice, and would still point to it once the first was
		// removed and the component destroyed.
		bool listedBefore = false;
		for (size_t j = 0; j < i && !listedBefore; ++j)
			listedBefore = m_Component[j].second.GetInstanceID() == componentID;
		if (listedBefore)
		{
			ErrorStringObject(ListedTwice(Object::ClassIDToString(classID), *this), this);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		++i;
	}
}

void GameObject::ResolveLoadedComponents()
{
	// Only this walk changes the list while it runs: the loads it makes wake
	// other objects, and their wakes may walk this list, but none adds or
	// removes an entry of it.
	for (size_t i = 0; i < m_Component.size();)
	{
		// Resolving loads (and wakes) the component.
		Component* component = m_Component[i].second;
		if (component != nullptr && !KeepsLoadedComponent(*component))
		{
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		++i;
	}
}

bool GameObject::KeepsLoadedComponent(Component& component)
{
	const int ownerID = component.GetGameObjectInstanceID();
	if (ownerID == GetInstanceID())
		return true;
	if (ownerID != 0 && Object::IsDerivedFromClassID(GetClassIDWithoutLoading(ownerID), ClassID::kGameObject))
	{
		// Loading the game object the component names wakes it, and a game
		// object woken without listing a component that names it lets go of
		// that component.
		GameObject* owner = PPtr<GameObject>::FromInstanceID(ownerID);
		if (owner != nullptr && component.GetGameObjectInstanceID() == ownerID && owner->ListsComponent(component.GetInstanceID()))
		{
			ErrorStringObject(ListedByAnother(component, *this, *owner), this);
			component.SetHideFlags(13);
			return false;
		}
	}
	// It names no game object that lists it: the first one to find it in its
	// list takes it, and every later one finds it taken.
	component.SetGameObject(this);
	return true;
}

bool GameObject::EraseComponentEntries(int componentID)
{
	bool erased = false;
	for (size_t i = m_Component.size(); i-- > 0;)
	{
		if (m_Component[i].second.GetInstanceID() == componentID)
		{
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			erased = true;
		}
	}
	// Recomputed when next asked for; nothing is resolved or sent here.
	if (erased)
		m_SupportedMessages = -1;
	return erased;
}

bool GameObject::ListsComponent(int componentID) const
{
	for (const ComponentPair& entry : m_Component)
	{
		if (entry.second.GetInstanceID() == componentID)
			return true;
	}
	return false;
}

void GameObject::CheckConsistency()
{
	Super::CheckConsistency();

	for (size_t i = 0; i < m_Component.size();)
	{
		if (!IsObjectAvailable(m_Component[i].second.GetInstanceID()))
		{
			ErrorStringObject("Component could not be loaded. Cleaning up!", this);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
		}
		else
			++i;
	}

	// Resolving loads the components.
	for (size_t i = 0; i < m_Component.size(); ++i)
		(void)static_cast<Component*>(m_Component[i].second);

	for (size_t i = 0; i < m_Component.size();)
	{
		const int recordedClassID = static_cast<int>(m_Component[i].first);
		Component* component = m_Component[i].second;
		if (component == nullptr)
		{
			ErrorStringObject("Failed to load component (" + Object::ClassIDToString(recordedClassID) + ")! Removing it!", this);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		GameObject* owner = component->GetGameObjectPtr();
		if (owner != nullptr && owner != this)
		{
			ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!", this);
			component->SetHideFlags(13);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		// Dispatch calls the recorded class's handlers on the component: an
		// entry whose recorded class is not the component's would run them on
		// an object of another class. The component is let go and hidden like
		// one that belongs elsewhere.
		if (component->GetClassID() != recordedClassID)
		{
			ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!", this);
			if (owner == this)
				component->SetGameObject(nullptr);
			component->SetHideFlags(13);
			m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		++i;
	}

	SetSupportedMessagesDirty();
}

void GameObject::Reset()
{
	Super::Reset();
	m_Layer = static_cast<unsigned long>(GetDefaultLayer());
	m_Tag = 0;
	UpdateActiveGONode();
}

void GameObject::SetName(const std::string& name)
{
	m_Name = name;
	SetDirty();
}

void GameObject::ClearPropertiesForCloning()
{
	Super::ClearPropertiesForCloning();
	m_Component.clear();
}

void GameObject::SetHideFlags(int flags)
{
	Super::SetHideFlags(flags);
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		Component* component = m_Component[i].second;
		if (component != nullptr)
			component->SetHideFlags(flags);
	}
}

// Components

void GameObject::AddComponent(Component* component)
{
	if (component == nullptr)
	{
		AssertString("AddComponent: the component is null");
		return;
	}
	// A component belongs to one game object.
	AssertOrReturn(component->GetGameObjectPtr() == nullptr);

	DestructionGuard guard(this);
	m_Component.push_back(ComponentPair(component->GetClassID(), component));
	component->SetGameObject(this);
	if (IsActive())
		component->Activate();
	else
		component->AwakeFromLoad(kDefaultAwakeFromLoad);
	if (guard.m_Destroyed)
		return;
	component->SetHideFlags(GetHideFlags());
	component->SetDirty();
	SetDirty();

	MessageData data(component, ComponentPointerType());
	SendMessageAny(kDidAddComponent, data);
	if (guard.m_Destroyed)
		return;
	SetSupportedMessagesDirty();
}

void GameObject::RemoveComponent(Component* component)
{
	DestructionGuard guard(this);
	bool found = false;
	for (size_t i = 0; i < m_Component.size() && !found; ++i)
		found = static_cast<Component*>(m_Component[i].second) == component;

	// Sent before the removal, and also when the component is not listed.
	MessageData data(component, ComponentPointerType());
	SendMessageAny(kWillRemoveComponent, data);
	if (guard.m_Destroyed || !found)
		return;

	// The handlers may have changed the list: find the entry again.
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		if (static_cast<Component*>(m_Component[i].second) == component)
		{
			RemoveComponentAtIndex(static_cast<int>(i));
			return;
		}
	}
}

void GameObject::RemoveComponentAtIndex(int index)
{
	if (index < 0 || static_cast<size_t>(index) >= m_Component.size())
	{
		AssertString("RemoveComponentAtIndex: index out of range");
		return;
	}
	DestructionGuard guard(this);
	size_t position = static_cast<size_t>(index);
	Component* component = m_Component[position].second;
	if (IsActive() && component != nullptr)
	{
		component->Deactivate(kNormalDeactivate);
		if (guard.m_Destroyed)
			return;
		// Deactivate may have changed the list.
		if (position >= m_Component.size() || static_cast<Component*>(m_Component[position].second) != component)
		{
			for (position = 0; position < m_Component.size(); ++position)
			{
				if (static_cast<Component*>(m_Component[position].second) == component)
					break;
			}
			if (position == m_Component.size())
				return;
		}
	}
	m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(position));
	if (component != nullptr)
	{
		component->SetGameObject(nullptr);
		component->SetDirty();
	}
	SetDirty();
	SetSupportedMessagesDirty();
}

Component* GameObject::QueryComponentImplementation(int classID) const
{
	for (const ComponentPair& entry : m_Component)
	{
		if (Object::IsDerivedFromClassID(static_cast<int>(entry.first), classID))
			return entry.second;
	}
	return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
	int count = 0;
	for (const ComponentPair& entry : m_Component)
	{
		if (Object::IsDerivedFromClassID(static_cast<int>(entry.first), classID))
			++count;
	}
	return count;
}

Component* GameObject::GetComponentAtIndex(int index) const
{
	if (index < 0 || static_cast<size_t>(index) >= m_Component.size())
	{
		AssertString("GetComponentAtIndex: index out of range");
		return nullptr;
	}
	return m_Component[static_cast<size_t>(index)].second;
}

// Activation

void GameObject::Activate()
{
	if (m_IsPrefabAsset)
	{
		m_IsActive = 1;
		SetDirty();
		return;
	}
	if (IsActive())
		return;
	DestructionGuard guard(this);
	m_IsActive = 1;
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		Component* component = m_Component[i].second;
		if (component == nullptr)
			continue;
		component->SetGameObject(this);
		component->Activate();
		if (guard.m_Destroyed)
			return;
	}
	UpdateActiveGONode();
	SetDirty();
}

void GameObject::Deactivate(DeactivateOperation operation)
{
	if (m_IsPrefabAsset)
	{
		m_IsActive = 0;
		SetDirty();
		return;
	}
	if (!IsActive())
		return;
	DestructionGuard guard(this);
	m_IsActive = 0;
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		Component* component = m_Component[i].second;
		if (component == nullptr)
			continue;
		component->Deactivate(operation);
		if (guard.m_Destroyed)
			return;
		component->SetGameObject(this);
	}
	m_ActiveGONode.RemoveFromList();
	SetDirty();
}

void ClearActiveBitHack(GameObject& go)
{
	go.m_IsActive = 0;
	go.UpdateActiveGONode();
}

GameObject* GameObjectInMemory(int instanceID)
{
	Object* object = Object::IDToPointer(instanceID);
	return object != nullptr && object->IsDerivedFrom(ClassID::kGameObject) ? static_cast<GameObject*>(object) : nullptr;
}

// Layer and tag

void GameObject::SetLayer(int layer)
{
	if (static_cast<unsigned>(layer) >= static_cast<unsigned>(kLayerCount))
	{
		ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...32]", this);
		return;
	}
	m_Layer = static_cast<unsigned long>(layer);
	// Marked before sending: a handler may destroy the game object.
	SetDirty();
	MessageData none;
	SendMessageAny(kLayerChanged, none);
}

void GameObject::RefuseStoredLayerOutOfRange()
{
	if (m_Layer < static_cast<unsigned long>(kLayerCount))
		return;
	ErrorStringObject(Format("The game object '%s' is stored in layer %lu, outside 0-31: it is put in layer %d.", m_Name.c_str(), m_Layer, GetDefaultLayer()), this);
	m_Layer = static_cast<unsigned long>(GetDefaultLayer());
}

void GameObject::SetTag(unsigned long tag)
{
	m_Tag = static_cast<UInt16>(tag & 0xFFFF);
	UpdateActiveGONode();
	SetDirty();
	MessageData none;
	SendMessageAny(kLayerChanged, none);
}

// Supported messages

int GameObject::GetSupportedMessages()
{
	if (m_SupportedMessages != -1)
		return m_SupportedMessages;
	int mask = 0;
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		Component* component = m_Component[i].second;
		if (component != nullptr)
			mask |= component->CalculateSupportedMessages();
	}
	m_SupportedMessages = mask;
	return mask;
}

void GameObject::SetSupportedMessagesDirty()
{
	const int oldMask = m_SupportedMessages;
	m_SupportedMessages = -1;
	if (m_IsDestroying || !IsActive())
		return;
	const int newMask = GetSupportedMessages();
	if (newMask == oldMask)
		return;
	DestructionGuard guard(this);
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		Component* component = m_Component[i].second;
		if (component == nullptr)
			continue;
		component->SupportedMessagesDidChange(newMask);
		if (guard.m_Destroyed)
			return;
	}
}

void GameObject::UpdateActiveGONode()
{
	m_ActiveGONode.RemoveFromList();
	if (!IsActive())
		return;
	GameObjectManager& manager = GetGameObjectManager();
	if (m_Tag != 0)
		manager.m_TaggedNodes.push_back(m_ActiveGONode);
	else
		manager.m_ActiveNodes.push_back(m_ActiveGONode);
}

// Messages

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
	const int messageID = message.messageID;
	const MessageHandler& handler = Vorlan::GetMessageHandler();
	DestructionGuard guard(this);
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		const int classID = static_cast<int>(m_Component[i].first);
		if (!handler.HasMessageCallback(classID, messageID))
			continue;
		Component* component = m_Component[i].second;
		if (component == nullptr)
			continue;
		handler.HandleMessage(static_cast<Object*>(component), classID, messageID, data);
		if (guard.m_Destroyed)
			return;
	}
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
	const int messageID = message.messageID;
	const MessageHandler& handler = Vorlan::GetMessageHandler();
	for (size_t i = 0; i < m_Component.size(); ++i)
	{
		const int classID = static_cast<int>(m_Component[i].first);
		if (!handler.HasMessageCallback(classID, messageID))
			continue;
		Component* component = m_Component[i].second;
		if (component != nullptr && handler.WillHandleMessage(static_cast<Object*>(component), classID, messageID))
			return true;
	}
	return false;
}

void GameObject::RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, const char* parameterType)
{
	Vorlan::RegisterMessageHandler(classID, message, handler, parameterType);
}

void GameObject::RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr canHandle)
{
	Vorlan::RegisterAllMessagesHandler(classID, handler, canHandle);
}

void GameObject::InitializeMessageIdentifiers()
{
	Vorlan::InitializeMessageIdentifiers();
}

void GameObject::InitializeMessageHandlers()
{
	Vorlan::InitializeMessageHandlers();
}

MessageHandler& GameObject::GetMessageHandler()
{
	return Vorlan::GetMessageHandler();
}

// Component

Component::~Component()
{
	Service<NotificationSender>::Get().SendNotification(kDestroyedComponentNotification, *this);
	// Only a game object already in memory can list this component by
	// pointer; resolving the reference must not load one.
	GameObject* go = GameObjectInMemory(m_GameObjectInstanceID);
	if (go != nullptr && !go->IsDestroying())
		go->EraseComponentEntries(GetInstanceID());
}

void Component::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	if ((mode & kDidLoadFromDisk) == 0)
		return;
	// Which game objects list it is settled by them, each when it resolves
	// its list after loading; this only checks the game object it names.
	const int ownerID = GetGameObjectInstanceID();
	if (const GameObject* owner = GameObjectInMemory(ownerID))
		LetGoOfOwnerThatDoesNotListIt(*this, *owner);
	else if (ownerID != 0)
		gUncheckedOwners.Add(ownerID, GetInstanceID());
}

const std::string& Component::GetName() const
{
	GameObject* go = GetGameObjectPtr();
	return go != nullptr ? go->GetName() : GetClassName();
}

void Component::SetName(const std::string& name)
{
	GameObject* go = GetGameObjectPtr();
	if (go != nullptr)
		go->SetName(name);
}

void Component::ClearPropertiesForCloning()
{
	Super::ClearPropertiesForCloning();
	m_GameObject = nullptr;
	m_GameObjectInstanceID = 0;
}

bool Component::IsActive() const
{
	GameObject* go = GetGameObjectPtr();
	return go != nullptr && go->IsActive();
}

void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
	GameObject* go = GetGameObjectPtr();
	if (go != nullptr)
		go->SendMessageAny(message, data);
}

// The manager and the notification hook

GameObjectManager& GetGameObjectManager()
{
	static GameObjectManager gManager;
	return gManager;
}


IMPLEMENT_OBJECT_SERIALIZE(GameObject)
IMPLEMENT_OBJECT_SERIALIZE(Component)
}
