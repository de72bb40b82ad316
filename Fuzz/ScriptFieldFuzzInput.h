#pragma once
// The input of the script-field fuzz target: one options byte, then (with
// kScriptFieldFuzzStoredTree) a type tree in the stored form of file version
// kScriptFieldFuzzTreeVersion, then a script component's stored bytes
// (references stored as instance IDs).
//   options bits 0-1   the reader: kScriptFieldFuzzSafe (against the given
//                      tree, or the script's own), kScriptFieldFuzzStreamed,
//                      kScriptFieldFuzzStreamedSwapped, kScriptFieldFuzzSafeSwapped
//   options bit 2      a stored tree precedes the bytes
//   options bits 4-7   the script of the component that reads the bytes, an
//                      index into kScriptFieldFuzzScripts (modulo its size)
//
// The target holds a script asset for each script and a game object with a
// transform at fixed instance IDs, so that the stored script reference and
// the stored references of the fields can name them (or anything else).
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Types.h"

enum ScriptFieldFuzzOptions
{
	kScriptFieldFuzzSafe = 0,
	kScriptFieldFuzzStreamed = 1,
	kScriptFieldFuzzStreamedSwapped = 2,
	kScriptFieldFuzzSafeSwapped = 3,
	kScriptFieldFuzzStoredTree = 1 << 2,
	kScriptFieldFuzzScriptShift = 4,
};

inline constexpr int kScriptFieldFuzzTreeVersion = 6;

// Script classes of the test assembly (Managed/Tests/Fixtures/
// ScriptFieldScripts.cs), then the engine's built-in GUISkin, whose stored
// styles the target also draws.
inline constexpr const char* kScriptFieldFuzzScripts[] = {
	"FieldKinds", "FieldArrayLayout", "FieldTreeScript", "FieldCycleScript", "FieldDerived", "FieldVersionTwo", "FieldLinkScript", "FieldThrowingScript",
	"GUISkin",
};
inline constexpr int kScriptFieldFuzzSkinScript = 8;
inline constexpr int kScriptFieldFuzzScriptCount = static_cast<int>(sizeof(kScriptFieldFuzzScripts) / sizeof(kScriptFieldFuzzScripts[0]));

// Script i has instance ID kScriptFieldFuzzScriptID + 2 i.
inline constexpr int kScriptFieldFuzzScriptID = 3000000;
inline constexpr int kScriptFieldFuzzGameObjectID = 3000100;
inline constexpr int kScriptFieldFuzzTransformID = 3000102;

inline int ScriptFieldFuzzScriptID(int index)
{
	return kScriptFieldFuzzScriptID + 2 * index;
}

// The script assets (listed by the manager, resolved against the test
// assembly) and the game object with its transform, at their fixed IDs;
// returned, every one, for their owner to keep or destroy.
inline std::vector<Object*> ProduceScriptFieldFuzzObjects(MonoManager& manager)
{
	std::vector<Object*> produced;
	for (int i = 0; i < kScriptFieldFuzzScriptCount; ++i)
	{
		MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID::kMonoScript, ScriptFieldFuzzScriptID(i)));
		script->Init("", 0, kScriptFieldFuzzScripts[i], i == kScriptFieldFuzzSkinScript ? "Vorlan Engine Special" : "VorlanTests.dll", false);
		script->SetName(kScriptFieldFuzzScripts[i]);
		manager.m_Scripts.insert(PPtr<MonoScript>(script));
		script->Rebuild(manager);
		produced.push_back(script);
	}
	Vorlan::GameObject* go = static_cast<Vorlan::GameObject*>(Object::Produce(ClassID::kGameObject, kScriptFieldFuzzGameObjectID));
	go->Reset();
	go->SetName("Fuzz Target");
	Transform* transform = static_cast<Transform*>(Object::Produce(ClassID::kTransform, kScriptFieldFuzzTransformID));
	transform->Reset();
	go->AddComponent(transform);
	produced.push_back(go);
	produced.push_back(transform);
	return produced;
}

inline std::vector<UInt8> MakeScriptFieldFuzzInput(int options, const TypeTree* storedTree, const std::vector<UInt8>& stored)
{
	std::vector<UInt8> input;
	input.push_back(static_cast<UInt8>(options | (storedTree != nullptr ? kScriptFieldFuzzStoredTree : 0)));
	if (storedTree != nullptr)
		WriteTypeTree(*storedTree, input, kScriptFieldFuzzTreeVersion);
	input.insert(input.end(), stored.begin(), stored.end());
	return input;
}
