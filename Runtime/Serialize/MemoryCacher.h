#pragma once
// Block stores over memory: a caller's read-only byte block, and a caller's
// growable byte vector that can be written.
#include <string>
#include <vector>

#include "Runtime/Serialize/FileCache.h"

// A read-only store over a byte block the caller owns and keeps alive for the
// store's lifetime. Blocks are 4096 bytes; locking pins nothing. No block
// reaches past the caller's bytes, not even its capacity end.
class MemoryCacherRead : public CacheBase
{
public:
	enum { kBlockSize = 4096 };

	MemoryCacherRead(unsigned char* data, int size);

	void LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool read) override;
	void UnlockCacheBlock(int) override {}
	void Resize(int) override {}
	int GetFileLength() const override { return m_Size; }
	int GetPhysicalFileLength() const override { return m_Size; }
	void DirectRead(void* dst, int position, int size) override;
	void DirectWrite(const void*, int, int) override {}
	int GetCacheSize() const override { return kBlockSize; }
	std::string GetPathName() const override { return "none"; }

private:
	unsigned char* m_Data;
	int m_Size;
};

// A read and write store over a byte vector the caller owns and keeps alive
// for the store's lifetime. Blocks are 256 bytes. Locking a block for writing
// first grows the vector with zero bytes to cover the whole block; the data
// length changes only through Resize (which CacheWrap::End calls), so a
// written vector ends exactly as long as what was written.
class MemoryCacher : public CacheBase
{
public:
	enum { kBlockSize = 256 };

	MemoryCacher(std::vector<unsigned char>* data, int length);
	~MemoryCacher() override;

	void LockCacheBlock(int block, unsigned char** begin, unsigned char** end, unsigned char** capacityEnd, bool read) override;
	void UnlockCacheBlock(int block) override;
	void Resize(int length) override;
	int GetFileLength() const override { return m_Length; }
	int GetPhysicalFileLength() const override { return m_Length; }
	void DirectRead(void* dst, int position, int size) override;
	void DirectWrite(const void* src, int position, int size) override;
	int GetCacheSize() const override { return kBlockSize; }
	std::string GetPathName() const override { return "MemoryStream"; }

private:
	// Extends the vector with zero bytes up to blockEnd.
	void Grow(SInt64 blockEnd);

	std::vector<unsigned char>* m_Data;
	int m_Length;
	int m_LockCount = 0;
};
