#pragma once
// Test support for the image codecs: small PNG and JPEG files made with
// libpng and libjpeg themselves, so that every colour type, bit depth and
// chunk the decoder must handle has a fixture of a few bytes.
#include <stdio.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include "Runtime/Utilities/Types.h"

// A PNG to write: the rows as the file stores them (top row first, samples
// of bitDepth bits packed from the high bits of each byte, 16-bit samples
// big-endian).
struct TestPng
{
	int width = 0;
	int height = 0;
	int colorType = PNG_COLOR_TYPE_RGB;
	int bitDepth = 8;
	bool interlaced = false;
	std::vector<png_color> palette;        // PLTE
	std::vector<UInt8> paletteAlpha;       // tRNS of a palette image
	bool hasTransparentColor = false;      // tRNS of a grey or RGB image
	png_color_16 transparentColor = {};
	double gamma = 0.0;                    // gAMA when above 0
	std::vector<UInt8> rows;

	int RowBytes() const
	{
		const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
		return (width * channels * bitDepth + 7) / 8;
	}

	// Stores sample value v (bitDepth bits) as sample `index` of row y.
	void SetSample(int y, int index, unsigned v)
	{
		EXPECT_LT(v, 1u << bitDepth) << "a sample wider than the bit depth";
		if (rows.empty())
			rows.assign(static_cast<size_t>(RowBytes()) * height, 0);
		UInt8* row = rows.data() + static_cast<size_t>(y) * RowBytes();
		if (bitDepth == 16)
		{
			row[index * 2] = static_cast<UInt8>(v >> 8);
			row[index * 2 + 1] = static_cast<UInt8>(v);
		}
		else if (bitDepth == 8)
			row[index] = static_cast<UInt8>(v);
		else
		{
			const int bit = index * bitDepth;
			row[bit / 8] |= static_cast<UInt8>(v << (8 - bitDepth - bit % 8));
		}
	}
};

inline void WriteTestBytes(png_structp png, png_bytep data, png_size_t count)
{
	std::vector<UInt8>* out = static_cast<std::vector<UInt8>*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + count);
}

inline void FlushTestBytes(png_structp)
{
}

// The PNG file of the description; empty when libpng refuses it.
inline std::vector<UInt8> WriteTestPng(const TestPng& description)
{
	std::vector<UInt8> out;
	std::vector<png_bytep> rows(description.height);
	for (int y = 0; y < description.height; y++)
		rows[y] = const_cast<png_bytep>(description.rows.data()) + static_cast<size_t>(y) * description.RowBytes();
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	if (setjmp(png_jmpbuf(png)) != 0)
	{
		png_destroy_write_struct(&png, &info);
		return {};
	}
	png_set_write_fn(png, &out, WriteTestBytes, FlushTestBytes);
	png_set_IHDR(png, info, description.width, description.height, description.bitDepth, description.colorType,
		description.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if (!description.palette.empty())
		png_set_PLTE(png, info, description.palette.data(), static_cast<int>(description.palette.size()));
	if (!description.paletteAlpha.empty())
		png_set_tRNS(png, info, description.paletteAlpha.data(), static_cast<int>(description.paletteAlpha.size()), nullptr);
	if (description.hasTransparentColor)
		png_set_tRNS(png, info, nullptr, 0, &description.transparentColor);
	if (description.gamma > 0.0)
		png_set_gAMA(png, info, description.gamma);
	png_write_info(png, info);
	png_write_image(png, rows.data());
	png_write_end(png, info);
	png_destroy_write_struct(&png, &info);
	return out;
}

// A JPEG file of width x height pixels of `components` bytes each (top row
// first) in the colour space: JCS_RGB (3), JCS_GRAYSCALE (1) or JCS_CMYK (4);
// configure, when given, changes the compressor's settings after the
// defaults (progression, restart intervals).
inline std::vector<UInt8> WriteTestJpeg(int width, int height, int components, J_COLOR_SPACE space, const std::vector<UInt8>& pixels, int quality = 100,
	void (*configure)(jpeg_compress_struct&) = nullptr)
{
	jpeg_compress_struct compressor;
	jpeg_error_mgr errors;
	compressor.err = jpeg_std_error(&errors);
	jpeg_create_compress(&compressor);
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&compressor, &buffer, &size);
	compressor.image_width = static_cast<JDIMENSION>(width);
	compressor.image_height = static_cast<JDIMENSION>(height);
	compressor.input_components = components;
	compressor.in_color_space = space;
	jpeg_set_defaults(&compressor);
	jpeg_set_quality(&compressor, quality, TRUE);
	if (configure != nullptr)
		configure(compressor);
	jpeg_start_compress(&compressor, TRUE);
	while (compressor.next_scanline < compressor.image_height)
	{
		JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(compressor.next_scanline) * width * components);
		jpeg_write_scanlines(&compressor, &row, 1);
	}
	jpeg_finish_compress(&compressor);
	std::vector<UInt8> out(buffer, buffer + size);
	jpeg_destroy_compress(&compressor);
	free(buffer);
	return out;
}
