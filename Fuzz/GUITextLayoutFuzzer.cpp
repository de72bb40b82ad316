// Feeds arbitrary UTF-16 text (unpaired surrogates, line feeds and tabs
// included), a wrap width, a tab size and an anchor, in a font read from
// stored bytes, through the GUI's text layout cache, then maps every cursor
// index to a position and points all over the layout back to indices, and
// draws the layout over a GL that does nothing. Every index a mapping
// returns must lie in the text, and a layout asked for again must be the
// cached one. The input's form: GUITextLayoutFuzzInput.h.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fuzz/GUITextLayoutFuzzInput.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"

namespace
{
void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		return true;
	}();
	(void)initialized;
}

void Require(bool condition)
{
	if (!condition)
		std::abort();
}

float ReadFloat(const uint8_t* bytes)
{
	UInt32 bits = static_cast<UInt32>(bytes[0]) | static_cast<UInt32>(bytes[1]) << 8 | static_cast<UInt32>(bytes[2]) << 16 | static_cast<UInt32>(bytes[3]) << 24;
	float value = 0.0F;
	std::memcpy(&value, &bits, 4);
	return value;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 13 || size > 1 << 18)
		return 0;
	const int anchor = data[0];
	const float wrapWidth = ReadFloat(data + 1);
	const float tabSize = ReadFloat(data + 5);
	const size_t fontLength = static_cast<size_t>(data[9]) | static_cast<size_t>(data[10]) << 8 | static_cast<size_t>(data[11]) << 16 | static_cast<size_t>(data[12]) << 24;
	if (fontLength > size - 13)
		return 0;
	std::vector<UInt8> fontBytes(data + 13, data + 13 + fontLength);
	std::vector<UInt16> text((size - 13 - fontLength) / 2);
	for (size_t i = 0; i < text.size(); ++i)
		text[i] = static_cast<UInt16>(data[13 + fontLength + 2 * i] | data[13 + fontLength + 2 * i + 1] << 8);

	Font* font = static_cast<Font*>(Object::Produce(ClassID::kFont));
	StreamedReadObject(*font, fontBytes);
	font->AwakeFromLoad(kDidLoadFromDisk);

	const UTF16String string(text.data(), static_cast<int>(text.size()));
	TextMeshGenerator2* layout = TextMeshGenerator2::Get(string, font, anchor, wrapWidth, tabSize);
	Require(layout != nullptr);
	Require(TextMeshGenerator2::Get(string, font, anchor, wrapWidth, tabSize) == layout);
	const Rectf rect(3.0F, 5.0F, 200.0F, 100.0F);
	const int laidOut = static_cast<int>(layout->GetCursorPositions().size()) - 1;
	for (int index = -1; index <= static_cast<int>(text.size()) + 1; ++index)
		layout->GetCursorPosition(rect, index);
	const Rectf& block = layout->GetRect();
	for (int step = 0; step <= 16; ++step)
	{
		const float t = static_cast<float>(step) / 16.0F;
		const Vector2f point(rect.x + block.x - 10.0F + (block.width + 20.0F) * t, rect.y - 10.0F + (block.height + 20.0F) * (1.0F - t));
		const int index = layout->GetCursorIndexAtPosition(rect, point);
		Require(index >= 0 && index <= laidOut);
	}
	layout->RenderRaw();
	TextMeshGenerator2::Flush();
	DestroyObject(font);
	return 0;
}
