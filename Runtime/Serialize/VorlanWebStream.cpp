#include "Runtime/Serialize/VorlanWebStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Serialize/BoundedReader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The stand-alone LZMA header: 5 property bytes and the 64-bit size.
const int kLZMAHeaderSize = 13;
const int kLZMAPropertiesSize = 5;
// The decoder (dictionary and probability tables) may use less than 2 GB,
// the most any allocation of the original 32-bit target could get.
const uint64_t kDecoderMemoryLimit = (uint64_t(1) << 31) - 1;


void SetReason(std::string* reason, const std::string& text)
{
	if (reason != nullptr)
		*reason = text;
}
}

int ParseStreamHeader(VorlanWebStreamHeader& header, const unsigned char* begin, const unsigned char* end, std::string* reason)
{
	// The signature is decided by the bytes received so far: a download of
	// plain data is told apart at its first byte that differs from the
	// signature, not at its first NUL, which it may never hold (searching
	// all bytes again after every chunk made long downloads quadratic).
	static const char kSignature[] = "VorlanWeb"; // with its NUL
	const size_t received = static_cast<size_t>(end - begin);
	const size_t compared = std::min(received, sizeof(kSignature));
	if (compared > 0 && std::memcmp(begin, kSignature, compared) != 0)
	{
		SetReason(reason, "the stream does not begin with the signature \"VorlanWeb\"");
		return 2;
	}
	if (received < sizeof(kSignature))
		return 1;
	BoundedReader reader = BoundedReader::BigEndian(begin, end);
	std::string signature;
	reader.ReadString(signature);

	SInt32 entryCount = 0;
	if (!reader.Read(header.firstNumber)
		|| !reader.ReadString(header.firstText)
		|| !reader.ReadString(header.secondText)
		|| !reader.Read(header.secondNumber)
		|| !reader.Read(header.headerSize)
		|| !reader.Read(header.entriesRequired)
		|| !reader.Read(entryCount))
		return 1;
	if (header.entriesRequired < 0 || entryCount < header.entriesRequired)
	{
		SetReason(reason, Format("the header requires %d of its %d entries", header.entriesRequired, entryCount));
		return 2;
	}

	// The records lie inside the header: the body begins at the header size,
	// after them. This also bounds the count by a size the stream declares.
	const SInt64 recordsEnd = static_cast<SInt64>(reader.GetCursor() - begin) + SInt64(8) * entryCount;
	if (recordsEnd > header.headerSize)
	{
		SetReason(reason, Format("the header's %d entry records run past its size of %d bytes", entryCount, header.headerSize));
		return 2;
	}
	// Nothing is allocated for records that have not arrived.
	if (reader.BytesLeft() / 8 < entryCount)
		return 1;

	header.entries.assign(static_cast<size_t>(entryCount), std::pair<SInt32, SInt32>(0, 0));
	for (SInt32 i = 0; i < entryCount; i++)
	{
		std::pair<SInt32, SInt32>& entry = header.entries[static_cast<size_t>(i)];
		reader.Read(entry.first);
		reader.Read(entry.second);
		if (entry.first < 0 || entry.second < 0)
		{
			SetReason(reason, Format("entry record %d holds a negative number", i + 1));
			return 2;
		}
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

int DecompressedLZMAFile::Init(const unsigned char* body, int length, SInt64 maxSize)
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
	m_UncompressedSize = static_cast<SInt32>(UInt32(body[5]) | (UInt32(body[6]) << 8) | (UInt32(body[7]) << 16) | (UInt32(body[8]) << 24));
	if (m_UncompressedSize > maxSize)
		return 3;
	if (lzma_alone_decoder(&m_Decoder, kDecoderMemoryLimit) != LZMA_OK)
		return 1;
	m_DecoderStarted = true;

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
	BoundedReader reader = BoundedReader::BigEndian(m_Buffer, m_Buffer + m_OutputPosition);
	SInt32 count = 0;
	if (!reader.Read(count))
		return false;
	if (count < 0)
	{
		m_TableInvalid = true;
		m_TableError = Format("the file table's count %d is negative", count);
		return false;
	}

	std::string name;
	for (SInt32 i = 0; i < count; i++)
	{
		SInt32 offset = 0;
		SInt32 size = 0;
		if (!reader.ReadString(name) || !reader.Read(offset) || !reader.Read(size))
			return false;
		// Every file lies within the uncompressed body.
		const SInt64 fileEnd = static_cast<SInt64>(offset) + size;
		if (offset < 0 || size < 0 || fileEnd > m_UncompressedSize)
		{
			m_Files.clear();
			m_TableInvalid = true;
			m_TableError = Format("the file table places \"%s\" at bytes %d to %lld, outside the %d bytes of the body", name.c_str(), offset,
				static_cast<long long>(fileEnd), m_UncompressedSize);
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

namespace
{
std::atomic<int> gLiveStreamCount{0};
}

int VorlanWebStream::GetLiveStreamCount()
{
	return gLiveStreamCount.load();
}

VorlanWebStream::VorlanWebStream(SInt64 maxUnpackedSize)
	: m_MaxUnpackedSize(maxUnpackedSize)
	, m_File(nullptr)
	, m_BytesReceived(0)
	, m_CompletedEntries(0)
	, m_Ready(false)
	, m_Complete(false)
	, m_Error(nullptr)
	, m_RefCount(0)
	, m_AssetBundleInstanceID(0)
{
	++gLiveStreamCount;
}

VorlanWebStream::~VorlanWebStream()
{
	delete m_File;
	--gLiveStreamCount;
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

void VorlanWebStream::SetError(const char* error, const std::string& reason)
{
	// Only the feeding thread sets the error, once: the reason is in place
	// before the error is published.
	if (GetError() != nullptr)
		return;
	m_ErrorReason = reason;
	m_Error.store(error, std::memory_order_release);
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
			SetError(kInvalidWebFile, Format("the download ended after %d bytes, before the stream was ready (%d of the %d required entries complete)",
				length, m_CompletedEntries, m_Header.complete ? m_Header.entriesRequired : 0));
	};

	if (!m_Header.complete)
	{
		std::string reason;
		const int result = ParseStreamHeader(m_Header, data, data + length, &reason);
		if (result == 2)
		{
			SetError(kInvalidWebFile, reason);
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
			const int result = m_File->Init(body, bodyLength, m_MaxUnpackedSize);
			if (result != 0)
			{
				const SInt32 uncompressedSize = m_File->GetUncompressedSize();
				delete m_File;
				m_File = nullptr;
				if (result == 1)
					SetError(kInvalidWebFile, "the body's LZMA properties are invalid, or decoding them would need 2 GB or more");
				else if (result == 2)
					SetError(kInsufficientMemory, Format("no memory for the body's uncompressed size of %d bytes", uncompressedSize));
				else if (result == 3)
					SetError(kTooLarge, Format("the body's uncompressed size of %d bytes is above the maximum of %lld bytes", uncompressedSize,
						static_cast<long long>(m_MaxUnpackedSize)));
				else
					waitForMore();
				return;
			}
		}

		// A data error ends the stream: nothing decompressed after it can be
		// trusted, so no further entry completes.
		if (!m_File->Feed(body, bodyLength, finished))
		{
			SetError(kInvalidWebFile, Format("the compressed body is corrupt (after %lld decompressed bytes)", static_cast<long long>(m_File->GetDecompressedSize())));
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
				SetError(kInvalidWebFile, m_File->GetTableError());
			else
				waitForMore();
			return;
		}
		m_CompletedEntries++;
		m_Ready.store(m_CompletedEntries >= m_Header.entriesRequired, std::memory_order_release);
	}
	// Every entry is complete (the loop ends only so): the table is final.
	m_Complete.store(true, std::memory_order_release);
}
