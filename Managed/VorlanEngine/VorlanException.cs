using System;

namespace VorlanEngine
{
	// What the engine raises when a script misuses its API in a way the
	// script can correct.
	public class VorlanException : Exception
	{
		public VorlanException()
		{
		}

		public VorlanException(string message) : base(message)
		{
		}
	}
}
