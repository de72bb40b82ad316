#pragma once
// The engine's one OpenAL device and context, and the mix rendered from it.
//
// Two kinds of output, chosen before the audio manager's class
// initialisation opens it:
// - the loopback device (the default): OpenAL mixes nothing by itself; the
//   mix is rendered on demand on the main thread (RenderAudioMix), so the
//   same inputs give the same samples whatever the machine's speed. Headless
//   runs, the data builder and the tests use it.
// - the machine's default device (a window): OpenAL's own thread mixes in
//   real time; nothing is rendered here.
// Both mix at kAudioMixFrequency in stereo. OpenAL's configuration is
// pinned for the process (resampler, dither, HRTF, limiter and the rest of
// what shapes the output), so no configuration file of the user changes it.
// Main thread only (BeginOpeningAudioOutput says how it uses a thread).
#include <vector>

#include <AL/alc.h>

#include "Runtime/Utilities/Types.h"

inline constexpr int kAudioMixFrequency = 44100;
inline constexpr int kAudioMixChannels = 2;

enum AudioOutputKind
{
	kAudioOutputLoopback = 0,
	kAudioOutputDefaultDevice = 1,
};

// The kind OpenAudioOutput opens; takes effect at the next opening.
void SetAudioOutputKind(AudioOutputKind kind);
AudioOutputKind GetAudioOutputKind();

// Opens the device and a context on it and makes the context current. A
// failing step prints its line ("Failed OpenAL device initialization",
// "Failed OpenAL context initialization" or "Failed openal making context
// active initialization") and undoes the steps before it. Fails at once,
// opening nothing, while an output is open. Whether the context is open.
// Takes the output that BeginOpeningAudioOutput opens, waiting for it.
bool OpenAudioOutput();
// Starts opening the loopback output on a thread of its own, so that the
// start-up goes on meanwhile (the player's loads the graphics driver); the
// next OpenAudioOutput takes it, with the same result and lines as when it
// opens the output itself. Nothing for a window's output (which opens when
// asked), or while an output is open or being opened. Changes the
// environment (OpenAL's configuration); until OpenAudioOutput, OpenAL and
// the environment are the thread's: nothing else may call OpenAL or change
// the environment (getenv stays safe). A process that exits first waits for
// the thread and closes what it opened.
void BeginOpeningAudioOutput();
// Makes no context current, destroys the context and closes the device;
// logs "OpenAL cleanup failed" when OpenAL refuses a step (the device then
// stays open). Nothing when no output is open.
void CloseAudioOutput();

// The open context and its device; null when none is open.
ALCcontext* GetAudioOutputContext();
ALCdevice* GetAudioOutputDevice();
// A further context on the open device, made like the engine's own and not
// made current (the music queues play through contexts of their own, which
// the engine's pause leaves alone; all of them mix into the one output).
// Null without an open output. The caller destroys it.
ALCcontext* CreateAudioOutputContext();
// True while the loopback device is open: the mix is rendered by
// RenderAudioMix.
bool IsAudioMixRendered();

// Renders the next frames of the loopback mix as interleaved 16-bit stereo
// (2 x frames values) into out: OpenAL mixes in float, each value is clamped
// to [-1, 1] and rounded to the nearest step of 1/32767. Streamed voices
// are refilled before every piece of at most kAudioMixPieceFrames frames and
// after the last one, with the streaming thread held off, so a stream runs
// dry only when its reader gives too little data, never because of timing.
// The music queues' run loop is run before every piece as well, so their
// buffers come back and are refilled in time. Without a loopback device out
// is filled with silence.
void RenderAudioMix(SInt16* out, int frames);
inline constexpr int kAudioMixPieceFrames = 256;

// Follows the game clock with the loopback mix: after every frame the
// shell passes the time manager's current time, and the mix is rendered up
// to round(elapsed x kAudioMixFrequency) frames in total, elapsed being the
// game time that passed since the first call (time that runs backwards, as
// when the clock is reset, adds nothing). The frames go to
// the sink when one is given, else they are dropped. Allocates only when a
// frame needs more samples than any frame before it.
class AudioMixRecorder
{
public:
	typedef void (*Sink)(const SInt16* samples, int frames, void* userData);

	AudioMixRecorder(Sink sink = nullptr, void* userData = nullptr) : m_Sink(sink), m_UserData(userData) {}

	// Renders the frames due at gameTime; returns how many.
	int AdvanceTo(double gameTime);
	UInt64 GetRenderedFrames() const { return m_RenderedFrames; }

private:
	Sink m_Sink;
	void* m_UserData;
	bool m_Started = false;
	double m_LastTime = 0.0;
	double m_Elapsed = 0.0;
	UInt64 m_RenderedFrames = 0;
	std::vector<SInt16> m_Samples;
};
