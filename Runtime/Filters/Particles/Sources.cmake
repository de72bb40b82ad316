list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Particles/ParticleClasses.cpp
)
list(APPEND VORLAN_PARTICLES_TEST_SOURCES
  Runtime/Filters/Particles/ParticleClassesTests.cpp
)
