// The audio listener: the OpenAL listener follows the most recently enabled
// listener's game object: its position, velocity and orientation.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
class AudioListenerTest : public AudioTest
{
protected:
	static std::vector<float> Listener(ALenum parameter, int count)
	{
		// Filled with -1 first, so a value that OpenAL does not write shows up as a mismatch
		// instead of a zero.
		std::vector<float> values(static_cast<size_t>(count), -1.0F);
		alGetListenerfv(parameter, values.data());
		return values;
	}

	AudioListener& MakeListener(const std::string& name, const Vector3f& position)
	{
		return AddAudioComponent<AudioListener>(MakeGameObject(name, position));
	}
};

void ExpectValues(const std::vector<float>& expected, const std::vector<float>& actual, const char* what = "", float tolerance = 1e-4F)
{
	SCOPED_TRACE(what);
	// ASSERT ends this helper on a size mismatch, which keeps the indexing below in range.
	ASSERT_EQ(expected.size(), actual.size());
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_NEAR(expected[i], actual[i], tolerance) << "value " << i;
}

TEST_F(AudioListenerTest, TheListenerTakesItsObjectsPlaceAndTurn)
{
	AudioListener& listener = MakeListener("ear", Vector3f(1.0F, 2.0F, 3.0F));
	// Position (1,2,3) reaches OpenAL as (1,2,-3) during registration, before any frame runs.
	ExpectValues({ 1.0F, 2.0F, -3.0F }, Listener(AL_POSITION, 3), "moved at once when enabled");
	// Forward (0,0,1) becomes "at" (0,0,-1) and up (0,1,0) is unchanged.
	ExpectValues({ 0.0F, 0.0F, -1.0F, 0.0F, 1.0F, 0.0F }, Listener(AL_ORIENTATION, 6));
	ExpectValues({ 0.0F, 0.0F, 0.0F }, Listener(AL_VELOCITY, 3));

	// Turned a quarter to the right (about +y): looking down +x.
	GetTransform(*listener.GetGameObjectPtr()).SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 1.5707964F));
	// A quarter turn about +y takes forward (0,0,1) to (1,0,0), whose negated z is still 0.
	Frame();
	ExpectValues({ 1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F }, Listener(AL_ORIENTATION, 6));
}

// Velocities: measured from where the listener was loaded or registered,
// zero for a jump.
TEST_F(AudioListenerTest, VelocityFollowsMotionButNotJumps)
{
	AudioListener& listener = MakeListener("ear", Vector3f(5.0F, 0.0F, 0.0F));
	// Loading resets the last position to (5,0,0), so the first frame reports no velocity.
	listener.AwakeFromLoad(kDidLoadFromDisk);
	Frame();
	ExpectValues({ 0.0F, 0.0F, 0.0F }, Listener(AL_VELOCITY, 3), "loaded and not moved");

	Transform& transform = GetTransform(*listener.GetGameObjectPtr());
	transform.SetPosition(Vector3f(5.0F, 0.25F, 0.0F));
	Frame();
	// A 0.25-unit step in one frame is reported as 15 units/s along y, within 0.01.
	ExpectValues({ 0.0F, 15.0F, 0.0F }, Listener(AL_VELOCITY, 3), "", 0.01F);
	transform.SetPosition(Vector3f(25.0F, 0.25F, 0.0F));
	Frame();
	// A jump zeroes the velocity while the position still follows.
	ExpectValues({ 0.0F, 0.0F, 0.0F }, Listener(AL_VELOCITY, 3), "20 units in a frame is a jump");
	ExpectValues({ 25.0F, 0.25F, 0.0F }, Listener(AL_POSITION, 3));
}

// Only the listener enabled last is driven; when it goes, the one before
// takes over at the next update. With none the OpenAL listener stays.
TEST_F(AudioListenerTest, TheMostRecentlyEnabledListenerIsDriven)
{
	AudioListener& first = MakeListener("first", Vector3f(1.0F, 0.0F, 0.0F));
	AudioListener& second = MakeListener("second", Vector3f(2.0F, 0.0F, 0.0F));
	// The second listener, registered last, moved OpenAL at once.
	ExpectValues({ 2.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3));
	Frame();
	ExpectValues({ 2.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3));
	second.SetEnabled(false);
	// Disabling only unlinks the listener; nothing moves OpenAL until the next update drives the
	// first one.
	ExpectValues({ 2.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3), "until the next update");
	Frame();
	ExpectValues({ 1.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3));
	first.SetEnabled(false);
	// The first listener is disabled, so moving it to x=9 must not reach OpenAL.
	GetTransform(*first.GetGameObjectPtr()).SetPosition(Vector3f(9.0F, 0.0F, 0.0F));
	Frame();
	ExpectValues({ 1.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3), "no listener: the last values stay");
}

TEST_F(AudioListenerTest, BelowARigidbodyTheListenerMovesInTheFixedStep)
{
	Vorlan::GameObject& body = MakeGameObject("body");
	std::string error;
	ASSERT_NE(nullptr, AddComponent(body, ClassID::kRigidbody, nullptr, &error)) << error;
	Vorlan::GameObject& ear = MakeGameObject("ear");
	// The ear sits under the body, so the ancestor walk finds the Rigidbody.
	GetTransform(ear).SetParent(&GetTransform(body), 0);
	AudioListener& listener = AddAudioComponent<AudioListener>(ear);
	EXPECT_EQ(1, listener.GetVelocityUpdateMode()) << "settled when it registered";
	GetTransform(body).SetPosition(Vector3f(3.0F, 0.0F, 0.0F));
	// The frame update skips a mode-1 listener, so OpenAL stays at the origin.
	m_Manager->Update();
	ExpectValues({ 0.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3));
	m_Manager->FixedUpdate();
	// The fixed step moves the listener with its parent to (3,0,0).
	ExpectValues({ 3.0F, 0.0F, 0.0F }, Listener(AL_POSITION, 3));
	EXPECT_EQ(1, listener.GetVelocityUpdateMode());
}
}
