namespace VorlanEngine
{
	// Position, rotation and scale, and the place in the hierarchy.
	public partial class Transform
	{
		// The Euler angles of the local rotation, in degrees.
		public Vector3 localEulerAngles
		{
			get { return localRotation.eulerAngles; }
			set { localRotation = Quaternion.Euler(value); }
		}

		// Turns the transform by angle radians about an axis of its parent's
		// space.
		public void RotateAroundLocal(Vector3 axis, float angle)
		{
			INTERNAL_CALL_RotateAroundLocal(ref axis, angle);
		}

		// A direction of the transform's own space in world space (rotation
		// only).
		public Vector3 TransformDirection(Vector3 direction)
		{
			return INTERNAL_CALL_TransformDirection(ref direction);
		}

		// The descendant at a slash-separated path of child names, or null.
		public Transform Find(string name)
		{
			return INTERNAL_CALL_Find(name);
		}

		// The child at index, in child order; an index out of range raises
		// VorlanException "Transform child out of bounds".
		public Transform GetChild(int index)
		{
			return INTERNAL_CALL_GetChild(index);
		}
	}
}
