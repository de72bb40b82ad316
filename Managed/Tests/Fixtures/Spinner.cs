using System;
using System.Globalization;
using VorlanEngine;

// Turns its object about its up axis at a steady rate and reports every
// quarter turn.
// The first scene's turning street lamp carries it (the engine tests' data,
// Tests/Content/FirstScene.cpp).
public class Spinner : MonoBehaviour
{
	// Degrees per second.
	public float speed = 90.0f;

	const float kDegreesToRadians = (float)(Math.PI / 180.0);
	static readonly Vector3 kUp = new Vector3(0.0f, 1.0f, 0.0f);

	float turned;
	int quarterTurns;

	static string Show(float value)
	{
		return value.ToString("0.000", CultureInfo.InvariantCulture);
	}

	void Start()
	{
		Debug.Log("Spinner: " + name + " starts turning at " + speed.ToString(CultureInfo.InvariantCulture) + " degrees per second", this);
	}

	void Update()
	{
		float angle = speed * Time.deltaTime;
		transform.RotateAroundLocal(kUp, angle * kDegreesToRadians);
		turned += angle;
		while (turned >= 90.0f)
		{
			turned -= 90.0f;
			++quarterTurns;
			Quaternion rotation = transform.localRotation;
			Debug.Log("Spinner: " + name + " has turned " + quarterTurns * 90 + " degrees by frame " + Time.frameCount
				+ ", local rotation (" + Show(rotation.x) + ", " + Show(rotation.y) + ", " + Show(rotation.z) + ", " + Show(rotation.w) + ")", this);
		}
	}
}
