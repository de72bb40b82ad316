#pragma once
// A libjpeg data source over bytes in memory. When the decoder asks for more
// data than the bytes hold, the source issues the library's premature-end
// warning (JWRN_JPEG_EOF) and supplies an end-of-image marker (0xFF 0xD9)
// instead, so a truncated file decodes as far as it goes and ends cleanly.
// The bytes are borrowed: they must outlive the decompression.
#include <stddef.h>
#include <stdio.h>

#include <jpeglib.h>

// Installs the source on the decompressor (allocated from its permanent pool
// on first use, reused by later calls) and points it at length bytes.
void jpeg_memory_src(j_decompress_ptr decompressor, const JOCTET* bytes, size_t length);
