using VorlanEngine;

// Eases its object's scale back to 1 after another script has popped it:
// each frame it covers the fraction 8 x the frame time of what is left. An
// x scale of exactly 1 counts as at rest, whatever y and z are.
public class ScalePulse : MonoBehaviour
{
	static readonly Vector3 kRest = new Vector3(1.0f, 1.0f, 1.0f);

	public void Update()
	{
		if (transform.localScale.x == 1.0f)
			return;
		transform.localScale = Vector3.Lerp(transform.localScale, kRest, 8.0f * Time.deltaTime);
	}

	public void Main()
	{
	}
}
