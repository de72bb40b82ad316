#pragma once
// Packs named files into a web stream, the form VorlanWebStream reads: the
// big-endian header with one entry record per file, then the LZMA body in the
// stand-alone format with its uncompressed size filled in. The decompressed
// body is the file table followed by the files' bytes, in the order added.
// Used by the data builder and by tests.
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

class VorlanWebStreamWriter
{
public:
	// Kept in the header and not interpreted by the reader.
	SInt32 firstNumber = 0;
	std::string firstText;
	std::string secondText;
	SInt32 secondNumber = 0;
	// Entries that must be complete before the stream is ready; -1: all.
	SInt32 entriesRequired = -1;
	// Bytes left free between the entry records and the body.
	int headerPadding = 0;
	// The LZMA preset (0-9); the dictionary is never larger than the body.
	int preset = 6;

	// A file under name; entry i completes when file i is wholly decompressed.
	void AddFile(const std::string& name, const std::vector<UInt8>& data);

	// The decompressed body: the file table and the files.
	std::vector<UInt8> BuildBody() const;
	// The whole stream. False (logged) when the encoder fails or the body
	// passes 2 GB.
	bool WriteToMemory(std::vector<UInt8>* out) const;
	bool WriteToFile(const std::string& path) const;

private:
	struct File
	{
		std::string name;
		std::vector<UInt8> data;
	};
	std::vector<File> m_Files;
};

// Compresses bytes into the stand-alone LZMA format with the uncompressed
// size in its header. False when the encoder fails.
bool CompressLZMAAlone(const UInt8* data, size_t size, int preset, std::vector<UInt8>* out);
