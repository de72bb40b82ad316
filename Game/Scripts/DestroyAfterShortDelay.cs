using VorlanEngine;

// Destroys its game object once it has lived more than half a second.
public class DestroyAfterShortDelay : MonoBehaviour
{
	// Seconds alive.
	public float lifeTimer = 0.0f;

	public void Update()
	{
		lifeTimer += Time.deltaTime;
		if (lifeTimer > 0.5f)
			Destroy(gameObject);
	}

	public void Main()
	{
	}
}
