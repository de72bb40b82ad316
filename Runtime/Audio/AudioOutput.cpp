#include "Runtime/Audio/AudioOutput.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "External/AudioQueue/AudioQueue.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
AudioOutputKind gOutputKind = kAudioOutputLoopback;

// The open context; null when none is open.
ALCcontext* impl_AlutContext = nullptr;
// True while an opened device and context are held.
bool impl_AlutDone = false;
// The device of the open output: the loopback device is needed to render.
ALCdevice* gDevice = nullptr;
bool gLoopback = false;

// Every setting of OpenAL's configuration that shapes the mix, as this
// engine wants it. OpenAL reads its configuration once per process, when
// its first device opens (no earlier call reads it); the file named by
// ALSOFT_CONF is read after the system's and the user's files, so these
// values win.
const char kPinnedGeneralSettings[] =
	"[general]\n"
	"channels = stereo\n"
	"frequency = 44100\n"
	"stereo-mode = speakers\n"
	"stereo-encoding = panpot\n"
	"hrtf = false\n"
	"cf_level = 0\n"
	"resampler = linear\n"
	"sources = 256\n"
	"front-stablizer = false\n"
	"output-limiter = true\n"
	"dither = false\n"
	"volume-adjust = 0\n";
// A process whose first output is the loopback device mixes without any of
// OpenAL's device drivers: it names none, which spares the first opening
// the drivers' probing (the sound servers' clients among them), a good part
// of it. A default device opened later in such a process (only tests do)
// is then not found.
const char kNoDrivers[] = "drivers = none\n";
const char kPinnedReverbSettings[] =
	"[reverb]\n"
	"boost = 0\n";

// The pinned configuration is offered to OpenAL through an anonymous file
// that ALSOFT_CONF names from before the process's first opening (of the
// given kind) until after it. Both steps change the environment: no other
// thread may run meanwhile, or only one that does not touch the
// environment either (the opening's own).
bool gConfigurationOffered = false;
// The file while the offer stands; -1 otherwise.
int gConfigurationFile = -1;

void OfferOpenALConfiguration(AudioOutputKind kind)
{
	if (gConfigurationOffered)
		return;
	gConfigurationOffered = true;
	const int file = memfd_create("vorlan-openal-configuration", MFD_CLOEXEC);
	if (file < 0)
		return;
	std::string configuration = kPinnedGeneralSettings;
	if (kind == kAudioOutputLoopback)
		configuration += kNoDrivers;
	configuration += kPinnedReverbSettings;
	const ssize_t length = static_cast<ssize_t>(configuration.size());
	if (write(file, configuration.data(), configuration.size()) != length)
	{
		close(file);
		return;
	}
	char path[64];
	std::snprintf(path, sizeof(path), "/proc/self/fd/%d", file);
	setenv("ALSOFT_CONF", path, 1);
	gConfigurationFile = file;
}

void WithdrawOpenALConfiguration()
{
	if (gConfigurationFile < 0)
		return;
	unsetenv("ALSOFT_CONF");
	close(gConfigurationFile);
	gConfigurationFile = -1;
}

// Sends what the process writes to standard error to /dev/null for its
// lifetime. Opening the default device on a machine without a sound card
// makes the sound libraries print a page of their own diagnostics there;
// the engine reports the failure in one line instead.
class QuietStandardError
{
public:
	QuietStandardError()
	{
		std::fflush(stderr);
		const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
		m_Saved = null >= 0 ? dup(STDERR_FILENO) : -1;
		if (m_Saved >= 0)
			dup2(null, STDERR_FILENO);
		if (null >= 0)
			close(null);
	}
	~QuietStandardError()
	{
		if (m_Saved < 0)
			return;
		std::fflush(stderr);
		dup2(m_Saved, STDERR_FILENO);
		close(m_Saved);
	}
	QuietStandardError(const QuietStandardError&) = delete;
	QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
	int m_Saved;
};

ALCdevice* OpenDevice(AudioOutputKind kind)
{
	if (kind == kAudioOutputDefaultDevice)
	{
		QuietStandardError quiet;
		return alcOpenDevice(nullptr);
	}
	return alcLoopbackOpenDeviceSOFT(nullptr);
}

ALCcontext* CreateContext(ALCdevice* device, bool loopback)
{
	if (!loopback)
		return alcCreateContext(device, nullptr);
	// The loopback device mixes float stereo at the engine's rate, without
	// HRTF and with the limiter that keeps loud mixes inside [-1, 1].
	const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kAudioMixFrequency,
		ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
	return alcCreateContext(device, attributes);
}

SInt16 ToPCM16(float value)
{
	const float clamped = std::min(1.0F, std::max(-1.0F, value));
	return static_cast<SInt16>(std::lrint(clamped * 32767.0F));
}

// The steps of opening an output; the first that failed, if one did, has
// undone the steps before it.
struct OpenedOutput
{
	enum Failure
	{
		kNoFailure,
		kDeviceFailed,
		kContextFailed,
		kMakeCurrentFailed
	};
	ALCdevice* device = nullptr;
	ALCcontext* context = nullptr;
	Failure failure = kNoFailure;
};

// Opens the device, makes a context on it current and processes it; prints
// nothing (the thread that takes the result does). The first opening of
// the process needs the configuration offered.
OpenedOutput OpenOutput(AudioOutputKind kind)
{
	OpenedOutput opened;
	opened.device = OpenDevice(kind);
	if (opened.device == nullptr)
	{
		opened.failure = OpenedOutput::kDeviceFailed;
		return opened;
	}
	opened.context = CreateContext(opened.device, kind == kAudioOutputLoopback);
	if (opened.context == nullptr)
	{
		alcCloseDevice(opened.device);
		opened.failure = OpenedOutput::kContextFailed;
		return opened;
	}
	if (!alcMakeContextCurrent(opened.context))
	{
		alcDestroyContext(opened.context);
		alcCloseDevice(opened.device);
		opened.failure = OpenedOutput::kMakeCurrentFailed;
		return opened;
	}
	alcProcessContext(opened.context);
	return opened;
}

// An output being opened on a thread of its own (BeginOpeningAudioOutput),
// until OpenAudioOutput takes it.
struct PendingOpening
{
	std::thread thread;
	AudioOutputKind kind = kAudioOutputLoopback;
	OpenedOutput opened;   // written by the thread, read after joining it

	bool IsPending() const { return thread.joinable(); }
	OpenedOutput Take()
	{
		thread.join();
		return opened;
	}
};
PendingOpening gPending;

// An output opened for nothing: closed again.
void Discard(const OpenedOutput& opened)
{
	if (opened.failure != OpenedOutput::kNoFailure)
		return;
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(opened.context);
	alcCloseDevice(opened.device);
}

// A process that ends before its output was taken (a start-up that failed
// first) waits for the opening and closes what it opened.
void DiscardPendingOpeningAtExit()
{
	if (!gPending.IsPending())
		return;
	Discard(gPending.Take());
	WithdrawOpenALConfiguration();
}

// A process that ends without the audio clean-up (tools, tests) still
// closes its device, before OpenAL's own exit checks run.
void CloseAudioOutputAtExit()
{
	if (!impl_AlutDone)
		return;
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(impl_AlutContext);
	alcCloseDevice(gDevice);
	impl_AlutContext = nullptr;
	impl_AlutDone = false;
	gDevice = nullptr;
}
}

void SetAudioOutputKind(AudioOutputKind kind)
{
	gOutputKind = kind;
}

AudioOutputKind GetAudioOutputKind()
{
	return gOutputKind;
}

void BeginOpeningAudioOutput()
{
	if (impl_AlutDone || gPending.IsPending() || gOutputKind != kAudioOutputLoopback)
		return;
	static const bool discardsAtExit = std::atexit(DiscardPendingOpeningAtExit) == 0;
	(void)discardsAtExit;
	OfferOpenALConfiguration(gOutputKind);
	gPending.kind = gOutputKind;
	gPending.thread = std::thread([]() { gPending.opened = OpenOutput(gPending.kind); });
}

bool OpenAudioOutput()
{
	if (impl_AlutDone)
		return false;
	static const bool closesAtExit = std::atexit(CloseAudioOutputAtExit) == 0;
	(void)closesAtExit;
	impl_AlutContext = nullptr;
	OpenedOutput opened;
	if (gPending.IsPending() && gPending.kind == gOutputKind)
		opened = gPending.Take();
	else
	{
		// An opening of another kind than asked for now is of no use.
		if (gPending.IsPending())
			Discard(gPending.Take());
		OfferOpenALConfiguration(gOutputKind);
		opened = OpenOutput(gOutputKind);
	}
	WithdrawOpenALConfiguration();
	switch (opened.failure)
	{
		case OpenedOutput::kDeviceFailed:
			printf_console("Failed OpenAL device initialization\n");
			return false;
		case OpenedOutput::kContextFailed:
			printf_console("Failed OpenAL context initialization\n");
			return false;
		case OpenedOutput::kMakeCurrentFailed:
			printf_console("Failed openal making context active initialization\n");
			return false;
		case OpenedOutput::kNoFailure:
			break;
	}
	impl_AlutContext = opened.context;
	impl_AlutDone = true;
	gDevice = opened.device;
	gLoopback = gOutputKind == kAudioOutputLoopback;
	return true;
}

void CloseAudioOutput()
{
	if (!impl_AlutDone)
		return;
	if (alcMakeContextCurrent(nullptr))
	{
		ALCdevice* device = alcGetContextsDevice(impl_AlutContext);
		alcDestroyContext(impl_AlutContext);
		impl_AlutContext = nullptr;
		if (alcGetError(device) == ALC_NO_ERROR)
		{
			alcCloseDevice(device);
			impl_AlutDone = false;
			gDevice = nullptr;
			gLoopback = false;
			return;
		}
	}
	DebugStringToFile("OpenAL cleanup failed", 0, "Runtime/Audio/AudioManager", 137, kError);
}

ALCcontext* GetAudioOutputContext()
{
	return impl_AlutContext;
}

ALCdevice* GetAudioOutputDevice()
{
	return impl_AlutDone ? gDevice : nullptr;
}

ALCcontext* CreateAudioOutputContext()
{
	return impl_AlutDone ? CreateContext(gDevice, gLoopback) : nullptr;
}

bool IsAudioMixRendered()
{
	return impl_AlutDone && gLoopback;
}

void RenderAudioMix(SInt16* out, int frames)
{
	if (frames <= 0)
		return;
	if (!IsAudioMixRendered())
	{
		std::memset(out, 0, sizeof(SInt16) * kAudioMixChannels * static_cast<size_t>(frames));
		return;
	}
	float piece[kAudioMixPieceFrames * kAudioMixChannels];
	ScopedStreamingLock lock;
	while (frames > 0)
	{
		PlayingSource::UpdateStreamsLocked();
		RunAudioQueueRunLoop(CFRunLoopGetCurrent());
		const int count = std::min(frames, kAudioMixPieceFrames);
		alcRenderSamplesSOFT(gDevice, piece, count);
		for (int i = 0; i < count * kAudioMixChannels; ++i)
			*out++ = ToPCM16(piece[i]);
		frames -= count;
	}
	PlayingSource::UpdateStreamsLocked();
	RunAudioQueueRunLoop(CFRunLoopGetCurrent());
}

int AudioMixRecorder::AdvanceTo(double gameTime)
{
	if (m_Started && gameTime > m_LastTime)
		m_Elapsed += gameTime - m_LastTime;
	m_Started = true;
	m_LastTime = gameTime;
	const UInt64 due = static_cast<UInt64>(std::llround(m_Elapsed * kAudioMixFrequency));
	if (due <= m_RenderedFrames)
		return 0;
	const int frames = static_cast<int>(std::min<UInt64>(due - m_RenderedFrames, 1u << 24));
	const size_t values = static_cast<size_t>(frames) * kAudioMixChannels;
	if (m_Samples.size() < values)
		m_Samples.resize(values);
	RenderAudioMix(m_Samples.data(), frames);
	if (m_Sink != nullptr)
		m_Sink(m_Samples.data(), frames, m_UserData);
	m_RenderedFrames += static_cast<UInt64>(frames);
	return frames;
}
