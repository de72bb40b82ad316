#include "External/PVRTC/PVRTCDecompressor.h"

#include <algorithm>
#include <vector>

namespace pvrtc
{
namespace
{
const int kBlockHeight = 4;
const int kBlockBytes = 8;

// A block colour at the format's own precision: red, green and blue with 5
// bits, alpha with 4.
struct Colour
{
	int r = 0;
	int g = 0;
	int b = 0;
	int a = 0;
};

int BlockWidth(bool twoBitsPerPixel)
{
	return twoBitsPerPixel ? 8 : 4;
}

int MinimumWidth(bool twoBitsPerPixel)
{
	return twoBitsPerPixel ? 16 : 8;
}

const int kMinimumHeight = 8;

// Widens a channel of `bits` bits to 5 bits by repeating its top bits.
int To5Bits(int value, int bits)
{
	switch (bits)
	{
		case 3:
			return (value << 2) | (value >> 1);
		case 4:
			return (value << 1) | (value >> 3);
		default:
			return value;
	}
}

// Colour A: the low half of the colour word above the mode bit. Bit 15 set:
// opaque red 5, green 5, blue 4 bits; clear: alpha 3, red 4, green 4, blue 3.
Colour UnpackColourA(UInt32 word)
{
	const UInt32 v = word & 0xFFFFu;
	Colour c;
	if ((v & 0x8000u) != 0)
	{
		c.r = static_cast<int>((v >> 10) & 31u);
		c.g = static_cast<int>((v >> 5) & 31u);
		c.b = To5Bits(static_cast<int>((v >> 1) & 15u), 4);
		c.a = 15;
	}
	else
	{
		c.a = static_cast<int>((v >> 12) & 7u) << 1;
		c.r = To5Bits(static_cast<int>((v >> 8) & 15u), 4);
		c.g = To5Bits(static_cast<int>((v >> 4) & 15u), 4);
		c.b = To5Bits(static_cast<int>((v >> 1) & 7u), 3);
	}
	return c;
}

// Colour B: the high half. Bit 31 set: opaque red, green and blue 5 bits
// each; clear: alpha 3, red 4, green 4, blue 4 bits.
Colour UnpackColourB(UInt32 word)
{
	const UInt32 v = word >> 16;
	Colour c;
	if ((v & 0x8000u) != 0)
	{
		c.r = static_cast<int>((v >> 10) & 31u);
		c.g = static_cast<int>((v >> 5) & 31u);
		c.b = static_cast<int>(v & 31u);
		c.a = 15;
	}
	else
	{
		c.a = static_cast<int>((v >> 12) & 7u) << 1;
		c.r = To5Bits(static_cast<int>((v >> 8) & 15u), 4);
		c.g = To5Bits(static_cast<int>((v >> 4) & 15u), 4);
		c.b = To5Bits(static_cast<int>(v & 15u), 4);
	}
	return c;
}

UInt32 ReadWord(const UInt8* p)
{
	return static_cast<UInt32>(p[0]) | (static_cast<UInt32>(p[1]) << 8) | (static_cast<UInt32>(p[2]) << 16) | (static_cast<UInt32>(p[3]) << 24);
}

int Log2(int powerOfTwo)
{
	int log = 0;
	while ((1 << log) < powerOfTwo)
		log++;
	return log;
}

// The Morton position of block (x, y) among blocksX x blocksY blocks (both
// rounded up to powers of two): y and x bits interleaved up to the shorter
// side, then the rest of the longer side's coordinate.
int MortonIndex(int x, int y, int blocksX, int blocksY)
{
	const int shorter = std::min(blocksX, blocksY);
	int index = 0;
	int shift = 0;
	for (int bit = 1; bit < shorter; bit <<= 1, shift += 2)
	{
		if ((y & bit) != 0)
			index |= 1 << shift;
		if ((x & bit) != 0)
			index |= 1 << (shift + 1);
	}
	const int rest = (blocksX > blocksY ? x : y) >> Log2(shorter);
	return index | (rest << shift);
}

int Wrap(int value, int size, bool wraps)
{
	if (wraps)
	{
		value %= size;
		return value < 0 ? value + size : value;
	}
	return std::clamp(value, 0, size - 1);
}

// The modulation weights of the 4-bit format, in eighths of colour B: the
// standard set, and the set of the punch-through mode (whose value 2 also
// makes the pixel transparent).
const int kWeights[4] = { 0, 3, 5, 8 };
const int kPunchThroughWeights[4] = { 0, 4, 4, 8 };

const int kMissing = -1;

void Accumulate(int sum[4], const Colour& colour, int weight)
{
	sum[0] += colour.r * weight;
	sum[1] += colour.g * weight;
	sum[2] += colour.b * weight;
	sum[3] += colour.a * weight;
}

struct Decoder
{
	bool twoBit;
	bool wraps;
	int width;      // the decoded area, at least the format's minimum
	int height;
	int blocksX;
	int blocksY;
	std::vector<Colour> a;
	std::vector<Colour> b;
	std::vector<int> weight;      // per pixel, eighths of B; kMissing until filled
	std::vector<UInt8> punch;     // per pixel: 1 when transparent
	std::vector<UInt8> averaging; // per pixel: 0 both ways, 1 horizontal, 2 vertical

	void ReadBlocks(const UInt8* data, int dataSize)
	{
		const int blockWidth = BlockWidth(twoBit);
		const int availableBlocks = dataSize / kBlockBytes;
		const int mortonX = 1 << Log2(blocksX);
		const int mortonY = 1 << Log2(blocksY);
		for (int by = 0; by < blocksY; by++)
		{
			for (int bx = 0; bx < blocksX; bx++)
			{
				const int index = MortonIndex(bx, by, mortonX, mortonY);
				UInt32 modulation = 0;
				UInt32 colours = 0;
				if (index < availableBlocks)
				{
					modulation = ReadWord(data + static_cast<size_t>(index) * kBlockBytes);
					colours = ReadWord(data + static_cast<size_t>(index) * kBlockBytes + 4);
				}
				const size_t block = static_cast<size_t>(by) * blocksX + bx;
				a[block] = UnpackColourA(colours);
				b[block] = UnpackColourB(colours);
				const bool modeBit = (colours & 1u) != 0;
				const int x0 = bx * blockWidth;
				const int y0 = by * kBlockHeight;
				if (twoBit)
					ReadModulation2(modulation, modeBit, x0, y0);
				else
					ReadModulation4(modulation, modeBit, x0, y0);
			}
		}
	}

	size_t Pixel(int x, int y) const { return static_cast<size_t>(y) * width + x; }

	// 2 bits per pixel, row by row.
	void ReadModulation4(UInt32 modulation, bool punchThrough, int x0, int y0)
	{
		for (int y = 0; y < kBlockHeight; y++)
		{
			for (int x = 0; x < 4; x++)
			{
				const int value = static_cast<int>((modulation >> (2 * (y * 4 + x))) & 3u);
				const size_t p = Pixel(x0 + x, y0 + y);
				weight[p] = punchThrough ? kPunchThroughWeights[value] : kWeights[value];
				punch[p] = punchThrough && value == 2 ? 1 : 0;
			}
		}
	}

	// Without the mode bit, 1 bit per pixel selects A or B. With it, 2-bit
	// values are stored for the pixels whose x + y is even (row by row), and
	// the others are averaged from their stored neighbours: bit 0 clear, from
	// all four; set, from the vertical pair when bit 20 is set and from the
	// horizontal pair otherwise. A value whose low bit serves as a flag keeps
	// only its high bit (all A or all B).
	void ReadModulation2(UInt32 modulation, bool interpolated, int x0, int y0)
	{
		if (!interpolated)
		{
			for (int y = 0; y < kBlockHeight; y++)
			{
				for (int x = 0; x < 8; x++)
					weight[Pixel(x0 + x, y0 + y)] = ((modulation >> (y * 8 + x)) & 1u) != 0 ? 8 : 0;
			}
			return;
		}
		const bool fourWay = (modulation & 1u) == 0;
		const UInt8 direction = fourWay ? 0 : ((modulation >> 20) & 1u) != 0 ? 2 : 1;
		int stored = 0;
		for (int y = 0; y < kBlockHeight; y++)
		{
			for (int x = 0; x < 8; x++)
			{
				const size_t p = Pixel(x0 + x, y0 + y);
				if (((x + y) & 1) != 0)
				{
					weight[p] = kMissing;
					averaging[p] = direction;
					continue;
				}
				int value = static_cast<int>((modulation >> (2 * stored)) & 3u);
				const bool isFlag = stored == 0 || (stored == 10 && !fourWay);
				if (isFlag)
					value = (value & 2) != 0 ? 3 : 0;
				weight[p] = kWeights[value];
				stored++;
			}
		}
	}

	int WeightAt(int x, int y) const
	{
		const int value = weight[Pixel(Wrap(x, width, wraps), Wrap(y, height, wraps))];
		return value == kMissing ? 0 : value;
	}

	// Fills the pixels of interpolated 2-bit blocks from their neighbours,
	// which are always stored values (their x + y is even).
	void FillMissingWeights()
	{
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const size_t p = Pixel(x, y);
				if (weight[p] != kMissing)
					continue;
				const int left = WeightAt(x - 1, y);
				const int right = WeightAt(x + 1, y);
				const int down = WeightAt(x, y - 1);
				const int up = WeightAt(x, y + 1);
				switch (averaging[p])
				{
					case 1:
						weight[p] = (left + right + 1) / 2;
						break;
					case 2:
						weight[p] = (down + up + 1) / 2;
						break;
					default:
						weight[p] = (left + right + down + up + 2) / 4;
						break;
				}
			}
		}
	}

	const Colour& BlockColour(const std::vector<Colour>& image, int bx, int by) const
	{
		return image[static_cast<size_t>(Wrap(by, blocksY, wraps)) * blocksX + Wrap(bx, blocksX, wraps)];
	}

	// The pixel's colours A and B upscaled: the four block colours around
	// it weighted by distance, each block's colour at the block's centre.
	// The sums carry the weights' scale (16 for 4-bit, 32 for 2-bit).
	void Upscale(int x, int y, int sumA[4], int sumB[4]) const
	{
		const int blockWidth = BlockWidth(twoBit);
		const int u = x - blockWidth / 2;
		const int v = y - kBlockHeight / 2;
		const int bx = u >= 0 ? u / blockWidth : -((-u + blockWidth - 1) / blockWidth);
		const int by = v >= 0 ? v / kBlockHeight : -((-v + kBlockHeight - 1) / kBlockHeight);
		const int fx = u - bx * blockWidth;
		const int fy = v - by * kBlockHeight;
		const int wx[2] = { blockWidth - fx, fx };
		const int wy[2] = { kBlockHeight - fy, fy };
		for (int c = 0; c < 4; c++)
			sumA[c] = sumB[c] = 0;
		for (int j = 0; j < 2; j++)
		{
			for (int i = 0; i < 2; i++)
			{
				const int w = wx[i] * wy[j];
				if (w == 0)
					continue;
				const Colour& ca = BlockColour(a, bx + i, by + j);
				const Colour& cb = BlockColour(b, bx + i, by + j);
				Accumulate(sumA, ca, w);
				Accumulate(sumB, cb, w);
			}
		}
	}

	void Write(int outWidth, int outHeight, UInt8* destination, int destinationPitch) const
	{
		// The blend of the upscaled sums by eighths carries the scale 16 x 8
		// (4-bit) or 32 x 8 (2-bit) over the 5-bit colour and 4-bit alpha
		// ranges. Widened to bytes as the format widens its channels, by
		// repeating the top bits: 8.25 v for 5 bits, 17 v for 4, rounded
		// down, so whole values give exactly the repeated bits.
		const int scale = (twoBit ? 32 : 16) * 8;
		for (int y = 0; y < outHeight; y++)
		{
			UInt8* out = destination + static_cast<size_t>(y) * destinationPitch * 4;
			for (int x = 0; x < outWidth; x++, out += 4)
			{
				int sumA[4];
				int sumB[4];
				Upscale(x, y, sumA, sumB);
				const size_t p = Pixel(x, y);
				const int w = weight[p];
				for (int c = 0; c < 4; c++)
				{
					const int blended = sumA[c] * (8 - w) + sumB[c] * w;
					out[c] = static_cast<UInt8>(c == 3 ? blended * 17 / scale : blended * 33 / (scale * 4));
				}
				if (punch[p] != 0)
					out[3] = 0;
			}
		}
	}
};
}

int CompressedSize(int width, int height, bool twoBitsPerPixel)
{
	if (twoBitsPerPixel)
		return (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
	return (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
}

void Decompress(const UInt8* data, bool twoBitsPerPixel, int width, int height, bool wraps, UInt8* destination, int destinationPitch)
{
	if (data == nullptr || destination == nullptr || width <= 0 || height <= 0)
		return;
	Decoder decoder;
	decoder.twoBit = twoBitsPerPixel;
	decoder.wraps = wraps;
	const int blockWidth = BlockWidth(twoBitsPerPixel);
	decoder.blocksX = (std::max(width, MinimumWidth(twoBitsPerPixel)) + blockWidth - 1) / blockWidth;
	decoder.blocksY = (std::max(height, kMinimumHeight) + kBlockHeight - 1) / kBlockHeight;
	decoder.width = decoder.blocksX * blockWidth;
	decoder.height = decoder.blocksY * kBlockHeight;
	const size_t blocks = static_cast<size_t>(decoder.blocksX) * decoder.blocksY;
	const size_t pixels = static_cast<size_t>(decoder.width) * decoder.height;
	decoder.a.resize(blocks);
	decoder.b.resize(blocks);
	decoder.weight.assign(pixels, 0);
	decoder.punch.assign(pixels, 0);
	decoder.averaging.assign(pixels, 0);

	decoder.ReadBlocks(data, CompressedSize(width, height, twoBitsPerPixel));
	if (twoBitsPerPixel)
		decoder.FillMissingWeights();
	decoder.Write(width, height, destination, destinationPitch);
}
}
