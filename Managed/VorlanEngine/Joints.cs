namespace VorlanEngine
{
	// The joints' value types, passed to and from the engine field for field
	// in this order.

	// A spring toward a target (for the hinge joint an angle in degrees).
	public partial struct JointSpring
	{
		public float spring;
		public float damper;
		public float targetPosition;
	}

	// A hinge joint's angle limits in degrees with their bounce; the two
	// hardness values go to the physics with the limits but are not saved.
	public partial struct JointLimits
	{
		public float min;
		public float minBounce;
		internal float m_MinHardness;
		public float max;
		public float maxBounce;
		internal float m_MaxHardness;
	}

	// A hinge joint's motor: degrees per second, the force it may use, and
	// whether it lets the joint spin faster than the target.
	public partial struct JointMotor
	{
		public float targetVelocity;
		public float force;
		public bool freeSpin;
	}

	// A soft limit: degrees for angles, distance units for a linear limit.
	public partial struct SoftJointLimit
	{
		public float limit;
		public float bouncyness;
		public float spring;
		public float damper;
	}

	// A drive: mode 1 position, 2 velocity, 3 both, 0 none.
	public partial struct JointDrive
	{
		public int mode;
		public float positionSpring;
		public float positionDamper;
		public float maximumForce;
	}
}
