using System.Collections;

namespace VorlanEngine
{
	// Position, rotation and scale, and the place in the hierarchy. Enumerating
	// a transform gives its children.
	public partial class Transform : IEnumerable
	{
		// The Euler angles of localRotation, in degrees.
		public Vector3 localEulerAngles
		{
			get { return localRotation.eulerAngles; }
			set { localRotation = Quaternion.Euler(value); }
		}

		// Moves by translation along the world's axes, or along the
		// transform's own axes (Self).
		public void Translate(Vector3 translation, Space relativeTo)
		{
			if (relativeTo == Space.World)
				position = position + translation;
			else
				position = position + TransformDirection(translation);
		}

		public void Translate(float x, float y, float z)
		{
			Translate(x, y, z, Space.Self);
		}

		public void Translate(float x, float y, float z, Space relativeTo)
		{
			Translate(new Vector3(x, y, z), relativeTo);
		}

		// Turns by the Euler angles (degrees) about the transform's own axes
		// (Self: only localRotation changes) or about the world's axes.
		public void Rotate(Vector3 eulerAngles, Space relativeTo)
		{
			Quaternion q = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
			if (relativeTo == Space.Self)
			{
				localRotation = localRotation * q;
			}
			else
			{
				Quaternion r = rotation;
				rotation = r * ((Quaternion.Inverse(r) * q) * r);
			}
		}

		public void Rotate(float x, float y, float z)
		{
			Rotate(x, y, z, Space.Self);
		}

		public void Rotate(float x, float y, float z, Space relativeTo)
		{
			Rotate(new Vector3(x, y, z), relativeTo);
		}

		// The direction turned from local into world space (not scaled).
		public Vector3 TransformDirection(Vector3 direction)
		{
			return INTERNAL_CALL_TransformDirection(ref direction);
		}

		// The child of that name, or null.
		public Transform Find(string name)
		{
			return INTERNAL_CALL_Find(name);
		}

		public Transform GetChild(int index)
		{
			return INTERNAL_CALL_GetChild(index);
		}

		public IEnumerator GetEnumerator()
		{
			return new Enumerator(this);
		}

		// Turns the transform by angle radians about an axis of its parent's
		// space.
		public void RotateAroundLocal(Vector3 axis, float angle)
		{
			INTERNAL_CALL_RotateAroundLocal(ref axis, angle);
		}

		// The children in order; the count is read at every step, so children
		// added during the loop are seen.
		public sealed class Enumerator : IEnumerator
		{
			Transform outer;
			int currentIndex = -1;

			internal Enumerator(Transform outer)
			{
				this.outer = outer;
			}

			public object Current
			{
				get { return outer.GetChild(currentIndex); }
			}

			public bool MoveNext()
			{
				int childCount = outer.childCount;
				return ++currentIndex < childCount;
			}

			public void Reset()
			{
				currentIndex = -1;
			}
		}
	}
}
