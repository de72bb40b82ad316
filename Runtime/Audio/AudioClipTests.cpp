// Audio clips: how each kind of data plays (stream types), which clips get
// an OpenAL buffer, the stored form in both byte orders and both readers,
// the version-1 frequency name, stored sizes and packet tables that do not
// fit their bytes, download clips, and clips destroyed while they play.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "Fuzz/AudioClipFuzzInput.h"
#include "Runtime/Audio/AudioClipTestSupport.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/PlayingSource.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/LoopbackHttpServer.h"

namespace
{
// Test fixture built on AudioTest. NewClip makes clips the way the loader does, through
// Object::Produce with the AudioClip class ID, and passes each one through Own before the test
// gets a reference.
class AudioClipTest : public AudioTest
{
protected:
	AudioClip& NewClip() { return Own(static_cast<AudioClip*>(Object::Produce(ClassID::kAudioClip))); }

	// A clip read from stored bytes by the streamed reader or the type-tree
	// reader, checked and woken as the loader does.
	AudioClip& ReadClip(std::vector<UInt8> bytes, bool swapped, bool typeTree)
	{
		AudioClip& clip = NewClip();
		ReadStoredObject<ClassID::kAudioClip>(clip, bytes, typeTree, swapped);
		// CheckConsistency runs before AwakeFromLoad, so a stored format outside 0 to 5 is already
		// 0 by the time waking makes the buffer. The out-of-range format test depends on this
		// order.
		clip.CheckConsistency();
		clip.AwakeFromLoad(kDidLoadFromDisk);
		return clip;
	}
};

TEST_F(AudioClipTest, StreamTypeTellsHowTheClipPlays)
{
	const struct
	{
		const char* what;
		int format;
		bool decompressOnLoad;
		int expected;
	} cases[] = {
		{ "16-bit stereo", AudioClip::kFormatStereo16, false, AudioClip::kStreamBuffer },
		{ "Vorbis streamed", AudioClip::kFormatVorbis, false, AudioClip::kStreamVorbis },
		{ "Vorbis decoded at load", AudioClip::kFormatVorbis, true, AudioClip::kStreamBuffer },
		{ "no format", AudioClip::kFormatNone, false, AudioClip::kStreamBuffer },
	};
	// The Vorbis rows expect kStreamVorbis only because this OpenAL offers no Vorbis format. With
	// one, GetStreamType would give 0 for Vorbis, so the test stops here rather than report wrong
	// rows.
	ASSERT_EQ(0, kFormat[AudioClip::kFormatVorbis]) << "this OpenAL takes no Vorbis";
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		AudioClip& clip = NewClip();
		// Frequency and length play no part in the stream type. GetStreamType looks only at the
		// download, the format and the decompress-on-load flag.
		clip.SetData(c.format, 22050, 4, 0.0F, "\1\2\3\4");
		// Setting the flag after SetData still changes the result, because GetStreamType reads the
		// flag each time it is asked.
		clip.SetDecompressOnLoad(c.decompressOnLoad);
		EXPECT_EQ(c.expected, clip.GetStreamType());
	}
}

// Which clips get a buffer: only data OpenAL can play.
TEST_F(AudioClipTest, OnlyPlayableDataGetsABuffer)
{
	// Each row gives the data and whether a buffer is expected. Stereo 16 takes 4 bytes a frame,
	// so 16 bytes is 4 frames and passes, while 18 bytes leaves 2 over and fails the whole-frames
	// rule. Likewise 3 bytes of mono 16 leaves 1 over. Zero bytes of mono 8 is zero whole frames
	// and still gets a buffer.
	const struct
	{
		const char* what;
		int format;
		int frequency;
		int size;
		bool decompressOnLoad;
		bool expectBuffer;
	} cases[] = {
		{ "8-bit mono", AudioClip::kFormatMono8, 22050, 10, false, true },
		{ "8-bit mono, no samples", AudioClip::kFormatMono8, 22050, 0, false, true },
		{ "16-bit stereo", AudioClip::kFormatStereo16, 44100, 16, false, true },
		{ "16-bit stereo, half a frame over", AudioClip::kFormatStereo16, 44100, 18, false, false },
		{ "16-bit mono, odd bytes", AudioClip::kFormatMono16, 44100, 3, false, false },
		{ "frequency 0", AudioClip::kFormatMono16, 0, 4, false, false },
		{ "negative frequency", AudioClip::kFormatMono8, -8000, 4, false, false },
		{ "no format", AudioClip::kFormatNone, 44100, 4, false, false },
		{ "Vorbis streamed", AudioClip::kFormatVorbis, 44100, 4, false, false },
		// The engine has no Vorbis decoder: the decode fails, and a silent
		// buffer is no buffer.
		{ "Vorbis decoded at load", AudioClip::kFormatVorbis, 44100, 4, true, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		AudioClip& clip = NewClip();
		// The samples are filler; only their count matters here.
		std::vector<UInt8> data(static_cast<size_t>(c.size), 0x40);
		clip.SetData(c.format, c.frequency, c.size, 0.1F, data.data());
		clip.SetDecompressOnLoad(c.decompressOnLoad);
		// No buffer exists before this call, because SetData uploads only into a buffer that
		// already exists. GetBufferID makes and fills it now.
		const unsigned buffer = clip.GetBufferID();
		EXPECT_EQ(c.expectBuffer, buffer != 0);
		if (c.expectBuffer)
		{
			EXPECT_TRUE(alIsBuffer(buffer));
			ALint size = -1;
			// AL_SIZE reports the bytes OpenAL holds. It must equal the bytes given, which shows
			// the data went in whole.
			alGetBufferi(buffer, AL_SIZE, &size);
			EXPECT_EQ(c.size, size);
		}
		// A refused clip must keep 0, so asking again refuses again. An accepted clip must get the
		// same buffer back rather than a new one.
		EXPECT_EQ(buffer, clip.GetExistingBuffer());
		EXPECT_EQ(buffer, clip.GetBufferID()) << "asked again";
	}
}

TEST_F(AudioClipTest, ANativeClipNeverGetsABuffer)
{
	AudioClip& clip = NewClip();
	StoredClip stored = StoredClip::Native(4);
	std::vector<UInt8> bytes = stored.Bytes(false);
	// The streamed reader reads the stored form of StoredClip::Native(4) in the machine's byte
	// order. That form has format kFormatNone and m_AppleNative 1.
	StreamedReadObject(clip, bytes);
	clip.AwakeFromLoad(kDidLoadFromDisk);
	EXPECT_TRUE(clip.IsAppleNative());
	EXPECT_EQ(0u, clip.GetBufferID());
	EXPECT_EQ(0u, clip.GetExistingBuffer());
	// With no buffer to fill, SetAudioBufferData still reports success for native data. The packet
	// table stays whole and nothing is logged.
	EXPECT_TRUE(clip.SetAudioBufferData());
	EXPECT_EQ(4u, clip.GetPacketDescriptions().size());
	EXPECT_EQ(0u, m_Log.Count());
}

// Both readers, both byte orders: the fields read the same, and 16-bit
// samples stored in the other byte order are swapped back; 8-bit data is
// never swapped.
TEST_F(AudioClipTest, BothByteOrdersAndBothReadersReadTheSameClip)
{
	// Each format is read four ways. Stereo16 checks that 16-bit samples are swapped back, and
	// Mono8 checks that 8-bit bytes are left alone.
	for (int format : { AudioClip::kFormatStereo16, AudioClip::kFormatMono8 })
	{
		StoredClip stored;
		stored.format = format;
		stored.frequency = 22050;
		stored.length = 0.25F;
		// Neighbouring bytes always differ (3, 20, 37, ...), so swapping any pair would show in
		// the memcmp below.
		for (int i = 0; i < 16; ++i)
			stored.audioData.push_back(static_cast<UInt8>(i * 17 + 3));
		for (bool swapped : { false, true })
		{
			for (bool typeTree : { false, true })
			{
				SCOPED_TRACE(::testing::Message() << "format " << format << (swapped ? " swapped" : " native") << (typeTree ? " type tree" : " streamed"));
				AudioClip& clip = ReadClip(stored.Bytes(swapped), swapped, typeTree);
				EXPECT_EQ("clip", clip.GetName());
				EXPECT_EQ(format, clip.GetFormat());
				EXPECT_EQ(22050, clip.GetFrequency());
				EXPECT_FLOAT_EQ(0.25F, clip.GetLength());
				ASSERT_EQ(16, clip.GetSize());
				// In swapped files StoredClip swapped each 16-bit pair. Equality with the
				// unswapped original therefore shows that the reader swapped them back.
				EXPECT_EQ(0, std::memcmp(stored.audioData.data(), clip.GetAudioData(), 16));
				EXPECT_NE(0u, clip.GetExistingBuffer()) << "woken with its buffer";
				EXPECT_EQ(0u, m_Log.Count());
			}
		}
	}
}

TEST_F(AudioClipTest, WritingGivesTheStoredFormBack)
{
	StoredClip stored;
	stored.format = AudioClip::kFormatMono16;
	stored.audioData = { 1, 2, 3, 4, 5, 6 };
	AudioClip& clip = ReadClip(stored.Bytes(false), false, false);
	std::vector<UInt8> written;
	// Writing in the machine's byte order must reproduce StoredClip's bytes exactly, padding
	// included. This keeps StoredClip a faithful picture of the stored form.
	WriteObjectToVector(clip, &written, 0);
	EXPECT_EQ(stored.Bytes(false), written);

	// The generated tree is version 2 and lists the fields in stored order. Names are compared
	// exactly as written, including the leading spaces.
	const TypeTree& tree = GeneratedTypeTree<ClassID::kAudioClip>();
	EXPECT_EQ(2, tree.m_Version);
	const char* fields[] = { "m_Name", "m_Format", "m_Length", "m_Frequency", "m_Size", "m_DecompressOnLoad", "audio data", "m_AppleNative",
		"m_AudioStreamDescription", "magic cookie data", "channel layout data", " m_PacketDesc", " m_MaxPacketsize", "comressed audio data" };
	const std::vector<TypeTree> children(tree.m_Children.begin(), tree.m_Children.end());
	ASSERT_EQ(std::size(fields), children.size());
	for (size_t i = 0; i < std::size(fields); ++i)
		EXPECT_EQ(fields[i], children[i].m_Name);
	// m_Format is stored under the SInt32 type name, through TransferAs with int.
	EXPECT_EQ("SInt32", children[1].m_Type);
	EXPECT_EQ(17, children[8].m_MetaFlag & 17);
	EXPECT_EQ("AudioClip_AudioStreamBasicDescription", children[8].m_Type);
	// 40 bytes: one double and eight UInt32, the native description field for field.
	EXPECT_EQ(40, children[8].m_ByteSize);
}

// Version-1 data named the frequency "m_Freq".
TEST_F(AudioClipTest, VersionOneDataLoadsItsFrequencyFromMFreq)
{
	// OldStoredClip writes the version-1 layout: m_Freq in place of m_Frequency, and no native
	// fields after the audio data.
	OldStoredClip old;
	TypeTree tree = BuildTypeTree(old);
	std::vector<UInt8> bytes = WriteToBytes(old);
	ASSERT_EQ(1, tree.m_Version);
	AudioClip& clip = NewClip();
	// The read is expected to return false. Even so, frequency, format and size come through, with
	// the frequency taken from m_Freq.
	EXPECT_FALSE(SafeReadObject(clip, tree, bytes));
	EXPECT_EQ(11025, clip.GetFrequency());
	EXPECT_EQ(AudioClip::kFormatMono8, clip.GetFormat());
	EXPECT_EQ(4, clip.GetSize());
}

TEST_F(AudioClipTest, AStoredFormatOutsideTheTableReadsAsNoneWithoutABuffer)
{
	// 9 lies above the last format and -1 below the first. CheckConsistency in ReadClip turns both
	// into kFormatNone, so GetBufferID refuses them.
	for (int format : { 9, -1 })
	{
		StoredClip stored;
		stored.format = format;
		stored.audioData = { 1, 2, 3, 4 };
		AudioClip& clip = ReadClip(stored.Bytes(false), false, false);
		EXPECT_EQ(AudioClip::kFormatNone, clip.GetFormat());
		EXPECT_EQ(0u, clip.GetBufferID());
	}
}

// Stored counts larger than the bytes that follow are refused before
// anything is allocated for them: the clip keeps no data.
TEST_F(AudioClipTest, StoredCountsBeyondTheBytesAreRefused)
{
	// Each stored count in turn is written as 0x7fff0000, far more than the whole record holds.
	// The names must match the ones StoredClip::Overstated compares against.
	for (const char* field : { "audio data", "magic cookie data", "channel layout data", "comressed audio data", " m_PacketDesc" })
	{
		for (bool typeTree : { false, true })
		{
			SCOPED_TRACE(::testing::Message() << field << (typeTree ? " type tree" : " streamed"));
			m_Log.Clear();
			StoredClip stored = StoredClip::Native(2);
			stored.overstatedCount = field;
			AudioClip& clip = NewClip();
			std::vector<UInt8> bytes = stored.Bytes(false);
			ReadStoredObject<ClassID::kAudioClip>(clip, bytes, typeTree, false);
			// A refused count must log at least one message.
			EXPECT_TRUE(m_Log.Count() > 0);
			// Whatever the clip kept, its data taken together cannot exceed the bytes read. This
			// shows nothing was sized from the false count.
			EXPECT_LE(clip.GetCompressedAudio().size() + clip.GetMagicCookie().size() + clip.GetChannelLayout().size() + static_cast<size_t>(clip.GetSize()), bytes.size());
			// Each stored packet entry takes 16 bytes: an 8-byte offset and two 4-byte counts.
			EXPECT_LE(clip.GetPacketDescriptions().size() * 16, bytes.size());
		}
	}
}

// A packet table that does not describe the compressed bytes is dropped
// with an error naming the clip; the native clip then has no packets.
TEST_F(AudioClipTest, APacketTableOutsideItsBytesDropsTheNativeData)
{
	// Each row changes the last packet or the largest packet size of a native clip. In Native(3)
	// the packets are 4, 5 and 6 bytes at offsets 0, 4 and 9, so the bytes run to 15 and the
	// largest is 6. A 40-byte last packet at 9 runs past 15, and a largest of 5 is smaller than
	// the 6-byte packet.
	const struct
	{
		const char* what;
		SInt64 offset;      // of the last packet; -1 keeps it
		UInt32 size;        // of the last packet; 0 keeps it
		UInt32 maxPacket;   // 0xFFFFFFFF keeps the largest packet
		bool valid;
		int packets = 3;
	} cases[] = {
		{ "as written", -1, 0, 0xFFFFFFFF, true },
		{ "a packet past the end", 1000, 0, 0xFFFFFFFF, false },
		{ "a packet running over the end", -1, 40, 0xFFFFFFFF, false },
		{ "a negative offset", std::numeric_limits<SInt64>::min(), 0, 0xFFFFFFFF, false },
		{ "largest packet 0", -1, 0, 0, false },
		{ "a packet larger than the largest", -1, 0, 5, false },
		{ "a largest packet larger than all the bytes", -1, 0, 0xF0000000, false },
		{ "no packets, no bytes, no largest packet", -1, 0, 0xFFFFFFFF, true, 0 },
		{ "a largest packet without packets or bytes", -1, 0, 0x95959595, false, 0 },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_Log.Clear();
		StoredClip stored = StoredClip::Native(c.packets);
		// The rows with no packets keep both the offset and the size, so packets.back() is never
		// taken on an empty table.
		if (c.offset != -1)
			stored.packets.back().mStartOffset = c.offset;
		if (c.size != 0)
			stored.packets.back().mDataByteSize = c.size;
		if (c.maxPacket != 0xFFFFFFFF)
			stored.maxPacketSize = c.maxPacket;
		AudioClip& clip = ReadClip(stored.Bytes(false), false, false);
		EXPECT_TRUE(clip.IsAppleNative());
		if (c.valid)
		{
			EXPECT_EQ(0u, m_Log.Count());
			EXPECT_EQ(static_cast<size_t>(c.packets), clip.GetPacketDescriptions().size());
			continue;
		}
		// Exactly one error, naming the clip by StoredClip's default name. The clip stays native,
		// but with no packets, no bytes and a largest size of 0.
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_NE(std::string::npos, m_Log.Messages()[0].find("'clip'"));
		EXPECT_TRUE(clip.GetPacketDescriptions().empty());
		EXPECT_TRUE(clip.GetCompressedAudio().empty());
		EXPECT_EQ(0u, clip.GetMaxPacketSize());
	}
}

TEST_F(AudioClipTest, ANativeClipReadFromTheOtherByteOrderIsReportedAndKeptAsStored)
{
	StoredClip stored = StoredClip::Native(2);
	// Bytes(true) writes every number in the other byte order. The reader reports this once and
	// keeps the compressed bytes as stored, while the packet numbers still read back right.
	AudioClip& clip = ReadClip(stored.Bytes(true), true, false);
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Endianess conversion is not supported for compressed audio files on iPhone!", m_Log.Logs()[0].message);
	EXPECT_EQ("Runtime/Audio/AudioClip", m_Log.Logs()[0].file);
	EXPECT_EQ(630, m_Log.Logs()[0].line);
	EXPECT_EQ(stored.compressed, clip.GetCompressedAudio());
	EXPECT_EQ(stored.packets[1].mStartOffset, clip.GetPacketDescriptions()[1].mStartOffset) << "the numbers are swapped";
}

// A clip made from a download holds it, plays nothing (stream type 2), and
// is ready once the download is done.
TEST_F(AudioClipTest, ADownloadClipIsReadyWhenTheDownloadIsDone)
{
	// The handler holds its response until release is set, so the download cannot finish while the
	// first checks run.
	LoopbackHttpServer server;
	ASSERT_TRUE(server.IsListening());
	std::atomic<bool> release {false};
	server.Handle("/sound", [&](const LoopbackHttpServer::Request&, LoopbackHttpServer::Connection& connection) {
		if (connection.WaitUntil([&] { return release.load(); }))
			connection.Send(LoopbackHttpServer::Response(200, "not really sound"));
	});
	const int liveBefore = WWW::GetLiveRequestCount();
	// Retaining before the clip takes its reference and releasing afterwards leaves the clip's
	// reference as the only one. GetLiveRequestCount later shows whether the clip let go.
	WWW* www = WWW::Create(server.Url("/sound"), nullptr, -1, WWWHeaders());
	www->Retain();
	AudioClip* clip = new AudioClip(kCreateObjectDefault, www);
	www->Release();
	EXPECT_EQ(www, clip->GetStreamData());
	EXPECT_EQ(AudioClip::kStreamDownload, clip->GetStreamType());
	EXPECT_FALSE(clip->ReadyToPlay());

	PlayingSource voice;
	// pooled counts the reusable source IDs before Setup. A failed Setup must not leave the pool
	// smaller than it found it.
	const size_t pooled = AudioManager::m_ReusableOpenALSourceIDs.size();
	EXPECT_FALSE(voice.Setup(clip, false)) << "nothing turns a download into sound";
	EXPECT_EQ(0u, voice.GetSource());
	EXPECT_GE(AudioManager::m_ReusableOpenALSourceIDs.size(), pooled) << "the source went back";

	release = true;
	// The download finishes only after release lets the handler send.
	www->BlockUntilDone();
	EXPECT_TRUE(clip->ReadyToPlay());
	DestroyObject(clip);
	EXPECT_EQ(liveBefore, WWW::GetLiveRequestCount()) << "the clip let go of the download";
	// A factory clip has no download, so it is ready at once.
	EXPECT_TRUE(NewClip().ReadyToPlay()) << "a clip without a download";
}

// A clip destroyed while voices play it stops them first: their sources go
// back to the pool clean, and the buffer is deleted.
TEST_F(AudioClipTest, DestroyingAPlayingClipStopsItsVoices)
{
	AudioClip* clip = &ToneClip(440.0, 0.5);
	PlayingSource first;
	PlayingSource second;
	ASSERT_TRUE(first.Setup(clip, true));
	ASSERT_TRUE(second.Setup(clip, false));
	first.Play();
	second.Play();
	// The buffer and source IDs are saved now, because after destruction the voices no longer hold
	// them.
	const unsigned buffer = clip->GetExistingBuffer();
	const unsigned source = first.GetSource();
	// One rendered frame puts both voices truly in play before the clip is destroyed.
	Render(kFrameSamples);

	DestroyObject(clip);
	EXPECT_EQ(0u, first.GetSource());
	EXPECT_EQ(0u, second.GetSource());
	EXPECT_FALSE(alIsBuffer(buffer));
	// The returned source has no buffer attached and is in its initial state, so the next voice
	// can take it from the pool as it is.
	EXPECT_EQ(0, SourceInt(source, AL_BUFFER));
	EXPECT_EQ(AL_INITIAL, SourceInt(source, AL_SOURCE_STATE));
	EXPECT_FALSE(first.IsPlaying());
	// OpenAL fades a stopped voice out over the first samples.
	Render(kFrameSamples);
	// After the fade frame, channel 0 of the next frame must be near silence, with an RMS below
	// 1e-4.
	EXPECT_LT(ChannelRms(Render(kFrameSamples), 0, 0, kFrameSamples), 1e-4);
}

// The fuzz target's corpus: clips of each kind of data, reader and byte
// order, each with a source and a listener record. Rewritten by running
// this disabled test.
class AudioClipFuzzCorpus : public AudioClipTest
{
protected:
	static std::string CorpusFolder() { return std::string(VORLAN_SOURCE_DIR) + "/Fuzz/corpus/AudioClip/"; }

	struct Entry
	{
		const char* name;
		int options;
		StoredClip clip;
		StoredSource source;
		UInt8 listenerEnabled;

		// All three records use the byte order chosen by the swapped option. The listener record
		// holds only the enabled byte and its padding.
		AudioClipFuzzRecords Records() const
		{
			const bool swapped = (options & kAudioClipFuzzSwapped) != 0;
			return AudioClipFuzzRecords { clip.Bytes(swapped), source.Bytes(swapped), StoredSource::ListenerBytes(listenerEnabled) };
		}
	};

	static StoredClip Pcm(int format, int frequency, int bytes)
	{
		StoredClip stored;
		stored.format = format;
		stored.frequency = frequency;
		for (int i = 0; i < bytes; ++i)
			stored.audioData.push_back(static_cast<UInt8>(i * 37 + 11));
		return stored;
	}

	static StoredSource Source(float pitch, bool loop, float rolloff)
	{
		StoredSource source;
		source.pitch = pitch;
		source.loop = loop;
		source.rolloff = rolloff;
		source.volume = 0.7F;
		return source;
	}

	static std::vector<Entry> Entries()
	{
		// Setting decompress-on-load makes the corpus cover the decode-at-load path for Vorbis
		// data.
		StoredClip vorbis = Pcm(AudioClip::kFormatVorbis, 44100, 16);
		vorbis.decompressOnLoad = true;
		return {
			{ "mono16", 0, Pcm(AudioClip::kFormatMono16, 22050, 64), Source(1.0F, false, 0.1F), 1 },
			{ "stereo16-swapped", kAudioClipFuzzSwapped, Pcm(AudioClip::kFormatStereo16, 44100, 64), Source(2.0F, true, 1.0F), 1 },
			{ "mono8-typetree-loop", kAudioClipFuzzTypeTreeReader | kAudioClipFuzzLoop, Pcm(AudioClip::kFormatMono8, 8000, 33), Source(0.5F, true, 0.1F), 0 },
			{ "stereo8-typetree-swapped", kAudioClipFuzzTypeTreeReader | kAudioClipFuzzSwapped, Pcm(AudioClip::kFormatStereo8, 11025, 20), Source(9.0F, false, 0.0F), 1 },
			{ "vorbis-decompress", 0, vorbis, Source(1.0F, false, 0.1F), 1 },
			{ "native", 0, StoredClip::Native(4), Source(1.0F, true, 0.1F), 1 },
			{ "native-typetree", kAudioClipFuzzTypeTreeReader, StoredClip::Native(6), Source(1.0F, false, 0.1F), 1 },
			{ "empty", 0, StoredClip(), StoredSource(), 1 },
		};
	}
};

TEST_F(AudioClipFuzzCorpus, DISABLED_WriteCorpus)
{
	for (const Entry& entry : Entries())
	{
		// One input per entry, built from its options and its three records and written under the
		// entry's name.
		const std::vector<UInt8> input = MakeAudioClipFuzzInput(entry.options, entry.Records());
		std::ofstream out(CorpusFolder() + entry.name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
		ASSERT_TRUE(out.good()) << entry.name;
	}
}

// The committed corpus is what its names say: each record loads whole,
// without a message, by the reader and byte order its options give.
TEST_F(AudioClipFuzzCorpus, EveryInputLoadsWhole)
{
	for (const Entry& entry : Entries())
	{
		SCOPED_TRACE(entry.name);
		std::ifstream in(CorpusFolder() + entry.name, std::ios::binary);
		const std::vector<UInt8> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// The file on disk must equal what Entries builds now. Any difference means the corpus has
		// to be rewritten by running DISABLED_WriteCorpus.
		ASSERT_EQ(MakeAudioClipFuzzInput(entry.options, entry.Records()), input);
		// The input's first byte is skipped, and the rest is split back into the clip, source and
		// listener records.
		AudioClipFuzzRecords records = SplitAudioClipFuzzInput(input.data() + 1, input.size() - 1);
		const bool swapped = (entry.options & kAudioClipFuzzSwapped) != 0;
		const bool typeTree = (entry.options & kAudioClipFuzzTypeTreeReader) != 0;
		AudioClip& clip = ReadClip(records.clip, swapped, typeTree);
		// Both counts must survive the round trip: the stored audio bytes and the native packet
		// entries.
		EXPECT_EQ(static_cast<int>(entry.clip.audioData.size()), clip.GetSize());
		EXPECT_EQ(entry.clip.packets.size(), clip.GetPacketDescriptions().size());

		AudioSource& source = Own(static_cast<AudioSource*>(Object::Produce(ClassID::kAudioSource)));
		// A clean read of the source record is expected to return false. Its pitch and loop must
		// then match what was written.
		EXPECT_FALSE(ReadStoredObject<ClassID::kAudioSource>(source, records.source, typeTree, swapped));
		EXPECT_EQ(entry.source.pitch, source.GetPitch());
		EXPECT_EQ(entry.source.loop, source.GetLoop());
		AudioListener& listener = Own(static_cast<AudioListener*>(Object::Produce(ClassID::kAudioListener)));
		EXPECT_FALSE(ReadStoredObject<ClassID::kAudioListener>(listener, records.listener, typeTree, swapped));
		EXPECT_EQ(entry.listenerEnabled != 0, listener.GetEnabled());
		// On failure, the first logged message is shown to name the problem.
		EXPECT_EQ(0u, m_Log.Count()) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}
}
