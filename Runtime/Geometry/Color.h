#pragma once
// The two colour types: ColorRGBAf (four floats, nominally 0..1) and
// ColorRGBA32 (four bytes r, g, b, a in that memory order). Both are stored
// under the type name "ColorRGBA".
#include <cstring>
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/Types.h"

class ColorRGBAf
{
public:
	float r;
	float g;
	float b;
	float a;

	ColorRGBAf() : r(0.0F), g(0.0F), b(0.0F), a(0.0F) {}
	ColorRGBAf(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(r, "r");
		transfer.Transfer(g, "g");
		transfer.Transfer(b, "b");
		transfer.Transfer(a, "a");
	}

	static const char* GetTypeString() { return "ColorRGBA"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};

class ColorRGBA32
{
public:
	UInt8 r;
	UInt8 g;
	UInt8 b;
	UInt8 a;

	ColorRGBA32() : r(0), g(0), b(0), a(0) {}
	ColorRGBA32(UInt8 inR, UInt8 inG, UInt8 inB, UInt8 inA) : r(inR), g(inG), b(inB), a(inA) {}

	// Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
	void Set(const ColorRGBAf& c)
	{
		r = FastNormalizedToByte(c.r);
		g = FastNormalizedToByte(c.g);
		b = FastNormalizedToByte(c.b);
		a = FastNormalizedToByte(c.a);
	}

	// Each byte divided by 255 (a true division, so 255 gives exactly 1).
	operator ColorRGBAf() const
	{
		return ColorRGBAf(static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F,
			static_cast<float>(b) / 255.0F, static_cast<float>(a) / 255.0F);
	}

	// Stored as one 32-bit field holding the four bytes in memory order r, g,
	// b, a whatever the byte order of the file. A reader of a byte-swapped file
	// swaps the value it reads; swapping it back restores the stored bytes.
	// The field is declared `unsigned long`, the type stored as "UInt32".
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		UInt32 bytes;
		std::memcpy(&bytes, this, sizeof(bytes));
		unsigned long rgba = bytes;
		transfer.Transfer(rgba, "rgba");
		bytes = static_cast<UInt32>(rgba);
		if (transfer.IsReading() && transfer.ConvertEndianess())
			bytes = ((bytes & 0xFFu) << 24) | ((bytes & 0xFF00u) << 8) | ((bytes >> 8) & 0xFF00u) | (bytes >> 24);
		std::memcpy(this, &bytes, sizeof(bytes));
	}

	static const char* GetTypeString() { return "ColorRGBA"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};

static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is stored as exactly four bytes");
