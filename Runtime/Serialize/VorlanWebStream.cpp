#include "Runtime/Serialize/VorlanWebStream.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The stand-alone LZMA header: 5 property bytes and the 64-bit size.
const int kLZMAHeaderSize = 13;
const int kLZMAPropertiesSize = 5;
// The decoder (dictionary and probability tables) may use less than 2 GB,
// the most any allocation of the original 32-bit target could get.
const uint64_t kDecoderMemoryLimit = (uint64_t(1) << 31) - 1;

// Reads four bytes as a big-endian int32 and advances; false (nothing read)
// when fewer than four bytes remain.
bool ReadBigEndian(const unsigned char*& cursor, const unsigned char* end, SInt32& out)
{
	if (end - cursor < 4)
		return false;
	const UInt32 value = (UInt32(cursor[0]) << 24) | (UInt32(cursor[1]) << 16) | (UInt32(cursor[2]) << 8) | UInt32(cursor[3]);
	out = static_cast<SInt32>(value);
	cursor += 4;
	return true;
}

// Takes the bytes up to the next NUL and advances past the NUL; false
// (nothing read) when no NUL comes before end.
bool ReadString(const unsigned char*& cursor, const unsigned char* end, std::string& out)
{
	if (cursor >= end)
		return false;
	const void* nul = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
	if (nul == nullptr)
		return false;
	const unsigned char* stop = static_cast<const unsigned char*>(nul);
	out.assign(reinterpret_cast<const char*>(cursor), static_cast<size_t>(stop - cursor));
	cursor = stop + 1;
	return true;
}
}

int ParseStreamHeader(VorlanWebStreamHeader& header, const unsigned char* begin, const unsigned char* end)
{
	const unsigned char* cursor = begin;
	std::string signature;
	if (!ReadString(cursor, end, signature))
		return 1;
	if (signature != "VorlanWeb")
		return 2;

	SInt32 entryCount = 0;
	if (!ReadBigEndian(cursor, end, header.firstNumber)
		|| !ReadString(cursor, end, header.firstText)
		|| !ReadString(cursor, end, header.secondText)
		|| !ReadBigEndian(cursor, end, header.secondNumber)
		|| !ReadBigEndian(cursor, end, header.headerSize)
		|| !ReadBigEndian(cursor, end, header.entriesRequired)
		|| !ReadBigEndian(cursor, end, entryCount))
		return 1;
	if (header.entriesRequired < 0 || entryCount < header.entriesRequired)
		return 2;

	// The records lie inside the header: the body begins at the header size,
	// after them. This also bounds the count by a size the stream declares.
	const SInt64 recordsEnd = static_cast<SInt64>(cursor - begin) + SInt64(8) * entryCount;
	if (recordsEnd > header.headerSize)
		return 2;
	// Nothing is allocated for records that have not arrived.
	if ((end - cursor) / 8 < entryCount)
		return 1;

	header.entries.assign(static_cast<size_t>(entryCount), std::pair<SInt32, SInt32>(0, 0));
	for (SInt32 i = 0; i < entryCount; i++)
	{
		std::pair<SInt32, SInt32>& entry = header.entries[static_cast<size_t>(i)];
		ReadBigEndian(cursor, end, entry.first);
		ReadBigEndian(cursor, end, entry.second);
		if (entry.first < 0 || entry.second < 0)
			return 2;
	}
	header.complete = true;
	return 0;
}

// DecompressedLZMAFile

DecompressedLZMAFile::DecompressedLZMAFile()
	: m_Decoder(LZMA_STREAM_INIT)
	, m_DecoderStarted(false)
	, m_DecoderEnded(false)
	, m_Finishing(false)
	, m_Buffer(nullptr)
	, m_UncompressedSize(0)
	, m_InputPosition(kLZMAHeaderSize)
	, m_OutputPosition(0)
	, m_TablePosition(-1)
	, m_TableInvalid(false)
{
}

DecompressedLZMAFile::~DecompressedLZMAFile()
{
	std::free(m_Buffer);
	FreeDecoder();
}

void DecompressedLZMAFile::FreeDecoder()
{
	if (m_DecoderStarted)
		lzma_end(&m_Decoder);
	m_Decoder = LZMA_STREAM_INIT;
	m_DecoderStarted = false;
}

int DecompressedLZMAFile::Init(const unsigned char* body, int length)
{
	if (length < kLZMAHeaderSize)
		return -1;

	// The properties (lc/lp/pb and the dictionary size), and what decoding
	// them will cost.
	lzma_filter filters[2];
	filters[0].id = LZMA_FILTER_LZMA1;
	filters[0].options = nullptr;
	filters[1].id = LZMA_VLI_UNKNOWN;
	filters[1].options = nullptr;
	if (lzma_properties_decode(&filters[0], nullptr, body, kLZMAPropertiesSize) != LZMA_OK)
		return 1;
	const uint64_t memoryUsage = lzma_raw_decoder_memusage(filters);
	std::free(filters[0].options);
	if (memoryUsage > kDecoderMemoryLimit)
		return 1;
	if (lzma_alone_decoder(&m_Decoder, kDecoderMemoryLimit) != LZMA_OK)
		return 1;
	m_DecoderStarted = true;

	m_UncompressedSize = static_cast<SInt32>(UInt32(body[5]) | (UInt32(body[6]) << 8) | (UInt32(body[7]) << 16) | (UInt32(body[8]) << 24));
	m_InputPosition = kLZMAHeaderSize;
	m_OutputPosition = 0;
	m_DecoderEnded = false;

	if (m_UncompressedSize >= 0)
		m_Buffer = static_cast<UInt8*>(std::malloc(m_UncompressedSize > 0 ? static_cast<size_t>(m_UncompressedSize) : 1));
	if (m_Buffer == nullptr)
	{
		printf_console("Could not allocate decompress buffer (size %d)\n", m_UncompressedSize);
		FreeDecoder();
		return 2;
	}

	// The decoder reads the stand-alone header itself; given only those 13
	// bytes it sets up its tables (where the dictionary is allocated) and
	// produces nothing yet. It does nothing at all without room for output:
	// an empty body never needs it.
	if (m_UncompressedSize > 0)
	{
		m_Decoder.next_in = body;
		m_Decoder.avail_in = kLZMAHeaderSize;
		m_Decoder.next_out = m_Buffer;
		m_Decoder.avail_out = static_cast<size_t>(m_UncompressedSize);
		const lzma_ret result = lzma_code(&m_Decoder, LZMA_RUN);
		if ((result != LZMA_OK && result != LZMA_STREAM_END) || m_Decoder.avail_in != 0)
		{
			std::free(m_Buffer);
			m_Buffer = nullptr;
			FreeDecoder();
			return 1;
		}
		m_OutputPosition = static_cast<SInt64>(m_Decoder.next_out - m_Buffer);
		m_DecoderEnded = result == LZMA_STREAM_END;
	}
	return 0;
}

bool DecompressedLZMAFile::Feed(const unsigned char* body, int length, bool finished)
{
	if (m_Buffer == nullptr)
	{
		printf_console("Decompress buffer is null!\n");
		return false;
	}
	if (m_DecoderEnded)
		return true;

	const SInt64 inputLeft = static_cast<SInt64>(length) - m_InputPosition;
	const SInt64 outputLeft = static_cast<SInt64>(m_UncompressedSize) - m_OutputPosition;
	m_Decoder.next_in = inputLeft > 0 ? body + m_InputPosition : nullptr;
	m_Decoder.avail_in = inputLeft > 0 ? static_cast<size_t>(inputLeft) : 0;
	m_Decoder.next_out = outputLeft > 0 ? m_Buffer + m_OutputPosition : nullptr;
	m_Decoder.avail_out = outputLeft > 0 ? static_cast<size_t>(outputLeft) : 0;

	// Once told that no more input follows, the decoder must be told so on
	// every later call as well.
	m_Finishing = m_Finishing || finished;
	const lzma_ret result = lzma_code(&m_Decoder, m_Finishing ? LZMA_FINISH : LZMA_RUN);
	if (inputLeft > 0)
		m_InputPosition += inputLeft - static_cast<SInt64>(m_Decoder.avail_in);
	if (outputLeft > 0)
		m_OutputPosition += outputLeft - static_cast<SInt64>(m_Decoder.avail_out);

	switch (result)
	{
		case LZMA_STREAM_END:
			m_DecoderEnded = true;
			return true;
		case LZMA_OK:
		case LZMA_BUF_ERROR: // no progress possible yet: more input is needed
			return true;
		default:
			return false;
	}
}

bool DecompressedLZMAFile::LoadFiles()
{
	if (m_Buffer == nullptr || m_TableInvalid)
		return false;
	// The table depends only on the bytes decompressed: entries completing
	// at the same output position share one build.
	if (m_TablePosition == m_OutputPosition)
		return true;

	m_Files.clear();
	const unsigned char* cursor = m_Buffer;
	const unsigned char* end = m_Buffer + m_OutputPosition;
	SInt32 count = 0;
	if (!ReadBigEndian(cursor, end, count))
		return false;
	if (count < 0)
	{
		m_TableInvalid = true;
		return false;
	}

	std::string name;
	for (SInt32 i = 0; i < count; i++)
	{
		SInt32 offset = 0;
		SInt32 size = 0;
		if (!ReadString(cursor, end, name) || !ReadBigEndian(cursor, end, offset) || !ReadBigEndian(cursor, end, size))
			return false;
		// Every file lies within the uncompressed body.
		const SInt64 fileEnd = static_cast<SInt64>(offset) + size;
		if (offset < 0 || size < 0 || fileEnd > m_UncompressedSize)
		{
			m_Files.clear();
			m_TableInvalid = true;
			return false;
		}
		if (m_OutputPosition >= fileEnd)
		{
			Data& data = m_Files[name];
			data.size = size;
			data.data = m_Buffer + offset;
		}
	}
	m_TablePosition = m_OutputPosition;
	return true;
}

// VorlanWebStream

VorlanWebStream::VorlanWebStream()
	: m_File(nullptr)
	, m_BytesReceived(0)
	, m_CompletedEntries(0)
	, m_Ready(false)
	, m_Error(nullptr)
	, m_RefCount(0)
	, m_AssetBundleInstanceID(0)
{
}

VorlanWebStream::~VorlanWebStream()
{
	delete m_File;
}

void VorlanWebStream::Retain()
{
	m_Mutex.Lock();
	++m_RefCount;
	m_Mutex.Unlock();
}

void VorlanWebStream::Release()
{
	m_Mutex.Lock();
	const bool last = --m_RefCount <= 0;
	m_Mutex.Unlock();
	// Whoever dropped the count to 0 holds the last reference: nobody else
	// can lock the mutex any more.
	if (last)
		delete this;
}

void VorlanWebStream::SetError(const char* error)
{
	const char* none = nullptr;
	m_Error.compare_exchange_strong(none, error, std::memory_order_acq_rel);
}

void VorlanWebStream::UpdateProgress(const unsigned char* data, int length, bool finished)
{
	m_BytesReceived = length;
	if (data == nullptr || length <= 0 || GetError() != nullptr)
		return;

	// A download that ends before the stream is ready has failed; until it
	// ends, missing bytes are only awaited.
	auto waitForMore = [&]() {
		if (finished && !IsReady())
			SetError(kInvalidWebFile);
	};

	if (!m_Header.complete)
	{
		const int result = ParseStreamHeader(m_Header, data, data + length);
		if (result == 2)
		{
			SetError(kInvalidWebFile);
			return;
		}
		if (result != 0)
		{
			waitForMore();
			return;
		}
	}

	const SInt64 headerSize = m_Header.headerSize;
	while (m_CompletedEntries < static_cast<int>(m_Header.entries.size()))
	{
		// The body begins at the header size; it may not have arrived yet.
		if (headerSize > length)
		{
			waitForMore();
			return;
		}
		const unsigned char* body = data + headerSize;
		const int bodyLength = static_cast<int>(length - headerSize);

		if (m_File == nullptr)
		{
			m_File = new DecompressedLZMAFile();
			const int result = m_File->Init(body, bodyLength);
			if (result != 0)
			{
				delete m_File;
				m_File = nullptr;
				if (result == 1)
					SetError(kInvalidWebFile);
				else if (result == 2)
					SetError(kInsufficientMemory);
				else
					waitForMore();
				return;
			}
		}

		// A data error ends the stream: nothing decompressed after it can be
		// trusted, so no further entry completes.
		if (!m_File->Feed(body, bodyLength, finished))
		{
			SetError(kInvalidWebFile);
			return;
		}

		const std::pair<SInt32, SInt32>& entry = m_Header.entries[static_cast<size_t>(m_CompletedEntries)];
		if (m_File->GetDecompressedSize() < entry.second)
		{
			waitForMore();
			return;
		}
		if (!m_File->LoadFiles())
		{
			if (m_File->IsTableInvalid())
				SetError(kInvalidWebFile);
			else
				waitForMore();
			return;
		}
		m_CompletedEntries++;
		m_Ready.store(m_CompletedEntries >= m_Header.entriesRequired, std::memory_order_release);
	}
}
