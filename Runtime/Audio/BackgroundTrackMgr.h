#pragma once
// The background-music player: native compressed clips (AudioClip with
// m_AppleNative) play through it instead of OpenAL. It keeps a list of
// tracks, cuts the current clip's packets into three rotating audio-queue
// buffers of about half a second each (External/AudioQueue), loops or stops
// at the end of the list, and applies a master gain.
//
// Its interface is the SoundEngine_* functions; the results are status
// codes, 0 for success and 1 when there is no player, no queue or no track.
// A failing call of the audio queue prints one line "<message>: <status>"
// and its status is returned. The player is created by the first load and
// destroyed by SoundEngine_Teardown. The queue's callbacks arrive on the
// main thread's run loop between frames. Main thread only.
#include <memory>
#include <vector>

#include "External/AudioQueue/AudioQueue.h"

class AudioClip;

typedef OSStatus SoundEngineStatus;

// Makes clip the current track: addToQueue 0 replaces the list (stopping
// what plays at once) and prepares the track without starting it.
SoundEngineStatus SoundEngine_LoadBackgroundMusicTrack(const AudioClip& clip, unsigned char addToQueue);
// Starts the current track, or goes on with a paused one; 0 and nothing
// else while it plays.
SoundEngineStatus SoundEngine_StartBackgroundMusic();
// Stops at once; the next start plays from the first packet with a new
// queue. The flag has no effect.
SoundEngineStatus SoundEngine_StopBackgroundMusic(unsigned char flag);
SoundEngineStatus SoundEngine_PauseBackgroundMusic();
// Whether the list starts again at its end (loop 1) or stops (loop 0). The
// wish is kept for players made later, so that a track is prepared with it.
void SoundEngine_SetBackgroundMusicLooping(unsigned char loop);
// Playing or paused.
bool SoundEngine_IsBackgroundMusicPlaying();
// The clip of the track being read; null without a player or without
// tracks.
const AudioClip* SoundEngine_GetBackgroundMusicClip();
// The gain of the queue, kept for queues made later.
void SoundEngine_SetMasterVolume(float gain);
// Destroys the player (its queue at once); the next load makes a new one.
void SoundEngine_Teardown();

// The bytes of a buffer that holds `seconds` of the stream and how many
// largest packets fit in it: between 16384 and 65536 bytes, but never less
// than one largest packet.
void CalculateBytesForTime(const AudioStreamBasicDescription& description, UInt32 maxPacketSize, double seconds, UInt32* bufferSize, UInt32* packetCount);
// Whether two stream formats can follow each other on one queue: fields
// that are 0 on either side match anything; linear PCM flags are compared
// without the bits that do not matter for the other fields.
bool FormatIsEqual(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b);
// Copies the clip's packets from startPacket into data: at most
// *packetCount of them (all that are left when it is 0), and no more than
// fit into capacity bytes; descriptions (when not null) receive their
// descriptions relative to the first. *packetCount and *byteCount are set to
// what was copied. Returns 0.
OSStatus AudioClipReadPackets(const AudioClip& clip, UInt32* byteCount, AudioStreamPacketDescription* descriptions, SInt64 startPacket,
	UInt32* packetCount, void* data, UInt32 capacity);
// The clip's stored stream description as the audio queue takes it.
AudioStreamBasicDescription GetStreamDescription(const AudioClip& clip);

class BackgroundTrackMgr
{
public:
	struct BG_FileInfo
	{
		const AudioClip* m_TrackClip;
		AudioStreamBasicDescription m_StreamDescription;
	};

	static constexpr int kNumberBuffers = 3;
	static constexpr double kBufferSeconds = 0.5;

	BackgroundTrackMgr();
	// Disposes of the queue at once and frees the track records.
	~BackgroundTrackMgr();
	BackgroundTrackMgr(const BackgroundTrackMgr&) = delete;
	BackgroundTrackMgr& operator=(const BackgroundTrackMgr&) = delete;

	OSStatus LoadTrack(const AudioClip& clip, unsigned char addToQueue);
	OSStatus Prepare(BG_FileInfo* track);
	OSStatus SetupQueue(BG_FileInfo* track);
	OSStatus SetupBuffers(BG_FileInfo* track);
	OSStatus Start();
	OSStatus Stop(unsigned char flag);

	// A buffer came back (or is being primed): refill and enqueue it.
	static void QueueCallback(void* player, AudioQueueRef queue, AudioQueueBufferRef buffer);
	// The queue's running state changed: restart after a format change.
	static void QueueStoppedProc(void* player, AudioQueueRef queue, AudioQueuePropertyID property);

	AudioQueueRef m_AudioQueue = nullptr;
	AudioQueueBufferRef m_QueueBuffers[kNumberBuffers] = {};
	// Which of the buffers the queue holds (enqueued and not yet back).
	bool m_BufferQueued[kNumberBuffers] = {};
	UInt32 m_BufferSize = 0;
	SInt64 m_NextPacket = 0;
	UInt32 m_PacketsPerBuffer = 0;
	// For variable-size packets: m_PacketsPerBuffer descriptions handed to
	// the queue with each buffer; empty for fixed-size packets.
	std::vector<AudioStreamPacketDescription> m_PacketDescriptions;
	std::vector<std::unique_ptr<BG_FileInfo>> m_Tracks;
	BG_FileInfo* m_PreparedTrack = nullptr;
	UInt32 m_TrackIndex = 0;
	bool m_RestartWhenStopped = false;
	bool m_StopAtTrackEnd = true;
	// Playing or paused.
	bool m_Playing = false;
	bool m_Stopping = false;
	// Paused by SoundEngine_PauseBackgroundMusic: a start goes on.
	bool m_Paused = false;
	// The last packet of the list has been read (not looping): nothing more
	// is read until the track is prepared again.
	bool m_Finished = false;

private:
	// Ends playing at the end of the list: the queued buffers play out.
	void FinishPlaying(AudioQueueRef queue);
};
