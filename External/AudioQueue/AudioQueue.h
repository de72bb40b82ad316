#pragma once
// Our audio-queue layer: the output queues that stream compressed music, in
// place of the platform service this machine lacks. A queue plays buffers of
// packets in one stream format; the owner allocates a few buffers, fills and
// enqueues them, and gets each back through its output callback once it has
// been played, to fill it again.
//
// Formats: '.mp3' (MPEG layer III, decoded by mpg123 in feed mode to 16-bit
// PCM; a packet holding an encoder's "Info"/"Xing" frame restarts the
// decoder, so that every pass over a looping track is trimmed of the
// encoder's delay and padding alike) and 'lpcm' (16-bit signed, packed,
// interleaved, mono or stereo). Any other format makes no queue.
//
// Each queue plays through one OpenAL source of an OpenAL context of its
// own on the engine's sound device (AudioOutput.h), made current for the
// calling thread only while the queue works, so the engine's context (and
// its pause) is left alone. Callbacks and property listeners are delivered
// from the run loop of the thread that made the queue, each time that run
// loop is run (RunAudioQueueRunLoop): the shell runs it once per tick, and
// the loopback mix before every piece it renders, so buffers come back on
// the main thread between frames and a track never runs dry because the
// machine is fast. A callback may stop or dispose of any queue.
//
// Results are status codes: 0 for success. Main thread only.
#include "Runtime/Utilities/Types.h"

typedef SInt32 OSStatus;
typedef UInt32 AudioQueuePropertyID;
typedef UInt32 AudioQueueParameterID;
typedef float AudioQueueParameterValue;
typedef UInt32 AudioFormatID;

// A four-character code as a number ('lpcm').
constexpr UInt32 FourCharCode(const char (&code)[5])
{
	return static_cast<UInt32>(static_cast<UInt8>(code[0])) << 24 | static_cast<UInt32>(static_cast<UInt8>(code[1])) << 16 |
		static_cast<UInt32>(static_cast<UInt8>(code[2])) << 8 | static_cast<UInt32>(static_cast<UInt8>(code[3]));
}

inline constexpr AudioFormatID kAudioFormatLinearPCM = FourCharCode("lpcm");
inline constexpr AudioFormatID kAudioFormatMPEGLayer3 = FourCharCode(".mp3");

// Flags of linear PCM formats.
enum
{
	kAudioFormatFlagIsFloat = 1u << 0,
	kAudioFormatFlagIsBigEndian = 1u << 1,
	kAudioFormatFlagIsSignedInteger = 1u << 2,
	kAudioFormatFlagIsPacked = 1u << 3,
	kAudioFormatFlagIsAlignedHigh = 1u << 4,
	kAudioFormatFlagIsNonInterleaved = 1u << 5,
	kAudioFormatFlagIsNonMixable = 1u << 6,
	kAudioFormatFlagsAreAllClear = 1u << 31,
};

inline constexpr AudioQueuePropertyID kAudioQueueProperty_MagicCookie = FourCharCode("aqmc");
inline constexpr AudioQueuePropertyID kAudioQueueProperty_ChannelLayout = FourCharCode("aqcl");
inline constexpr AudioQueuePropertyID kAudioQueueProperty_IsRunning = FourCharCode("aqrn");
inline constexpr AudioQueueParameterID kAudioQueueParam_Volume = 1;

// Status codes.
inline constexpr OSStatus kAudioFormatUnsupportedDataFormatError = static_cast<OSStatus>(FourCharCode("fmt?"));
inline constexpr OSStatus kAudioQueueErr_InvalidBuffer = -66687;
inline constexpr OSStatus kAudioQueueErr_InvalidParameter = -66684;
inline constexpr OSStatus kAudioQueueErr_InvalidProperty = -66682;
inline constexpr OSStatus kAudioQueueErr_InvalidDevice = -66683;
inline constexpr OSStatus kAudioQueueErr_InvalidQueue = -66679;
inline constexpr OSStatus kAudioQueueErr_BufferEnqueuedTwice = -66666;

// A stream format.
struct AudioStreamBasicDescription
{
	double mSampleRate;
	AudioFormatID mFormatID;
	UInt32 mFormatFlags;
	UInt32 mBytesPerPacket;
	UInt32 mFramesPerPacket;
	UInt32 mBytesPerFrame;
	UInt32 mChannelsPerFrame;
	UInt32 mBitsPerChannel;
	UInt32 mReserved;
};

// Where a packet lies in a buffer.
struct AudioStreamPacketDescription
{
	SInt64 mStartOffset;
	UInt32 mVariableFramesInPacket;
	UInt32 mDataByteSize;
};

// A buffer of a queue: its capacity and memory are fixed; the owner writes
// the packets and sets the byte count before enqueueing it.
struct AudioQueueBuffer
{
	UInt32 mAudioDataBytesCapacity;
	void* mAudioData;
	UInt32 mAudioDataByteSize;
	void* mUserData;
};
typedef AudioQueueBuffer* AudioQueueBufferRef;

typedef struct OpaqueAudioQueue* AudioQueueRef;
typedef struct OpaqueRunLoop* CFRunLoopRef;
typedef const char* CFStringRef;
// The modes a queue's callbacks run in; every run of the run loop serves
// them.
extern const CFStringRef kCFRunLoopCommonModes;

typedef void (*AudioQueueOutputCallback)(void* userData, AudioQueueRef queue, AudioQueueBufferRef buffer);
typedef void (*AudioQueuePropertyListenerProc)(void* userData, AudioQueueRef queue, AudioQueuePropertyID property);

// The run loop of the calling thread (made on first use).
CFRunLoopRef CFRunLoopGetCurrent();
// Delivers what the queues of the run loop have for their owners: every
// buffer played since the last run comes back through its queue's callback,
// in the order played, then a changed running state reaches the queue's
// listener. Allocates nothing.
void RunAudioQueueRunLoop(CFRunLoopRef runLoop);

// A new output queue of the format, delivering to the run loop; not
// started. Fails for another format, or without a sound device.
OSStatus AudioQueueNewOutput(const AudioStreamBasicDescription* format, AudioQueueOutputCallback callback, void* userData, CFRunLoopRef runLoop,
	CFStringRef runLoopMode, UInt32 flags, AudioQueueRef* outQueue);
// The magic cookie ('aqmc', kept: this layer's decoders need none) and the
// channel layout ('aqcl', kept); other properties are refused.
OSStatus AudioQueueSetProperty(AudioQueueRef queue, AudioQueuePropertyID property, const void* data, UInt32 size);
// 'aqrn': the running state, a UInt32 that is 0 once stopped.
OSStatus AudioQueueGetProperty(AudioQueueRef queue, AudioQueuePropertyID property, void* data, UInt32* size);
// One listener of 'aqrn' a queue.
OSStatus AudioQueueAddPropertyListener(AudioQueueRef queue, AudioQueuePropertyID property, AudioQueuePropertyListenerProc listener, void* userData);
// Parameter 1, the volume (gain, 1 at first).
OSStatus AudioQueueSetParameter(AudioQueueRef queue, AudioQueueParameterID parameter, AudioQueueParameterValue value);
OSStatus AudioQueueAllocateBuffer(AudioQueueRef queue, UInt32 byteSize, AudioQueueBufferRef* outBuffer);
// Queues the buffer's packets: packet descriptions for variable-size
// packets, none (count 0) for fixed-size ones, which are then every whole
// packet of the buffer's bytes. The buffer is decoded here.
OSStatus AudioQueueEnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets);
// Nothing to do: buffers are decoded when they are enqueued.
OSStatus AudioQueuePrime(AudioQueueRef queue, UInt32 framesToPrepare, UInt32* framesPrepared);
// Plays (or goes on after a pause); the running state becomes 1.
OSStatus AudioQueueStart(AudioQueueRef queue, const void* startTime);
OSStatus AudioQueuePause(AudioQueueRef queue);
// Immediate: silent at once, the queued buffers dropped without coming
// back. Otherwise the queued buffers play out (and come back) first. Either
// way the running state then becomes 0.
OSStatus AudioQueueStop(AudioQueueRef queue, bool immediate);
// Nothing to do: nothing is held back.
OSStatus AudioQueueFlush(AudioQueueRef queue);
// Silences the queue and frees it with its buffers; its callbacks never run
// again.
OSStatus AudioQueueDispose(AudioQueueRef queue, bool immediate);

// The PCM frames the queue has decoded from the buffers enqueued so far
// (tests and measurements).
UInt64 AudioQueueGetDecodedFrames(AudioQueueRef queue);

// The layer as its users call it, so that a test can stand in for it: the
// default forwards to the functions above.
class AudioQueueServices
{
public:
	virtual ~AudioQueueServices() {}
	virtual CFRunLoopRef RunLoopGetCurrent() { return CFRunLoopGetCurrent(); }
	virtual OSStatus NewOutput(const AudioStreamBasicDescription* format, AudioQueueOutputCallback callback, void* userData, CFRunLoopRef runLoop,
		CFStringRef runLoopMode, UInt32 flags, AudioQueueRef* outQueue)
	{
		return AudioQueueNewOutput(format, callback, userData, runLoop, runLoopMode, flags, outQueue);
	}
	virtual OSStatus SetProperty(AudioQueueRef queue, AudioQueuePropertyID property, const void* data, UInt32 size)
	{
		return AudioQueueSetProperty(queue, property, data, size);
	}
	virtual OSStatus GetProperty(AudioQueueRef queue, AudioQueuePropertyID property, void* data, UInt32* size)
	{
		return AudioQueueGetProperty(queue, property, data, size);
	}
	virtual OSStatus AddPropertyListener(AudioQueueRef queue, AudioQueuePropertyID property, AudioQueuePropertyListenerProc listener, void* userData)
	{
		return AudioQueueAddPropertyListener(queue, property, listener, userData);
	}
	virtual OSStatus SetParameter(AudioQueueRef queue, AudioQueueParameterID parameter, AudioQueueParameterValue value)
	{
		return AudioQueueSetParameter(queue, parameter, value);
	}
	virtual OSStatus AllocateBuffer(AudioQueueRef queue, UInt32 byteSize, AudioQueueBufferRef* outBuffer)
	{
		return AudioQueueAllocateBuffer(queue, byteSize, outBuffer);
	}
	virtual OSStatus EnqueueBuffer(AudioQueueRef queue, AudioQueueBufferRef buffer, UInt32 packetCount, const AudioStreamPacketDescription* packets)
	{
		return AudioQueueEnqueueBuffer(queue, buffer, packetCount, packets);
	}
	virtual OSStatus Prime(AudioQueueRef queue, UInt32 framesToPrepare, UInt32* framesPrepared)
	{
		return AudioQueuePrime(queue, framesToPrepare, framesPrepared);
	}
	virtual OSStatus Start(AudioQueueRef queue, const void* startTime) { return AudioQueueStart(queue, startTime); }
	virtual OSStatus Pause(AudioQueueRef queue) { return AudioQueuePause(queue); }
	virtual OSStatus Stop(AudioQueueRef queue, bool immediate) { return AudioQueueStop(queue, immediate); }
	virtual OSStatus Flush(AudioQueueRef queue) { return AudioQueueFlush(queue); }
	virtual OSStatus Dispose(AudioQueueRef queue, bool immediate) { return AudioQueueDispose(queue, immediate); }
};
