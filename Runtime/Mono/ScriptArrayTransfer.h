#pragma once
// One-dimensional array fields of script instances, as the field walk
// (ScriptFieldTransfer.h) hands them over. A managed array is never
// transferred in place: each transfer function gets a copy in an engine
// vector of the engine element type and the result is copied back into a
// managed array stored into the field. Arrays of nested serializable classes
// are walked element by element in the managed array itself.
//
// Element types: int, float, byte, string, Vector3, Vector2, Vector4
// (elements "Vector3f"), Quaternion, Matrix4x4, Color, Rect, LayerMask, bool
// ("UInt8"), enums ("int": the element's real size in memory, 4 bytes when
// stored; enums of 8-byte types are not stored), references to engine
// objects ("PPtr<$" + class name + ">"), nested serializable classes
// ("Generic Mono"). Any other element type leaves the field unstored.
//
// A read always leaves a managed array in the field, never null: a new one
// from the streamed readers, the same one from the safe reader and the
// remap pass when the length did not change. A nested-class array keeps its
// array and element objects whenever the stored count equals its length.
// Element counts are checked against the data left before anything is
// allocated for them.
#include <cstddef>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptFieldTransfer.h"

// The array field of the owner's object named name, of element class
// elementClass.
template<class TransferFunction>
void TransferScriptArray(const TransferScriptInstance& owner, MonoClassField* field, const char* name, MonoClass* elementClass, TransferFunction& transfer,
	int metaFlags);

// The state of an array of nested classes, a container of element units for
// the transfer functions' array protocols: the managed array (null allowed),
// the element class, the owner's field and object, and the elements' depth.
struct TransferArrayScriptInstance
{
	typedef TransferScriptInstance value_type;

	MonoArray* array;
	MonoClass* elementClass;
	const CommonMonoClasses* commonClasses;
	MonoClassField* field;
	MonoObject* owner;
	int depth;

	// Yields each element's unit; a null slot first receives a new object of
	// the element class (its constructor run; a throwing one is logged and
	// the object kept).
	class iterator
	{
	public:
		iterator(const TransferArrayScriptInstance& state, int index) : m_State(&state), m_Index(index), m_Unit() {}
		TransferScriptInstance& operator*();
		iterator& operator++()
		{
			++m_Index;
			return *this;
		}
		bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }
		bool operator==(const iterator& other) const { return m_Index == other.m_Index; }

	private:
		const TransferArrayScriptInstance* m_State;
		int m_Index;
		TransferScriptInstance m_Unit;
	};

	iterator begin() const { return iterator(*this, 0); }
	iterator end() const { return iterator(*this, static_cast<int>(size())); }
	size_t size() const;
};

template<>
struct SerializeTraits<TransferArrayScriptInstance>
{
	template<class TransferFunction>
	static void Transfer(TransferArrayScriptInstance& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }
	static bool IsBlockReadable() { return false; }
	static bool CanHoldReferences() { return true; }

	// Keeps the array when it exists with exactly count elements, else
	// stores a new array of count null elements into the owner's field.
	static void ResizeSTLStyleArray(TransferArrayScriptInstance& data, int count);
};

// The container resize of the array readers (ResizeSTLStyleArray).
inline void resize_trimmed(TransferArrayScriptInstance& state, size_t count)
{
	SerializeTraits<TransferArrayScriptInstance>::ResizeSTLStyleArray(state, static_cast<int>(count));
}

// Accepts an array field of nested classes of elementClass (the conditions
// of a nested class field, IsTransferableEmbeddedClass, and the depth
// limit) and fills out with its state: the field's array when the owner has
// an object, else none. Creates nothing.
bool PrepareTransferEmbeddedArrayClass(MonoClassField* field, MonoClass* elementClass, const TransferScriptInstance& owner, TransferArrayScriptInstance& out);
