using System.Collections;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// Ray casts into the physics scene.
	public partial class Physics
	{
		// Every layer but layer 2, "Ignore Raycast".
		const int kDefaultRaycastLayers = -5;

		public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
		{
			return Raycast(ray, out hitInfo, distance, kDefaultRaycastLayers);
		}

		public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance, int layerMask)
		{
			return Raycast(ray.origin, ray.direction, out hitInfo, distance, layerMask);
		}

		public static bool Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float distance, int layerMask)
		{
			return INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, out hitInfo, distance, layerMask);
		}
	}

	// One hit of a ray cast, filled by the engine field for field (the
	// collider's wrapper last).
	public partial struct RaycastHit
	{
		internal Vector3 m_Point;
		internal Vector3 m_Normal;
		internal uint m_FaceID;
		internal float m_Distance;
		internal Vector2 m_UV;
		internal Collider m_Collider;

		public Vector3 point { get { return m_Point; } }
		public Vector3 normal { get { return m_Normal; } }
		public float distance { get { return m_Distance; } }
		public int triangleIndex { get { return (int)m_FaceID; } }

		// The hit's coordinate in the first and second texture-coordinate
		// sets of a mesh collider's mesh; (0, 0) on other colliders.
		public Vector2 textureCoord
		{
			get
			{
				Vector2 result;
				INTERNAL_CALL_CalculateRaycastTexCoord(out result, m_Collider, ref m_UV, ref m_Point, (int)m_FaceID, 0);
				return result;
			}
		}

		public Vector2 textureCoord2
		{
			get
			{
				Vector2 result;
				INTERNAL_CALL_CalculateRaycastTexCoord(out result, m_Collider, ref m_UV, ref m_Point, (int)m_FaceID, 1);
				return result;
			}
		}

		public Collider collider { get { return m_Collider; } }

		public Rigidbody rigidbody
		{
			get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
		}

		public Transform transform
		{
			get
			{
				Rigidbody body = rigidbody;
				if (body != null)
					return body.transform;
				if (m_Collider != null)
					return m_Collider.transform;
				return null;
			}
		}
	}

	// One contact point of a collision, as the receiving side sees it.
	public partial struct ContactPoint
	{
		internal Vector3 m_Point;
		internal Vector3 m_Normal;
		internal Collider m_ThisCollider;
		internal Collider m_OtherCollider;

		public Vector3 point { get { return m_Point; } }
		public Vector3 normal { get { return m_Normal; } }
		public Collider thisCollider { get { return m_ThisCollider; } }
		public Collider otherCollider { get { return m_OtherCollider; } }
	}

	// What a collision message tells its receiver about the other side,
	// filled by the engine in this field order.
	[StructLayout(LayoutKind.Sequential)]
	public class Collision
	{
#pragma warning disable 649 // written by the engine
		internal Vector3 m_RelativeVelocity;
		internal Rigidbody m_Rigidbody;
		internal Collider m_Collider;
		internal ContactPoint[] m_Contacts;
#pragma warning restore 649

		public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
		public Rigidbody rigidbody { get { return m_Rigidbody; } }
		public Collider collider { get { return m_Collider; } }
		public ContactPoint[] contacts { get { return m_Contacts; } }

		public virtual IEnumerator GetEnumerator()
		{
			return contacts.GetEnumerator();
		}
	}

	// A wheel's tire force over slip: an extremum point and an asymptote
	// point, scaled by the stiffness factor.
	public partial struct WheelFrictionCurve
	{
		public float extremumSlip;
		public float extremumValue;
		public float asymptoteSlip;
		public float asymptoteValue;
		public float stiffnessFactor;
	}

	// A wheel's ground contact, filled by WheelCollider.GetGroundHit in this
	// field order.
	public partial struct WheelHit
	{
#pragma warning disable 649 // written by the engine
		internal Vector3 m_Point;
		internal Vector3 m_Normal;
		internal Vector3 m_ForwardDir;
		internal Vector3 m_SidewaysDir;
		internal float m_Force;
		internal float m_ForwardSlip;
		internal float m_SidewaysSlip;
		internal Collider m_Collider;
#pragma warning restore 649

		public Vector3 point { get { return m_Point; } }
		public Vector3 normal { get { return m_Normal; } }
		public Vector3 forwardDir { get { return m_ForwardDir; } }
		public Vector3 sidewaysDir { get { return m_SidewaysDir; } }
		public float force { get { return m_Force; } }
		public float forwardSlip { get { return m_ForwardSlip; } }
		public float sidewaysSlip { get { return m_SidewaysSlip; } }
		public Collider collider { get { return m_Collider; } }
	}
}
