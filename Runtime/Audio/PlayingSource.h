#pragma once
// One voice: one OpenAL source playing one clip, in one of three ways (the
// clip's stream type at set-up):
// - 0, buffer: the clip's whole OpenAL buffer is attached to the source;
// - 1, streamed Vorbis: the clip's data is decoded in portions by a
//   VorbisStream and queued in three rotating 16384-byte buffers, refilled
//   by one process-wide streaming thread (and before every piece of the
//   loopback mix, AudioOutput.h);
// - native music (a clip with m_AppleNative): the voice holds a source but
//   attaches nothing; playing hands the clip to the background-music player.
// A clip made from a download (stream type 2) is not set up: nothing turns
// a download into sound here.
//
// Sources come from AudioManager::m_ReusableOpenALSourceIDs, last in first
// out, and go back to it clean (stopped, rewound, nothing attached or
// queued, not looping) whenever a voice is cleaned up.
//
// Threads: the main thread runs every operation; the streaming thread runs
// UpdateStream and StreamIntoBuffer of the voices in the set of streams. The
// main thread holds the streaming lock whenever it changes that set, a
// voice's reader or its buffers. The loop wish and the end-of-stream flag
// are read by both threads, so they are atomic.
#include <atomic>

#include "Runtime/Audio/VorbisStream.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/Mutex.h"

class AudioClip;

class PlayingSource
{
public:
	// The bytes one streaming refill decodes into one buffer.
	static constexpr int kStreamBufferSize = 16384;
	static constexpr int kStreamBufferCount = 3;

	PlayingSource();
	// Releases the reader. It does not give the OpenAL source back: owners
	// stop or clean the voice up first.
	~PlayingSource();
	PlayingSource(const PlayingSource&) = delete;
	PlayingSource& operator=(const PlayingSource&) = delete;

	// Prepares the voice for clip: takes a source, and attaches the clip's
	// buffer or queues its first streamed buffers. False (holding no source)
	// when there is no clip, no source, no buffer, no readable stream, or a
	// download clip; true for a native clip, which holds a source with
	// nothing attached.
	bool Setup(AudioClip* clip, bool loop);
	// A native clip: sets the music's looping, loads the clip into the
	// background-music player unless it is the current track there and
	// starts it (a paused track goes on). Otherwise the source plays (a
	// paused source resumes, a playing one restarts).
	void Play();
	// Pauses the music when the voice's native clip is the current track.
	void Pause();
	// Stops the music when the voice's native clip is the current track;
	// cleans the voice up.
	void Stop();
	// A native clip: whether it is the current track and the music plays.
	// Otherwise whether the source plays, or has stopped with stream data
	// still to come.
	bool IsPlaying() const;
	// Stops the voice and gives its source and streaming buffers back; the
	// voice is idle afterwards. Nothing for an idle voice.
	void Cleanup();
	// Releases a played voice that has finished (its source stopped with no
	// data left); true when it did. A streamed voice that ran dry with data
	// left is started again ("Relaunching Vorbis sound").
	bool CleanupIfStopped();

	// A native clip that is the background-music player's current track:
	// the music's gain. Otherwise nothing (owners set OpenAL gains).
	void SetVolume(float volume);
	void SetLooping(bool loop);
	bool IsStream() const { return m_StreamType != 0; }
	void StreamTimeSeek(float seconds);
	float StreamTimeTell() const;

	// The OpenAL source; 0 while the voice holds none.
	unsigned GetSource() const { return m_Source; }
	const PPtr<AudioClip>& GetClip() const { return m_Clip; }
	int GetStreamType() const { return m_StreamType; }
	bool GetLoop() const { return m_Loop.load(); }
	bool HasBeenPlayed() const { return m_HasBeenPlayed; }
	// Marks the voice as played without starting it through Play, so that
	// CleanupIfStopped releases it when it ends (one-shots start their
	// source themselves).
	void SetHasBeenPlayed() { m_HasBeenPlayed = true; }
	// The streaming buffer names (0 where unused).
	const unsigned* GetStreamBuffers() const { return m_Buffers; }

	// Stops the streaming thread and waits for it (pause), or lets it run
	// (resume). No thread is started before the first streamed set-up asks
	// for one.
	static void SetPauseStreaming(bool pause);
	static bool IsStreamingThreadRunning();
	// True once a streamed set-up has asked for the thread.
	static bool IsStreamingThreadNeeded();
	// Refills every streamed voice once; the caller holds the streaming
	// lock (the mix renders in between).
	static void UpdateStreamsLocked();

	// Refills the buffers the source has played.
	void UpdateStream();
	// Decodes up to kStreamBufferSize bytes into the buffer; false when
	// nothing was uploaded (the stream ended or failed).
	bool StreamIntoBuffer(unsigned buffer);

private:
	friend class AudioClip;

	unsigned m_Source = 0;
	PPtr<AudioClip> m_Clip;
	unsigned m_Buffers[kStreamBufferCount] = {};
	VorbisStream m_Vorbis;
	int m_StreamType = 0;
	std::atomic<bool> m_Loop {false};
	std::atomic<bool> m_StreamEnded {false};
	bool m_HasBeenPlayed = false;
	// Links the voice to the clip it was set up with, from set-up until
	// clean-up, so that a destroyed clip stops it.
	ListNode<PlayingSource*> m_ClipNode;

	// The clip, when it is still alive.
	AudioClip* ResolveClip() const;
	bool IsNativeClip(const AudioClip* clip) const;
	// A native clip that is the background-music player's current track.
	bool IsCurrentMusic(const AudioClip* clip) const;
};

// Holds the streaming lock (recursive) for a scope: the streaming thread
// refills nothing meanwhile.
class ScopedStreamingLock
{
public:
	ScopedStreamingLock();
	~ScopedStreamingLock();
	ScopedStreamingLock(const ScopedStreamingLock&) = delete;
	ScopedStreamingLock& operator=(const ScopedStreamingLock&) = delete;
};

// The streaming thread's body: refills every streamed voice, then sleeps
// 4096 / 44100 s, until the streaming is paused.
void* UpdateStreams(void*);
