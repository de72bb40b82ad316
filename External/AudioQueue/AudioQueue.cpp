#include "External/AudioQueue/AudioQueue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <mpg123.h>

#include "Runtime/Audio/AudioOutput.h"

const CFStringRef kCFRunLoopCommonModes = "kCFRunLoopCommonModes";

namespace
{
// Room for this many queues in a run loop before its list grows.
const size_t kRunLoopQueues = 8;

// PCM frames one MPEG layer III frame decodes to, at most.
const size_t kFramesPerMp3Packet = 1152;

// The byte offsets, after the frame header, at which an encoder's Info or
// Xing tag stands in its first frame (MPEG-2 mono, MPEG-1 mono and MPEG-2
// stereo, MPEG-1 stereo), and 2 further on with a CRC.
const size_t kInfoTagOffsets[] = { 4 + 9, 4 + 17, 4 + 32, 4 + 9 + 2, 4 + 17 + 2, 4 + 32 + 2 };

// Whether the packet is an MPEG audio frame that carries the encoder's
// Info or Xing tag: the first frame of a stream, which tells the decoder the
// encoder's delay and padding.
bool IsInfoPacket(const UInt8* packet, size_t size)
{
	if (size < 4 || packet[0] != 0xFF || (packet[1] & 0xE0) != 0xE0)
		return false;
	for (size_t offset : kInfoTagOffsets)
	{
		if (offset + 4 <= size && (std::memcmp(packet + offset, "Info", 4) == 0 || std::memcmp(packet + offset, "Xing", 4) == 0))
			return true;
	}
	return false;
}

bool IsSupportedFormat(const AudioStreamBasicDescription& format)
{
	if (format.mChannelsPerFrame < 1 || format.mChannelsPerFrame > 2 || !(format.mSampleRate >= 1.0 && format.mSampleRate <= 384000.0))
		return false;
	if (format.mFormatID == kAudioFormatMPEGLayer3)
		return true;
	if (format.mFormatID != kAudioFormatLinearPCM)
		return false;
	const UInt32 refused = kAudioFormatFlagIsFloat | kAudioFormatFlagIsBigEndian | kAudioFormatFlagIsNonInterleaved;
	return (format.mFormatFlags & refused) == 0 && (format.mFormatFlags & kAudioFormatFlagIsSignedInteger) != 0 && format.mBitsPerChannel == 16 &&
		format.mBytesPerFrame == 2 * format.mChannelsPerFrame && format.mFramesPerPacket == 1 && format.mBytesPerPacket == format.mBytesPerFrame;
}

struct Buffer : AudioQueueBuffer
{
	std::vector<UInt8> memory;
	ALuint alBuffer = 0;
	bool enqueued = false;
};
}

struct OpaqueRunLoop
{
	OpaqueRunLoop() { queues.reserve(kRunLoopQueues); }

	std::vector<OpaqueAudioQueue*> queues;
	// Set while the run loop delivers: queues disposed meanwhile are freed
	// once it is done.
	bool running = false;
};

struct OpaqueAudioQueue
{
	AudioStreamBasicDescription format {};
	AudioQueueOutputCallback callback = nullptr;
	void* userData = nullptr;
	OpaqueRunLoop* runLoop = nullptr;
	ALCcontext* context = nullptr;
	ALuint source = 0;
	mpg123_handle* decoder = nullptr;
	bool decoderFed = false;
	UInt64 decodedFrames = 0;

	std::vector<std::unique_ptr<Buffer>> buffers;
	// The enqueued buffers in the order OpenAL plays them.
	std::vector<Buffer*> playing;
	// The played buffers of one run of the run loop, before they come back.
	std::vector<Buffer*> returned;
	// The buffers being given back by the run now delivering (taken from
	// returned); an immediate stop empties it, ending the delivery.
	std::vector<Buffer*> delivering;
	std::vector<SInt16> pcm;

	AudioQueuePropertyListenerProc listener = nullptr;
	void* listenerData = nullptr;
	std::vector<UInt8> magicCookie;
	std::vector<UInt8> channelLayout;
	UInt32 running = 0;
	UInt32 reportedRunning = 0;
	bool paused = false;
	bool draining = false;
	bool disposed = false;
};

namespace
{
// Makes the queue's context current for the calling thread for a scope.
class QueueContext
{
public:
	explicit QueueContext(const OpaqueAudioQueue& queue) : m_Previous(alcGetThreadContext()) { alcSetThreadContext(queue.context); }
	~QueueContext() { alcSetThreadContext(m_Previous); }
	QueueContext(const QueueContext&) = delete;
	QueueContext& operator=(const QueueContext&) = delete;

private:
	ALCcontext* m_Previous;
};

Buffer* FindBuffer(OpaqueAudioQueue& queue, AudioQueueBufferRef buffer)
{
	for (const std::unique_ptr<Buffer>& owned : queue.buffers)
	{
		if (owned.get() == buffer)
			return owned.get();
	}
	return nullptr;
}

// Frees the queue and its OpenAL objects.
void DestroyQueue(OpaqueAudioQueue* queue)
{
	if (queue->context != nullptr)
	{
		{
			QueueContext current(*queue);
			alSourceStop(queue->source);
			alSourcei(queue->source, AL_BUFFER, 0);
			alDeleteSources(1, &queue->source);
			for (const std::unique_ptr<Buffer>& buffer : queue->buffers)
				alDeleteBuffers(1, &buffer->alBuffer);
		}
		alcDestroyContext(queue->context);
	}
	if (queue->decoder != nullptr)
		mpg123_delete(queue->decoder);
	delete queue;
}

// Appends the PCM that mpg123 has for the fed bytes.
void DecodeInto(OpaqueAudioQueue& queue, const UInt8* packet, size_t size, size_t& frames)
{
	const size_t channels = queue.format.mChannelsPerFrame;
	const UInt8* input = packet;
	size_t inputSize = size;
	for (;;)
	{
		// Room for a frame's worth more.
		const size_t needed = (frames + kFramesPerMp3Packet) * channels;
		if (queue.pcm.size() < needed)
			queue.pcm.resize(needed * 2);
		size_t done = 0;
		const int result = mpg123_decode(queue.decoder, input, inputSize, reinterpret_cast<unsigned char*>(queue.pcm.data() + frames * channels),
			(queue.pcm.size() - frames * channels) * sizeof(SInt16), &done);
		frames += done / (sizeof(SInt16) * channels);
		input = nullptr;
		inputSize = 0;
		if (result == MPG123_NEED_MORE || result == MPG123_DONE || (result != MPG123_OK && result != MPG123_NEW_FORMAT))
			return;
	}
}

// The buffer's packets as 16-bit PCM in queue.pcm; returns the frames.
size_t DecodeBuffer(OpaqueAudioQueue& queue, const Buffer& buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets)
{
	const UInt8* data = buffer.memory.data();
	const size_t bytes = std::min<size_t>(buffer.mAudioDataByteSize, buffer.memory.size());
	const size_t channels = queue.format.mChannelsPerFrame;
	if (queue.format.mFormatID == kAudioFormatLinearPCM)
	{
		const size_t frames = bytes / (2 * channels);
		if (queue.pcm.size() < frames * channels)
			queue.pcm.resize(frames * channels);
		// A buffer of no whole frame copies nothing (and the PCM area may
		// not exist yet).
		if (frames > 0)
			std::memcpy(queue.pcm.data(), data, frames * channels * sizeof(SInt16));
		return frames;
	}

	size_t frames = 0;
	const size_t fixedSize = queue.format.mBytesPerPacket;
	// Fixed-size packets come without descriptions, and usually without a
	// count: then every whole packet in the buffer's bytes is decoded.
	size_t count = packetCount;
	if (packets == nullptr)
	{
		const size_t whole = fixedSize != 0 ? bytes / fixedSize : 0;
		count = packetCount != 0 ? std::min<size_t>(packetCount, whole) : whole;
	}
	for (size_t i = 0; i < count; ++i)
	{
		size_t offset;
		size_t size;
		if (packets != nullptr)
		{
			if (packets[i].mStartOffset < 0 || static_cast<UInt64>(packets[i].mStartOffset) > bytes || packets[i].mDataByteSize > bytes - static_cast<size_t>(packets[i].mStartOffset))
				continue;
			offset = static_cast<size_t>(packets[i].mStartOffset);
			size = packets[i].mDataByteSize;
		}
		else
		{
			offset = i * fixedSize;
			size = fixedSize;
		}
		// A stream's first frame: every pass over a track starts the
		// decoder afresh, so that each is trimmed alike.
		if (queue.decoderFed && IsInfoPacket(data + offset, size))
			mpg123_open_feed(queue.decoder);
		queue.decoderFed = true;
		DecodeInto(queue, data + offset, size, frames);
	}
	return frames;
}

// Takes the played buffers off the queue's source, in the order played.
void CollectPlayed(OpaqueAudioQueue& queue)
{
	QueueContext current(queue);
	ALint processed = 0;
	alGetSourcei(queue.source, AL_BUFFERS_PROCESSED, &processed);
	for (ALint i = 0; i < processed && !queue.playing.empty(); ++i)
	{
		ALuint name = 0;
		alSourceUnqueueBuffers(queue.source, 1, &name);
		Buffer* played = queue.playing.front();
		queue.playing.erase(queue.playing.begin());
		played->enqueued = false;
		queue.returned.push_back(played);
	}
}

// Keeps a running queue sounding: after an underrun OpenAL stops the
// source, and newly queued buffers need it started again.
void KeepPlaying(OpaqueAudioQueue& queue)
{
	if (queue.running == 0 || queue.paused || queue.playing.empty())
		return;
	QueueContext current(queue);
	ALint state = AL_INITIAL;
	alGetSourcei(queue.source, AL_SOURCE_STATE, &state);
	if (state == AL_PLAYING)
		return;
	// Playing again starts at the first queued buffer: the played ones go
	// first (they come back at the next run of the run loop).
	if (state == AL_STOPPED)
		CollectPlayed(queue);
	if (!queue.playing.empty())
		alSourcePlay(queue.source);
}

void Deliver(OpaqueAudioQueue* queue)
{
	if (queue->disposed)
		return;
	CollectPlayed(*queue);
	// The buffers played so far come back now; a buffer the callbacks
	// enqueue and OpenAL plays at once (it decoded to nothing) comes back at
	// the next run, so that one run never goes on without end. A callback
	// that stops the queue at once empties the list being delivered.
	queue->delivering.swap(queue->returned);
	for (size_t i = 0; i < queue->delivering.size() && !queue->disposed; ++i)
	{
		if (queue->callback != nullptr)
			queue->callback(queue->userData, queue, queue->delivering[i]);
	}
	if (queue->disposed)
		return;
	queue->delivering.clear();
	if (queue->draining && queue->playing.empty())
	{
		queue->draining = false;
		queue->running = 0;
	}
	KeepPlaying(*queue);
	if (queue->running != queue->reportedRunning)
	{
		queue->reportedRunning = queue->running;
		if (queue->listener != nullptr)
			queue->listener(queue->listenerData, queue, kAudioQueueProperty_IsRunning);
	}
}
}

CFRunLoopRef CFRunLoopGetCurrent()
{
	thread_local OpaqueRunLoop runLoop;
	return &runLoop;
}

void RunAudioQueueRunLoop(CFRunLoopRef runLoop)
{
	if (runLoop == nullptr || runLoop->running)
		return;
	runLoop->running = true;
	// Callbacks may make and dispose of queues: the list is walked by index
	// and the disposed ones are freed afterwards.
	for (size_t i = 0; i < runLoop->queues.size(); ++i)
		Deliver(runLoop->queues[i]);
	runLoop->running = false;
	for (size_t i = 0; i < runLoop->queues.size();)
	{
		if (runLoop->queues[i]->disposed)
		{
			DestroyQueue(runLoop->queues[i]);
			runLoop->queues.erase(runLoop->queues.begin() + static_cast<std::ptrdiff_t>(i));
		}
		else
			++i;
	}
}

OSStatus AudioQueueNewOutput(const AudioStreamBasicDescription* format, AudioQueueOutputCallback callback, void* userData, CFRunLoopRef runLoop,
	CFStringRef, UInt32, AudioQueueRef* outQueue)
{
	if (outQueue == nullptr || format == nullptr || runLoop == nullptr)
		return kAudioQueueErr_InvalidParameter;
	*outQueue = nullptr;
	if (!IsSupportedFormat(*format))
		return kAudioFormatUnsupportedDataFormatError;
	ALCdevice* device = GetAudioOutputDevice();
	if (device == nullptr)
		return kAudioQueueErr_InvalidDevice;

	std::unique_ptr<OpaqueAudioQueue> queue(new OpaqueAudioQueue());
	queue->format = *format;
	queue->callback = callback;
	queue->userData = userData;
	queue->runLoop = runLoop;
	queue->context = CreateAudioOutputContext();
	if (queue->context == nullptr)
		return kAudioQueueErr_InvalidDevice;
	{
		QueueContext current(*queue);
		alGenSources(1, &queue->source);
		// The music plays as it is, not placed in the scene.
		alSourcei(queue->source, AL_SOURCE_RELATIVE, AL_TRUE);
		alSource3f(queue->source, AL_POSITION, 0.0F, 0.0F, 0.0F);
		alSourcef(queue->source, AL_ROLLOFF_FACTOR, 0.0F);
	}
	if (queue->source == 0)
	{
		alcDestroyContext(queue->context);
		return kAudioQueueErr_InvalidDevice;
	}
	if (format->mFormatID == kAudioFormatMPEGLayer3)
	{
		mpg123_init();
		queue->decoder = mpg123_new(nullptr, nullptr);
		const long channels = format->mChannelsPerFrame == 2 ? MPG123_STEREO : MPG123_MONO;
		if (queue->decoder == nullptr || mpg123_param(queue->decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0) != MPG123_OK ||
			mpg123_format_none(queue->decoder) != MPG123_OK ||
			mpg123_format(queue->decoder, static_cast<long>(format->mSampleRate), static_cast<int>(channels), MPG123_ENC_SIGNED_16) != MPG123_OK ||
			mpg123_open_feed(queue->decoder) != MPG123_OK)
		{
			DestroyQueue(queue.release());
			return kAudioFormatUnsupportedDataFormatError;
		}
	}
	queue->buffers.reserve(4);
	queue->playing.reserve(4);
	queue->returned.reserve(4);
	queue->delivering.reserve(4);
	runLoop->queues.push_back(queue.get());
	*outQueue = queue.release();
	return 0;
}

OSStatus AudioQueueSetProperty(AudioQueueRef queue, AudioQueuePropertyID property, const void* data, UInt32 size)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	const UInt8* bytes = static_cast<const UInt8*>(data);
	if (property == kAudioQueueProperty_MagicCookie)
		queue->magicCookie.assign(bytes, bytes + (bytes != nullptr ? size : 0));
	else if (property == kAudioQueueProperty_ChannelLayout)
		queue->channelLayout.assign(bytes, bytes + (bytes != nullptr ? size : 0));
	else
		return kAudioQueueErr_InvalidProperty;
	return 0;
}

OSStatus AudioQueueGetProperty(AudioQueueRef queue, AudioQueuePropertyID property, void* data, UInt32* size)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (property != kAudioQueueProperty_IsRunning || data == nullptr || size == nullptr || *size < sizeof(UInt32))
		return kAudioQueueErr_InvalidProperty;
	std::memcpy(data, &queue->running, sizeof(UInt32));
	*size = sizeof(UInt32);
	return 0;
}

OSStatus AudioQueueAddPropertyListener(AudioQueueRef queue, AudioQueuePropertyID property, AudioQueuePropertyListenerProc listener, void* userData)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (property != kAudioQueueProperty_IsRunning)
		return kAudioQueueErr_InvalidProperty;
	queue->listener = listener;
	queue->listenerData = userData;
	return 0;
}

OSStatus AudioQueueSetParameter(AudioQueueRef queue, AudioQueueParameterID parameter, AudioQueueParameterValue value)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (parameter != kAudioQueueParam_Volume)
		return kAudioQueueErr_InvalidParameter;
	QueueContext current(*queue);
	alSourcef(queue->source, AL_GAIN, value);
	return 0;
}

OSStatus AudioQueueAllocateBuffer(AudioQueueRef queue, UInt32 byteSize, AudioQueueBufferRef* outBuffer)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (outBuffer == nullptr)
		return kAudioQueueErr_InvalidParameter;
	std::unique_ptr<Buffer> buffer(new Buffer());
	buffer->memory.assign(byteSize, 0);
	buffer->mAudioDataBytesCapacity = byteSize;
	buffer->mAudioData = buffer->memory.data();
	buffer->mAudioDataByteSize = 0;
	buffer->mUserData = nullptr;
	{
		QueueContext current(*queue);
		alGenBuffers(1, &buffer->alBuffer);
	}
	if (buffer->alBuffer == 0)
		return kAudioQueueErr_InvalidDevice;
	*outBuffer = buffer.get();
	queue->buffers.push_back(std::move(buffer));
	return 0;
}

OSStatus AudioQueueEnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	Buffer* owned = FindBuffer(*queue, buffer);
	if (owned == nullptr)
		return kAudioQueueErr_InvalidBuffer;
	if (owned->enqueued)
		return kAudioQueueErr_BufferEnqueuedTwice;
	const size_t frames = DecodeBuffer(*queue, *owned, packetCount, packets);
	queue->decodedFrames += frames;
	QueueContext current(*queue);
	const ALenum format = queue->format.mChannelsPerFrame == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	const size_t bytes = frames * queue->format.mChannelsPerFrame * sizeof(SInt16);
	alBufferData(owned->alBuffer, format, queue->pcm.data(), static_cast<ALsizei>(bytes), static_cast<ALsizei>(queue->format.mSampleRate));
	alSourceQueueBuffers(queue->source, 1, &owned->alBuffer);
	owned->enqueued = true;
	queue->playing.push_back(owned);
	KeepPlaying(*queue);
	return 0;
}

OSStatus AudioQueuePrime(AudioQueueRef queue, UInt32, UInt32* framesPrepared)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (framesPrepared != nullptr)
		*framesPrepared = 0;
	return 0;
}

OSStatus AudioQueueStart(AudioQueueRef queue, const void*)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	queue->running = 1;
	queue->paused = false;
	queue->draining = false;
	if (!queue->playing.empty())
	{
		QueueContext current(*queue);
		alSourcePlay(queue->source);
	}
	return 0;
}

OSStatus AudioQueuePause(AudioQueueRef queue)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	queue->paused = true;
	QueueContext current(*queue);
	alSourcePause(queue->source);
	return 0;
}

OSStatus AudioQueueStop(AudioQueueRef queue, bool immediate)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	if (!immediate)
	{
		// The queued buffers play out; the next runs of the run loop give
		// them back and then report the stop.
		if (queue->running != 0)
			queue->draining = true;
		return 0;
	}
	{
		QueueContext current(*queue);
		alSourceStop(queue->source);
		alSourcei(queue->source, AL_BUFFER, 0);
	}
	for (Buffer* buffer : queue->playing)
		buffer->enqueued = false;
	queue->playing.clear();
	// Nothing that was played comes back after an immediate stop either,
	// not even during the delivery in progress.
	queue->returned.clear();
	queue->delivering.clear();
	queue->running = 0;
	queue->paused = false;
	queue->draining = false;
	if (queue->decoder != nullptr)
	{
		mpg123_open_feed(queue->decoder);
		queue->decoderFed = false;
	}
	return 0;
}

OSStatus AudioQueueFlush(AudioQueueRef queue)
{
	return queue == nullptr || queue->disposed ? kAudioQueueErr_InvalidQueue : 0;
}

OSStatus AudioQueueDispose(AudioQueueRef queue, bool)
{
	if (queue == nullptr || queue->disposed)
		return kAudioQueueErr_InvalidQueue;
	queue->disposed = true;
	{
		QueueContext current(*queue);
		alSourceStop(queue->source);
	}
	OpaqueRunLoop* runLoop = queue->runLoop;
	if (runLoop->running)
		return 0;
	runLoop->queues.erase(std::find(runLoop->queues.begin(), runLoop->queues.end(), queue));
	DestroyQueue(queue);
	return 0;
}

UInt64 AudioQueueGetDecodedFrames(AudioQueueRef queue)
{
	return queue != nullptr ? queue->decodedFrames : 0;
}
