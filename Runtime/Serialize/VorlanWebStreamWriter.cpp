/*
 * Builds a complete web stream in memory or on disk. AddFile collects files, BuildBody lays them
 * out as a count, a table of name, offset and size per file, and then the file bytes, and
 * WriteToMemory compresses that body in LZMA's alone format. WriteToMemory then puts a big-endian
 * header in front whose records give, for each file, the decompressed byte count at which that
 * file ends. CompressLZMAAlone writes the real uncompressed size into the alone header, because
 * the encoder leaves it unknown.
 */
#include "Runtime/Serialize/VorlanWebStreamWriter.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
void AppendBigEndian(std::vector<UInt8>& out, SInt32 value)
{
	const UInt32 v = static_cast<UInt32>(value);
	out.push_back(static_cast<UInt8>(v >> 24));
	out.push_back(static_cast<UInt8>(v >> 16));
	out.push_back(static_cast<UInt8>(v >> 8));
	out.push_back(static_cast<UInt8>(v));
}

void AppendString(std::vector<UInt8>& out, const std::string& text)
{
	out.insert(out.end(), text.begin(), text.end());
	out.push_back(0);
}
}

bool CompressLZMAAlone(const UInt8* data, size_t size, int preset, std::vector<UInt8>* out)
{
	lzma_options_lzma options;
	if (lzma_lzma_preset(&options, static_cast<uint32_t>(std::clamp(preset, 0, 9))))
		return false;
	// The dictionary never exceeds the input, which keeps the decoder's memory small, but it is
	// never below the library minimum; a 100-byte body gets LZMA_DICT_SIZE_MIN.
	options.dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, static_cast<uint32_t>(std::min<size_t>(options.dict_size, size)));

	lzma_stream stream = LZMA_STREAM_INIT;
	if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
		return false;
	// The 64 extra bytes give the 13-byte alone header room beyond the stream bound.
	out->resize(lzma_stream_buffer_bound(size) + 64);
	stream.next_in = data;
	stream.avail_in = size;
	stream.next_out = out->data();
	stream.avail_out = out->size();
	const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
	const size_t written = out->size() - stream.avail_out;
	lzma_end(&stream);
	// A valid alone stream has at least 5 property bytes and an 8-byte size field.
	if (result != LZMA_STREAM_END || written < 13)
		return false;
	out->resize(written);

	// The encoder leaves the size unknown; the reader takes it from here.
	const UInt64 size64 = size;
	// Bytes 5 to 12 hold the size, least significant byte first; a 300-byte body gives 2C 01
	// followed by six zero bytes.
	for (int i = 0; i < 8; i++)
		(*out)[5 + i] = static_cast<UInt8>(size64 >> (8 * i));
	return true;
}

void VorlanWebStreamWriter::AddFile(const std::string& name, const std::vector<UInt8>& data)
{
	File file;
	file.name = name;
	file.data = data;
	m_Files.push_back(file);
}

std::vector<UInt8> VorlanWebStreamWriter::BuildBody() const
{
	size_t tableSize = 4;
	size_t dataSize = 0;
	for (const File& file : m_Files)
	{
		// Each table row is the name, its NUL and two 4-byte fields; "alpha" takes 14 bytes.
		tableSize += file.name.size() + 1 + 8;
		dataSize += file.data.size();
	}

	std::vector<UInt8> body;
	body.reserve(tableSize + dataSize);
	AppendBigEndian(body, static_cast<SInt32>(m_Files.size()));
	// Offsets count from the start of the body, so the first file begins right after the table.
	size_t offset = tableSize;
	for (const File& file : m_Files)
	{
		AppendString(body, file.name);
		AppendBigEndian(body, static_cast<SInt32>(offset));
		AppendBigEndian(body, static_cast<SInt32>(file.data.size()));
		offset += file.data.size();
	}
	for (const File& file : m_Files)
		body.insert(body.end(), file.data.begin(), file.data.end());
	return body;
}

bool VorlanWebStreamWriter::WriteToMemory(std::vector<UInt8>* out) const
{
	const std::vector<UInt8> body = BuildBody();
	// Sizes and offsets are stored as SInt32, so a larger body cannot be described.
	if (body.size() > 0x7fffffffu)
	{
		ErrorString("A web stream cannot hold more than 2 GB.");
		return false;
	}
	std::vector<UInt8> compressed;
	if (!CompressLZMAAlone(body.data(), body.size(), preset, &compressed))
	{
		ErrorString("The web stream's body could not be compressed.");
		return false;
	}

	const SInt32 entryCount = static_cast<SInt32>(m_Files.size());
	std::vector<UInt8>& header = *out;
	header.clear();
	AppendString(header, "VorlanWeb");
	AppendBigEndian(header, firstNumber);
	AppendString(header, firstText);
	AppendString(header, secondText);
	AppendBigEndian(header, secondNumber);
	const size_t headerSizeAt = header.size();
	AppendBigEndian(header, 0);
	// A negative entriesRequired requires every entry.
	AppendBigEndian(header, entriesRequired < 0 ? entryCount : entriesRequired);
	AppendBigEndian(header, entryCount);
	// Entry i completes at the end of file i; the first number is written 0.
	SInt64 end = static_cast<SInt64>(body.size());
	for (const File& file : m_Files)
		end -= static_cast<SInt64>(file.data.size());
	for (const File& file : m_Files)
	{
		end += static_cast<SInt64>(file.data.size());
		AppendBigEndian(header, 0);
		AppendBigEndian(header, static_cast<SInt32>(end));
	}
	header.resize(header.size() + static_cast<size_t>(std::max(headerPadding, 0)), 0);
	// The header size counts the padding but not the compressed body, and it fills the slot that
	// was reserved earlier.
	const SInt32 headerSize = static_cast<SInt32>(header.size());
	for (int i = 0; i < 4; i++)
		header[headerSizeAt + i] = static_cast<UInt8>(static_cast<UInt32>(headerSize) >> (24 - 8 * i));
	header.insert(header.end(), compressed.begin(), compressed.end());
	return true;
}

bool VorlanWebStreamWriter::WriteToFile(const std::string& path) const
{
	std::vector<UInt8> bytes;
	if (!WriteToMemory(&bytes))
		return false;
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
	{
		ErrorString("Could not write the web stream " + path);
		return false;
	}
	const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	// fclose is checked too, because a failed flush of buffered data only shows there.
	const bool closed = std::fclose(file) == 0;
	if (!written || !closed)
		ErrorString("Could not write the web stream " + path);
	return written && closed;
}
