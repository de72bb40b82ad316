#pragma once
// Entry of an object into its own Transfer. A serializable class declares
// its VirtualRedirectTransfer overrides in its body (DECLARE_OBJECT_SERIALIZE
// or DECLARE_VIRTUAL_REDIRECT_TRANSFER, BaseObject.h) and defines them once,
// in its .cpp, with IMPLEMENT_OBJECT_SERIALIZE(TYPE), which instantiates the
// class's Transfer for every transfer function:
//   the type-tree builder and the remap transfer enter it as the field "Base"
//   of the class's type name, so the root node of every type tree is "Base";
//   the safe reader enters it as "Base" with the class's type string, so that
//   it is matched against the stored root;
//   the streamed reader and writer call it directly (they name nothing).
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#define IMPLEMENT_OBJECT_SERIALIZE(TYPE) \
	void TYPE::VirtualRedirectTransfer(ProxyTransfer& transfer) { transfer.Transfer(*this, "Base", 0); } \
	void TYPE::VirtualRedirectTransfer(SafeBinaryRead& transfer) { transfer.TransferWithTypeString(*this, "Base", GetTypeString(), 0); } \
	void TYPE::VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) { Transfer(transfer); } \
	void TYPE::VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) { Transfer(transfer); } \
	void TYPE::VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) { Transfer(transfer); } \
	void TYPE::VirtualRedirectTransfer(RemapPPtrTransfer& transfer) { transfer.Transfer(*this, "Base", 0); }

// The same overrides defined inside the body of a class that lives entirely
// in a header; use in place of DECLARE_VIRTUAL_REDIRECT_TRANSFER().
#define DEFINE_VIRTUAL_REDIRECT_TRANSFER_INLINE() \
public: \
	using Object::VirtualRedirectTransfer; \
	void VirtualRedirectTransfer(ProxyTransfer& transfer) override { transfer.Transfer(*this, "Base", 0); } \
	void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { transfer.TransferWithTypeString(*this, "Base", GetTypeString(), 0); } \
	void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override { Transfer(transfer); } \
	void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override { Transfer(transfer); } \
	void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override { Transfer(transfer); } \
	void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override { transfer.Transfer(*this, "Base", 0); }
