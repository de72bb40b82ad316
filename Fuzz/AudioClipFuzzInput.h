#pragma once
// The input of the AudioClip fuzz target: one options byte, then three
// stored records, each but the last after its byte count (32-bit,
// little-endian): a clip, an audio source and an audio listener. A count
// that runs past the input takes the rest.
//   options bit 0   the records are in the opposite byte order
//   options bit 1   read by the type-tree reader (against each class's own
//                   type tree) instead of the streamed reader
//   options bit 2   the clip loops while it plays
#include <vector>

#include "Runtime/Utilities/Types.h"

enum AudioClipFuzzOptions
{
	kAudioClipFuzzSwapped = 1 << 0,
	kAudioClipFuzzTypeTreeReader = 1 << 1,
	kAudioClipFuzzLoop = 1 << 2,
};

struct AudioClipFuzzRecords
{
	std::vector<UInt8> clip;
	std::vector<UInt8> source;
	std::vector<UInt8> listener;
};

inline std::vector<UInt8> MakeAudioClipFuzzInput(int options, const AudioClipFuzzRecords& records)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options));
	for (const std::vector<UInt8>* record : { &records.clip, &records.source })
	{
		const UInt32 count = static_cast<UInt32>(record->size());
		for (int shift = 0; shift < 32; shift += 8)
			input.push_back(static_cast<UInt8>(count >> shift));
		input.insert(input.end(), record->begin(), record->end());
	}
	input.insert(input.end(), records.listener.begin(), records.listener.end());
	return input;
}

// The records of an input after its options byte.
inline AudioClipFuzzRecords SplitAudioClipFuzzInput(const UInt8* data, size_t size)
{
	AudioClipFuzzRecords records;
	size_t at = 0;
	for (std::vector<UInt8>* record : { &records.clip, &records.source })
	{
		UInt32 count = 0;
		for (int i = 0; i < 4 && at < size; ++i, ++at)
			count |= static_cast<UInt32>(data[at]) << (8 * i);
		const size_t take = count < size - at ? count : size - at;
		record->assign(data + at, data + at + take);
		at += take;
	}
	records.listener.assign(data + at, data + size);
	return records;
}
