#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/MinimumStoredSize.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/LogCapture.h"

namespace
{
// A structure with nothing to store.
struct Nothing
{
	static const char* GetTypeString() { return "Nothing"; }
	template<class TransferFunction>
	void Transfer(TransferFunction&)
	{
	}
};

// An int, then an array of nothings as the last field: the stored data ends
// with the array's count.
struct ManyNothings
{
	int before = 0;
	std::vector<Nothing> nothings;

	static const char* GetTypeString() { return "ManyNothings"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(before, "before");
		transfer.Transfer(nothings, "nothings");
	}
};

// The bytes of a ManyNothings with the given count of nothings.
std::vector<UInt8> StoredWithCount(SInt32 count)
{
	ManyNothings stored;
	stored.before = 7;
	std::vector<UInt8> bytes = WriteToBytes(stored);
	std::memcpy(bytes.data() + 4, &count, 4);
	return bytes;
}

// Reads bytes into a ManyNothings, streamed or by name against its own tree.
// True when the read did not fail.
bool Read(bool safely, std::vector<UInt8>& bytes, ManyNothings& read)
{
	if (!safely)
		return !ReadFromBytes<false>(read, bytes).failed;
	ManyNothings layout;
	const TypeTree tree = BuildTypeTree(layout);
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), tree, 0);
	reader.TransferWithTypeString(read, "Base", ManyNothings::GetTypeString(), 0);
	const bool failed = reader.GetCache().IsOutOfBounds();
	reader.CacheEnd();
	return !failed;
}

class ElementCountTest : public LogCaptureTest, public ::testing::WithParamInterface<bool>
{
};

// Elements that store nothing are not bounded by the bytes left: valid data
// with more of them than bytes reads whole, in both readers. Damaged counts
// are still refused before anything is allocated.
TEST_P(ElementCountTest, ElementsThatStoreNothingAreNotCountedAgainstTheBytesLeft)
{
	const bool safely = GetParam();
	EXPECT_EQ(0, MinimumStoredByteSize<Nothing>());
	struct Case
	{
		SInt32 count;
		bool read;
	};
	const Case cases[] = {
		{ 0, true },
		{ 1, true },
		{ 1000, true },
		{ static_cast<SInt32>(kMaxStorelessElementCount), true },
		{ static_cast<SInt32>(kMaxStorelessElementCount) + 1, false },
		{ 0x7FFFFFFF, false },
		{ -1, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.count);
		m_Log.Clear();
		std::vector<UInt8> bytes = StoredWithCount(c.count);
		ManyNothings read;
		EXPECT_EQ(c.read, Read(safely, bytes, read));
		EXPECT_EQ(7, read.before);
		EXPECT_EQ(c.read ? static_cast<size_t>(c.count) : 0u, read.nothings.size());
		if (c.read)
			EXPECT_EQ(0u, m_Log.Count()) << m_Log.Messages()[0];
		else
			EXPECT_TRUE(m_Log.Contains("Invalid array size " + std::to_string(c.count))) << (m_Log.Count() != 0 ? m_Log.Messages()[0] : "");
	}
}

INSTANTIATE_TEST_SUITE_P(Readers, ElementCountTest, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool>& info) { return info.param ? std::string("Safe") : std::string("Streamed"); });

TEST(ElementCount, TheRule)
{
	// Stored bytes bound the count; elements that store nothing are bounded
	// by count and memory.
	EXPECT_TRUE(IsElementCountValid(10, 4, 4, 40));
	EXPECT_FALSE(IsElementCountValid(11, 4, 4, 40));
	EXPECT_FALSE(IsElementCountValid(-1, 4, 4, 40));
	EXPECT_TRUE(IsElementCountValid(0, 4, 4, 0));
	EXPECT_TRUE(IsElementCountValid(1000, 0, 1, 0));
	EXPECT_TRUE(IsElementCountValid(kMaxStorelessElementCount, 0, 64, 0));
	EXPECT_FALSE(IsElementCountValid(kMaxStorelessElementCount, 0, 65, 0));
	EXPECT_FALSE(IsElementCountValid(kMaxStorelessElementCount + 1, 0, 1, 0));
	EXPECT_FALSE(IsElementCountValid(-1, 0, 1, 0));
}
}
