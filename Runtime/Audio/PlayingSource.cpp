#include "Runtime/Audio/PlayingSource.h"

#include <algorithm>
#include <set>

#include <AL/al.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/BackgroundTrackMgr.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Thread.h"

namespace
{
// The streaming thread and what it shares with the main thread. Made on
// first use; at process exit the thread is stopped before the rest goes.
struct StreamingState
{
	Mutex mutex;
	// The streamed voices the thread refills, by address. Guarded by mutex.
	std::set<PlayingSource*> streams;
	// The thread must not run (or must stop); polled once per pass.
	std::atomic<bool> shouldPause {true};
	// Set for good by the first streamed set-up.
	bool needsThread = false;
	Thread thread;

	~StreamingState()
	{
		shouldPause = true;
		thread.WaitForExit();
	}
};

StreamingState& Streaming()
{
	static StreamingState state;
	return state;
}

// The time the thread sleeps between two passes: 4096 samples at 44.1 kHz.
const double kStreamingSleep = 4096.0 / 44100.0;
}

ScopedStreamingLock::ScopedStreamingLock()
{
	Streaming().mutex.Lock();
}

ScopedStreamingLock::~ScopedStreamingLock()
{
	Streaming().mutex.Unlock();
}

PlayingSource::PlayingSource()
	: m_ClipNode(this)
{
}

PlayingSource::~PlayingSource()
{
	ScopedStreamingLock lock;
	// A voice destroyed while streaming is no longer refilled.
	Streaming().streams.erase(this);
	m_Vorbis.Cleanup();
}

AudioClip* PlayingSource::ResolveClip() const
{
	return m_Clip;
}

bool PlayingSource::IsNativeClip(const AudioClip* clip) const
{
	return clip != nullptr && clip->IsAppleNative();
}

bool PlayingSource::Setup(AudioClip* clip, bool loop)
{
	m_Loop = loop;
	if (clip == nullptr)
		return false;
	// Owners set up idle voices only; a voice set up again gives its source
	// back first instead of losing it.
	if (m_Source != 0)
		Cleanup();
	m_Clip = clip;
	m_HasBeenPlayed = false;

	std::vector<UInt32>& pool = AudioManager::m_ReusableOpenALSourceIDs;
	if (!pool.empty())
	{
		m_Source = pool.back();
		pool.pop_back();
	}
	else
	{
		ALuint source = 0;
		alGenSources(1, &source);
		m_Source = source;
	}
	clip->GetVoices().push_back(m_ClipNode);

	if (clip->IsAppleNative())
		return true;
	if (m_Source == 0)
	{
		m_ClipNode.RemoveFromList();
		return false;
	}

	m_StreamType = clip->GetStreamType();
	if (m_StreamType == AudioClip::kStreamBuffer)
	{
		m_StreamEnded = true;
		const unsigned buffer = clip->GetBufferID();
		if (buffer == 0)
		{
			Cleanup();
			return false;
		}
		alSourcei(m_Source, AL_BUFFER, static_cast<ALint>(buffer));
		return true;
	}
	if (m_StreamType == AudioClip::kStreamVorbis)
	{
		StreamingState& streaming = Streaming();
		if (!streaming.needsThread)
		{
			streaming.needsThread = true;
			SetPauseStreaming(streaming.shouldPause);
		}
		ScopedStreamingLock lock;
		streaming.streams.insert(this);
		m_StreamEnded = false;
		if (!m_Vorbis.Init(clip->GetAudioData(), clip->GetSize()))
		{
			Cleanup();
			return false;
		}
		alGenBuffers(kStreamBufferCount, m_Buffers);
		int filled = 0;
		while (filled < kStreamBufferCount && m_Buffers[filled] != 0 && StreamIntoBuffer(m_Buffers[filled]))
			++filled;
		for (int i = filled; i < kStreamBufferCount; ++i)
		{
			if (m_Buffers[i] != 0)
				alDeleteBuffers(1, &m_Buffers[i]);
			m_Buffers[i] = 0;
		}
		if (filled > 0)
			alSourceQueueBuffers(m_Source, filled, m_Buffers);
		return true;
	}
	// A download clip: nothing here turns the download into sound, so the
	// voice keeps no source that would sound forever.
	Cleanup();
	return false;
}

void PlayingSource::Play()
{
	AudioClip* clip = ResolveClip();
	if (IsNativeClip(clip))
	{
		// The loop wish first: the load prepares the track's first buffers,
		// and a short track is read to its end while they are filled.
		SoundEngine_SetBackgroundMusicLooping(m_Loop.load() ? 1 : 0);
		if (SoundEngine_GetBackgroundMusicClip() != clip)
			SoundEngine_LoadBackgroundMusicTrack(*clip, 0);
		SoundEngine_StartBackgroundMusic();
		return;
	}
	if (m_Source != 0)
	{
		m_HasBeenPlayed = true;
		alSourcePlay(m_Source);
	}
}

bool PlayingSource::IsCurrentMusic(const AudioClip* clip) const
{
	return IsNativeClip(clip) && SoundEngine_GetBackgroundMusicClip() == clip;
}

// A native clip's voice acts on the music only while its clip is the
// player's: stopping or pausing the title's voice leaves the game's music
// alone, and it does not count as playing.
void PlayingSource::Pause()
{
	if (IsCurrentMusic(ResolveClip()))
		SoundEngine_PauseBackgroundMusic();
	if (m_Source != 0)
		alSourcePause(m_Source);
}

void PlayingSource::Stop()
{
	if (IsCurrentMusic(ResolveClip()))
		SoundEngine_StopBackgroundMusic(0);
	if (m_Source != 0)
		Cleanup();
}

bool PlayingSource::IsPlaying() const
{
	const AudioClip* clip = ResolveClip();
	if (IsNativeClip(clip))
		return IsCurrentMusic(clip) && SoundEngine_IsBackgroundMusicPlaying();
	if (m_Source == 0)
		return false;
	ALint state = AL_INITIAL;
	alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
	if (state == AL_PLAYING)
		return true;
	// A stream that ran dry before it was refilled still has more to play.
	return state == AL_STOPPED && !m_StreamEnded.load();
}

void PlayingSource::Cleanup()
{
	ScopedStreamingLock lock;
	m_ClipNode.RemoveFromList();
	if (m_Source == 0)
		return;
	alSourceStop(m_Source);
	// A stopped source has played every queued buffer: take them all off,
	// so that the pooled source holds nothing.
	if (m_StreamType != AudioClip::kStreamBuffer)
	{
		ALint queued = 0;
		alGetSourcei(m_Source, AL_BUFFERS_QUEUED, &queued);
		for (ALint i = 0; i < queued; ++i)
		{
			ALuint buffer = 0;
			alSourceUnqueueBuffers(m_Source, 1, &buffer);
		}
	}
	alSourcei(m_Source, AL_BUFFER, 0);
	alSourcei(m_Source, AL_LOOPING, AL_FALSE);
	alSourceRewind(m_Source);
	AudioManager::m_ReusableOpenALSourceIDs.push_back(m_Source);
	m_Source = 0;
	if (m_StreamType == AudioClip::kStreamVorbis)
	{
		Streaming().streams.erase(this);
		m_Vorbis.Cleanup();
		for (unsigned& buffer : m_Buffers)
		{
			if (buffer != 0)
				alDeleteBuffers(1, &buffer);
			buffer = 0;
		}
	}
}

bool PlayingSource::CleanupIfStopped()
{
	if (!m_HasBeenPlayed || m_Source == 0)
		return false;
	ALint state = AL_INITIAL;
	alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
	if (state == AL_INITIAL)
	{
		// The clip changed how it plays since the set-up: the voice is over.
		const AudioClip* clip = ResolveClip();
		if (clip != nullptr && clip->GetStreamType() != m_StreamType)
			state = AL_STOPPED;
	}
	if (state != AL_STOPPED)
		return false;
	if (m_StreamEnded.load())
	{
		Cleanup();
		return true;
	}
	if (m_StreamType == AudioClip::kStreamVorbis)
	{
		printf_console("Relaunching Vorbis sound\n");
		alSourcePlay(m_Source);
	}
	return false;
}

void PlayingSource::SetVolume(float volume)
{
	if (IsCurrentMusic(ResolveClip()))
		SoundEngine_SetMasterVolume(volume);
}

void PlayingSource::SetLooping(bool loop)
{
	const AudioClip* clip = ResolveClip();
	if (clip != nullptr && SoundEngine_GetBackgroundMusicClip() == clip)
		SoundEngine_SetBackgroundMusicLooping(loop ? 1 : 0);
	m_Loop = loop;
	if (m_Source != 0 && m_StreamType == AudioClip::kStreamBuffer)
		alSourcei(m_Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void PlayingSource::StreamTimeSeek(float seconds)
{
	ScopedStreamingLock lock;
	m_Vorbis.SetTimePosition(seconds);
}

float PlayingSource::StreamTimeTell() const
{
	ScopedStreamingLock lock;
	return static_cast<float>(m_Vorbis.GetTimePosition());
}

bool PlayingSource::StreamIntoBuffer(unsigned buffer)
{
	char area[kStreamBufferSize];
	int filled = 0;
	bool rewound = false;
	int bitstream = 0;
	while (filled < kStreamBufferSize)
	{
		const int read = m_Vorbis.Read(area + filled, kStreamBufferSize - filled, &bitstream);
		if (read > 0)
			filled += std::min(read, kStreamBufferSize - filled);
		else if (read < 0)
		{
			m_StreamEnded = true;
			return false;
		}
		else if (!m_Loop.load())
		{
			if (filled == 0)
			{
				m_StreamEnded = true;
				return false;
			}
			break;
		}
		else if (!rewound)
		{
			m_Vorbis.Rewind();
			rewound = true;
		}
		else
		{
			// A whole pass of a looping stream gave nothing: it never will.
			if (filled == 0)
			{
				m_StreamEnded = true;
				return false;
			}
			break;
		}
	}
	alBufferData(buffer, m_Vorbis.GetFormat(), area, filled, m_Vorbis.GetFrequency());
	return true;
}

void PlayingSource::UpdateStream()
{
	ALint processed = 0;
	alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
	for (ALint i = 0; i < processed; ++i)
	{
		ALuint buffer = 0;
		alSourceUnqueueBuffers(m_Source, 1, &buffer);
		if (buffer == 0)
			break;
		if (StreamIntoBuffer(buffer))
			alSourceQueueBuffers(m_Source, 1, &buffer);
	}
}

void PlayingSource::UpdateStreamsLocked()
{
	for (PlayingSource* voice : Streaming().streams)
		voice->UpdateStream();
}

void* UpdateStreams(void*)
{
	StreamingState& streaming = Streaming();
	while (!streaming.shouldPause.load())
	{
		{
			ScopedStreamingLock lock;
			PlayingSource::UpdateStreamsLocked();
		}
		Thread::Sleep(kStreamingSleep);
	}
	return nullptr;
}

void PlayingSource::SetPauseStreaming(bool pause)
{
	StreamingState& streaming = Streaming();
	streaming.shouldPause = pause;
	if (!streaming.needsThread)
		return;
	if (pause && streaming.thread.IsRunning())
		streaming.thread.WaitForExit();
	else if (!pause && !streaming.thread.IsRunning())
		streaming.thread.Run(UpdateStreams, nullptr);
}

bool PlayingSource::IsStreamingThreadRunning()
{
	return Streaming().thread.IsRunning();
}

bool PlayingSource::IsStreamingThreadNeeded()
{
	return Streaming().needsThread;
}
