using VorlanEngine;

// The street camera and the two background pieces under it. Neither step
// keeps state of its own: the camera's and the pieces' positions are the
// state, read afresh at each step and written back whole (z unchanged).
public partial class Playercontrol
{
	// How much of the remaining distance the camera covers per second.
	internal const float kCameraRate = 5.5f;
	// How far ahead of the player the camera looks, in the facing direction.
	internal const float kCameraLookAhead = 0.7f;
	internal const float kCameraStreetY = 0.8321476f;
	internal const float kCameraDoorY = 1.1f;
	// The camera keeps this far inside each end of the day's street.
	internal const float kCameraMargin = 3.0f;
	// A background piece this far from the camera jumps by the pair's span.
	internal const float kBackgroundReach = 8.0f;
	internal const float kBackgroundSpan = 16.0f;

	public void UpdateCamera()
	{
		UpdateCamera(cameraTransform, myTransform, enteringHouse, houseDoor, streetLimit, dayEndMarker);
	}

	// Eases the camera toward the door of the house being entered, or toward
	// a point ahead of the player kept inside the day's street (between the
	// street's limit and its end marker).
	internal static void UpdateCamera(Transform camera, Transform player, bool enteringHouse, Transform houseDoor, Transform streetLimit,
		Transform dayEndMarker)
	{
		float t = kCameraRate * Time.deltaTime;
		if (enteringHouse)
		{
			MoveX(camera, Mathf.Lerp(camera.position.x, houseDoor.position.x, t));
			MoveY(camera, Mathf.Lerp(camera.position.y, kCameraDoorY, t));
			return;
		}
		float lookAhead = player.localScale.x == 1.0f ? -kCameraLookAhead : kCameraLookAhead;
		MoveX(camera, Mathf.Lerp(camera.position.x, player.position.x + lookAhead, t));
		MoveY(camera, Mathf.Lerp(camera.position.y, kCameraStreetY, t));
		// Only one end is applied a frame, so a street shorter than the two
		// margins takes the camera to the limit's side when it is beyond it.
		if (camera.position.x > streetLimit.position.x - kCameraMargin)
			MoveX(camera, streetLimit.position.x - kCameraMargin);
		else if (camera.position.x < dayEndMarker.position.x + kCameraMargin)
			MoveX(camera, dayEndMarker.position.x + kCameraMargin);
	}

	public void WrapBackground()
	{
		WrapBackground(cameraTransform, background1, background2);
	}

	// Moves at most one background piece a frame, the first piece first, by
	// the pair's span toward the camera once it is the reach or more ahead of
	// it or beyond the reach behind it.
	internal static void WrapBackground(Transform camera, Transform first, Transform second)
	{
		if (!WrapPiece(camera, first))
			WrapPiece(camera, second);
	}

	static bool WrapPiece(Transform camera, Transform piece)
	{
		float d = piece.position.x - camera.position.x;
		if (d >= kBackgroundReach)
			ShiftX(piece, -kBackgroundSpan);
		else if (d < -kBackgroundReach)
			ShiftX(piece, kBackgroundSpan);
		else
			return false;
		return true;
	}

	internal static void ShiftX(Transform t, float by)
	{
		Vector3 p = t.position;
		p.x += by;
		t.position = p;
	}

	static void MoveY(Transform t, float y)
	{
		Vector3 p = t.position;
		p.y = y;
		t.position = p;
	}
}
