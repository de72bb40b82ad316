# Particles, lines and trails.
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Particles/EllipsoidParticleEmitter.cpp
  Runtime/Filters/Particles/MeshParticleEmitter.cpp
  Runtime/Filters/Particles/ParticleAnimator.cpp
  Runtime/Filters/Particles/ParticleClasses.cpp
  Runtime/Filters/Particles/ParticleEmitter.cpp
)
list(APPEND VORLAN_PARTICLE_TEST_SOURCES
  Runtime/Filters/Particles/ParticleAnimatorTests.cpp
  Runtime/Filters/Particles/ParticleEmitterTests.cpp
  Runtime/Filters/Particles/ParticleShapeTests.cpp
)
