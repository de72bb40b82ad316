/*
 * Checks that a remap reaches each reference field, directly or inside a container, with the flags
 * of all enclosing flagged fields ORed together. It also checks that fields whose type cannot hold
 * references are skipped, and that only references outside sets and maps are rewritten in place.
 * The recording functor's call list shows both the order of visits and the flags each reference
 * saw.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"

namespace
{
// Records every call and answers with instanceID + 1000 (0 stays 0).
class RecordingFunctor : public GenerateIDFunctor
{
public:
	long GenerateInstanceID(long instanceID, int metaFlags) override
	{
		calls.push_back(std::make_pair(instanceID, metaFlags));
		return instanceID == 0 ? 0 : instanceID + 1000;
	}
	std::vector<std::pair<long, int>> calls;
};

// Runs one remap with a fresh transfer and a functor on this frame, which outlives the transfer;
// the final check that the flags are back to 0 shows every push was popped.
template<class T>
std::vector<std::pair<long, int>> Remap(T& data)
{
	RecordingFunctor functor;
	RemapPPtrTransfer remap(0);
	remap.SetGenerateIDFunctor(&functor);
	remap.Transfer(data, "Base", 0);
	EXPECT_EQ(0, remap.GetMetaFlags());
	return functor.calls;
}

// The points field cannot hold references, so only target reaches the functor, with its 0x10 ORed
// onto whatever the enclosing field pushed.
struct Holder
{
	PPtr<Object> target;
	std::vector<Vector3f> points;
	static const char* GetTypeString() { return "Holder"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(points, "points");
		transfer.Transfer(target, "target", 0x10);
	}
};

// Fields of every kind, with meta flags on some of them.
struct Remapped
{
	int layer = 3;
	std::string name = "n";
	std::vector<PPtr<Object>> components;
	PPtr<Object> plain;
	Holder holder;
	ImmediatePtr<Object> immediate;
	std::map<PPtr<Object>, std::string> byReference;
	std::multimap<std::string, PPtr<Object>> byName;
	static const char* GetTypeString() { return "Remapped"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(layer, "layer");
		transfer.Transfer(name, "name");
		transfer.Transfer(components, "components", 0x10061);
		transfer.Transfer(plain, "plain");
		transfer.Transfer(holder, "holder", 0x800);
		transfer.Transfer(immediate, "immediate");
		transfer.Transfer(byReference, "byReference");
		transfer.Transfer(byName, "byName", 0x2);
	}
};

TEST(RemapPPtrTransfer, EveryReferenceWithTheCombinedMetaFlags)
{
	Remapped r;
	r.components = { PPtr<Object>::FromInstanceID(-2), PPtr<Object>::FromInstanceID(-4) };
	r.plain = PPtr<Object>::FromInstanceID(-6);
	r.holder.target = PPtr<Object>::FromInstanceID(-8);
	r.immediate = static_cast<Object*>(nullptr);
	r.byReference = { { PPtr<Object>::FromInstanceID(-10), "a" }, { PPtr<Object>::FromInstanceID(-12), "b" } };
	r.byName = { { "x", PPtr<Object>::FromInstanceID(-14) }, { "x", PPtr<Object>::FromInstanceID(-16) } };

	// Each flagged field's flags apply to its whole subtree: components gives 0x10061 to both
	// elements, holder's 0x800 ORs with target's 0x10 into 0x810, and byName's 0x2 reaches both
	// copies. The null immediate reports ID 0, and the map visits -12 before -10 in its key order.
	const std::vector<std::pair<long, int>> expected = {
		{ -2, 0x10061 }, { -4, 0x10061 }, { -6, 0 }, { -8, 0x810 }, { 0, 0 },
		{ -12, 0 }, { -10, 0 }, { -14, 0x2 }, { -16, 0x2 },
	};
	EXPECT_EQ(expected, Remap(r));

	// Fields in place are rewritten; set and map elements are visited through
	// copies and keep their references.
	EXPECT_EQ(998, r.components[0].GetInstanceID());
	// Each in-place answer is the stored ID plus 1000, for example -4 + 1000 = 996.
	EXPECT_EQ(996, r.components[1].GetInstanceID());
	EXPECT_EQ(994, r.plain.GetInstanceID());
	EXPECT_EQ(992, r.holder.target.GetInstanceID());
	// The functor answers 0 for ID 0, so the reference keeps ID 0.
	EXPECT_TRUE(r.immediate.IsUnresolved());
	EXPECT_EQ(0, r.immediate.GetInstanceID());
	EXPECT_EQ(1u, r.byReference.count(PPtr<Object>::FromInstanceID(-10)));
	EXPECT_EQ(-14, r.byName.begin()->second.GetInstanceID());
	// The int and string fields were skipped, so they keep their values.
	EXPECT_EQ(3, r.layer);
	EXPECT_EQ("n", r.name);
}

TEST(RemapPPtrTransfer, TypesThatCannotHoldReferencesAreSkipped)
{
	Holder h;
	h.points = { Vector3f(1, 2, 3) };
	std::vector<std::string> strings = { "a" };
	std::set<std::string> set = { "b" };
	EXPECT_TRUE(Remap(strings).empty());
	EXPECT_TRUE(Remap(set).empty());
	// Only target calls the functor; points is skipped because its type cannot hold references.
	EXPECT_EQ(1u, Remap(h).size());
	EXPECT_FALSE(SerializeTraits<std::vector<Vector3f>>::CanHoldReferences());
	EXPECT_TRUE(SerializeTraits<std::vector<PPtr<Object>>>::CanHoldReferences());
	EXPECT_TRUE((SerializeTraits<std::map<int, int>>::CanHoldReferences()));
	EXPECT_TRUE(SerializeTraits<Holder>::CanHoldReferences());
}

TEST(RemapPPtrTransfer, MetaFlagStackCombinesAndUnwinds)
{
	RemapPPtrTransfer remap(0);
	EXPECT_EQ(0, remap.GetMetaFlags());
	remap.PushMetaFlag(0x40);
	remap.PushMetaFlag(0x2);
	// Each push ORs into the top: 0x40 | 0x2 = 0x42, and each pop restores the previous top.
	EXPECT_EQ(0x42, remap.GetMetaFlags());
	remap.PopMetaFlag();
	EXPECT_EQ(0x40, remap.GetMetaFlags());
	remap.PopMetaFlag();
	EXPECT_EQ(0, remap.GetMetaFlags());
}
}
