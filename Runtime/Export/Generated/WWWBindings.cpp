// The native side of the internal calls of VorlanEngine.WWW: a managed WWW
// is a handle whose first field holds the native request (one reference on
// it), set by the constructor and cleared by disposal. The bindings start
// downloads, report their progress and turn the received bytes into text,
// byte arrays, textures and asset bundles. Members that read the bytes first
// ask the request whether they may (it logs why not) and otherwise return
// their empty result. None of them waits on the network: the bytes are read
// once the transfer has ended (a local file is waited for, at most the stall
// limit), an asset bundle once its web stream is complete.
#include "Runtime/Export/Generated/InternalCallDeclarations.h"
#include "Runtime/Export/Generated/WWWBindings.h"

#include <string>

#include <mono/metadata/appdomain.h>

#include "Runtime/Export/WWW.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Mono/MainThreadCallQueue.h"
#include "Runtime/Serialize/VorlanWebStream.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

WWW* GetWWWChecked(MonoObject* handle)
{
	WWW* request = handle != nullptr ? GetHandleNativePointer<WWW>(handle) : nullptr;
	if (request == nullptr)
		RaiseNullException(std::string("WWW class has already been disposed."));
	return request;
}

namespace
{

// The bytes as text: UTF-8 up to the first zero byte, the empty string for
// bytes that are no UTF-8.
MonoString* BytesToMonoString(const UInt8* data, size_t size)
{
	return MonoStringNewLength(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Main thread: the handle's reference, given back. Cancelling first makes a
// running transfer stop instead of finishing for nobody.
void CancelAndRelease(void* request)
{
	WWW* download = static_cast<WWW*>(request);
	download->Cancel();
	download->Release();
}

// A texture made at run time, empty until an image is loaded into it.
Texture2D* NewTexture2D()
{
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	texture->Reset();
	return texture;
}
}

void WWW_CUSTOM_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* iHeaders)
{
	AssertOrReturn(self != nullptr && GetHandleNativePointer<WWW>(self) == nullptr);
	const std::string address = MonoStringToCpp(url);

	// Name, value pairs; a later name replaces an earlier one, an odd last
	// element is ignored.
	WWWHeaders headers;
	const int headerCount = mono_array_length_safe(iHeaders);
	for (int i = 0; i + 1 < headerCount; i += 2)
		headers[MonoStringToCpp(mono_array_get(iHeaders, MonoString*, i))] = MonoStringToCpp(mono_array_get(iHeaders, MonoString*, i + 1));

	// A byte array is a POST, even an empty one (which the request refuses);
	// none is a GET.
	static const UInt8 kNoBytes = 0;
	const UInt8* body = nullptr;
	int length = -1;
	if (postData != nullptr)
	{
		length = static_cast<int>(mono_array_length(postData));
		body = length > 0 ? mono_array_addr(postData, UInt8, 0) : &kNoBytes;
	}

	WWW* request = WWW::Create(address, body, length, headers);
	request->Retain();
	SetHandleNativePointer(self, request);
}

void WWW_CUSTOM_DestroyWWW(MonoObject* self)
{
	if (self == nullptr)
		return;
	WWW* request = GetHandleNativePointer<WWW>(self);
	if (request == nullptr)
		return;
	SetHandleNativePointer(self, nullptr);
	// From the finalizer the release is handed to the main thread.
	RunOnMainThread(&CancelAndRelease, request);
}

MonoString* WWW_Get_Custom_PropUrl(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	return request != nullptr ? MonoStringNew(request->GetUrl()) : nullptr;
}

MonoBoolean WWW_Get_Custom_PropIsDone(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	return request != nullptr && request->IsDone() ? 1 : 0;
}

float WWW_Get_Custom_PropProgress(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	return request != nullptr ? request->GetProgress() : 0.0F;
}

float WWW_Get_Custom_PropUploadProgress(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	return request != nullptr ? request->GetUploadProgress() : 0.0F;
}

MonoString* WWW_Get_Custom_PropError(MonoObject* self)
{
	WWW* request = self != nullptr ? GetHandleNativePointer<WWW>(self) : nullptr;
	if (request == nullptr)
		return MonoStringNew(kWWWErrCancelled);
	const std::optional<std::string> error = request->GetError();
	return error ? MonoStringNew(*error) : nullptr;
}

int WWW_Get_Custom_PropSize(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr || !request->MayReadData())
		return 0;
	return static_cast<int>(request->GetSize());
}

MonoString* WWW_Get_Custom_PropData(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr)
		return nullptr;
	if (!request->MayReadData())
		return MonoStringNew("");
	const UInt8* data = request->GetData();
	return BytesToMonoString(data, request->GetSize());
}

MonoArray* WWW_Get_Custom_PropBytes(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr)
		return nullptr;
	if (!request->MayReadData())
		return CreateStructArray(nullptr, 0, mono_get_byte_class());
	const UInt8* data = request->GetData();
	return CreateStructArray(data, static_cast<int>(request->GetSize()), mono_get_byte_class());
}

MonoObject* WWW_Get_Custom_PropTexture(MonoObject* self)
{
	// The handle is checked before the texture is made: a disposed handle
	// raises without leaving a texture behind.
	WWW* request = GetWWWChecked(self);
	if (request == nullptr)
		return nullptr;
	const UInt8* data = nullptr;
	size_t size = 0;
	if (request->MayReadData())
	{
		data = request->GetData();
		size = request->GetSize();
	}
	// Every read makes a new texture; bytes that are no JPEG or PNG picture
	// give the placeholder image.
	Texture2D* texture = NewTexture2D();
	LoadMemoryBufferIntoTexture(*texture, data, size);
	return ObjectToMonoObjectImpl(texture);
}

void WWW_CUSTOM_LoadImageIntoTexture(MonoObject* self, Reference<Texture2D> tex)
{
	WWW* request = GetWWWChecked(self);
	if (request == nullptr || !request->MayReadData())
		return;
	Texture2D* texture = tex.GetReference();
	if (texture == nullptr)
		return;
	const UInt8* data = request->GetData();
	LoadMemoryBufferIntoTexture(*texture, data, request->GetSize());
}

MonoObject* WWW_Get_Custom_PropAssetBundle(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	VorlanWebStream* stream = nullptr;
	// Done may come early, once the stream is ready: the check waits (at
	// most the stall limit) for the stream's remaining entries, never for
	// the rest of the transfer.
	if (request == nullptr || !request->MayReadWebStream(&stream))
		return nullptr;
	if (stream == nullptr)
	{
		ErrorString("Failed to load asset bundle");
		return nullptr;
	}
	// The bundle keeps a reference of its own.
	AssetBundle* bundle = GetAssetBundleFromWebStream(*stream);
	stream->Release();
	return ObjectToMonoObjectImpl(bundle);
}

void WWW_CUSTOM_LoadVorlanWeb(MonoObject* self)
{
	WWW* request = GetWWWChecked(self);
	// Reads no bytes: done is enough.
	if (request == nullptr || !request->HasDownloadedOrMayBlock())
		return;
	LogString(Format("Requested loading vorlan web file %s. This will only be loaded in the web player.", request->GetUrl().c_str()));
}

MonoObject* WWW_Get_Custom_PropMovie(MonoObject*)
{
	// This player plays no movies.
	return nullptr;
}

MonoString* WWW_CUSTOM_GetURL(MonoString* url)
{
	// A local file is read through; a remote download has not finished yet,
	// so it gives the empty string (and a log) at once.
	std::string bytes;
	if (!DownloadBlocking(MonoStringToCpp(url), &bytes))
		return MonoStringNew("");
	return BytesToMonoString(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
}
