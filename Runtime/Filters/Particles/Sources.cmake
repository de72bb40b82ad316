# Particles, lines and trails (the line and trail renderers live with the
# other filters in Runtime/Filters/Misc).
list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Filters/Misc/LineBuilder.cpp
  Runtime/Filters/Misc/LineRenderer.cpp
  Runtime/Filters/Misc/TrailRenderer.cpp
  Runtime/Filters/Particles/EllipsoidParticleEmitter.cpp
  Runtime/Filters/Particles/MeshParticleEmitter.cpp
  Runtime/Filters/Particles/ParticleAnimator.cpp
  Runtime/Filters/Particles/ParticleClasses.cpp
  Runtime/Filters/Particles/ParticleEmitter.cpp
  Runtime/Filters/Particles/ParticleRenderer.cpp
  Runtime/Filters/Particles/WorldParticleCollider.cpp
)
list(APPEND VORLAN_PARTICLES_TEST_SOURCES
  Runtime/Filters/Particles/ParticleClassesTests.cpp
)
list(APPEND VORLAN_PARTICLES_ENGINE_TEST_SOURCES
  Runtime/Filters/Misc/LineRendererTests.cpp
  Runtime/Filters/Misc/LineTrailPixelTests.cpp
  Runtime/Filters/Misc/TrailRendererTests.cpp
  Runtime/Filters/Particles/ParticleAnimatorTests.cpp
  Runtime/Filters/Particles/ParticleEmitterTests.cpp
  Runtime/Filters/Particles/ParticlePixelTests.cpp
  Runtime/Filters/Particles/ParticleRendererTests.cpp
  Runtime/Filters/Particles/ParticleShapeTests.cpp
  Runtime/Filters/Particles/WorldParticleColliderTests.cpp
)
