#pragma once
// The component that makes a game object the ear of the scene: while it is
// enabled on an active game object it is in the audio manager's listener
// list, and the most recently enabled listener moves the one OpenAL
// listener to its object's position (z negated), gives it the object's
// velocity (0 above 1000 units/s) and turns it with the object ("at" the
// object's forward, "up" its up, both z negated). Stores nothing but the
// enabled flag. Main thread only.
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"

class AudioListener : public Behaviour
{
	REGISTER_DERIVED_CLASS(AudioListener, Behaviour)
	DECLARE_OBJECT_SERIALIZE(AudioListener)

	explicit AudioListener(ObjectCreationMode mode);
	// Leaves the manager's list.
	~AudioListener() override;

	// Read from a file: the first velocity is measured from where the
	// object was loaded.
	void AwakeFromLoad(AwakeFromLoadMode mode) override;
	// Joins the manager's list (measuring the first velocity from here) and
	// is updated at once; leaves it.
	void AddToManager() override;
	void RemoveFromManager() override;
	// An automatic update mode is settled first; then the listener moves in
	// the update its mode names (2 the frame, 1 the fixed step).
	void Update() override;
	void FixedUpdate() override;

	int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
	void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

	// The listener of a node of the manager's list.
	static AudioListener& FromNode(ListNode_& node) { return *static_cast<ListNode<AudioListener*>&>(node).GetData(); }

private:
	Vector3f GetOpenALPosition() const;
	void DoUpdate();

	int m_VelocityUpdateMode = 0;
	ListNode<AudioListener*> m_Node;
	Vector3f m_LastPosition;
};

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
}
