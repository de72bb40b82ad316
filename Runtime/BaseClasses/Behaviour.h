#pragma once
// Behaviour: the base of every component that can be switched on and off.
//
// A behaviour is "running" only while it is enabled and its game object is
// active. Entering the running state calls AddToManager, leaving it calls
// RemoveFromManager; each behaviour class registers itself there with the
// per-frame service it needs (by default the BehaviourManager, which calls
// Update once per frame). The two hooks always alternate, beginning with
// AddToManager, and run only on a real change of the running state.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/Types.h"

// A stored "bool" kept as the byte that was read: any value but 0 counts as
// true, and the byte is written back unchanged.
struct BoolByte
{
	BoolByte(UInt8 byte = 0) : value(byte) {}
	operator UInt8() const { return value; }
	UInt8 value;
};

template<> inline constexpr bool kIsBasicSerializeType<BoolByte> = true;
template<>
struct SerializeTraits<BoolByte> : SerializeTraitsForBasicType<BoolByte, UInt8, true>
{
	static const char* GetTypeString() { return "bool"; }
};

class Behaviour : public Vorlan::Component
{
	REGISTER_DERIVED_CLASS(Behaviour, Vorlan::Component)
	DECLARE_OBJECT_SERIALIZE(Behaviour)

	// Enabled, and not running until it is attached to an active game
	// object (or woken on one).
	explicit Behaviour(ObjectCreationMode mode) : Vorlan::Component(mode), m_Enabled(1), m_AddedToManager(false) {}

	// After loading, cloning and AddComponent: runs when enabled and active.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	void Activate() override;
	// Stops running, whatever the operation.
	void Deactivate(Vorlan::DeactivateOperation operation) override;

	// The per-pass methods that the behaviour managers call; nothing here.
	virtual void Update() {}
	virtual void FixedUpdate() {}
	virtual void LateUpdate() {}
	// Nothing when the stored byte already equals enabled; otherwise stores
	// it (0 or 1), updates the running state and marks the behaviour dirty.
	virtual void SetEnabled(bool enabled);
	virtual bool ShouldDisplayEnabled() { return true; }
	// Joins / leaves the BehaviourManager of the manager context; nothing
	// when the context has none.
	virtual void AddToManager();
	virtual void RemoveFromManager();

	bool GetEnabled() const { return m_Enabled.value != 0; }
	// The stored byte as read or set.
	UInt8 GetEnabledByte() const { return m_Enabled.value; }
	// True while running: between AddToManager and RemoveFromManager.
	bool IsAddedToManager() const { return m_AddedToManager; }

	// Running = active and enabled. On a change the flag is stored first,
	// then AddToManager or RemoveFromManager is called.
	void UpdateEnabledState(bool active);

private:
	BoolByte m_Enabled;
	bool m_AddedToManager;
};

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Enabled, "m_Enabled", 1);
	transfer.Align();
}
