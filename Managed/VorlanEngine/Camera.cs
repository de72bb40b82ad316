namespace VorlanEngine
{
	// A camera: looks into the scene and converts between screen, viewport
	// and world.
	public partial class Camera
	{
		// The game objects tagged as the main camera are searched for this
		// tag.
		const string kMainCameraTag = "MainCamera";

		// The ray from the camera through a screen point (pixels from the
		// bottom-left; z is not used).
		public Ray ScreenPointToRay(Vector3 position)
		{
			return INTERNAL_CALL_ScreenPointToRay(ref position);
		}

		// The first enabled camera on a game object tagged "MainCamera", or
		// null.
		public static Camera main
		{
			get
			{
				GameObject[] tagged = GameObject.FindGameObjectsWithTag(kMainCameraTag);
				for (int i = 0; i < tagged.Length; ++i)
				{
					if (tagged[i].camera && tagged[i].camera.enabled)
						return tagged[i].camera;
				}
				return null;
			}
		}
	}
}
