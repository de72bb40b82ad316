#pragma once
// PNG and JPEG bytes into textures, and images into PNG bytes and files, over
// libpng 1.6 and libjpeg (6b interface, libjpeg-turbo).
//
// Decoding writes image 0, mip level 0 of a Texture2D, resizing the texture
// when its size or format differ from the picture's: JPEG as RGB24, PNG as
// ARGB32. The first decoded row (the top of the picture) lands in the last
// row in memory, so the texture's bottom-row-first layout shows the picture
// upright; encoding writes the rows the other way round for the same reason.
// A picture the texture cannot take (a side above Texture2D::kMaxTextureSide)
// is refused before any row is written.
//
// Main thread only; every call owns its library structures and releases them
// on every exit.
#include <string>
#include <vector>

#include "Runtime/Utilities/Types.h"

class ImageReference;
class Texture2D;

// The 8 x 8 RGB24 picture (192 bytes, bottom row first) that stands for
// data that cannot be decoded: a red question mark on white.
extern const UInt8 kDummyErrorImage[8 * 8 * 3];

// Tries JPEG, then PNG; when both fail the texture becomes the 8 x 8 RGB24
// placeholder. Then the texture's mip levels and copies are rebuilt and it is
// uploaded. Always true.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length);

// True when the texture now holds the JPEG picture (RGB24). Only greyscale
// and three-component pictures are taken. The library's messages are logged:
// a fatal one as an error (the load fails), the first warning as a warning
// (a truncated file decodes as far as it goes).
bool LoadJpegIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length);

// True when the texture now holds the PNG picture (ARGB32): every colour type
// and bit depth, transparency chunks as alpha, 16-bit channels stripped to 8,
// interlaced files, and gamma corrected from the file's gamma chunk to a
// screen gamma of 2.0. Data that is not PNG (no signature) fails silently; a
// damaged or truncated PNG logs the library's message and fails.
bool LoadPngIntoTexture(Texture2D& texture, const UInt8* bytes, size_t length);

// Encodes the image as an 8-bit PNG (compression level 1): RGB24 and RGB565
// images as RGB, the other formats as RGBA. True when bytes (replaced) is
// not empty; false for an empty or float image and on encoding errors.
bool ConvertImageToPNGBuffer(const ImageReference& image, std::vector<UInt8>& bytes);

// Encodes the image into the file at path (made absolute first), written
// beside it and put in its place only when whole (OutputFile.h: only a
// regular file or nothing is replaced). False, with path left as it was and
// the reason in *error when given, when the encoding fails or the file
// cannot be written.
bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path, std::string* error = nullptr);
