namespace VorlanEngine
{
	// Position, rotation and scale, and the place in the hierarchy.
	public partial class Transform
	{
		// Turns the transform by angle radians about an axis of its parent's
		// space.
		public void RotateAroundLocal(Vector3 axis, float angle)
		{
			INTERNAL_CALL_RotateAroundLocal(ref axis, angle);
		}
	}
}
