#pragma once
// Visits every object reference an object holds and replaces each instance
// ID by the one a GenerateIDFunctor returns for it, passing the combined meta
// flags of the reference field and of every enclosing field that carried
// flags. Fields whose type cannot hold a reference are skipped at once, so
// remapping a mesh or a texture touches only its reference fields.
//
// Sets and maps are visited through copies of their elements: the functor
// sees every reference in them, but the references stored in the container
// are not rewritten.
#include <vector>

#include "Runtime/Serialize/SerializationFwd.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

// The question a reference remap asks for each reference: which instance ID
// to store in place of instanceID (0 makes the reference null).
class GenerateIDFunctor
{
public:
	virtual ~GenerateIDFunctor() {}
	virtual long GenerateInstanceID(long instanceID, int metaFlags) = 0;
};

class RemapPPtrTransfer : public TransferBase
{
public:
	// Every maker passes flags 0; the remap transfer does not read them.
	explicit RemapPPtrTransfer(int flags);
	RemapPPtrTransfer(const RemapPPtrTransfer&) = delete;
	RemapPPtrTransfer& operator=(const RemapPPtrTransfer&) = delete;

	// The functor is not owned; the maker keeps it alive during the transfer.
	void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
	GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }

	// Pushes (flags | the top); the current meta flags become the new top.
	void PushMetaFlag(int flags);
	void PopMetaFlag();
	int GetMetaFlags() const { return m_CachedMetaFlags; }

	template<class T>
	void Transfer(T& data, const char* = nullptr, int metaFlags = 0)
	{
		if constexpr (!kIsBasicSerializeType<T>)
		{
			if (!SerializeTraits<T>::CanHoldReferences())
				return;
			if (metaFlags != 0)
				PushMetaFlag(metaFlags);
			SerializeTraits<T>::Transfer(data, *this);
			if (metaFlags != 0)
				PopMetaFlag();
		}
	}

	// Every element in index order, in place.
	template<class Container>
	void TransferSTLStyleArray(Container& data, int metaFlags = 0)
	{
		for (auto& element : data)
			Transfer(element, "data", metaFlags);
	}

	// A copy of every element in iteration order; the copies are discarded.
	template<class Container>
	void TransferSTLStyleMap(Container& data, int = 0)
	{
		for (const auto& element : data)
		{
			typename ContainerElement<Container>::type copy(element);
			Transfer(copy, "data", 0);
		}
	}

	void Align() {}
	void TransferTypeless(int*, int*, const char*, int = 0) {}
	void TransferTypelessData(int, int, int, void*, int = 0) {}

	// instanceID = the functor's answer for (instanceID, current meta flags).
	bool TransferInstanceID(int& instanceID, void* fieldAddress);

private:
	GenerateIDFunctor* m_GenerateIDFunctor = nullptr; // not owned
	std::vector<int> m_MetaFlagStack;                 // 0 at the bottom
	int m_CachedMetaFlags = 0;                        // the top of the stack
};
