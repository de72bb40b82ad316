/*
 * Drives the single OpenAL listener from this component's game object. Registering with the audio
 * manager links the node into its listener list and records a starting position. Each update that
 * matches the settled mode sends the position, the velocity from the previous position, and an
 * orientation built from the transform's forward and up. Position and orientation both reach
 * OpenAL with z negated.
 */
#include "Runtime/Audio/AudioListener.h"

#include <AL/al.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlacement.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"

AudioListener::AudioListener(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_Node(this)
{
}

AudioListener::~AudioListener()
{
	// Unlinks the node so that the manager's list never keeps a node of a destroyed listener.
	m_Node.RemoveFromList();
}

Vector3f AudioListener::GetOpenALPosition() const
{
	return OpenALPositionOf(*this);
}

void AudioListener::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Super::AwakeFromLoad(mode);
	// Only a load from disk resets the point that the first velocity is measured from.
	if ((mode & kDidLoadFromDisk) != 0)
		m_LastPosition = GetOpenALPosition();
}

void AudioListener::AddToManager()
{
	// The first velocity is measured from where the listener registers.
	m_LastPosition = GetOpenALPosition();
	if (AudioManager* manager = GetAudioManager())
		manager->AddAudioListener(this, m_Node);
}

void AudioListener::RemoveFromManager()
{
	// Without a manager the node is unlinked directly, so disabling still leaves the list.
	if (AudioManager* manager = GetAudioManager())
		manager->RemoveAudioListener(this, m_Node);
	else
		m_Node.RemoveFromList();
}

void AudioListener::Update()
{
	// Under a Rigidbody the mode settles to 1, so the frame update does nothing and only
	// FixedUpdate moves the listener.
	if (SettleVelocityUpdateMode(m_VelocityUpdateMode, *this) == 2)
		DoUpdate();
}

void AudioListener::FixedUpdate()
{
	if (SettleVelocityUpdateMode(m_VelocityUpdateMode, *this) == 1)
		DoUpdate();
}

void AudioListener::DoUpdate()
{
	const Vector3f position = GetOpenALPosition();
	const Vector3f velocity = AudioVelocity(position, m_LastPosition);
	// Saved after the velocity is computed, so the next update measures from this position.
	m_LastPosition = position;
	alListener3f(AL_POSITION, position.x, position.y, position.z);
	alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);

	const Vorlan::GameObject* go = GetGameObjectPtr();
	// Without a game object or Transform, the unrotated axes are used.
	const Transform* transform = go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
	const Vector3f forward = transform != nullptr ? transform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)) : Vector3f(0.0F, 0.0F, 1.0F);
	const Vector3f up = transform != nullptr ? transform->TransformDirection(Vector3f(0.0F, 1.0F, 0.0F)) : Vector3f(0.0F, 1.0F, 0.0F);
	const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
	alListenerfv(AL_ORIENTATION, orientation);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioListener)
