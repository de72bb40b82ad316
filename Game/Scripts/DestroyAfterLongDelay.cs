using VorlanEngine;

// Destroys its game object once it has lived more than four seconds.
// Removing this component keeps the object for good.
public class DestroyAfterLongDelay : MonoBehaviour
{
	// Seconds alive.
	public float lifeTimer = 0.0f;

	public void Update()
	{
		lifeTimer += Time.deltaTime;
		// Strictly more: the object lives through the frame in which it
		// reaches its lifetime exactly.
		if (lifeTimer > (float)4)
			Destroy(gameObject);
	}

	public void Main()
	{
	}
}
