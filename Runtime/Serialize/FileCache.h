#pragma once
// Block stores through which serialized data is read and written, and the
// store over a file on disk.
//
// A store hands out fixed-size blocks, numbered from 0 (block = position /
// block size). A locked block stays valid until it is unlocked; callers lock
// one block at a time. Every length and position is a byte offset from the
// start of the store.
#include <map>
#include <memory>
#include <string>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Types.h"

class CacheBase
{
public:
	virtual ~CacheBase() {}

	// Makes block `block` available and pins it. begin is its first byte, end
	// one past its last valid byte (shorter for the last block of the data,
	// equal to begin past the end), capacityEnd the end of the memory that may
	// be written.
	virtual void LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool read) = 0;
	// Releases one pin of a locked block.
	virtual void UnlockCacheBlock(int block) = 0;
	// Sets the data length (writing stores only).
	virtual void Resize(int length) = 0;
	// Data length in bytes.
	virtual int GetFileLength() const = 0;
	// The length that DirectRead may reach.
	virtual int GetPhysicalFileLength() const = 0;
	// Copies bytes out of the store past the block cache. Bytes that cannot be
	// read are zero.
	virtual void DirectRead(void* dst, int position, int size) = 0;
	// Copies bytes into the store past the block cache.
	virtual void DirectWrite(const void* src, int position, int size) = 0;
	// The block size in bytes; a multiple of 4.
	virtual int GetCacheSize() const = 0;
	// A name of the store for messages.
	virtual std::string GetPathName() const = 0;
};

// The table of files that all file stores share: at most kSlotCount files are
// open at once, the least recently used one is closed first. Slots hold
// borrowed File pointers; a store removes its file when it is destroyed.
class OpenFilesCache
{
public:
	enum { kSlotCount = 5 };

	// Makes sure file is open for reading on path.
	void OpenCached(File* file, const std::string& path);
	// Closes file if it is in the table and clears its slot.
	void Forget(File* file);

private:
	struct Slot
	{
		File* file = nullptr;
		UInt32 lastUse = 0;
	};
	Slot m_Slots[kSlotCount];
	UInt32 m_Counter = 0;
};

extern OpenFilesCache gOpenFilesCache;

// A read-only store over a file on disk. Keeps at most maxBlocks unpinned
// blocks in memory (more while they are all pinned) and frees the least
// recently used unpinned block first. The file length is taken once, at
// construction; a file that grows later is not seen.
class FileCacherRead : public CacheBase
{
public:
	FileCacherRead(const std::string& path, int blockSize, int maxBlocks);
	~FileCacherRead() override;
	FileCacherRead(const FileCacherRead&) = delete;
	FileCacherRead& operator=(const FileCacherRead&) = delete;

	void LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool read) override;
	void UnlockCacheBlock(int block) override;
	void Resize(int length) override;
	int GetFileLength() const override { return m_FileSize; }
	int GetPhysicalFileLength() const override { return m_FileSize; }
	void DirectRead(void* dst, int position, int size) override;
	void DirectWrite(const void* src, int position, int size) override;
	int GetCacheSize() const override { return m_BlockSize; }
	std::string GetPathName() const override { return m_Path; }

	// Why the file's length could not be told (it cannot be opened, e.g.
	// "Permission denied"), or empty. A store with a reason reads as empty.
	const std::string& GetOpenError() const { return m_OpenError; }

	// Number of blocks held in memory, pinned or not.
	size_t GetCachedBlockCount() const { return m_Blocks.size(); }
	bool IsBlockCached(int block) const { return m_Blocks.count(block) != 0; }

private:
	struct CacheBlock
	{
		std::unique_ptr<unsigned char[]> data; // one block size
		int block = 0;
		int lockCount = 0;
		UInt32 lastUse = 0; // compared as unsigned
	};

	// Frees the unpinned block with the smallest last use (the first in block
	// order on a tie). Returns whether one was freed.
	bool FreeLeastRecentlyUsedBlock();
	// Number of valid bytes of a block: min(block size, file size - start),
	// never below 0.
	int ValidBytesOfBlock(int block) const;

	std::string m_Path; // absolute
	File m_File;        // opened lazily through gOpenFilesCache
	std::string m_OpenError;
	int m_FileSize;
	int m_BlockSize;
	int m_MaxBlocks;
	UInt32 m_UseCounter = 0;
	std::map<int, CacheBlock> m_Blocks;
};

// Copies [position, position + size) out of a store, block by block. Bytes of
// the range that lie outside the store are zero.
void ReadFileCache(CacheBase& cache, void* dst, int position, int size);
