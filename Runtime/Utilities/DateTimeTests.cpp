#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/DateTime.h"

namespace
{
// Records the fields in the order a transfer function sees them.
struct RecordingTransfer
{
	std::vector<std::string> names;
	std::vector<size_t> sizes;
	template<class T> void Transfer(T&, const char* name)
	{
		names.push_back(name);
		sizes.push_back(sizeof(T));
	}
};
}

TEST(DateTime, NewIsZeroAndTransfersThreeFieldsInOrder)
{
	DateTime time;
	EXPECT_EQ(time.highSeconds, 0);
	EXPECT_EQ(time.fraction, 0);
	EXPECT_EQ(time.lowSeconds, 0u);

	RecordingTransfer transfer;
	time.Transfer(transfer);
	EXPECT_EQ(transfer.names, (std::vector<std::string>{"highSeconds", "fraction", "lowSeconds"}));
	// lowSeconds is declared `unsigned long`: stored as a 4-byte "UInt32".
	EXPECT_EQ(transfer.sizes, (std::vector<size_t>{2, 2, sizeof(unsigned long)}));
	EXPECT_STREQ(DateTime::GetTypeString(), "DateTime");
}
