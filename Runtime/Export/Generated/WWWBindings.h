#pragma once
// What the bindings of other areas that read downloads share with the WWW
// bindings.
#include <mono/metadata/object.h>

class WWW;

// The request of a managed WWW; raises System.NullReferenceException "WWW
// class has already been disposed." (and returns null) once the download
// was disposed. Inside internal calls only.
WWW* GetWWWChecked(MonoObject* handle);
