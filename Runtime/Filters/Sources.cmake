list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Mesh/SkinningInterface.cpp
  Runtime/Filters/Particles/ParticleInterface.cpp
)
