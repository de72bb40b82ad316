using VorlanEngine;

// Moves its object across the screen once, 26 units a second along its own
// x axis, until its local x has passed -10.8; then parks it at local x 10.8
// and switches it off, ready for the next pass. The object must be turned so
// that its own x axis points toward decreasing local x, or it never arrives.
public class ScrollingObject : MonoBehaviour
{
	public void Update()
	{
		Vector3 position = transform.localPosition;
		if (position.x > -10.8f)
		{
			transform.Translate(26.0f * Time.deltaTime, 0.0f, 0.0f);
			return;
		}
		position.x = 10.8f;
		transform.localPosition = position;
		gameObject.active = false;
	}

	public void Main()
	{
	}
}
