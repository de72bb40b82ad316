/*
 * Tests FileCacherRead and ReadFileCache against files filled with a known byte pattern in a
 * temporary folder. The cases cover block contents and partial or empty blocks,
 * least-recently-used eviction of unpinned blocks, pinning, and the five-slot table of open files.
 * That table is observed through the process's own descriptor links under /proc. Further cases
 * check the logging of DirectRead past the end and of Resize, and range copies at positions
 * outside the file. LogCaptureTest collects log messages, so a test can assert that none or
 * exactly one was emitted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Utilities/File.h"
#include "Tests/LogCapture.h"
#include "Tests/TemporaryFolder.h"

namespace
{
unsigned char PatternByte(int i)
{
	// Because 7 is odd, any 256 consecutive offsets map to 256 distinct bytes. A byte taken from
	// the wrong offset within that span therefore fails the comparison.
	return static_cast<unsigned char>(i * 7 + 3);
}

// Files with a known byte pattern in a fresh temporary folder.
class FileCacheTest : public LogCaptureTest
{
protected:
	std::string MakeFile(const std::string& name, int length)
	{
		std::string bytes;
		for (int i = 0; i < length; i++)
			bytes.push_back(static_cast<char>(PatternByte(i)));
		return m_Folder.WriteFile(name, bytes);
	}

	// Whether this process holds an open descriptor on path.
	static bool IsOpenInProcess(const std::string& path)
	{
		// Only descriptors 0 to 1023 are checked. readlink writes no terminator, so its returned
		// length bounds the string.
		for (int fd = 0; fd < 1024; fd++)
		{
			char link[64];
			char target[4096];
			std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
			const ssize_t length = readlink(link, target, sizeof(target) - 1);
			if (length > 0 && std::string(target, static_cast<size_t>(length)) == path)
				return true;
		}
		return false;
	}

	TemporaryFolder m_Folder;
};

struct LockedBlock
{
	unsigned char* begin;
	unsigned char* end;
	unsigned char* capacityEnd;
};

LockedBlock Lock(CacheBase& cache, int block)
{
	LockedBlock b;
	cache.LockCacheBlock(block, &b.begin, &b.end, &b.capacityEnd, true);
	return b;
}

void LockAndUnlock(CacheBase& cache, int block)
{
	// The pointers are dropped. Unlocking at once leaves the block free to be evicted.
	Lock(cache, block);
	cache.UnlockCacheBlock(block);
}
}

TEST_F(FileCacheTest, BlocksCarryTheFileBytesAndTheLastOneIsPartial)
{
	// 10000 bytes in blocks of 4096 make blocks 0 and 1 full, block 2 hold 1808 bytes, and block 3
	// empty.
	FileCacherRead cache(MakeFile("a", 10000), 4096, 4);
	EXPECT_EQ(cache.GetFileLength(), 10000);
	EXPECT_EQ(cache.GetCacheSize(), 4096);

	struct Case
	{
		int block;
		int validBytes;
	};
	// Blocks outside the file (past the end, or negative) are empty and read
	// nothing from the file.
	const Case cases[] = {{0, 4096}, {2, 10000 - 8192}, {3, 0}, {-1, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.block);
		LockedBlock b = Lock(cache, c.block);
		EXPECT_EQ(b.end - b.begin, c.validBytes);
		EXPECT_EQ(b.capacityEnd - b.begin, 4096);
		for (int i = 0; i < c.validBytes; i++)
			ASSERT_EQ(b.begin[i], PatternByte(c.block * 4096 + i));
		for (unsigned char* p = b.end; p != b.capacityEnd; ++p)
			ASSERT_EQ(*p, 0);
		cache.UnlockCacheBlock(c.block);
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileCacheTest, LeastRecentlyUsedUnpinnedBlockIsFreed)
{
	// 64 bytes in 16-byte blocks give four blocks, with at most two kept unpinned.
	FileCacherRead cache(MakeFile("a", 64), 16, 2);

	// Each unlocked after use: block 0 goes before block 2 is read.
	LockAndUnlock(cache, 0);
	LockAndUnlock(cache, 1);
	LockAndUnlock(cache, 2);
	EXPECT_EQ(cache.GetCachedBlockCount(), 2u);
	EXPECT_FALSE(cache.IsBlockCached(0));
	EXPECT_TRUE(cache.IsBlockCached(1));
	EXPECT_TRUE(cache.IsBlockCached(2));

	// Using block 1 again makes block 2 the oldest.
	LockAndUnlock(cache, 1);
	// The map holds blocks 1 and 2, and block 1 has the newer stamp, so loading block 3 evicts
	// block 2.
	LockAndUnlock(cache, 3);
	EXPECT_TRUE(cache.IsBlockCached(1));
	EXPECT_FALSE(cache.IsBlockCached(2));
	EXPECT_TRUE(cache.IsBlockCached(3));
}

TEST_F(FileCacheTest, PinnedBlocksAreNeverFreed)
{
	FileCacherRead cache(MakeFile("a", 64), 16, 2);
	LockedBlock zero = Lock(cache, 0);
	// Block 1 stays pinned until the final unlocks below.
	Lock(cache, 1);
	// All three blocks are pinned, so nothing can be freed and the map grows to three.
	LockedBlock two = Lock(cache, 2);
	EXPECT_EQ(cache.GetCachedBlockCount(), 3u);
	EXPECT_EQ(zero.begin[5], PatternByte(5));
	EXPECT_EQ(two.begin[5], PatternByte(32 + 5));

	// Unlocking block 0 leaves it the only unpinned block: it is freed.
	cache.UnlockCacheBlock(0);
	EXPECT_EQ(cache.GetCachedBlockCount(), 2u);
	EXPECT_FALSE(cache.IsBlockCached(0));

	// The map is back at its limit: unlocking the others frees nothing.
	cache.UnlockCacheBlock(2);
	cache.UnlockCacheBlock(1);
	EXPECT_EQ(cache.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacheTest, AtMostFiveFilesAreOpenAndTheLeastRecentlyUsedIsClosed)
{
	std::vector<std::string> paths;
	std::vector<std::unique_ptr<FileCacherRead>> caches;
	for (int i = 0; i < 6; i++)
	{
		paths.push_back(MakeFile("f" + std::to_string(i), 64));
		// Eight blocks per store means block eviction plays no part here; only the open-file table
		// does.
		caches.emplace_back(new FileCacherRead(paths.back(), 16, 8));
	}
	// The file is opened lazily, on the first block read.
	EXPECT_FALSE(IsOpenInProcess(paths[0]));

	for (int i = 0; i < 6; i++)
		LockAndUnlock(*caches[i], 0);
	EXPECT_FALSE(IsOpenInProcess(paths[0]));
	for (int i = 1; i < 6; i++)
		EXPECT_TRUE(IsOpenInProcess(paths[i])) << i;

	// A read through the closed file's store reopens it and closes the next
	// least recently used one.
	LockedBlock b = Lock(*caches[0], 1);
	EXPECT_EQ(b.begin[0], PatternByte(16));
	caches[0]->UnlockCacheBlock(1);
	EXPECT_TRUE(IsOpenInProcess(paths[0]));
	EXPECT_FALSE(IsOpenInProcess(paths[1]));

	// Destroying a store closes its file and frees its slot.
	caches[0].reset();
	EXPECT_FALSE(IsOpenInProcess(paths[0]));
	// The freed slot has stamp 0, so reopening file 1 fills it without closing any other file.
	LockAndUnlock(*caches[1], 1);
	for (int i = 1; i < 6; i++)
		EXPECT_TRUE(IsOpenInProcess(paths[i])) << i;
	caches.clear();
	for (const std::string& path : paths)
		EXPECT_FALSE(IsOpenInProcess(path));
	EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileCacheTest, DirectReadPastTheEndLogsAndLeavesNoStaleBytes)
{
	FileCacherRead cache(MakeFile("a", 100), 16, 2);
	// The 0xCD fill makes any byte the read failed to overwrite visible.
	std::vector<unsigned char> buffer(40, 0xCD);
	// 90 + 40 exceeds the 100-byte file, which triggers the log message; only the 10 bytes from 90
	// to 99 exist.
	cache.DirectRead(buffer.data(), 90, 40);
	EXPECT_TRUE(m_Log.Contains("m_FileSize - position < size"));
	ASSERT_EQ(m_Log.Count(), 1u);
	EXPECT_EQ(m_Log.Logs()[0].file, "Runtime/Serialize/FileCache");
	EXPECT_EQ(m_Log.Logs()[0].line, 152);
	// Checks the exact mode value that the fatal message carries.
	EXPECT_EQ(m_Log.Logs()[0].mode, 0x8011);
	for (int i = 0; i < 10; i++)
		EXPECT_EQ(buffer[i], PatternByte(90 + i));
	for (int i = 10; i < 40; i++)
		EXPECT_EQ(buffer[i], 0) << i;

	// Nothing before the file is read either.
	std::fill(buffer.begin(), buffer.end(), 0xCD);
	// 100 - (-8) is not below 16, so nothing is logged. The negative position reads nothing and
	// every byte is zeroed.
	cache.DirectRead(buffer.data(), -8, 16);
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(buffer[i], 0) << i;
}

TEST_F(FileCacheTest, ResizeIsRefusedAndThePathIsAbsolute)
{
	const std::string previous = File::GetCurrentDirectory();
	MakeFile("relative", 8);
	// The relative name is resolved against the current directory at construction. Restoring the
	// directory right after shows that the stored path no longer depends on it.
	File::SetCurrentDirectory(m_Folder.Path());
	FileCacherRead cache("relative", 16, 2);
	File::SetCurrentDirectory(previous);

	EXPECT_EQ(cache.GetPathName(), m_Folder.Path("relative"));
	EXPECT_EQ(cache.GetFileLength(), 8);
	// Resize only logs; the length stays at 8.
	cache.Resize(100);
	EXPECT_TRUE(m_Log.Contains("Never to be called"));
	EXPECT_EQ(m_Log.Logs().back().mode, 0x8011);
	EXPECT_EQ(cache.GetFileLength(), 8);
}

TEST_F(FileCacheTest, ReadFileCacheCopiesAcrossBlocksAndZeroesWhatLiesOutside)
{
	FileCacherRead cache(MakeFile("a", 100), 16, 2);
	struct Case
	{
		int position;
		int size;
	};
	// The cases are the whole file, a range inside, one crossing the end, one before the start,
	// one past the end, and one whose end would overflow int.
	const Case cases[] = {{0, 100}, {5, 30}, {90, 20}, {-4, 10}, {200, 8}, {INT_MAX - 2, 8}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.position);
		std::vector<unsigned char> buffer(c.size, 0xCD);
		ReadFileCache(cache, buffer.data(), c.position, c.size);
		for (int i = 0; i < c.size; i++)
		{
			const long long at = static_cast<long long>(c.position) + i;
			// The expected byte is computed in long long, so the INT_MAX case does not overflow.
			ASSERT_EQ(buffer[i], at >= 0 && at < 100 ? PatternByte(static_cast<int>(at)) : 0) << i;
		}
	}
	EXPECT_EQ(m_Log.Count(), 0u);
}
