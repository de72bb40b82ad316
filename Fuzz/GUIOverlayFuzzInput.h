#pragma once
// The input of the GUI overlay fuzz target: one options byte, then for the
// type-tree reader the stored type tree (serialized-file form of version 6),
// then the record's stored bytes (MakeStoredObjectInput).
enum GUIOverlayFuzzOptions
{
	kGUIOverlayFuzzSwap = 1 << 0, // the bytes are in the opposite byte order
	kGUIOverlayFuzzSafe = 1 << 1, // read by the type-tree reader
	kGUIOverlayFuzzKindShift = 2, // 0 a GUITexture, 1 a GUIText, 2 a GUILayer
	kGUIOverlayFuzzPlaceShift = 4, // the element's place and texture choice
};
