#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Serialize/VorlanWebStreamWriter.h"

namespace
{
typedef std::vector<UInt8> Bytes;

void PutBigEndian(Bytes& out, SInt32 value)
{
	const UInt32 v = static_cast<UInt32>(value);
	for (int shift = 24; shift >= 0; shift -= 8)
		out.push_back(static_cast<UInt8>(v >> shift));
}

void PutString(Bytes& out, const std::string& text)
{
	out.insert(out.end(), text.begin(), text.end());
	out.push_back(0);
}

// A header written field by field, independently of the writer under test.
struct HeaderSpec
{
	std::string signature = "VorlanWeb";
	SInt32 firstNumber = 3;
	std::string firstText = "first";
	std::string secondText = "second";
	SInt32 secondNumber = 4;
	std::optional<SInt32> headerSize; // none: the end of the records
	SInt32 entriesRequired = 1;
	SInt32 entryCount = -1; // -1: the number of records
	std::vector<std::pair<SInt32, SInt32>> records = { { 0, 100 } };
	int padding = 0;

	Bytes Build() const
	{
		Bytes out;
		PutString(out, signature);
		PutBigEndian(out, firstNumber);
		PutString(out, firstText);
		PutString(out, secondText);
		PutBigEndian(out, secondNumber);
		const size_t sizeAt = out.size();
		PutBigEndian(out, 0);
		PutBigEndian(out, entriesRequired);
		PutBigEndian(out, entryCount >= 0 ? entryCount : static_cast<SInt32>(records.size()));
		for (const auto& record : records)
		{
			PutBigEndian(out, record.first);
			PutBigEndian(out, record.second);
		}
		out.resize(out.size() + static_cast<size_t>(padding), 0xAB);
		const SInt32 size = headerSize ? *headerSize : static_cast<SInt32>(out.size());
		for (int i = 0; i < 4; i++)
			out[sizeAt + i] = static_cast<UInt8>(static_cast<UInt32>(size) >> (24 - 8 * i));
		return out;
	}
};

int Parse(const Bytes& bytes, VorlanWebStreamHeader* header = nullptr)
{
	VorlanWebStreamHeader local;
	VorlanWebStreamHeader& target = header != nullptr ? *header : local;
	return ParseStreamHeader(target, bytes.data(), bytes.data() + bytes.size());
}

// A body of a file table and the files, laid out as the format describes.
struct BodyFile
{
	std::string name;
	Bytes data;
};

Bytes BuildBody(const std::vector<BodyFile>& files)
{
	size_t tableSize = 4;
	for (const BodyFile& file : files)
		tableSize += file.name.size() + 9;
	Bytes body;
	PutBigEndian(body, static_cast<SInt32>(files.size()));
	size_t offset = tableSize;
	for (const BodyFile& file : files)
	{
		PutString(body, file.name);
		PutBigEndian(body, static_cast<SInt32>(offset));
		PutBigEndian(body, static_cast<SInt32>(file.data.size()));
		offset += file.data.size();
	}
	for (const BodyFile& file : files)
		body.insert(body.end(), file.data.begin(), file.data.end());
	return body;
}

// Bytes that LZMA cannot shrink much, so that the compressed body spans many
// chunks.
Bytes NoiseBytes(size_t size, UInt32 seed)
{
	Bytes bytes(size);
	UInt32 state = seed * 2654435761u + 1;
	for (size_t i = 0; i < size; i++)
	{
		state = state * 1664525u + 1013904223u;
		bytes[i] = static_cast<UInt8>((state >> 24) % 48 + 'A');
	}
	return bytes;
}

Bytes Compress(const Bytes& body)
{
	Bytes compressed;
	EXPECT_TRUE(CompressLZMAAlone(body.data(), body.size(), 6, &compressed));
	return compressed;
}

Bytes Concat(Bytes a, const Bytes& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// A stream that holds a reference for the test's duration.
struct StreamHandle
{
	explicit StreamHandle(SInt64 maxUnpackedSize = VorlanWebStream::kDefaultMaxUnpackedSize) : stream(new VorlanWebStream(maxUnpackedSize))
	{
		stream->Retain();
	}
	~StreamHandle() { stream->Release(); }
	StreamHandle(const StreamHandle&) = delete;
	StreamHandle& operator=(const StreamHandle&) = delete;
	VorlanWebStream* operator->() const { return stream; }

	// Feeds growing prefixes of bytes, chunk bytes more each time; the last
	// call (with every byte) carries finished.
	void FeedInChunks(const Bytes& bytes, size_t chunk, bool finished = true)
	{
		for (size_t length = std::min(chunk, bytes.size());; length = std::min(length + chunk, bytes.size()))
		{
			const bool last = length == bytes.size();
			stream->UpdateProgress(bytes.data(), static_cast<int>(length), last && finished);
			if (last)
				break;
		}
	}

	VorlanWebStream* stream;
};

std::string FileText(const DecompressedDataFile::Data& data)
{
	return std::string(reinterpret_cast<const char*>(data.data), static_cast<size_t>(data.size));
}
}

// The header parser: complete headers, bytes still missing, and the headers
// that are not web streams.
TEST(ParseStreamHeaderTest, CompleteHeaderKeepsEveryField)
{
	HeaderSpec spec;
	spec.records = { { 7, 40 }, { 8, 90 } };
	spec.entriesRequired = 1;
	spec.padding = 5;
	VorlanWebStreamHeader header;
	const Bytes bytes = spec.Build();
	ASSERT_EQ(0, Parse(bytes, &header));
	EXPECT_TRUE(header.complete);
	EXPECT_EQ(3, header.firstNumber);
	EXPECT_EQ("first", header.firstText);
	EXPECT_EQ("second", header.secondText);
	EXPECT_EQ(4, header.secondNumber);
	EXPECT_EQ(static_cast<SInt32>(bytes.size()), header.headerSize);
	EXPECT_EQ(1, header.entriesRequired);
	EXPECT_EQ((std::vector<std::pair<SInt32, SInt32>>{ { 7, 40 }, { 8, 90 } }), header.entries);
}

// Every proper prefix of a header only asks for more bytes, and the header
// is complete exactly once its last record has arrived.
TEST(ParseStreamHeaderTest, SplitHeaderWaitsUntilComplete)
{
	HeaderSpec spec;
	spec.records = { { 1, 2 }, { 3, 4 } };
	spec.padding = 9;
	const Bytes bytes = spec.Build();
	const size_t recordsEnd = bytes.size() - 9;
	for (size_t length = 0; length < recordsEnd; length++)
	{
		VorlanWebStreamHeader header;
		EXPECT_EQ(1, ParseStreamHeader(header, bytes.data(), bytes.data() + length)) << length;
		EXPECT_FALSE(header.complete);
	}
	VorlanWebStreamHeader header;
	EXPECT_EQ(0, ParseStreamHeader(header, bytes.data(), bytes.data() + recordsEnd));
	EXPECT_TRUE(header.complete);
}

TEST(ParseStreamHeaderTest, InvalidHeaders)
{
	struct Case
	{
		const char* what;
		HeaderSpec spec;
		int expected;
	};
	std::vector<Case> cases;
	auto add = [&](const char* what, int expected, auto change) {
		Case c{ what, HeaderSpec(), expected };
		change(c.spec);
		cases.push_back(c);
	};
	add("another signature", 2, [](HeaderSpec& s) { s.signature = "VorlanWex"; });
	add("a longer signature", 2, [](HeaderSpec& s) { s.signature = "VorlanWeb2"; });
	add("more entries required than present", 2, [](HeaderSpec& s) { s.entriesRequired = 2; });
	add("negative entries required", 2, [](HeaderSpec& s) { s.entriesRequired = -1; });
	add("negative first record value", 2, [](HeaderSpec& s) { s.records = { { -1, 5 } }; });
	add("negative second record value", 2, [](HeaderSpec& s) { s.records = { { 0, -5 } }; });
	add("entries required 0", 0, [](HeaderSpec& s) { s.entriesRequired = 0; });
	add("no entries", 0, [](HeaderSpec& s) { s.entriesRequired = 0; s.records.clear(); });
	// The records must lie before the body.
	add("header size inside the records", 2, [](HeaderSpec& s) { s.headerSize = 40; });
	add("negative header size", 2, [](HeaderSpec& s) { s.headerSize = static_cast<SInt32>(0x80000000u); });
	// A count the bytes present cannot hold is awaited, not allocated; when
	// the header size cannot hold it either, the stream is invalid.
	add("huge count within a huge header", 1, [](HeaderSpec& s) { s.entryCount = 0x0ffffff0; s.headerSize = 0x7fffffff; });
	add("huge count beyond the header", 2, [](HeaderSpec& s) { s.entryCount = 0x7fffffff; });
	for (const Case& c : cases)
	{
		VorlanWebStreamHeader header;
		EXPECT_EQ(c.expected, Parse(c.spec.Build(), &header)) << c.what;
		EXPECT_EQ(c.expected == 0, header.complete) << c.what;
		if (c.expected == 1)
		{
			EXPECT_TRUE(header.entries.empty()) << c.what;
		}
	}
}

// Bytes that do not start with the signature are told apart at their first
// byte that differs from it (its NUL included), without waiting for a NUL
// that plain data may never hold; a prefix of the signature waits for more.
TEST(ParseStreamHeaderTest, PlainDataIsDecidedAtItsFirstByteUnlikeTheSignature)
{
	const struct
	{
		std::string bytes;
		int result;
	} cases[] = {
		{ "", 1 },
		{ "V", 1 },
		{ "VorlanWe", 1 },
		{ "VorlanWeb", 1 },
		{ std::string("VorlanWeb\0", 10), 1 }, // the rest of the header is missing
		{ "G", 2 },
		{ "GIF89a, not a stream", 2 },
		{ "Vorlanweb", 2 },
		{ "VorlanWebX", 2 },
		{ std::string(1 << 16, 'w'), 2 },
	};
	for (const auto& c : cases)
	{
		Bytes bytes(c.bytes.begin(), c.bytes.end());
		EXPECT_EQ(c.result, Parse(bytes)) << '"' << c.bytes.substr(0, 20) << '"';
	}
}

class VorlanWebStreamTest : public ::testing::Test
{
protected:
	// Three files, the table first; one entry per file.
	void SetUp() override
	{
		m_Files = { { "alpha", NoiseBytes(1500, 1) }, { "beta", NoiseBytes(40, 2) }, { "gamma", NoiseBytes(2500, 3) } };
		m_Body = BuildBody(m_Files);
		SInt32 end = static_cast<SInt32>(m_Body.size());
		for (const BodyFile& file : m_Files)
			end -= static_cast<SInt32>(file.data.size());
		m_Spec.records.clear();
		for (const BodyFile& file : m_Files)
		{
			end += static_cast<SInt32>(file.data.size());
			m_Spec.records.push_back({ 0, end });
		}
		m_Spec.entriesRequired = 3;
		m_Spec.padding = 3;
		m_Compressed = Compress(m_Body);
	}

	Bytes Stream() const { return Concat(m_Spec.Build(), m_Compressed); }

	std::vector<BodyFile> m_Files;
	Bytes m_Body;
	HeaderSpec m_Spec;
	Bytes m_Compressed;
};

// Fed in chunks of odd sizes, the stream decompresses as bytes arrive: a file
// enters the table once its bytes are wholly decompressed, an entry completes
// once the decompressed count reaches its value, and the stream is ready
// exactly when the required entries are complete. The table grows; the files
// hold their bytes.
TEST_F(VorlanWebStreamTest, ChunkedFeedGrowsTheTableAndBecomesReadyWhenComplete)
{
	const Bytes bytes = Stream();
	const std::vector<std::pair<SInt32, SInt32>> records = m_Spec.records;
	for (size_t chunk : { size_t(1), size_t(97), size_t(331), size_t(4096), bytes.size() })
	{
		StreamHandle stream;
		size_t previousFiles = 0;
		bool sawPartialTable = false;
		for (size_t length = std::min(chunk, bytes.size());; length = std::min(length + chunk, bytes.size()))
		{
			const bool last = length == bytes.size();
			stream->UpdateProgress(bytes.data(), static_cast<int>(length), last);
			ASSERT_STREQ(nullptr, stream->GetError()) << chunk << " " << length;
			EXPECT_EQ(static_cast<int>(length), stream->GetBytesReceived());

			const DecompressedLZMAFile* file = stream->GetCompressedFile();
			const SInt64 decompressed = file != nullptr ? file->GetDecompressedSize() : 0;
			int expectedEntries = 0;
			for (const auto& record : records)
				expectedEntries += record.second <= decompressed ? 1 : 0;
			EXPECT_EQ(expectedEntries, stream->GetCompletedEntries()) << chunk << " " << length;
			EXPECT_EQ(expectedEntries == 3, stream->IsReady()) << chunk << " " << length;
			EXPECT_EQ(expectedEntries == 3, stream->IsComplete()) << chunk << " " << length;

			const size_t files = file != nullptr ? file->GetFiles().size() : 0;
			EXPECT_GE(files, previousFiles);
			EXPECT_EQ(static_cast<size_t>(expectedEntries), files);
			sawPartialTable |= files > 0 && files < 3;
			previousFiles = files;
			if (last)
				break;
		}
		EXPECT_TRUE(stream->IsReady()) << chunk;
		const DecompressedDataFile::FileTable& table = stream->GetCompressedFile()->GetFiles();
		ASSERT_EQ(3u, table.size());
		for (const BodyFile& expected : m_Files)
		{
			ASSERT_EQ(1u, table.count(expected.name));
			EXPECT_EQ(std::string(expected.data.begin(), expected.data.end()), FileText(table.at(expected.name)));
		}
		if (chunk <= 331)
		{
			EXPECT_TRUE(sawPartialTable) << chunk;
		}
	}
}

// An entry completes when the decompressed count equals its value, not
// before: a value one past the body is never reached, and a download that
// ends before the stream is ready fails.
TEST_F(VorlanWebStreamTest, EntryCompletesExactlyAtItsValue)
{
	for (SInt32 extra : { 0, 1 })
	{
		m_Spec.records = { { 0, static_cast<SInt32>(m_Body.size()) + extra } };
		m_Spec.entriesRequired = 1;
		StreamHandle stream;
		const Bytes bytes = Stream();
		stream->UpdateProgress(bytes.data(), static_cast<int>(bytes.size()), false);
		EXPECT_EQ(static_cast<SInt64>(m_Body.size()), stream->GetCompressedFile()->GetDecompressedSize());
		EXPECT_EQ(extra == 0, stream->IsReady()) << extra;
		EXPECT_STREQ(nullptr, stream->GetError());
		stream->UpdateProgress(bytes.data(), static_cast<int>(bytes.size()), true);
		EXPECT_EQ(extra == 0, stream->IsReady()) << extra;
		EXPECT_STREQ(extra == 0 ? nullptr : VorlanWebStream::kInvalidWebFile, stream->GetError()) << extra;
	}
}

// A stream that requires fewer entries than it has is ready before it is
// complete; complete (its table final) once every entry is. A failed stream
// never becomes complete.
TEST_F(VorlanWebStreamTest, CompleteOnceEveryEntryIs)
{
	m_Spec.entriesRequired = 1;
	const Bytes bytes = Stream();
	StreamHandle stream;
	bool sawReadyIncomplete = false;
	for (size_t length = 97;; length = std::min(length + 97, bytes.size()))
	{
		stream->UpdateProgress(bytes.data(), static_cast<int>(length), length == bytes.size());
		EXPECT_EQ(stream->GetCompletedEntries() == 3, stream->IsComplete()) << length;
		sawReadyIncomplete |= stream->IsReady() && !stream->IsComplete();
		if (length == bytes.size())
			break;
	}
	EXPECT_TRUE(sawReadyIncomplete);
	EXPECT_TRUE(stream->IsComplete());

	Bytes corrupt = m_Compressed;
	for (size_t i = 200; i < corrupt.size(); i += 7)
		corrupt[i] ^= 0x5A;
	StreamHandle failed;
	failed.FeedInChunks(Concat(m_Spec.Build(), corrupt), 97);
	EXPECT_STREQ(VorlanWebStream::kInvalidWebFile, failed->GetError());
	EXPECT_FALSE(failed->IsComplete());
}

// A body that declares more decompressed bytes than the stream's maximum
// fails with kTooLarge at its start, before any buffer is allocated for it;
// a body of exactly the maximum decompresses.
TEST_F(VorlanWebStreamTest, BodyAboveTheMaximumSizeIsRefused)
{
	const Bytes bytes = Stream();
	const SInt64 size = static_cast<SInt64>(m_Body.size());
	for (SInt64 maximum : { size - 1, size })
	{
		StreamHandle stream(maximum);
		stream.FeedInChunks(bytes, 97);
		const bool refused = maximum < size;
		EXPECT_STREQ(refused ? VorlanWebStream::kTooLarge : nullptr, stream->GetError()) << maximum;
		EXPECT_EQ(refused, stream->GetCompressedFile() == nullptr) << maximum;
		EXPECT_EQ(!refused, stream->IsReady()) << maximum;
		if (refused)
		{
			EXPECT_EQ("the body's uncompressed size of " + std::to_string(size) + " bytes is above the maximum of " + std::to_string(maximum) + " bytes",
				stream->GetErrorReason());
		}
	}
}

// With no entry required, the stream is ready when its first entry
// completes, not before; with no entries it never starts decompressing.
TEST_F(VorlanWebStreamTest, ReadinessWithNoEntriesRequired)
{
	m_Spec.entriesRequired = 0;
	StreamHandle stream;
	const Bytes bytes = Stream();
	const Bytes header = m_Spec.Build();
	stream->UpdateProgress(bytes.data(), static_cast<int>(header.size() + 13), false);
	EXPECT_TRUE(stream->GetCompressedFile() != nullptr);
	EXPECT_FALSE(stream->IsReady());
	stream.FeedInChunks(bytes, 97);
	EXPECT_TRUE(stream->IsReady());
	EXPECT_EQ(3, stream->GetCompletedEntries());

	m_Spec.records.clear();
	StreamHandle empty;
	const Bytes noEntries = Stream();
	empty.FeedInChunks(noEntries, 97);
	EXPECT_EQ(nullptr, empty->GetCompressedFile());
	EXPECT_FALSE(empty->IsReady());
	EXPECT_STREQ(nullptr, empty->GetError());
}

// Until 13 body bytes have arrived there is no decompressor and no error;
// the header may also end well before its declared size.
TEST_F(VorlanWebStreamTest, ShortBodyWaitsWithoutError)
{
	m_Spec.padding = 200;
	const Bytes bytes = Stream();
	const size_t headerSize = m_Spec.Build().size();
	StreamHandle stream;
	for (size_t length : { size_t(70), headerSize - 1, headerSize, headerSize + 12 })
	{
		stream->UpdateProgress(bytes.data(), static_cast<int>(length), false);
		EXPECT_TRUE(stream->GetHeader().complete);
		EXPECT_EQ(nullptr, stream->GetCompressedFile()) << length;
		EXPECT_STREQ(nullptr, stream->GetError()) << length;
	}
	stream->UpdateProgress(bytes.data(), static_cast<int>(headerSize + 13), false);
	EXPECT_TRUE(stream->GetCompressedFile() != nullptr);
	stream->UpdateProgress(bytes.data(), static_cast<int>(bytes.size()), true);
	EXPECT_TRUE(stream->IsReady());
}

// The errors: each is set once, nothing more happens after it, and no entry
// completes after a corrupt body.
TEST_F(VorlanWebStreamTest, FailuresSetTheirErrorAndStopTheStream)
{
	struct Case
	{
		const char* what;
		Bytes bytes;
		const char* error;
		const char* reason; // the start of GetErrorReason
	};
	const Bytes header = m_Spec.Build();
	std::vector<Case> cases;

	HeaderSpec inconsistent = m_Spec;
	inconsistent.entriesRequired = 4;
	cases.push_back({ "inconsistent header", Concat(inconsistent.Build(), m_Compressed), VorlanWebStream::kInvalidWebFile,
		"the header requires 4 of its 3 entries" });

	Bytes badProperties = m_Compressed;
	badProperties[0] = 225; // lc/lp/pb beyond their ranges
	cases.push_back({ "invalid properties", Concat(header, badProperties), VorlanWebStream::kInvalidWebFile, "the body's LZMA properties are invalid" });

	Bytes hugeDictionary = m_Compressed;
	hugeDictionary[1] = hugeDictionary[2] = hugeDictionary[3] = hugeDictionary[4] = 0xFF;
	cases.push_back({ "dictionary beyond the memory limit", Concat(header, hugeDictionary), VorlanWebStream::kInvalidWebFile,
		"the body's LZMA properties are invalid, or decoding them would need 2 GB or more" });

	Bytes hugeOutput = m_Compressed;
	hugeOutput[8] = 0x80; // 2 GB or more
	cases.push_back({ "output buffer of 2 GB", Concat(header, hugeOutput), VorlanWebStream::kInsufficientMemory, "no memory for the body's uncompressed size of -" });

	Bytes corrupt = m_Compressed;
	for (size_t i = 200; i < corrupt.size(); i += 7)
		corrupt[i] ^= 0x5A;
	cases.push_back({ "corrupt data", Concat(header, corrupt), VorlanWebStream::kInvalidWebFile, "the compressed body is corrupt (after " });

	Bytes truncated = Concat(header, m_Compressed);
	truncated.resize(truncated.size() - 50);
	cases.push_back({ "download ended early", truncated, VorlanWebStream::kInvalidWebFile, "the download ended after " });

	for (size_t chunk : { size_t(97), size_t(1) << 20 })
	{
		for (const Case& c : cases)
		{
			StreamHandle stream;
			stream.FeedInChunks(c.bytes, chunk);
			EXPECT_STREQ(c.error, stream->GetError()) << c.what << " " << chunk;
			EXPECT_EQ(0u, stream->GetErrorReason().find(c.reason)) << c.what << ": " << stream->GetErrorReason();
			EXPECT_FALSE(stream->IsReady()) << c.what << " " << chunk;
			const int completed = stream->GetCompletedEntries();
			const DecompressedLZMAFile* file = stream->GetCompressedFile();
			const SInt64 decompressed = file != nullptr ? file->GetDecompressedSize() : 0;

			// Later calls change nothing but the byte count.
			const Bytes good = Stream();
			stream->UpdateProgress(good.data(), static_cast<int>(good.size()), true);
			EXPECT_STREQ(c.error, stream->GetError()) << c.what;
			EXPECT_EQ(static_cast<int>(good.size()), stream->GetBytesReceived());
			EXPECT_EQ(completed, stream->GetCompletedEntries()) << c.what;
			EXPECT_EQ(file, stream->GetCompressedFile()) << c.what;
			if (file != nullptr)
			{
				EXPECT_EQ(decompressed, file->GetDecompressedSize()) << c.what;
			}
		}
	}

	// Truncated data does not fail while the download goes on.
	StreamHandle stream;
	stream.FeedInChunks(cases.back().bytes, 97, false);
	EXPECT_STREQ(nullptr, stream->GetError());
}

// Every file of the table is checked against the uncompressed size before
// its bytes are handed out; a table that does not fit fails the stream.
TEST_F(VorlanWebStreamTest, FileTableEntriesMustLieInsideTheBody)
{
	struct Case
	{
		const char* what;
		SInt32 count;
		SInt32 offset;
		SInt32 size;
		const char* reason;
	};
	const Case cases[] = {
		{ "negative offset", 1, -16, 8, "the file table places \"file\" at bytes -16 to -8, outside the 64 bytes of the body" },
		{ "negative size", 1, 20, -1, "the file table places \"file\" at bytes 20 to 19, outside the 64 bytes of the body" },
		{ "past the end", 1, 20, 1000, "the file table places \"file\" at bytes 20 to 1020, outside the 64 bytes of the body" },
		{ "offset + size overflows 32 bits", 1, 0x7ffffff0, 0x7ffffff0, "the file table places \"file\" at bytes 2147483632 to 4294967264, outside the 64 bytes of the body" },
		{ "negative count", -1, 20, 4, "the file table's count -1 is negative" },
	};
	for (const Case& c : cases)
	{
		Bytes body;
		PutBigEndian(body, c.count);
		PutString(body, "file");
		PutBigEndian(body, c.offset);
		PutBigEndian(body, c.size);
		body.resize(64, 'x');
		HeaderSpec spec;
		spec.records = { { 0, 64 } };
		StreamHandle stream;
		stream.FeedInChunks(Concat(spec.Build(), Compress(body)), 97);
		EXPECT_STREQ(VorlanWebStream::kInvalidWebFile, stream->GetError()) << c.what;
		EXPECT_EQ(c.reason, stream->GetErrorReason());
		EXPECT_FALSE(stream->IsReady()) << c.what;
		ASSERT_TRUE(stream->GetCompressedFile() != nullptr);
		EXPECT_TRUE(stream->GetCompressedFile()->GetFiles().empty()) << c.what;
	}
}

// The data file alone: Init's results and Feed without a buffer.
TEST(DecompressedLZMAFileTest, InitResults)
{
	const Bytes body = Compress(BuildBody({ { "a", NoiseBytes(100, 9) } }));
	{
		DecompressedLZMAFile file;
		EXPECT_EQ(-1, file.Init(body.data(), 12));
		EXPECT_FALSE(file.Feed(body.data(), static_cast<int>(body.size()), false));
		EXPECT_FALSE(file.LoadFiles());
	}
	DecompressedLZMAFile file;
	ASSERT_EQ(0, file.Init(body.data(), 13));
	EXPECT_EQ(0, file.GetDecompressedSize());
	EXPECT_TRUE(file.Feed(body.data(), 13, false));
	EXPECT_FALSE(file.LoadFiles());
	EXPECT_TRUE(file.Feed(body.data(), static_cast<int>(body.size()), true));
	EXPECT_EQ(file.GetUncompressedSize(), file.GetDecompressedSize());
	EXPECT_TRUE(file.LoadFiles());
	EXPECT_EQ(1u, file.GetFiles().size());
}

// The stream lives while anyone retains it; releases racing on several
// threads free it exactly once, by the last of them. In odd rounds the main
// thread holds one more reference, so the racing releases must all leave it
// alive.
TEST(VorlanWebStreamLifetimeTest, LastReleaseFreesTheStream)
{
	const int before = VorlanWebStream::GetLiveStreamCount();
	for (int round = 0; round < 200; round++)
	{
		const bool mainHolds = round % 2 == 1;
		VorlanWebStream* stream = new VorlanWebStream();
		const int holders = 4;
		for (int i = 0; i < holders; i++)
			stream->Retain();
		if (mainHolds)
			stream->Retain();
		ASSERT_EQ(before + 1, VorlanWebStream::GetLiveStreamCount());
		std::atomic<bool> go(false);
		std::vector<std::thread> threads;
		for (int i = 0; i < holders; i++)
			threads.emplace_back([&]() {
				while (!go.load())
					std::this_thread::yield();
				stream->Release();
			});
		go.store(true);
		for (std::thread& thread : threads)
			thread.join();
		if (mainHolds)
		{
			ASSERT_EQ(before + 1, VorlanWebStream::GetLiveStreamCount()) << "round " << round;
			stream->Release();
		}
		ASSERT_EQ(before, VorlanWebStream::GetLiveStreamCount()) << "round " << round;
	}
}
