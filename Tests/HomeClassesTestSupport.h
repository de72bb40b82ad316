#pragma once
// Checks that a subsystem's registration function registers every class the
// class table gives its home, under the table's name and base, and that
// each class it can produce is produced with its own class ID.
#include <initializer_list>
#include <span>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTable.h"

// The class IDs of one home's rows, as an array initialiser:
//
//     const int kIDs[] = {
//     #define VORLAN_CLASS(ID, NAME, NS, BASE, BASE_NS, ABSTRACT, HOOKS, HOME) VORLAN_HOME_CLASS_ID(Audio, ID, HOME)
//     #include "Runtime/BaseClasses/ClassTable.def"
//     #undef VORLAN_CLASS
//     };
#define VORLAN_HOME_CLASS_ID(ASKED, ID, HOME) VORLAN_IF(VORLAN_SAME_HOME(ASKED, HOME))(ID, )

// Runs the registration functions (the home's own and those of the homes of
// its classes' bases), builds the registry, then checks each row of the home.
inline void ExpectHomeRegistersItsRows(std::span<const int> classIDs, std::initializer_list<void (*)()> registrations)
{
	for (void (*registerClasses)() : registrations)
		registerClasses();
	Object::InitializeAllClasses();
	ASSERT_FALSE(classIDs.empty());
	for (int classID : classIDs)
	{
		const ClassTableRow* row = FindClassTableRow(classID);
		ASSERT_NE(row, nullptr) << classID;
		EXPECT_EQ(row->name, Object::ClassIDToString(classID)) << classID;
		EXPECT_EQ(row->baseClassID, Object::GetSuperClassID(classID)) << row->name;
		EXPECT_TRUE(Object::IsDerivedFromClassID(classID, row->baseClassID)) << row->name;
		Object* object = Object::Produce(classID);
		if (row->isAbstract)
		{
			EXPECT_EQ(object, nullptr) << row->name;
			continue;
		}
		ASSERT_NE(object, nullptr) << row->name;
		EXPECT_EQ(object->GetClassID(), classID) << row->name;
		DestroyObject(object);
	}
}
