#pragma once
// Web streams: a packed bundle of serialized files carried by a download, read
// while its bytes are still arriving.
//
// A stream is a big-endian header (signature "VorlanWeb", two numbers and two
// texts that are kept but not interpreted, the header size, the number of
// entries required before the stream is ready, and one record per entry)
// followed, at the header size, by an LZMA body in the stand-alone format: 5
// property bytes, the uncompressed size as 64-bit little-endian (only its low
// 32 bits are used) and the compressed data. The decompressed body starts with
// a big-endian file table (count, then name, offset and size per file); the
// files' bytes lie at their offsets.
//
// The download's worker thread feeds the stream (UpdateProgress); the main
// thread reads the ready, complete and error flags at any time, and the file
// table once the stream is complete or has failed (nothing changes it after
// that) or the download has ended. Only Retain and Release take the stream's
// own lock.
#include <lzma.h>

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Utilities/Mutex.h"
#include "Runtime/Utilities/Types.h"

// The parsed header. Constructed empty; complete is set once every field and
// entry record has been read.
struct VorlanWebStreamHeader
{
	SInt32 firstNumber = 0;   // kept, not interpreted
	std::string firstText;    // kept, not interpreted
	std::string secondText;   // kept, not interpreted
	SInt32 secondNumber = 0;  // kept, not interpreted
	// Offset of the compressed body from the stream's first byte; never less
	// than the end of the entry records.
	SInt32 headerSize = 0;
	// Entries that must be complete before the stream counts as ready.
	SInt32 entriesRequired = 0;
	// Per entry: a number kept but not interpreted, and the count of
	// decompressed bytes at which the entry is complete.
	std::vector<std::pair<SInt32, SInt32>> entries;
	bool complete = false;
};

// Parses the header from the bytes [begin, end) received so far: 0 when it is
// complete, 1 when more bytes are needed, 2 when the bytes are not a valid web
// stream (wrong signature, negative or inconsistent counts, entry records that
// would run past the header size, negative record values), with the reason
// in *reason when given. Nothing is allocated for entry records that have not
// arrived.
int ParseStreamHeader(VorlanWebStreamHeader& header, const unsigned char* begin, const unsigned char* end, std::string* reason = nullptr);

// A data file unpacked in memory: the table of the files it contains.
class DecompressedDataFile
{
public:
	// One contained file: its bytes inside the unpacked buffer (not owned;
	// valid while the data file lives).
	struct Data
	{
		SInt32 size = 0;
		const UInt8* data = nullptr;
	};
	// By name, in byte-wise order.
	typedef std::map<std::string, Data> FileTable;

	virtual ~DecompressedDataFile() {}
	const FileTable& GetFiles() const { return m_Files; }

protected:
	FileTable m_Files;
};

// The LZMA body of a web stream, decompressed incrementally into one buffer of
// its final size. Each call is given the whole body received so far; the input
// position makes it continue where the previous call stopped.
class DecompressedLZMAFile : public DecompressedDataFile
{
public:
	DecompressedLZMAFile();
	~DecompressedLZMAFile() override;
	DecompressedLZMAFile(const DecompressedLZMAFile&) = delete;
	DecompressedLZMAFile& operator=(const DecompressedLZMAFile&) = delete;

	// Reads the 13-byte stand-alone header and prepares the decoder and the
	// output buffer. 0 ready; -1 fewer than 13 bytes yet; 1 invalid properties
	// or no memory for the decoder; 2 no memory for the output buffer (an
	// uncompressed size of 2 GB or more, whose low 32 bits read as negative,
	// can never be allocated); 3 an uncompressed size above maxSize bytes
	// (nothing is allocated for it).
	int Init(const unsigned char* body, int length, SInt64 maxSize = SInt64(0x7FFFFFFF));
	// Decompresses what has arrived. False on a data error (corrupt data, or
	// data that does not fit the declared uncompressed size) and without an
	// output buffer.
	bool Feed(const unsigned char* body, int length, bool finished);
	// Rebuilds the file table from the bytes decompressed so far; only files
	// whose bytes are wholly decompressed are entered. False while the table
	// itself is incomplete, and when it is invalid (IsTableInvalid).
	bool LoadFiles();

	// True once the table has shown a negative count, offset or size, or a
	// file that does not lie within the uncompressed size.
	bool IsTableInvalid() const { return m_TableInvalid; }
	// Why the table is invalid, for people; empty while it is not.
	const std::string& GetTableError() const { return m_TableError; }
	// Bytes decompressed so far.
	SInt64 GetDecompressedSize() const { return m_OutputPosition; }
	SInt32 GetUncompressedSize() const { return m_UncompressedSize; }

private:
	void FreeDecoder();

	lzma_stream m_Decoder;
	bool m_DecoderStarted;
	bool m_DecoderEnded;  // the decoder reached the end of the data
	bool m_Finishing;     // Feed was told that no more input follows
	UInt8* m_Buffer;      // the whole uncompressed body; null until Init succeeds
	SInt32 m_UncompressedSize;
	SInt64 m_InputPosition;  // body bytes consumed (from 13, past the stand-alone header)
	SInt64 m_OutputPosition; // bytes decompressed
	SInt64 m_TablePosition;  // the output position the table was last built at (-1: never)
	bool m_TableInvalid;
	std::string m_TableError;
};

// A downloaded web stream, reference-counted: it lives while anyone retains
// it (the download that made it, each asset bundle made from it); the last
// Release deletes it and its decompressed data.
class VorlanWebStream
{
public:
	// The error texts; GetError returns one of these arrays.
	static constexpr char kInvalidWebFile[] = "Invalid Vorlan Web File.";
	static constexpr char kInsufficientMemory[] = "Failed to decompress web stream because of insufficent memory.";
	static constexpr char kTooLarge[] = "Web stream exceeds the maximum size when decompressed.";

	// The default bound on the bytes a stream's body decompresses to.
	static constexpr SInt64 kDefaultMaxUnpackedSize = SInt64(256) << 20;

	// Reference count 0, nothing received. A body that declares more than
	// maxUnpackedSize decompressed bytes fails with kTooLarge before anything
	// is allocated for it: a small download cannot make the process hold
	// gigabytes of decompressed data.
	explicit VorlanWebStream(SInt64 maxUnpackedSize = kDefaultMaxUnpackedSize);
	VorlanWebStream(const VorlanWebStream&) = delete;
	VorlanWebStream& operator=(const VorlanWebStream&) = delete;

	void Retain();
	// The count is changed under the lock; the stream is deleted after the
	// lock is given back, never while it is held.
	void Release();
	// Streams made and not yet deleted, in the whole process.
	static int GetLiveStreamCount();

	// data: every byte received so far, from the first; length: their count;
	// finished: true on the call after the download completed. Parses the
	// header, decompresses the body and completes entries as their bytes
	// arrive. Sets the error (once; it is never cleared and nothing more
	// happens after it) on an invalid header, a corrupt body or file table,
	// and when the download finished before the stream became ready.
	void UpdateProgress(const unsigned char* data, int length, bool finished);

	// Null before the body starts (or after a failed start).
	DecompressedLZMAFile* GetCompressedFile() const { return m_File; }
	const VorlanWebStreamHeader& GetHeader() const { return m_Header; }

	// True once the required number of entries is complete.
	bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
	// True once every entry is complete: the feed changes nothing more (the
	// file table and the files' bytes are final), so another thread may read
	// them without a lock.
	bool IsComplete() const { return m_Complete.load(std::memory_order_acquire); }
	// One of the fixed messages above, or null.
	const char* GetError() const { return m_Error.load(std::memory_order_acquire); }
	// Why the stream failed, for people ("the compressed body is corrupt
	// (after 4096 decompressed bytes)"); read it only once GetError is not
	// null. It never changes after that.
	const std::string& GetErrorReason() const { return m_ErrorReason; }
	int GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_relaxed); }
	int GetCompletedEntries() const { return m_CompletedEntries; }

	// The asset bundle made from this stream (0: none yet).
	int GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
	void SetAssetBundleInstanceID(int instanceID) { m_AssetBundleInstanceID = instanceID; }

private:
	~VorlanWebStream();
	// Sets the error and its reason unless an error is set already.
	void SetError(const char* error, const std::string& reason);

	VorlanWebStreamHeader m_Header;
	const SInt64 m_MaxUnpackedSize;
	DecompressedLZMAFile* m_File;
	std::atomic<int> m_BytesReceived; // read by the main thread for progress
	int m_CompletedEntries;
	std::atomic<bool> m_Ready;
	std::atomic<bool> m_Complete;
	std::atomic<const char*> m_Error;
	std::string m_ErrorReason; // written before m_Error is published, then never
	int m_RefCount;
	Mutex m_Mutex; // guards m_RefCount only
	int m_AssetBundleInstanceID;
};
