#pragma once
// Setting the stored fields of the scripts content puts on game objects.
//
// A field is named as the script stores it: its own name, or for a field of
// a nested serializable class the path through it ("settings.count"). Only
// fields the script stores can be set, each with a value of its own kind:
// bool, int (also for an enum field), float, double, string, the math value
// types, or an object for a reference field (null clears it), which must be
// of the field's class. A name the script does not store, a value of
// another kind or an object of another class is a content fault: logged as
// an error (which fails the build), the field unchanged, false returned.
//
// Scripts have their fields once the builder has loaded the script
// assemblies (Content::AddScripts does).
#include <string>

#include "Runtime/Geometry/Color.h"
#include "Runtime/Geometry/Rect.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Object;
namespace Vorlan
{
class Component;
}

namespace Content
{
bool SetScriptField(Vorlan::Component& script, const std::string& name, bool value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, int value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, float value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, double value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const char* value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const std::string& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector2f& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector3f& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const Vector4f& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const Quaternionf& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const ColorRGBAf& value);
bool SetScriptField(Vorlan::Component& script, const std::string& name, const Rectf& value);
// A reference: to an engine object, or to a script component's script.
bool SetScriptField(Vorlan::Component& script, const std::string& name, Object* value);
}
