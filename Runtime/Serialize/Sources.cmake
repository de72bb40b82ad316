list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Serialize/CacheWrap.cpp
  Runtime/Serialize/FileCache.cpp
  Runtime/Serialize/MemoryCacher.cpp
  Runtime/Serialize/PersistentManager.cpp
  Runtime/Serialize/SerializedFile.cpp
  Runtime/Serialize/SerializedFileWriter.cpp
  Runtime/Serialize/TransferFunctions/ProxyTransfer.cpp
  Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryRead.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.cpp
  Runtime/Serialize/TransferFunctions/StreamedBinaryRead.cpp
  Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.cpp
  Runtime/Serialize/TransferFunctions/TransferBase.cpp
  Runtime/Serialize/TransferUtility.cpp
  Runtime/Serialize/TypeTree.cpp
)
# The transfer protocol's tests, which need the core alone.
list(APPEND VORLAN_CORE_TEST_SOURCES
  Runtime/Serialize/TransferFunctions/MinimumStoredSizeTests.cpp
  Runtime/Serialize/TransferFunctions/ProxyTransferTests.cpp
  Runtime/Serialize/TransferFunctions/RemapPPtrTransferTests.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryReadArrayTests.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryReadTests.cpp
  Runtime/Serialize/TransferFunctions/SerializeTraitsTests.cpp
)
list(APPEND VORLAN_SERIALIZE_TEST_SOURCES
  Runtime/Serialize/BoundedReaderTests.cpp
  Runtime/Serialize/CacheWrapTests.cpp
  Runtime/Serialize/FileCacheTests.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryReadConversionTests.cpp
  Runtime/Serialize/TypeTreeTests.cpp
)
# The tests that bring the engine's object model up.
list(APPEND VORLAN_SERIALIZE_ENGINE_TEST_SOURCES
  Runtime/Serialize/PersistentManagerTests.cpp
  Runtime/Serialize/SerializedFileTests.cpp
  Runtime/Serialize/TransferFunctions/SafeBinaryReadObjectTests.cpp
  Runtime/Serialize/TransferFunctions/SerializeObjectTests.cpp
  Runtime/Serialize/TransferFunctions/StreamedBinaryTests.cpp
  Runtime/Serialize/TransferUtilityTests.cpp
)

list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Serialize/VorlanWebStream.cpp
  Runtime/Serialize/VorlanWebStreamWriter.cpp
)
list(APPEND VORLAN_SERIALIZE_TEST_SOURCES
  Runtime/Serialize/VorlanWebStreamTests.cpp
)
