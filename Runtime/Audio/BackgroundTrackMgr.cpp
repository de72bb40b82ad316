/*
 * Plays a list of audio clips as background music through an audio queue service. LoadTrack stores
 * a clip with its stream description and prepares it: Prepare replaces any old queue with a new
 * one from SetupQueue, then SetupBuffers allocates the buffers and has QueueCallback fill and
 * enqueue each. After that, each buffer that comes back reaches QueueCallback, which reads the
 * next packets of the current track into it. At a track's end it loops, moves to the next track,
 * or finishes. When the format changes, it stops the queue so that the IsRunning listener can
 * restart playback on a new queue. The SoundEngine_ functions drive a single manager created on
 * first load, and the master volume and loop setting also live in globals so that a manager
 * created later takes them up.
 */
#include "Runtime/Audio/BackgroundTrackMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Service.h"

namespace
{
// The one manager behind every SoundEngine_ function: created by the first load, deleted by
// SoundEngine_Teardown.
BackgroundTrackMgr* sBackgroundTrackMgr = nullptr;
// The gain set on every queue.
float gMasterVolumeGain = 1.0F;
// The loop wish a new player starts with (stop at the end: not looping).
bool gStopAtTrackEnd = true;

// Bounds, in bytes, for a queue buffer; CalculateBytesForTime clamps to them but never below one
// largest packet.
const UInt32 kMinimumBufferSize = 16384;
const UInt32 kMaximumBufferSize = 65536;

// Every queue call in this file goes through this service.
AudioQueueServices& Queues()
{
	return Service<AudioQueueServices>::Get();
}

// Prints a failed step's line and passes its status on.
OSStatus Report(const char* message, OSStatus status)
{
	// Only a nonzero status prints, so a caller can wrap a call and return its result either way;
	// nested callers each add their line, e.g. "Error creating queue", then "Error setting up
	// queue", then "Error preparing track", all with the same status.
	if (status != 0)
		printf_console("%s: %d\n", message, static_cast<int>(status));
	return status;
}

// Zero means unspecified in a stream description and matches anything: Matches(0, 1152) is true,
// Matches(1152, 1024) is false.
bool Matches(UInt32 a, UInt32 b)
{
	return a == 0 || b == 0 || a == b;
}
}

AudioStreamBasicDescription GetStreamDescription(const AudioClip& clip)
{
	const AudioClip::TransferableAudioStreamBasicDescription& stored = clip.GetAudioStreamDescription();
	AudioStreamBasicDescription description;
	description.mSampleRate = stored.mSampleRate;
	description.mFormatID = stored.mFormatID;
	description.mFormatFlags = stored.mFormatFlags;
	description.mBytesPerPacket = stored.mBytesPerPacket;
	description.mFramesPerPacket = stored.mFramesPerPacket;
	description.mBytesPerFrame = stored.mBytesPerFrame;
	description.mChannelsPerFrame = stored.mChannelsPerFrame;
	description.mBitsPerChannel = stored.mBitsPerChannel;
	description.mReserved = stored.mReserved;
	return description;
}

// Bytes for `seconds` of audio are packets per second times seconds times the largest packet.
// Example: 44100 / 1152 = 38.28 packets/s; at 0.5 s and 418-byte packets that is 8000 bytes,
// raised to 16384, giving 16384 / 418 = 39 packets. A zero largest packet gives a packet count of
// 0.
void CalculateBytesForTime(const AudioStreamBasicDescription& description, UInt32 maxPacketSize, double seconds, UInt32* bufferSize, UInt32* packetCount)
{
	UInt32 size;
	// Without frames per packet, time cannot be turned into packets, so the largest buffer is
	// used, or one packet if that is bigger.
	if (description.mFramesPerPacket != 0)
	{
		const double bytes = description.mSampleRate / description.mFramesPerPacket * seconds * maxPacketSize;
		// Saturates at the UInt32 maximum instead of overflowing the cast; zero, negative and NaN
		// products give 0, which the minimum then raises.
		size = bytes >= 4294967295.0 ? 0xFFFFFFFFu : (bytes > 0.0 ? static_cast<UInt32>(bytes) : 0);
	}
	else
		size = maxPacketSize >= kMaximumBufferSize ? maxPacketSize : kMaximumBufferSize;
	if (size > kMaximumBufferSize && size > maxPacketSize)
		size = kMaximumBufferSize;
	else if (size < kMinimumBufferSize)
		size = kMinimumBufferSize;
	// A buffer holds at least one largest packet, or nothing would ever fit.
	size = std::max(size, maxPacketSize);
	*bufferSize = size;
	*packetCount = maxPacketSize != 0 ? size / maxPacketSize : 0;
}

// Treats zero fields as wildcards, so a partly specified description can equal a full one. Flags
// are compared only when both format IDs and both flag sets are nonzero. For linear PCM, bits that
// leave the sample layout unchanged are dropped first. QueueCallback uses this to decide whether
// the next track can continue on the same queue.
bool FormatIsEqual(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b)
{
	if (a.mSampleRate != 0.0 && b.mSampleRate != 0.0 && a.mSampleRate != b.mSampleRate)
		return false;
	if (a.mFormatID != 0)
	{
		if (b.mFormatID != 0 && a.mFormatID != b.mFormatID)
			return false;
		if (b.mFormatID != 0 && a.mFormatFlags != 0 && b.mFormatFlags != 0)
		{
			UInt32 flagsA = a.mFormatFlags;
			UInt32 flagsB = b.mFormatFlags;
			if (a.mFormatID == kAudioFormatLinearPCM)
			{
				// The all-clear marker bit is stripped so that it cannot make two otherwise equal
				// flag sets differ.
				flagsA &= ~kAudioFormatFlagsAreAllClear;
				flagsB &= ~kAudioFormatFlagsAreAllClear;
				if ((flagsA & kAudioFormatFlagIsPacked) != 0 && (flagsB & kAudioFormatFlagIsPacked) != 0)
				{
					flagsA &= ~kAudioFormatFlagIsAlignedHigh;
					flagsB &= ~kAudioFormatFlagIsAlignedHigh;
				}
				if ((flagsA & kAudioFormatFlagIsFloat) != 0 && (flagsB & kAudioFormatFlagIsFloat) != 0)
				{
					flagsA &= ~kAudioFormatFlagIsSignedInteger;
					flagsB &= ~kAudioFormatFlagIsSignedInteger;
				}
				// A packed sample of at most one byte has no byte order, so big-endian is ignored
				// for it.
				if ((flagsA & kAudioFormatFlagIsPacked) != 0 && a.mBitsPerChannel <= 8)
					flagsA &= ~kAudioFormatFlagIsBigEndian;
				if ((flagsB & kAudioFormatFlagIsPacked) != 0 && b.mBitsPerChannel <= 8)
					flagsB &= ~kAudioFormatFlagIsBigEndian;
				// With a single channel, interleaved and non-interleaved mean the same layout.
				if (a.mChannelsPerFrame <= 1 && b.mChannelsPerFrame <= 1)
				{
					flagsA &= ~kAudioFormatFlagIsNonInterleaved;
					flagsB &= ~kAudioFormatFlagIsNonInterleaved;
				}
			}
			if (flagsA != flagsB)
				return false;
		}
	}
	return Matches(a.mBytesPerPacket, b.mBytesPerPacket) && Matches(a.mFramesPerPacket, b.mFramesPerPacket) && Matches(a.mBytesPerFrame, b.mBytesPerFrame) &&
		Matches(a.mChannelsPerFrame, b.mChannelsPerFrame) && Matches(a.mBitsPerChannel, b.mBitsPerChannel);
}

// Copies packets from startPacket into data, stopping at *packetCount (0 means all that remain) or
// at the first packet that does not fit in capacity. It rewrites offsets relative to the first
// packet and returns the count and the furthest end. Example: packets at 1000 (400 bytes) and 1400
// (418 bytes) with capacity 800 give one packet and 400 bytes. A start outside the table reads
// nothing. The status is always 0.
OSStatus AudioClipReadPackets(const AudioClip& clip, UInt32* byteCount, AudioStreamPacketDescription* descriptions, SInt64 startPacket,
	UInt32* packetCount, void* data, UInt32 capacity)
{
	const std::vector<AudioClip::TransferableAudioStreamPacketDescription>& packets = clip.GetPacketDescriptions();
	const SInt64 total = static_cast<SInt64>(packets.size());
	const SInt64 base = startPacket >= 0 && startPacket < total ? packets[static_cast<size_t>(startPacket)].mStartOffset : 0;
	SInt64 count = startPacket >= 0 && startPacket < total ? total - startPacket : 0;
	if (*packetCount != 0 && *packetCount < count)
		count = *packetCount;
	SInt64 bytes = 0;
	UInt32 read = 0;
	for (; read < count; ++read)
	{
		const AudioClip::TransferableAudioStreamPacketDescription& packet = packets[static_cast<size_t>(startPacket) + read];
		const SInt64 offset = packet.mStartOffset - base;
		const SInt64 end = offset + packet.mDataByteSize;
		// The buffer takes no more than it holds; a packet before the first
		// would be outside the bytes copied.
		if (offset < 0 || end > capacity)
			break;
		if (descriptions != nullptr)
		{
			descriptions[read].mStartOffset = offset;
			descriptions[read].mVariableFramesInPacket = packet.mVariableFramesInPacket;
			descriptions[read].mDataByteSize = packet.mDataByteSize;
		}
		bytes = std::max(bytes, end);
	}
	*packetCount = read;
	*byteCount = static_cast<UInt32>(bytes);
	// The copy is one span from the first packet's offset, so the packets are taken to lie back to
	// back.
	if (bytes > 0)
		std::memcpy(data, clip.GetCompressedAudio().data() + base, static_cast<size_t>(bytes));
	return 0;
}

// Takes the current loop setting, so a manager created after SoundEngine_SetBackgroundMusicLooping
// follows it.
BackgroundTrackMgr::BackgroundTrackMgr()
	: m_StopAtTrackEnd(gStopAtTrackEnd)
{
}

BackgroundTrackMgr::~BackgroundTrackMgr()
{
	if (m_AudioQueue != nullptr)
		Queues().Dispose(m_AudioQueue, true);
}

// A zero addToQueue replaces the list, stopping playback first, and a nonzero one appends. Either
// way Prepare runs on the new track. On failure, the record is removed again and the status is
// returned.
OSStatus BackgroundTrackMgr::LoadTrack(const AudioClip& clip, unsigned char addToQueue)
{
	std::unique_ptr<BG_FileInfo> record(new BG_FileInfo { &clip, GetStreamDescription(clip) });
	if (addToQueue == 0)
	{
		if (m_Playing)
		{
			const OSStatus status = Stop(0);
			if (status != 0)
				return Report("Error stopping already playing track", status);
		}
		m_Tracks.clear();
		m_PreparedTrack = nullptr;
		m_NextPacket = 0;
		// A new list is read from its first track.
		m_TrackIndex = 0;
	}
	// The raw pointer stays valid after the move, because the vector owns the record through a
	// unique_ptr and growth moves only the pointer.
	BG_FileInfo* track = record.get();
	m_Tracks.push_back(std::move(record));
	const OSStatus status = Prepare(track);
	if (status != 0)
	{
		Report("Error preparing track", status);
		// Cleared before pop_back frees the record, so no pointer to it is kept.
		if (m_PreparedTrack == track)
			m_PreparedTrack = nullptr;
		m_Tracks.pop_back();
		return status;
	}
	return 0;
}

// Does nothing if the track is already prepared. Otherwise it disposes the old queue, builds a new
// one and fills its buffers. m_PreparedTrack is set only once every step has succeeded.
OSStatus BackgroundTrackMgr::Prepare(BG_FileInfo* track)
{
	if (track == m_PreparedTrack)
		return 0;
	if (m_AudioQueue != nullptr)
	{
		const OSStatus status = Queues().Dispose(m_AudioQueue, true);
		m_AudioQueue = nullptr;
		// The bookkeeping is cleared before the status is checked, so no buffer refs of a disposed
		// queue survive a failure.
		std::fill(std::begin(m_QueueBuffers), std::end(m_QueueBuffers), nullptr);
		std::fill(std::begin(m_BufferQueued), std::end(m_BufferQueued), false);
		if (status != 0)
			return Report("Error disposing queue", status);
	}
	OSStatus status = SetupQueue(track);
	if (status != 0)
		return Report("Error setting up queue", status);
	// Must be cleared before SetupBuffers: its fills go through QueueCallback, which would finish
	// at once on a track left marked finished.
	m_Finished = false;
	status = SetupBuffers(track);
	if (status != 0)
		return Report("Error setting up queue buffers", status);
	m_PreparedTrack = track;
	return 0;
}

// Creates the output queue on the current run loop, with QueueCallback and this manager as user
// data. It sets the clip's cookie and channel layout when present, listens for IsRunning, applies
// the master volume and returns that call's status.
OSStatus BackgroundTrackMgr::SetupQueue(BG_FileInfo* track)
{
	AudioQueueServices& queues = Queues();
	OSStatus status = queues.NewOutput(&track->m_StreamDescription, &QueueCallback, this, queues.RunLoopGetCurrent(), kCFRunLoopCommonModes, 0, &m_AudioQueue);
	if (status != 0)
	{
		m_AudioQueue = nullptr;
		return Report("Error creating queue", status);
	}
	const std::vector<UInt8>& cookie = track->m_TrackClip->GetMagicCookie();
	if (!cookie.empty())
	{
		status = queues.SetProperty(m_AudioQueue, kAudioQueueProperty_MagicCookie, cookie.data(), static_cast<UInt32>(cookie.size()));
		if (status != 0)
			return Report("Error setting magic cookie", status);
	}
	const std::vector<UInt8>& layout = track->m_TrackClip->GetChannelLayout();
	if (!layout.empty())
	{
		status = queues.SetProperty(m_AudioQueue, kAudioQueueProperty_ChannelLayout, layout.data(), static_cast<UInt32>(layout.size()));
		if (status != 0)
			return Report("Error setting channel layout on queue", status);
	}
	status = queues.AddPropertyListener(m_AudioQueue, kAudioQueueProperty_IsRunning, &QueueStoppedProc, this);
	if (status != 0)
		return Report("Error adding isRunning property listener to queue", status);
	// A fresh queue has no restart pending.
	m_RestartWhenStopped = false;
	return queues.SetParameter(m_AudioQueue, kAudioQueueParam_Volume, gMasterVolumeGain);
}

// Sizes the buffers and allocates the description array once, so refills in QueueCallback allocate
// nothing.
OSStatus BackgroundTrackMgr::SetupBuffers(BG_FileInfo* track)
{
	// A clip whose packet table could not be kept has no largest packet:
	// nothing of it fits into any buffer.
	const UInt32 maxPacketSize = track->m_TrackClip->GetMaxPacketSize();
	if (maxPacketSize == 0)
		return kAudioFormatUnsupportedDataFormatError;
	CalculateBytesForTime(track->m_StreamDescription, maxPacketSize, kBufferSeconds, &m_BufferSize, &m_PacketsPerBuffer);
	m_PacketsPerBuffer = m_BufferSize / maxPacketSize;
	// When both bytes and frames per packet are given, the queue is handed buffers without packet
	// descriptions.
	const bool variablePackets = track->m_StreamDescription.mBytesPerPacket == 0 || track->m_StreamDescription.mFramesPerPacket == 0;
	m_PacketDescriptions.assign(variablePackets ? m_PacketsPerBuffer : 0, AudioStreamPacketDescription());
	for (AudioQueueBufferRef& buffer : m_QueueBuffers)
	{
		const OSStatus status = Queues().AllocateBuffer(m_AudioQueue, m_BufferSize, &buffer);
		if (status != 0)
			return Report("Error allocating buffer for queue", status);
		// Each new buffer is filled and enqueued by the same callback that refills it when it
		// comes back.
		QueueCallback(this, m_AudioQueue, buffer);
	}
	return 0;
}

// Returns 1 with no queue or no track. Prepare is a no-op while the front track is prepared; after
// Stop or FinishPlaying has cleared it, a new queue is built. Priming decodes ahead before Start,
// and m_Playing is set before the queue runs.
OSStatus BackgroundTrackMgr::Start()
{
	if (m_AudioQueue == nullptr || m_Tracks.empty())
		return 1;
	OSStatus status = Prepare(m_Tracks.front().get());
	if (status != 0)
		return Report("Error preparing track", status);
	// A track read to its end with nothing queued has nothing to play.
	if (m_Finished && std::find(std::begin(m_BufferQueued), std::end(m_BufferQueued), true) == std::end(m_BufferQueued))
		return 0;
	AudioQueueServices& queues = Queues();
	queues.SetParameter(m_AudioQueue, kAudioQueueParam_Volume, gMasterVolumeGain);
	status = queues.Prime(m_AudioQueue, 1, nullptr);
	if (status != 0)
		return Report("Error priming queue", status);
	m_Playing = true;
	m_Paused = false;
	queues.Start(m_AudioQueue, nullptr);
	return 0;
}

// The flag is not used. m_Stopping stays true while the queue stops and flushes, so a callback
// fired meanwhile does not enqueue again. Afterwards the position returns to the first packet and
// the prepared track is cleared, so the next Start builds a new queue.
OSStatus BackgroundTrackMgr::Stop(unsigned char)
{
	if (m_AudioQueue == nullptr)
		return 1;
	m_Playing = false;
	m_Paused = false;
	m_Stopping = true;
	OSStatus status = Queues().Stop(m_AudioQueue, true);
	if (status != 0)
		return Report("Error stopping queue", status);
	std::fill(std::begin(m_BufferQueued), std::end(m_BufferQueued), false);
	status = Queues().Flush(m_AudioQueue);
	if (status != 0)
		return Report("Error flushing queue", status);
	m_Stopping = false;
	m_NextPacket = 0;
	m_PreparedTrack = nullptr;
	return 0;
}

// Stops asynchronously so that queued buffers play out. The m_Playing guard makes it act once,
// although every buffer that comes back later calls it again through m_Finished.
void BackgroundTrackMgr::FinishPlaying(AudioQueueRef queue)
{
	if (!m_Playing)
		return;
	m_Playing = false;
	m_Paused = false;
	m_PreparedTrack = nullptr;
	Report("Error stopping queue", Queues().Stop(queue, false));
}

// Buffer callback, also called directly by SetupBuffers. Example: one looping track at its end has
// lastTrack true and next equal to the current index, so reading resumes at packet 0 in the same
// buffer with no gap. emptyReads ends the loop: with one track that yields nothing, the second
// empty read exceeds the count of one.
void BackgroundTrackMgr::QueueCallback(void* player, AudioQueueRef queue, AudioQueueBufferRef buffer)
{
	BackgroundTrackMgr& self = *static_cast<BackgroundTrackMgr*>(player);
	// With no current track, the buffer is left unqueued.
	if (self.m_TrackIndex >= self.m_Tracks.size())
		return;
	bool* queued = nullptr;
	for (int i = 0; i < kNumberBuffers; ++i)
	{
		if (self.m_QueueBuffers[i] == buffer)
			queued = &self.m_BufferQueued[i];
	}
	if (queued != nullptr)
		*queued = false;
	// A track that was read to its end reads nothing more until it is
	// prepared again: a buffer that comes back then ends the playing.
	if (self.m_Finished)
	{
		self.FinishPlaying(queue);
		return;
	}
	// Reads that find nothing, in a row: a list that gives nothing in a
	// whole pass never will.
	size_t emptyReads = 0;
	for (;;)
	{
		BG_FileInfo& track = *self.m_Tracks[self.m_TrackIndex];
		UInt32 packets = self.m_PacketsPerBuffer;
		UInt32 bytes = 0;
		AudioStreamPacketDescription* descriptions = self.m_PacketDescriptions.empty() ? nullptr : self.m_PacketDescriptions.data();
		AudioClipReadPackets(*track.m_TrackClip, &bytes, descriptions, self.m_NextPacket, &packets, buffer->mAudioData, buffer->mAudioDataBytesCapacity);
		buffer->mAudioDataByteSize = bytes;
		if (packets > 0)
		{
			// While Stop is under way, the read is neither enqueued nor counted.
			if (!self.m_Stopping)
			{
				const OSStatus status = Queues().EnqueueBuffer(queue, buffer, descriptions != nullptr ? packets : 0, descriptions);
				if (status == 0)
				{
					self.m_NextPacket += packets;
					if (queued != nullptr)
						*queued = true;
				}
				else
					Report("Error enqueuing new buffer", status);
			}
			return;
		}

		// The track is exhausted.
		self.m_NextPacket = 0;
		const bool lastTrack = self.m_TrackIndex + 1 >= self.m_Tracks.size();
		if (++emptyReads > self.m_Tracks.size() || (lastTrack && self.m_StopAtTrackEnd))
		{
			self.m_Finished = true;
			self.FinishPlaying(queue);
			return;
		}
		const UInt32 next = lastTrack ? 0 : self.m_TrackIndex + 1;
		// Compares the current track with the next before the index moves.
		const bool sameFormat = FormatIsEqual(track.m_StreamDescription, self.m_Tracks[next]->m_StreamDescription);
		const bool sameTrack = next == self.m_TrackIndex;
		if (!sameTrack)
		{
			self.m_TrackIndex = next;
			// The next track's description is taken afresh from its clip.
			self.m_Tracks[next]->m_StreamDescription = GetStreamDescription(*self.m_Tracks[next]->m_TrackClip);
		}
		// The same track again (a loop) or another of the same format goes
		// on in this buffer, without a gap.
		if (sameTrack || sameFormat)
			continue;
		// The queue cannot decode another format, so it is stopped; QueueStoppedProc restarts
		// playback once IsRunning drops to 0.
		self.m_RestartWhenStopped = true;
		Report("Error stopping queue", Queues().Stop(queue, false));
		return;
	}
}

// Listener for IsRunning. Only the stop made at a format change sets the restart flag, so other
// stops end here.
void BackgroundTrackMgr::QueueStoppedProc(void* player, AudioQueueRef queue, AudioQueuePropertyID)
{
	BackgroundTrackMgr& self = *static_cast<BackgroundTrackMgr*>(player);
	UInt32 running = 1;
	UInt32 size = sizeof(running);
	Queues().GetProperty(queue, kAudioQueueProperty_IsRunning, &running, &size);
	if (running == 0 && self.m_RestartWhenStopped)
	{
		// Forces Start to build a new queue rather than reuse the stopped one.
		self.m_PreparedTrack = nullptr;
		Report("Error starting queue", self.Start());
	}
}

SoundEngineStatus SoundEngine_LoadBackgroundMusicTrack(const AudioClip& clip, unsigned char addToQueue)
{
	if (sBackgroundTrackMgr == nullptr)
		sBackgroundTrackMgr = new BackgroundTrackMgr();
	return sBackgroundTrackMgr->LoadTrack(clip, addToQueue);
}

// A paused manager resumes its own queue where it stopped, without preparing again; one that is
// playing and not paused is left alone.
SoundEngineStatus SoundEngine_StartBackgroundMusic()
{
	if (sBackgroundTrackMgr == nullptr)
		return 1;
	if (sBackgroundTrackMgr->m_Playing)
	{
		// A paused track goes on where it stopped.
		if (!sBackgroundTrackMgr->m_Paused || sBackgroundTrackMgr->m_AudioQueue == nullptr)
			return 0;
		sBackgroundTrackMgr->m_Paused = false;
		return Queues().Start(sBackgroundTrackMgr->m_AudioQueue, nullptr);
	}
	return sBackgroundTrackMgr->Start();
}

SoundEngineStatus SoundEngine_StopBackgroundMusic(unsigned char flag)
{
	if (sBackgroundTrackMgr == nullptr)
		return 1;
	if (!sBackgroundTrackMgr->m_Playing)
		return 0;
	return sBackgroundTrackMgr->Stop(flag);
}

// m_Playing stays true, so a later start resumes rather than restarts.
SoundEngineStatus SoundEngine_PauseBackgroundMusic()
{
	if (sBackgroundTrackMgr == nullptr)
		return 1;
	if (!sBackgroundTrackMgr->m_Playing)
		return 0;
	if (sBackgroundTrackMgr->m_AudioQueue == nullptr)
		return 1;
	const OSStatus status = Queues().Pause(sBackgroundTrackMgr->m_AudioQueue);
	if (status != 0)
		return Report("Error pausing queue", status);
	sBackgroundTrackMgr->m_Paused = true;
	return 0;
}

// Kept globally too, for a manager created later; it takes effect at the next track end.
void SoundEngine_SetBackgroundMusicLooping(unsigned char loop)
{
	gStopAtTrackEnd = loop == 0;
	if (sBackgroundTrackMgr != nullptr)
		sBackgroundTrackMgr->m_StopAtTrackEnd = loop == 0;
}

bool SoundEngine_IsBackgroundMusicPlaying()
{
	return sBackgroundTrackMgr != nullptr && sBackgroundTrackMgr->m_Playing;
}

const AudioClip* SoundEngine_GetBackgroundMusicClip()
{
	if (sBackgroundTrackMgr == nullptr || sBackgroundTrackMgr->m_TrackIndex >= sBackgroundTrackMgr->m_Tracks.size())
		return nullptr;
	return sBackgroundTrackMgr->m_Tracks[sBackgroundTrackMgr->m_TrackIndex]->m_TrackClip;
}

// Stored for queues made later; SetupQueue and Start apply it.
void SoundEngine_SetMasterVolume(float gain)
{
	gMasterVolumeGain = gain;
	if (sBackgroundTrackMgr != nullptr && sBackgroundTrackMgr->m_AudioQueue != nullptr)
		Queues().SetParameter(sBackgroundTrackMgr->m_AudioQueue, kAudioQueueParam_Volume, gain);
}

// The destructor disposes the queue at once.
void SoundEngine_Teardown()
{
	delete sBackgroundTrackMgr;
	sBackgroundTrackMgr = nullptr;
}
