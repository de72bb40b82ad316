#pragma once
// The input of the font and text-mesh fuzz target: one options byte, then
// for the type-tree reader the stored type tree (serialized-file form of
// version 6), then the object's stored bytes (MakeStoredObjectInput).
enum FontFuzzOptions
{
	kFontFuzzSwap = 1 << 0,     // the bytes are in the opposite byte order
	kFontFuzzSafe = 1 << 1,     // read by the type-tree reader
	kFontFuzzTextMesh = 1 << 2, // a text mesh, else a font
};
