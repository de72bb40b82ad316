#pragma once
// Music: synthesised sound stored as native compressed clips
// (AudioClip with m_AppleNative), which the background-music player streams.
//
// MP3: the signal is encoded by LAME at VBR quality 2 (builder only), and
// the encoder's stream is cut into its frames, one packet each, the Info
// frame that carries the encoder's delay and padding kept as packet 0 (the
// decoder trims both, so every pass over a looping track is exactly the
// signal's length). Linear PCM clips (16-bit, one frame a packet) serve
// tests that need exact samples.
#include <string>
#include <vector>

#include "Tools/DataBuilder/Sounds.h"
#include "Runtime/Audio/AudioClip.h"

namespace Music
{
// The signal (44,100 Hz or another MPEG rate, mono or stereo) as an MP3
// stream with LAME's Info frame first; false (with the reason) when the
// encoder refuses it.
bool EncodeMp3(const Synth::Signal& signal, std::vector<UInt8>* stream, std::string* error);

// The frames of an MPEG layer III stream, one packet each; false (with the
// reason) when the bytes are not whole frames.
bool PacketizeMp3(const std::vector<UInt8>& stream, std::vector<AudioClip::TransferableAudioStreamPacketDescription>* packets, UInt32* maxPacketSize,
	std::string* error);
}

// Gives the clip the signal as an MP3 music clip; false (logged) when the
// signal cannot be encoded.
bool FillClipWithMp3(AudioClip& clip, const Synth::Signal& signal);
// Gives the clip the signal as a linear PCM music clip.
void FillClipWithLinearPCM(AudioClip& clip, const Synth::Signal& signal);
