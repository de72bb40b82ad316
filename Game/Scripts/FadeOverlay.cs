using VorlanEngine;

// Fades the screen-covering object it sits on: the alpha of its renderer's
// material colour falls in the clearing mode (after a one-second hold, then
// the object switches itself off) and rises in the darkening mode (up to
// opaque, where it stays). Its users start a fade by activating the object
// and setting the mode, and the timer to 0 for a clearing fade with its hold.
public class FadeOverlay : MonoBehaviour
{
	// GameNames.FadeModeClear or GameNames.FadeModeDarken; any other text
	// leaves the alpha as it is.
	public string fadeMode = GameNames.FadeModeClear;
	// Seconds since the timer was last set to 0.
	public float fadeTimer = 0.0f;

	public void Update()
	{
		float deltaTime = Time.deltaTime;
		fadeTimer += deltaTime;
		if (fadeTimer > 1.0f && fadeMode == GameNames.FadeModeClear)
		{
			Material material = renderer.material;
			Color color = material.color;
			color.a -= 1.0f * deltaTime;
			material.color = color;
			if (!(material.color.a > 0.0f))
			{
				fadeTimer = 0.0f;
				// A fade that overshoots would leave the alpha below 0, and
				// the next darkening would spend its first frames getting
				// back to 0: the overlay rests at exactly transparent.
				color.a = 0.0f;
				material.color = color;
				gameObject.active = false;
			}
		}
		else if (fadeMode == GameNames.FadeModeDarken)
		{
			Material material = renderer.material;
			Color color = material.color;
			color.a += 0.8f * deltaTime;
			material.color = color;
			if (!(material.color.a < 1.0f))
			{
				color.a = 1.0f;
				material.color = color;
			}
		}
	}

	public void Main()
	{
	}
}
