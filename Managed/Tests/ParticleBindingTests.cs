using System;
using VorlanEngine;

namespace VorlanTests
{
	// The particle emitter and animator bindings: particles read, changed and
	// written back, bursts from where the emitter is now, the colour keys.
	public static class ParticleBindingTests
	{
		static ParticleEmitter MakeSystem(GameObject go)
		{
			ParticleEmitter emitter = (ParticleEmitter)Native.AddComponent(go, "EllipsoidParticleEmitter");
			Native.AddComponent(go, "ParticleAnimator");
			return emitter;
		}

		[Test]
		public static void ParticlesAreReadChangedAndWrittenBack()
		{
			GameObject go = Native.CreateGameObject("Particles");
			try
			{
				ParticleEmitter emitter = MakeSystem(go);
				emitter.emit = false;
				Assert.AreEqual(false, emitter.emit);
				emitter.Emit(new Vector3(1, 2, 3), new Vector3(0, 1, 0), 0.5f, 2.0f, Color.red);
				emitter.Emit(new Vector3(4, 5, 6), new Vector3(0, 0, 0), 0.25f, 1.0f, new Color(0, 0, 1, 1));
				Assert.AreEqual(2, emitter.particleCount);
				Particle[] particles = emitter.particles;
				Assert.AreEqual(2, particles.Length);
				Assert.AreEqual(new Vector3(1, 2, 3), particles[0].position);
				Assert.AreEqual(new Vector3(0, 1, 0), particles[0].velocity);
				Assert.AreEqual(0.5f, particles[0].size);
				Assert.IsTrue(Math.Abs(particles[0].energy - 2.0f) < 0.002f, "two seconds and one unit");
				Assert.AreEqual(Color.red, particles[0].color);

				// Changed and written back: a particle without energy is dropped.
				particles[0].position = new Vector3(7, 8, 9);
				particles[0].color = new Color(0, 1, 0, 1);
				particles[1].energy = 0.0f;
				emitter.particles = particles;
				Assert.AreEqual(1, emitter.particleCount);
				Particle[] back = emitter.particles;
				Assert.AreEqual(new Vector3(7, 8, 9), back[0].position);
				Assert.AreEqual(new Color(0, 1, 0, 1), back[0].color);

				// Null empties the emitter; ClearParticles too.
				emitter.particles = null;
				Assert.AreEqual(0, emitter.particleCount);
				emitter.Emit(3);
				Assert.AreEqual(3, emitter.particleCount);
				emitter.ClearParticles();
				Assert.AreEqual(0, emitter.particles.Length);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void SettingsReadBack()
		{
			GameObject go = Native.CreateGameObject("Settings");
			try
			{
				ParticleEmitter emitter = MakeSystem(go);
				Assert.AreEqual(0.1f, emitter.minSize);
				Assert.AreEqual(50.0f, emitter.maxEmission);
				Assert.AreEqual(true, emitter.useWorldSpace);
				emitter.minSize = 1; emitter.maxSize = 2; emitter.minEnergy = 3; emitter.maxEnergy = 4;
				emitter.minEmission = 5; emitter.maxEmission = 6; emitter.emitterVelocityScale = 7;
				emitter.worldVelocity = new Vector3(1, 0, 0); emitter.localVelocity = new Vector3(0, 1, 0); emitter.rndVelocity = new Vector3(0, 0, 1);
				emitter.useWorldSpace = false;
				Assert.AreEqual("1 2 3 4 5 6 7", emitter.minSize + " " + emitter.maxSize + " " + emitter.minEnergy + " " + emitter.maxEnergy + " " + emitter.minEmission + " " + emitter.maxEmission + " " + emitter.emitterVelocityScale);
				Assert.AreEqual(new Vector3(1, 0, 0), emitter.worldVelocity);
				Assert.AreEqual(new Vector3(0, 1, 0), emitter.localVelocity);
				Assert.AreEqual(new Vector3(0, 0, 1), emitter.rndVelocity);
				Assert.AreEqual(false, emitter.useWorldSpace);

				ParticleAnimator animator = (ParticleAnimator)Native.GetComponent(go, typeof(ParticleAnimator));
				Assert.AreEqual(true, animator.doesAnimateColor);
				Assert.AreEqual(1.0f, animator.damping);
				animator.doesAnimateColor = false; animator.damping = 0.5f; animator.sizeGrow = 2;
				animator.force = new Vector3(0, -1, 0); animator.rndForce = new Vector3(1, 1, 1);
				animator.worldRotationAxis = new Vector3(0, 1, 0); animator.localRotationAxis = new Vector3(1, 0, 0);
				animator.autodestruct = true;
				Assert.AreEqual(false, animator.doesAnimateColor);
				Assert.AreEqual(0.5f, animator.damping);
				Assert.AreEqual(2.0f, animator.sizeGrow);
				Assert.AreEqual(new Vector3(0, -1, 0), animator.force);
				Assert.AreEqual(new Vector3(1, 1, 1), animator.rndForce);
				Assert.AreEqual(new Vector3(0, 1, 0), animator.worldRotationAxis);
				Assert.AreEqual(new Vector3(1, 0, 0), animator.localRotationAxis);
				Assert.AreEqual(true, animator.autodestruct);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void ABurstStartsFromWhereTheEmitterIsNow()
		{
			GameObject go = Native.CreateGameObject("Burst");
			try
			{
				ParticleEmitter emitter = MakeSystem(go);
				emitter.emitterVelocityScale = 1.0f;
				emitter.minEnergy = 10.0f;
				emitter.maxEnergy = 10.0f;
				Native.RunFrames(2);
				emitter.emit = false;
				emitter.ClearParticles();
				// A jump between frames: the burst inherits nothing of it.
				go.transform.position = new Vector3(100, 0, 0);
				emitter.Emit(20);
				foreach (Particle particle in emitter.particles)
				{
					Assert.AreEqual(new Vector3(0, 0, 0), particle.velocity);
					Vector3 p = particle.position;
					Assert.IsTrue((p.x - 100) * (p.x - 100) + p.y * p.y + p.z * p.z <= 1.0001f, "inside the unit ellipsoid at the emitter");
				}
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}

		[Test]
		public static void TheColourAnimationTakesExactlyFiveColours()
		{
			GameObject go = Native.CreateGameObject("Colours");
			try
			{
				MakeSystem(go);
				ParticleAnimator animator = (ParticleAnimator)Native.GetComponent(go, typeof(ParticleAnimator));
				Color[] keys = animator.colorAnimation;
				Assert.AreEqual(5, keys.Length);
				Assert.AreEqual(new Color(1, 1, 1, 180.0f / 255.0f), keys[1]);
				foreach (int length in new int[] { 4, 6 })
				{
					VorlanException e = Assert.Throws<VorlanException>(() => animator.colorAnimation = new Color[length]);
					Assert.AreEqual(" Array needs to contain exactly 5 Colors for colorAnimation.", e.Message);
				}
				Assert.Throws<NullReferenceException>(() => animator.colorAnimation = null);
				Assert.AreEqual(new Color(1, 1, 1, 180.0f / 255.0f), animator.colorAnimation[1]);
				animator.colorAnimation = new Color[] { Color.red, new Color(0, 1, 0, 1), new Color(0, 0, 1, 1), Color.white, Color.black };
				Assert.AreEqual(new Color(0, 0, 1, 1), animator.colorAnimation[2]);
			}
			finally
			{
				Native.DestroyImmediate(go);
			}
		}
	}
}
