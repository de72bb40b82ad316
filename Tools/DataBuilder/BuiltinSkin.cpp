// The built-in GUI skin and its images.
//
// Every image is ARGB32 without mip maps, a nine-slice picture: a frame of
// `edge` pixels in the edge colour around a fill, so that the style's border
// of the same width keeps the frame sharp at any size. States of one control
// differ by fill colour (hover lighter, active darker and bluer, "on" green).
// The toggle images hold a 14 x 14 box in their upper left corner, the rest
// transparent, which a border of 14 left and top keeps at its size.
#include "Tools/DataBuilder/BuiltinSkin.h"

#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
// Selects how SkinPixel draws an image: kFramed fills the whole image, while the two toggle kinds
// draw only a 14 x 14 box and leave the rest transparent.
enum SkinImageKind
{
	kFramed,   // frame and fill over the whole image
	kCheckBox, // a framed 14 x 14 box in the upper left, the rest transparent
	kChecked,  // the box with a light mark in its middle
};

// One texture of the skin, looked up by its full name. The pixels come from SkinPixel, with no
// image file behind them.
struct SkinImage
{
	const char* name;
	int width;
	int height;
	// Width in pixels of the frame. It matches the border of the styles that use the image, such
	// as 4 for the button and 3 for the text field, so the frame stays sharp when stretched. For
	// toggles it is the frame of the 14-pixel box.
	int edge;
	ColorRGBAf fill;
	ColorRGBAf frame;
	SkinImageKind kind;
};

// The identifier of the engine's script assembly, which built-in scripts name.
const char* const kEngineAssembly = "Vorlan Engine Special";

// Edge colours. The plain frame is used for resting states, the lighter one for hover and active,
// and the blue one for focused text fields and the "on" window.
const ColorRGBAf kFrame(0.62F, 0.62F, 0.66F, 1.0F);
const ColorRGBAf kLightFrame(0.85F, 0.85F, 0.9F, 1.0F);
const ColorRGBAf kFocusFrame(0.35F, 0.6F, 1.0F, 1.0F);

// Each name here must match a row of the built-in resource table, because BuildBuiltinSkin finds
// the texture as "GameSkin/" + the style's state name + ".png". Width and height also fix some
// style sizes. The 15-pixel scrollbar track, for example, matches the scrollbar style's fixed
// height of 15.
const SkinImage kSkinImages[] = {
	{"GameSkin/box.png", 16, 16, 4, ColorRGBAf(0.18F, 0.18F, 0.2F, 0.85F), kFrame, kFramed},
	{"GameSkin/button.png", 16, 16, 4, ColorRGBAf(0.32F, 0.32F, 0.36F, 1.0F), kFrame, kFramed},
	{"GameSkin/button hover.png", 16, 16, 4, ColorRGBAf(0.45F, 0.45F, 0.5F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/button active.png", 16, 16, 4, ColorRGBAf(0.15F, 0.2F, 0.45F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/button on.png", 16, 16, 4, ColorRGBAf(0.2F, 0.5F, 0.25F, 1.0F), kFrame, kFramed},
	{"GameSkin/button on hover.png", 16, 16, 4, ColorRGBAf(0.3F, 0.65F, 0.35F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/toggle.png", 16, 16, 2, ColorRGBAf(0.15F, 0.15F, 0.18F, 1.0F), kFrame, kCheckBox},
	{"GameSkin/toggle hover.png", 16, 16, 2, ColorRGBAf(0.3F, 0.3F, 0.35F, 1.0F), kLightFrame, kCheckBox},
	{"GameSkin/toggle active.png", 16, 16, 2, ColorRGBAf(0.15F, 0.2F, 0.45F, 1.0F), kLightFrame, kCheckBox},
	{"GameSkin/toggle on.png", 16, 16, 2, ColorRGBAf(0.15F, 0.15F, 0.18F, 1.0F), kFrame, kChecked},
	{"GameSkin/toggle on hover.png", 16, 16, 2, ColorRGBAf(0.3F, 0.3F, 0.35F, 1.0F), kLightFrame, kChecked},
	{"GameSkin/toggle on active.png", 16, 16, 2, ColorRGBAf(0.15F, 0.2F, 0.45F, 1.0F), kLightFrame, kChecked},
	{"GameSkin/textfield.png", 16, 16, 3, ColorRGBAf(0.08F, 0.08F, 0.1F, 1.0F), kFrame, kFramed},
	{"GameSkin/textfield hover.png", 16, 16, 3, ColorRGBAf(0.12F, 0.12F, 0.15F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/textfield on.png", 16, 16, 3, ColorRGBAf(0.08F, 0.08F, 0.12F, 1.0F), kFocusFrame, kFramed},
	{"GameSkin/window.png", 32, 32, 8, ColorRGBAf(0.22F, 0.22F, 0.25F, 0.92F), kFrame, kFramed},
	{"GameSkin/window on.png", 32, 32, 8, ColorRGBAf(0.26F, 0.26F, 0.3F, 0.96F), kFocusFrame, kFramed},
	{"GameSkin/horizontalslider.png", 16, 12, 3, ColorRGBAf(0.1F, 0.1F, 0.12F, 1.0F), kFrame, kFramed},
	{"GameSkin/verticalslider.png", 12, 16, 3, ColorRGBAf(0.1F, 0.1F, 0.12F, 1.0F), kFrame, kFramed},
	{"GameSkin/slider thumb.png", 12, 12, 3, ColorRGBAf(0.55F, 0.55F, 0.6F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/slidert humb hover.png", 12, 12, 3, ColorRGBAf(0.7F, 0.7F, 0.75F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/slider thumb active.png", 12, 12, 3, ColorRGBAf(0.35F, 0.5F, 0.9F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/horizontal scrollbar.png", 16, 15, 4, ColorRGBAf(0.12F, 0.12F, 0.14F, 1.0F), kFrame, kFramed},
	{"GameSkin/horizontal scrollbar thumb.png", 16, 13, 4, ColorRGBAf(0.5F, 0.5F, 0.55F, 1.0F), kLightFrame, kFramed},
	{"GameSkin/vertical scrollbar.png", 15, 16, 4, ColorRGBAf(0.12F, 0.12F, 0.14F, 1.0F), kFrame, kFramed},
	{"GameSkin/vertical scrollbar thumb.png", 13, 16, 4, ColorRGBAf(0.5F, 0.5F, 0.55F, 1.0F), kLightFrame, kFramed},
};

// The pixel at (x, y), y counted from the bottom row.
ColorRGBAf SkinPixel(const SkinImage& image, int x, int y)
{
	// Turns y into a row counted from the top, so the toggle box sits in the upper left. In a
	// 16-pixel image, y = 15 gives top 0.
	const int top = image.height - 1 - y;
	if (image.kind != kFramed)
	{
		// For a toggle with edge 2, columns and rows 0 to 1 and 12 to 13 form the frame. Columns
		// 14 and 15 and the bottom two rows (top 14 and 15) are transparent.
		const int box = 14;
		if (x >= box || top >= box)
			return ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
		if (x < image.edge || top < image.edge || x >= box - image.edge || top >= box - image.edge)
			return image.frame;
		// The checked mark is the 6 x 6 square at x and top 4 to 9, drawn inside the box's fill.
		if (image.kind == kChecked && x >= 4 && x < 10 && top >= 4 && top < 10)
			return ColorRGBAf(0.9F, 0.95F, 0.9F, 1.0F);
		return image.fill;
	}
	// For a 16-pixel button with edge 4, x = 0 falls on the darker outer line, x = 1 to 3 on the
	// frame and x = 4 to 11 on the fill. The same bands apply to rows, counted from the top. Only
	// kFramed images get the darker outer line.
	if (x < image.edge || top < image.edge || x >= image.width - image.edge || top >= image.height - image.edge)
	{
		// A one-pixel outer line a little darker than the frame.
		const bool outer = x == 0 || top == 0 || x == image.width - 1 || top == image.height - 1;
		// The outer line scales RGB by 0.6 and keeps the frame's alpha.
		return outer ? ColorRGBAf(image.frame.r * 0.6F, image.frame.g * 0.6F, image.frame.b * 0.6F, image.frame.a) : image.frame;
	}
	return image.fill;
}

// Left, right, top and bottom in pixels. SetOffsets writes them to a RectOffset-like field as
// m_Left, m_Right, m_Top and m_Bottom.
struct Offsets
{
	int left, right, top, bottom;
};

const ColorRGBAf kText(0.92F, 0.92F, 0.92F, 1.0F);
const ColorRGBAf kBrightText(1.0F, 1.0F, 1.0F, 1.0F);
const ColorRGBAf kDimText(0.78F, 0.78F, 0.8F, 1.0F);

// One built-in style: its field in the skin, its images per state (null:
// none), its offsets and layout values.
struct SkinStyle
{
	// The skin's field name, such as "m_Button". Dropping the "m_" and lowercasing it also gives
	// the style's m_Name.
	const char* field;
	// Short image names. BuildBuiltinSkin expands them to "GameSkin/<name>.png", and a null leaves
	// that state without a background.
	const char* normal;
	const char* hover;
	const char* active;
	const char* focused;
	const char* onNormal;
	const char* onHover;
	const char* onActive;
	Offsets border;
	Offsets padding;
	Offsets margin;
	// Written to m_Alignment as it stands.
	int alignment;
	bool wordWrap;
	// A zero is written as it stands, like every other value here.
	float fixedWidth;
	float fixedHeight;
	bool stretchWidth;
	ColorRGBAf text;
};

const Offsets kNone = {0, 0, 0, 0};
const Offsets kFour = {4, 4, 4, 4};

// Twenty styles, walked in order by BuildBuiltinSkin. The toggle's border of 14 left and top keeps
// its box at size, and its left padding of 18 puts the text 4 pixels right of the box. The
// window's top padding of 18 leaves room above its content. Thumbs and scrollbar buttons set fixed
// sizes that match their images, with stretchWidth off.
const SkinStyle kSkinStyles[] = {
	{"m_Box", "box", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, {4, 4, 4, 4}, kFour, 1, false, 0, 0, true, kDimText},
	{"m_Button", "button", "button hover", "button active", nullptr, "button on", "button on hover", "button active", {4, 4, 4, 4}, {6, 6, 3, 3}, kFour, 4, false,
		0, 0, true, kText},
	{"m_Toggle", "toggle", "toggle hover", "toggle active", nullptr, "toggle on", "toggle on hover", "toggle on active", {14, 0, 14, 0}, {18, 0, 0, 0}, kFour, 0,
		false, 0, 0, true, kText},
	{"m_Label", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kNone, {3, 3, 3, 3}, kFour, 0, true, 0, 0, true, kBrightText},
	{"m_TextField", "textfield", "textfield hover", nullptr, "textfield on", "textfield on", nullptr, nullptr, {3, 3, 3, 3}, {3, 3, 3, 3}, kFour, 0, false, 0, 0,
		true, kBrightText},
	{"m_TextArea", "textfield", "textfield hover", nullptr, "textfield on", "textfield on", nullptr, nullptr, {3, 3, 3, 3}, {3, 3, 3, 3}, kFour, 0, true, 0, 0,
		true, kBrightText},
	{"m_Window", "window", nullptr, nullptr, nullptr, "window on", nullptr, nullptr, {8, 8, 8, 8}, {8, 8, 18, 8}, kNone, 1, false, 0, 0, true, kText},
	{"m_HorizontalSlider", "horizontalslider", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {3, 3, 3, 3}, kNone, kFour, 0, false, 0, 12, true, kText},
	{"m_HorizontalSliderThumb", "slider thumb", "slidert humb hover", "slider thumb active", nullptr, nullptr, nullptr, nullptr, {3, 3, 3, 3}, kNone, kNone, 0,
		false, 12, 12, false, kText},
	{"m_VerticalSlider", "verticalslider", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {3, 3, 3, 3}, kNone, kFour, 0, false, 12, 0, false, kText},
	{"m_VerticalSliderThumb", "slider thumb", "slidert humb hover", "slider thumb active", nullptr, nullptr, nullptr, nullptr, {3, 3, 3, 3}, kNone, kNone, 0,
		false, 12, 12, false, kText},
	{"m_HorizontalScrollbar", "horizontal scrollbar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kFour, 0, false, 0, 15, true,
		kText},
	{"m_HorizontalScrollbarThumb", "horizontal scrollbar thumb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 0,
		13, true, kText},
	{"m_HorizontalScrollbarLeftButton", "button", "button hover", "button active", nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 15,
		15, false, kText},
	{"m_HorizontalScrollbarRightButton", "button", "button hover", "button active", nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 15,
		15, false, kText},
	{"m_VerticalScrollbar", "vertical scrollbar", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kFour, 0, false, 15, 0, false,
		kText},
	{"m_VerticalScrollbarThumb", "vertical scrollbar thumb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 13, 0,
		false, kText},
	{"m_VerticalScrollbarUpButton", "button", "button hover", "button active", nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 15, 15,
		false, kText},
	{"m_VerticalScrollbarDownButton", "button", "button hover", "button active", nullptr, nullptr, nullptr, nullptr, {4, 4, 4, 4}, kNone, kNone, 0, false, 15,
		15, false, kText},
	{"m_ScrollView", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kNone, kNone, kNone, 0, false, 0, 0, true, kText},
};

// Writes the four sides under path, stopping at the first field that fails, and reports whether
// all four were set.
bool SetOffsets(Vorlan::Component& skin, const std::string& path, const Offsets& offsets)
{
	return Content::SetScriptField(skin, path + ".m_Left", offsets.left) && Content::SetScriptField(skin, path + ".m_Right", offsets.right)
		&& Content::SetScriptField(skin, path + ".m_Top", offsets.top) && Content::SetScriptField(skin, path + ".m_Bottom", offsets.bottom);
}
}

// Looks up the name among kSkinImages, with the match exact and case-sensitive. It returns false
// before touching the texture for an unknown name, and false if InitTexture refuses the size.
bool MakeSkinTextureImage(Texture2D& texture, const std::string& lookupName)
{
	for (const SkinImage& image : kSkinImages)
	{
		if (lookupName != image.name)
			continue;
		if (!texture.InitTexture(image.width, image.height, kTexFormatARGB32, 0, 1))
			return false;
		// Pixels are stored row by row starting with the bottom row (y = 0), which is why
		// SkinPixel flips y.
		std::vector<ColorRGBAf> pixels(static_cast<size_t>(image.width) * image.height);
		for (int y = 0; y < image.height; y++)
		{
			for (int x = 0; x < image.width; x++)
				pixels[static_cast<size_t>(y) * image.width + x] = SkinPixel(image, x, y);
		}
		texture.SetPixels(0, 0, image.width, image.height, static_cast<int>(pixels.size()), pixels.data(), 0);
		// Clamping keeps bilinear samples at the border from blending in the opposite edge, which
		// would blur the nine-slice frame.
		texture.SetWrapMode(kTexWrapClamp);
		texture.UpdateImageData();
		return true;
	}
	return false;
}

namespace
{
// The object the file stores for the built-in row of that name and class;
// null when it holds none.
Object* StoredRow(const ContentFile& resources, const std::string& name, int classID)
{
	// The first row whose name matches and whose class name resolves to classID decides the
	// result. If the file does not store that row's fileID, the result is null even when a later
	// row also matches.
	for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
	{
		if (name != row.name || Object::StringToClassID(row.className) != classID)
			continue;
		// GetObjects maps file IDs to instance IDs, which IDToPointer resolves.
		const std::map<int, int>::const_iterator stored = resources.GetObjects().find(row.fileID);
		return stored != resources.GetObjects().end() ? Object::IDToPointer(stored->second) : nullptr;
	}
	return nullptr;
}

// The file ID of the first row with that exact name, or 0 when no row has it.
int RowFileID(const char* name)
{
	for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
	{
		if (std::strcmp(row.name, name) == 0)
			return row.fileID;
	}
	return 0;
}
}

// Order matters here. Script assemblies are loaded before the MonoBehaviour is made so that it
// gets a managed instance. Every field is set before the skin is added to the file, so a failure
// leaves the file without a skin.
bool BuildBuiltinSkin(ContentFile& resources)
{
	ContentFile& file = resources;
	const int fileID = RowFileID("GameSkin/GameSkin.guiskin");
	// The font must already be stored in resources, or this pointer is null.
	Font* font = static_cast<Font*>(StoredRow(resources, "Arial Rounded Bold.ttf", ClassID::kFont));
	DataBuilder& builder = file.GetBuilder();
	if (!builder.LoadScriptAssemblies({}))
		return false;
	// The engine's built-in script asset, referred to at its fixed file ID of
	// this file: the engine registers its own there, so it is not stored.
	MonoScript* script = builder.Create<MonoScript>();
	script->Init("", 0, "GUISkin", kEngineAssembly, false);
	script->SetName("GUISkin");
	script->SetPathName("GUISkin");
	int scriptFileID = 0;
	// The last row naming GUISkin wins. If none does, scriptFileID stays 0.
	for (const BuiltinScriptRow& row : GetBuiltinScriptRows())
	{
		if (std::strcmp(row.className, "GUISkin") == 0)
			scriptFileID = row.fileID;
	}
	file.Refer(*script, scriptFileID);

	MonoBehaviour* skin = builder.Create<MonoBehaviour>();
	skin->SetScript(PPtr<MonoScript>(script));
	skin->SetName(Content::AssetName("GameSkin/GameSkin.guiskin"));
	// Without a managed instance there are no script fields to set, so this stops before any
	// SetScriptField.
	if (skin->GetInstance() == nullptr)
	{
		ErrorString("The built-in GUI skin has no managed instance: the engine's GUISkin class was not found");
		return false;
	}
	// From here each step is chained with &&, so once one field fails, the remaining
	// SetScriptField calls are skipped.
	bool set = Content::SetScriptField(*skin, "m_Font", font);
	for (const SkinStyle& style : kSkinStyles)
	{
		const std::string path = style.field;
		const char* const states[] = {style.normal, style.hover, style.active, style.focused, style.onNormal, style.onHover, style.onActive};
		const char* const stateFields[] = {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive"};
		for (int i = 0; i < 7; ++i)
		{
			if (states[i] == nullptr)
				continue;
			// The name "button hover", for example, becomes "GameSkin/button hover.png", looked up
			// as a Texture2D row of the resource file.
			Texture2D* texture = static_cast<Texture2D*>(StoredRow(resources, std::string("GameSkin/") + states[i] + ".png", ClassID::kTexture2D));
			set = set && Content::SetScriptField(*skin, path + "." + stateFields[i] + ".m_Background", texture);
		}
		// Every state in stateFields gets the style's text colour, including states with no
		// background.
		for (const char* stateField : stateFields)
			set = set && Content::SetScriptField(*skin, path + "." + stateField + ".m_TextColor", style.text);
		// m_OnFocused is not in stateFields, so it gets only the text colour and never a
		// background.
		set = set && Content::SetScriptField(*skin, path + ".m_OnFocused.m_TextColor", style.text);
		set = set && SetOffsets(*skin, path + ".m_Border", style.border) && SetOffsets(*skin, path + ".m_Padding", style.padding)
			&& SetOffsets(*skin, path + ".m_Margin", style.margin);
		// For "m_HorizontalSlider", skipping two characters and lowercasing gives
		// "horizontalslider".
		set = set && Content::SetScriptField(*skin, path + ".m_Name", ToLower(std::string(style.field + 2)));
		set = set && Content::SetScriptField(*skin, path + ".m_Alignment", style.alignment);
		set = set && Content::SetScriptField(*skin, path + ".m_WordWrap", style.wordWrap);
		set = set && Content::SetScriptField(*skin, path + ".m_FixedWidth", style.fixedWidth);
		set = set && Content::SetScriptField(*skin, path + ".m_FixedHeight", style.fixedHeight);
		set = set && Content::SetScriptField(*skin, path + ".m_StretchWidth", style.stretchWidth);
	}
	if (!set)
		return false;
	// The skin is stored at the fixed file ID of the "GameSkin/GameSkin.guiskin" row, while the
	// script was only referred to.
	file.Add(*skin, fileID);
	return true;
}
