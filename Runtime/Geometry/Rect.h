#pragma once
// Rectf: an axis-aligned float rectangle given by its corner (x, y) and its
// size. A default rectangle is all zeros.
#include <algorithm>

class Rectf
{
public:
	float x;
	float y;
	float width;
	float height;

	Rectf() : x(0.0F), y(0.0F), width(0.0F), height(0.0F) {}
	Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

	// Shrinks this rectangle to its intersection with bounds. When the two do
	// not overlap, the width or height becomes 0, never negative.
	void Clamp(const Rectf& bounds)
	{
		const float oldRight = x + width;
		const float oldTop = y + height;
		x = std::max(x, bounds.x);
		y = std::max(y, bounds.y);
		width = std::max(std::min(oldRight, bounds.x + bounds.width) - x, 0.0F);
		height = std::max(std::min(oldTop, bounds.y + bounds.height) - y, 0.0F);
	}

	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.SetVersion(2);
		transfer.Transfer(x, "x");
		transfer.Transfer(y, "y");
		transfer.Transfer(width, "width");
		transfer.Transfer(height, "height");
	}

	static const char* GetTypeString() { return "Rectf"; }
	static bool IsBlockReadable() { return true; }
	static bool CanHoldReferences() { return false; }
};
