/*
 * A libjpeg source manager that reads from a caller's memory buffer. All input is handed over at
 * install time, so the refill callback runs only when the bytes are used up. At that point it
 * feeds an end-of-image marker, and skips that run past the data do the same.
 */
#include "Runtime/Graphics/JpegMemorySource.h"

#include <jerror.h>

namespace
{
// pub must stay the first member, because decompressor->src is cast back to MemorySource.
struct MemorySource
{
	jpeg_source_mgr pub;
	// What the source hands the decoder once the bytes are used up.
	JOCTET endOfImage[2];
};

void InitSource(j_decompress_ptr)
{
}

void TermSource(j_decompress_ptr)
{
}

// Returning TRUE after a warning lets decoding go on with the marker instead of stopping with an
// error.
boolean FillInputBuffer(j_decompress_ptr decompressor)
{
	MemorySource* source = reinterpret_cast<MemorySource*>(decompressor->src);
	WARNMS(decompressor, JWRN_JPEG_EOF);
	source->endOfImage[0] = 0xFF;
	source->endOfImage[1] = JPEG_EOI;
	source->pub.next_input_byte = source->endOfImage;
	source->pub.bytes_in_buffer = 2;
	return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
	if (count <= 0)
		return;
	jpeg_source_mgr* source = decompressor->src;
	size_t remaining = static_cast<size_t>(count);
	// If the skip goes past the data, each refill supplies the 2 marker bytes again and counts
	// them toward the skip.
	while (remaining > source->bytes_in_buffer)
	{
		remaining -= source->bytes_in_buffer;
		FillInputBuffer(decompressor);
	}
	source->next_input_byte += remaining;
	source->bytes_in_buffer -= remaining;
}
}

void jpeg_memory_src(j_decompress_ptr decompressor, const JOCTET* bytes, size_t length)
{
	// Another kind of source in the slot may be smaller than this one.
	if (decompressor->src == nullptr || decompressor->src->init_source != InitSource)
	{
		// Allocating from the permanent pool ties the memory to the decompressor's lifetime, so
		// libjpeg frees it.
		decompressor->src = static_cast<jpeg_source_mgr*>(
			(*decompressor->mem->alloc_small)(reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(MemorySource)));
	}
	jpeg_source_mgr* source = decompressor->src;
	source->init_source = InitSource;
	source->fill_input_buffer = FillInputBuffer;
	source->skip_input_data = SkipInputData;
	// Restart-marker recovery uses libjpeg's default routine.
	source->resync_to_restart = jpeg_resync_to_restart;
	source->term_source = TermSource;
	source->next_input_byte = bytes;
	source->bytes_in_buffer = length;
}
