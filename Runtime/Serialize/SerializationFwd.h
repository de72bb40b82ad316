#pragma once
// The transfer functions by name only. Object's VirtualRedirectTransfer slots
// take them by reference, so nothing that includes the object model needs
// their definitions.

class ProxyTransfer;
class SafeBinaryRead;
template<bool kSwap> class StreamedBinaryWrite;
template<bool kSwap> class StreamedBinaryRead;
class RemapPPtrTransfer;
