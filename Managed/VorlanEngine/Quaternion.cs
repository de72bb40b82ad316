using System.Runtime.CompilerServices;

namespace VorlanEngine
{
	// Euler angles of rotations, in degrees: about z first, then x, then y.
	public partial struct Quaternion
	{
		const float kRadiansToDegrees = 57.2957802f;
		const float kDegreesToRadians = 0.0174532924f;

		// The Euler angles of this rotation, each in 0 to 360 degrees.
		public Vector3 eulerAngles
		{
			get
			{
				Vector3 radians = Internal_ToEulerRad(this);
				return new Vector3(radians.x * kRadiansToDegrees, radians.y * kRadiansToDegrees, radians.z * kRadiansToDegrees);
			}
		}

		// The rotation of Euler angles in degrees.
		public static Quaternion Euler(float x, float y, float z)
		{
			return Internal_FromEulerRad(new Vector3(x * kDegreesToRadians, y * kDegreesToRadians, z * kDegreesToRadians));
		}

		public static Quaternion Euler(Vector3 euler)
		{
			return Euler(euler.x, euler.y, euler.z);
		}

		static Vector3 Internal_ToEulerRad(Quaternion rotation)
		{
			return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
		}

		static Quaternion Internal_FromEulerRad(Vector3 euler)
		{
			return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
		}
	}
}
