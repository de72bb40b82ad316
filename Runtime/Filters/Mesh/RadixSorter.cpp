#include "Runtime/Filters/Mesh/RadixSorter.h"

#include <cstdlib>
#include <cstring>
#include <utility>

RadixSorter::RadixSorter()
	: m_Capacity(0)
	, m_PreviousCount(0)
	, m_Ranks(nullptr)
	, m_Ranks2(nullptr)
{
}

RadixSorter::~RadixSorter()
{
	std::free(m_Ranks);
	std::free(m_Ranks2);
}

bool RadixSorter::Resize(UInt32 count)
{
	std::free(m_Ranks);
	std::free(m_Ranks2);
	m_Ranks = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * count));
	m_Ranks2 = static_cast<UInt32*>(std::malloc(sizeof(UInt32) * count));
	if (m_Ranks == nullptr || m_Ranks2 == nullptr)
	{
		std::free(m_Ranks);
		std::free(m_Ranks2);
		m_Ranks = m_Ranks2 = nullptr;
		m_Capacity = 0;
		return false;
	}
	m_Capacity = count;
	return true;
}

RadixSorter& RadixSorter::Sort(const UInt32* input, UInt32 count, bool signedValues)
{
	// Ranks left by a sort of another length would index past this input:
	// they are only reused for the same length.
	if (m_Capacity < count || m_Ranks == nullptr)
	{
		if (!Resize(count > 0 ? count : 1))
		{
			m_PreviousCount = 0;
			return *this;
		}
		for (UInt32 i = 0; i < count; ++i)
			m_Ranks[i] = i;
	}
	else if (m_PreviousCount != count)
	{
		for (UInt32 i = 0; i < count; ++i)
			m_Ranks[i] = i;
	}
	m_PreviousCount = count;
	if (count == 0)
		return *this;

	// Count every byte of every key and check on the way whether the keys,
	// read in the current rank order, are already ascending.
	std::memset(m_Histogram, 0, sizeof(m_Histogram));
	UInt32* h0 = m_Histogram;
	UInt32* h1 = m_Histogram + 256;
	UInt32* h2 = m_Histogram + 512;
	UInt32* h3 = m_Histogram + 768;
	bool alreadySorted = true;
	if (signedValues)
	{
		SInt32 previous = static_cast<SInt32>(input[m_Ranks[0]]);
		for (UInt32 i = 0; i < count; ++i)
		{
			const UInt32 value = input[m_Ranks[i]];
			const SInt32 signedValue = static_cast<SInt32>(value);
			if (signedValue < previous)
				alreadySorted = false;
			previous = signedValue;
			h0[value & 0xFF]++;
			h1[(value >> 8) & 0xFF]++;
			h2[(value >> 16) & 0xFF]++;
			h3[value >> 24]++;
		}
	}
	else
	{
		UInt32 previous = input[m_Ranks[0]];
		for (UInt32 i = 0; i < count; ++i)
		{
			const UInt32 value = input[m_Ranks[i]];
			if (value < previous)
				alreadySorted = false;
			previous = value;
			h0[value & 0xFF]++;
			h1[(value >> 8) & 0xFF]++;
			h2[(value >> 16) & 0xFF]++;
			h3[value >> 24]++;
		}
	}
	if (alreadySorted)
		return *this;

	UInt32 negatives = 0;
	if (signedValues)
	{
		for (int b = 128; b < 256; ++b)
			negatives += h3[b];
	}

	for (int pass = 0; pass < 4; ++pass)
	{
		const UInt32* counts = m_Histogram + pass * 256;
		const int shift = pass * 8;
		// Every key has the same byte here: the pass would not move anything.
		if (counts[(input[0] >> shift) & 0xFF] == count)
			continue;

		if (pass == 3 && signedValues)
		{
			// Negative keys (top byte 128 to 255) come first, in byte order.
			m_Offsets[0] = negatives;
			for (int b = 1; b < 128; ++b)
				m_Offsets[b] = m_Offsets[b - 1] + counts[b - 1];
			m_Offsets[128] = 0;
			for (int b = 129; b < 256; ++b)
				m_Offsets[b] = m_Offsets[b - 1] + counts[b - 1];
		}
		else
		{
			m_Offsets[0] = 0;
			for (int b = 1; b < 256; ++b)
				m_Offsets[b] = m_Offsets[b - 1] + counts[b - 1];
		}

		for (UInt32 i = 0; i < count; ++i)
		{
			const UInt32 rank = m_Ranks[i];
			m_Ranks2[m_Offsets[(input[rank] >> shift) & 0xFF]++] = rank;
		}
		std::swap(m_Ranks, m_Ranks2);
	}
	return *this;
}
