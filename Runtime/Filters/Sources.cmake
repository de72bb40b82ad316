list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Deformation/DeformSkinnedMesh.cpp
  Runtime/Filters/Deformation/SkinMeshInfo.cpp
  Runtime/Filters/Deformation/SkinnedMeshRenderer.cpp
  Runtime/Filters/Mesh/Adjacencies.cpp
  Runtime/Filters/Mesh/BoneInfluence.cpp
  Runtime/Filters/Mesh/CalculateNormals.cpp
  Runtime/Filters/Mesh/CustomArray.cpp
  Runtime/Filters/Mesh/LodMesh.cpp
  Runtime/Filters/Mesh/MeshClasses.cpp
  Runtime/Filters/Mesh/MeshFilter.cpp
  Runtime/Filters/Mesh/MeshRenderer.cpp
  Runtime/Filters/Mesh/RadixSorter.cpp
  Runtime/Filters/Mesh/SkinningInterface.cpp
  Runtime/Filters/Mesh/Striper.cpp
  Runtime/Filters/Mesh/Stripify.cpp
)
list(APPEND VORLAN_RENDERING_TEST_SOURCES
  Runtime/Filters/Deformation/DeformSkinnedMeshTests.cpp
  Runtime/Filters/Deformation/SkinGenericScalarTests.cpp
  Runtime/Filters/Deformation/SkinMeshInfoTests.cpp
  Runtime/Filters/Mesh/AdjacenciesTests.cpp
  Runtime/Filters/Mesh/BoneInfluenceTests.cpp
  Runtime/Filters/Mesh/CalculateNormalsTests.cpp
  Runtime/Filters/Mesh/CustomArrayTests.cpp
  Runtime/Filters/Mesh/RadixSorterTests.cpp
  Runtime/Filters/Mesh/StripifyTests.cpp
)
list(APPEND VORLAN_MESH_TEST_SOURCES
  Runtime/Filters/Deformation/SkinnedMeshRendererPixelTests.cpp
  Runtime/Filters/Deformation/SkinnedMeshRendererTests.cpp
  Runtime/Filters/Mesh/LodMeshTests.cpp
  Runtime/Filters/Mesh/LodMeshTransferTests.cpp
  Runtime/Filters/Mesh/MeshRendererTests.cpp
)
