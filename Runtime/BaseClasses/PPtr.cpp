/*
 * Builds the stored type string of a persistent reference and logs a reference that resolves to an
 * object of the wrong class.
 */
#include "Runtime/BaseClasses/PPtr.h"

#include "Runtime/Utilities/LogAssert.h"

std::string MakePPtrTypeString(const char* className)
{
	std::string type = "PPtr<";
	type += className;
	type += '>';
	return type;
}

void ReportPPtrTypeMismatch(const Object& object, int expectedClassID)
{
	const std::string& expected = Object::ClassIDToString(expectedClassID);
	std::string message = "The reference to the object with instance ID " + std::to_string(object.GetInstanceID()) +
		" of class " + object.GetClassName() + " was used as a reference to class " +
		(expected.empty() ? std::to_string(expectedClassID) : expected) + " and resolves to null.";
	ErrorStringObject(message, &object);
}
