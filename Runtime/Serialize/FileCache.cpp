/*
 * Implements the disk-backed block store and the table of open files that all such stores share.
 * FileCacherRead keeps a map from block number to a zero-filled buffer of one block size.
 * LockCacheBlock loads a missing block through gOpenFilesCache.OpenCached, which opens the store's
 * File on demand and may close another store's file to stay within kSlotCount open files. Each
 * block carries a lock count and a use stamp. The unpinned block with the smallest stamp is freed
 * before a load into a full map, and on the last unlock of an overfull map. ReadFileCache copies
 * any byte range out of a CacheBase by locking each covered block in turn and unlocking it right
 * away.
 */
#include "Runtime/Serialize/FileCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

OpenFilesCache gOpenFilesCache;

namespace
{
// Blocks hold whole 4-byte values; any other size is a programmer error,
// and blocks of 4 bytes serve instead.
int UsableBlockSize(int blockSize)
{
	AssertOrReturn(blockSize > 0 && blockSize % 4 == 0, 4);
	return blockSize;
}
}

void OpenFilesCache::OpenCached(File* file, const std::string& path)
{
	// The stamp is taken before the search, so a hit also becomes the most recent entry. m_Counter
	// starts at 0, so each stamp given out is at least 1 and ranks above empty slots.
	const UInt32 stamp = ++m_Counter;
	for (Slot& slot : m_Slots)
	{
		if (slot.file == file)
		{
			slot.lastUse = stamp;
			return;
		}
	}

	// Empty slots have stamp 0 and are taken first; the lowest slot wins a tie.
	int oldest = 0;
	for (int i = 1; i < kSlotCount; i++)
	{
		if (m_Slots[i].lastUse < m_Slots[oldest].lastUse)
			oldest = i;
	}
	Slot& slot = m_Slots[oldest];
	// The evicted store keeps its File object. Its next OpenCached finds no slot for it and
	// reopens the file.
	if (slot.file != nullptr)
		slot.file->Close();
	slot.file = file;
	slot.lastUse = stamp;
	file->Open(path, File::kReadPermission);
}

void OpenFilesCache::Forget(File* file)
{
	for (Slot& slot : m_Slots)
	{
		if (slot.file == file)
		{
			// Close runs only for a file that sits in a slot. A store that never read a block is
			// not touched.
			file->Close();
			slot.file = nullptr;
			slot.lastUse = 0;
		}
	}
}

// Initializers run in declaration order. m_Path is made absolute before GetFileLength uses it, and
// m_OpenError exists before GetFileLength writes into it.
FileCacherRead::FileCacherRead(const std::string& path, int blockSize, int maxBlocks)
	: m_Path(PathToAbsolutePath(path))
	, m_FileSize(::GetFileLength(m_Path, &m_OpenError))
	, m_BlockSize(UsableBlockSize(blockSize))
	, m_MaxBlocks(maxBlocks)
{
}

FileCacherRead::~FileCacherRead()
{
	m_Blocks.clear();
	// Clearing the slot before m_File is destroyed leaves no slot pointing at a dead member.
	gOpenFilesCache.Forget(&m_File);
}

int FileCacherRead::ValidBytesOfBlock(int block) const
{
	if (block < 0)
		return 0;
	const SInt64 start = static_cast<SInt64>(block) * m_BlockSize;
	// For a file of 10000 bytes in blocks of 4096, block 2 starts at 8192 and gives min(4096,
	// 1808) = 1808 valid bytes. Block 3 starts at 12288, so its difference is negative and it
	// gives 0.
	const SInt64 valid = std::min<SInt64>(m_BlockSize, static_cast<SInt64>(m_FileSize) - start);
	return valid > 0 ? static_cast<int>(valid) : 0;
}

void FileCacherRead::LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool)
{
	const int valid = ValidBytesOfBlock(block);
	std::map<int, CacheBlock>::iterator found = m_Blocks.find(block);
	if (found == m_Blocks.end())
	{
		// Freeing comes before the insert. If every block is pinned, nothing is freed and the map
		// grows past m_MaxBlocks.
		if (static_cast<int>(m_Blocks.size()) >= m_MaxBlocks)
			FreeLeastRecentlyUsedBlock();

		CacheBlock cacheBlock;
		// Zero-initialised: whatever the file does not deliver reads as zero.
		cacheBlock.data.reset(new unsigned char[m_BlockSize]());
		cacheBlock.block = block;
		// Empty blocks, negative or past the end, never open the file or read from it.
		if (valid >= 1)
		{
			gOpenFilesCache.OpenCached(&m_File, m_Path);
			const int position = block * m_BlockSize; // fits: below m_FileSize
			const int read = m_File.Read(position, cacheBlock.data.get(), valid);
			if (read < valid)
				std::memset(cacheBlock.data.get() + std::max(read, 0), 0, valid - std::max(read, 0));
		}
		found = m_Blocks.emplace(block, std::move(cacheBlock)).first;
	}

	CacheBlock& cacheBlock = found->second;
	// The stamp comes from a per-store counter, separate from the table's counter for open files.
	cacheBlock.lastUse = ++m_UseCounter;
	cacheBlock.lockCount++;

	*begin = cacheBlock.data.get();
	*capacityEnd = *begin + m_BlockSize;
	*end = *begin + valid;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
	std::map<int, CacheBlock>::iterator found = m_Blocks.find(block);
	AssertOrReturn(found != m_Blocks.end() && found->second.lockCount > 0);
	found->second.lockCount--;
	// Only the last unlock of an overfull map frees anything, and it frees at most one block. That
	// block can be this one if it is the oldest unpinned block.
	if (found->second.lockCount == 0 && static_cast<int>(m_Blocks.size()) > m_MaxBlocks)
		FreeLeastRecentlyUsedBlock();
}

bool FileCacherRead::FreeLeastRecentlyUsedBlock()
{
	std::map<int, CacheBlock>::iterator oldest = m_Blocks.end();
	for (std::map<int, CacheBlock>::iterator i = m_Blocks.begin(); i != m_Blocks.end(); ++i)
	{
		if (i->second.lockCount != 0)
			continue;
		if (oldest == m_Blocks.end() || i->second.lastUse < oldest->second.lastUse)
			oldest = i;
	}
	if (oldest == m_Blocks.end())
		return false;
	m_Blocks.erase(oldest);
	return true;
}

void FileCacherRead::Resize(int)
{
	DebugStringToFile("Never to be called", 0, "Runtime/Serialize/FileCache", __LINE__, kFatal);
}

void FileCacherRead::DirectRead(void* dst, int position, int size)
{
	if (size <= 0)
		return;
	if (static_cast<SInt64>(m_FileSize) - position < size)
		DebugStringToFile("m_FileSize - position < size", 0, "Runtime/Serialize/FileCache", 152, kFatal);

	// A negative position lies outside the file: nothing is read from it.
	int read = 0;
	if (position >= 0)
	{
		gOpenFilesCache.OpenCached(&m_File, m_Path);
		read = std::max(m_File.Read(position, dst, size), 0);
	}
	// No stale bytes of the caller's buffer survive a short read.
	if (read < size)
		std::memset(static_cast<unsigned char*>(dst) + read, 0, size - read);
}

void FileCacherRead::DirectWrite(const void*, int, int)
{
}

void ReadFileCache(CacheBase& cache, void* dst, int position, int size)
{
	if (size <= 0)
		return;
	unsigned char* out = static_cast<unsigned char*>(dst);
	// Zeroing the whole buffer first covers bytes before 0, bytes past the length, and the short
	// tail of the last block.
	std::memset(out, 0, size);

	const SInt64 blockSize = cache.GetCacheSize();
	const SInt64 rangeStart = std::max<SInt64>(position, 0);
	// The sum is done in SInt64, so a position near INT_MAX does not overflow.
	const SInt64 rangeEnd = std::min<SInt64>(static_cast<SInt64>(position) + size, cache.GetFileLength());
	if (blockSize <= 0 || rangeStart >= rangeEnd)
		return;

	// With 16-byte blocks, position 5 and size 30 give the range [5, 35) and blocks 0 to 2. Block
	// 0 copies bytes 5 to 15 into out[0..10], and block 2 copies bytes 32 to 34.
	for (SInt64 block = rangeStart / blockSize; block <= (rangeEnd - 1) / blockSize; block++)
	{
		unsigned char* begin;
		unsigned char* end;
		unsigned char* capacityEnd;
		cache.LockCacheBlock(static_cast<int>(block), &begin, &end, &capacityEnd, true);
		const SInt64 blockStart = block * blockSize;
		const SInt64 from = std::max(rangeStart, blockStart);
		const SInt64 to = std::min(rangeEnd, blockStart + (end - begin));
		if (to > from)
			std::memcpy(out + (from - position), begin + (from - blockStart), static_cast<size_t>(to - from));
		cache.UnlockCacheBlock(static_cast<int>(block));
	}
}
