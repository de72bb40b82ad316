list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Serialize/CacheWrap.cpp
  Runtime/Serialize/FileCache.cpp
  Runtime/Serialize/MemoryCacher.cpp
  Runtime/Serialize/TypeTree.cpp
)
list(APPEND VORLAN_SERIALIZE_TEST_SOURCES
  Runtime/Serialize/CacheWrapTests.cpp
  Runtime/Serialize/FileCacheTests.cpp
  Runtime/Serialize/TypeTreeTests.cpp
)
