namespace VorlanEngine
{
	// One particle as scripts read and write it: the engine's particle record
	// field for field (position, velocity, size, energy in seconds, colour).
	public partial struct Particle
	{
		private Vector3 m_Position;
		private Vector3 m_Velocity;
		private float m_Size;
		private float m_Energy;
		private Color m_Color;

		public Vector3 position { get { return m_Position; } set { m_Position = value; } }
		public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
		public float size { get { return m_Size; } set { m_Size = value; } }
		public float energy { get { return m_Energy; } set { m_Energy = value; } }
		public Color color { get { return m_Color; } set { m_Color = value; } }
	}

	public partial class ParticleEmitter
	{
		// Removes every particle.
		public void ClearParticles()
		{
			INTERNAL_CALL_ClearParticles();
		}

		// Emits count particles at once, from where the emitter is now.
		public void Emit(int count)
		{
			INTERNAL_CALL_Emit2(count);
		}

		// Emits one particle with these values.
		public void Emit(Vector3 pos, Vector3 velocity, float size, float energy, Color color)
		{
			INTERNAL_CALL_Emit3(ref pos, ref velocity, size, energy, ref color);
		}
	}

	public partial class LineRenderer
	{
		// The widths at the first and the last position.
		public void SetWidth(float start, float end)
		{
			INTERNAL_CALL_SetWidth(start, end);
		}

		// The colours at the first and the last position.
		public void SetColors(Color start, Color end)
		{
			INTERNAL_CALL_SetColors(ref start, ref end);
		}

		// The number of positions; new ones are at the origin.
		public void SetVertexCount(int count)
		{
			INTERNAL_CALL_SetVertexCount(count);
		}

		// One position; an index outside the line is refused with an error.
		public void SetPosition(int index, Vector3 position)
		{
			INTERNAL_CALL_SetPosition(index, ref position);
		}
	}
}
