using System;
using System.Globalization;
using VorlanEngine;

// Swings its object back and forth about its local z axis around the
// rotation it starts with, like an arm waving. The first scene's figure
// carries it on its right arm (the engine tests' data,
// Game/Content/FirstScene.cpp).
public class Swing : MonoBehaviour
{
	// Degrees to either side of the starting rotation.
	public float amplitude = 35.0f;
	// Seconds for one swing there and back.
	public float period = 1.5f;

	Quaternion rest;
	float time;

	void Start()
	{
		rest = transform.localRotation;
		Debug.Log("Swing: " + name + " swings " + amplitude.ToString(CultureInfo.InvariantCulture) + " degrees either way every "
			+ period.ToString(CultureInfo.InvariantCulture) + " seconds", this);
	}

	void Update()
	{
		time += Time.deltaTime;
		float angle = amplitude * (float)Math.Sin(time * 2.0 * Math.PI / period);
		transform.localRotation = rest * Quaternion.Euler(0.0f, 0.0f, angle);
	}
}
