using System;
using VorlanEngine;
using VorlanTests;
using Array = VorlanScript.Lang.Array;

// The debris pool of the game's scene and the player's debris: the
// spawners' pieces and draws, the flight, the ground, the marks, and the
// scan over the flight record, each case on the freshly loaded scene.
public static class DebrisTests
{
	// Every pool of the scene: its prefix and size.
	static readonly object[][] kPools = {
		new object[] { GameNames.DebrisName1, 15 }, new object[] { GameNames.DebrisName2, 5 },
		new object[] { GameNames.DebrisName3, 5 }, new object[] { GameNames.DebrisName4, 5 },
		new object[] { GameNames.DebrisName5, 5 }, new object[] { GameNames.DebrisName6, 5 },
		new object[] { GameNames.MarkName1, 5 }, new object[] { GameNames.MarkName2, 5 },
		new object[] { GameNames.MarkName3, 15 }, new object[] { GameNames.ShellNameDefault, 18 },
		new object[] { GameNames.ShellNameB, 2 },
	};

	static Playercontrol Player()
	{
		return PlayercontrolTests.ScenePlayer();
	}

	static Transform Piece(Playercontrol p, string prefix, int number)
	{
		Transform piece = p.debrisPool.Find(prefix + number);
		Assert.IsNotNull(piece);
		return piece;
	}

	// Appends one entry to the flight record, the piece placed at y.
	static void Fly(Playercontrol p, Transform piece, float y, float vx, float vy, object spin, int kind)
	{
		piece.position = new Vector3(1.0f, y, 0.0f);
		p.debrisPieces1.Add(piece);
		p.debrisVelocityX.Add(vx);
		p.debrisVelocityY.Add(vy);
		p.debrisSpin.Add(spin);
		p.debrisKind.Add(kind);
	}

	static float Float(Array array, int i)
	{
		return Convert.ToSingle(array[i]);
	}

	static void AreNearAngle(float expected, float actual, string what)
	{
		float difference = Math.Abs(((actual - expected) % 360.0f + 540.0f) % 360.0f - 180.0f);
		if (difference > 1e-3f)
			Assert.Fail(what + ": angle " + actual + ", expected " + expected);
	}

	[Test]
	public static void ThePoolHoldsEveryPieceParkedBelowTheStreet()
	{
		GameTest.Begin();
		Transform pool = Player().debrisPool;
		Assert.IsNotNull(pool);
		Assert.IsNull(pool.parent);
		GameTest.AreNear(new Vector3(0.0f, 0.0f, 0.0f), pool.position, 0.0f, "the pool");
		GameTest.AreNear(new Vector3(1.0f, 1.0f, 1.0f), pool.localScale, 0.0f, "the pool's scale");
		AreNearAngle(0.0f, pool.localEulerAngles.x + pool.localEulerAngles.y + pool.localEulerAngles.z, "the pool's turn");
		int count = 0;
		foreach (object[] entry in kPools)
		{
			for (int number = 1; number <= (int)entry[1]; ++number)
			{
				string name = (string)entry[0] + number;
				Transform piece = pool.Find(name);
				Assert.IsTrue((bool)piece, "the pool has no " + name);
				GameTest.AreNear(new Vector3(0.0f, -5.0f, 0.0f), piece.position, 0.0f, name);
				Assert.IsTrue((bool)piece.renderer, name + " draws nothing");
				// Cut out by its alpha (the shader asset is named after its file).
				Assert.AreEqual("Unlit-Cutout", piece.renderer.sharedMaterial.shader.name);
				++count;
			}
		}
		Assert.AreEqual(count, pool.childCount);
	}

	// A spawner throws the pool's next piece and the index wraps past the
	// pool's size.
	[Test]
	public static void PoolIndexesWrapAtTheirSizes()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		p.poolIndex2 = 5;
		p.poolIndex1 = 14;
		p.SpawnDebrisA(new Vector3(0.0f, 1.2f, 0.0f), 0.0f);
		Assert.AreEqual(9, p.debrisPieces1.length);
		Assert.AreSame(Piece(p, GameNames.DebrisName2, 5), p.debrisPieces1[0]);
		Assert.AreEqual(1, p.poolIndex2);
		int[] drops = { 14, 15, 1, 2 };
		for (int i = 0; i < drops.Length; ++i)
			Assert.AreSame(Piece(p, GameNames.DebrisName1, drops[i]), p.debrisPieces1[3 + i]);
		Assert.AreEqual(3, p.poolIndex1);
		// The two bones of a call are the next two of their pool.
		Assert.AreSame(Piece(p, GameNames.DebrisName3, 1), p.debrisPieces1[1]);
		Assert.AreSame(Piece(p, GameNames.DebrisName3, 2), p.debrisPieces1[2]);
		Assert.AreEqual(3, p.poolIndex3);
	}

	// A spawner's row: its pool, its count, and its ranges as drawn
	// (Random.Range(a, b), in the order given); spin null for pieces that
	// follow their flight.
	sealed class Row
	{
		public string prefix;
		public int count;
		public float[] scale, vx, vy, spin;
		public int kind;
	}

	static Row R(string prefix, int count, float[] scale, float[] vx, float[] vy, float[] spin, int kind)
	{
		return new Row { prefix = prefix, count = count, scale = scale, vx = vx, vy = vy, spin = spin, kind = kind };
	}

	static float[] F(float a, float b)
	{
		return new[] { a, b };
	}

	static readonly Row[] kRowsA = {
		R(GameNames.DebrisName2, 1, F(1.3f, 1.8f), F(-2.2f, 2.2f), F(6.1f, 11.2f), F(-3.2f, 3.3f), 2),
		R(GameNames.DebrisName3, 1, F(1.1f, 1.5f), F(0.2f, 3.2f), F(4.1f, 7.2f), F(-1.2f, -1.3f), 5),
		R(GameNames.DebrisName3, 1, F(1.1f, 1.5f), F(-3.2f, -0.2f), F(4.1f, 7.2f), F(-1.2f, -1.3f), 5),
		R(GameNames.DebrisName1, 4, F(0.6f, 1.7f), F(-4.2f, 4.2f), F(6.1f, 12.2f), null, 4),
		R(GameNames.DebrisName4, 1, F(1.0f, 1.3f), F(-4.2f, 4.2f), F(8.1f, 10.2f), F(-3.2f, -1.3f), 2),
		R(GameNames.DebrisName5, 1, F(1.7f, 1.7f), F(-4.2f, 4.2f), F(8.1f, 10.2f), F(-3.2f, -1.3f), 2),
	};

	static readonly Row[] kRowsD = {
		R(GameNames.DebrisName2, 1, F(1.3f, 1.4f), F(-2.2f, 2.2f), F(1.1f, 8.2f), F(-3.2f, 3.3f), 2),
		R(GameNames.DebrisName5, 1, F(1.7f, 1.7f), F(-4.2f, 4.2f), F(1.1f, 8.2f), F(-3.2f, -1.3f), 2),
		R(GameNames.DebrisName3, 1, F(1.1f, 1.5f), F(0.2f, 3.2f), F(1.1f, 8.2f), F(-1.2f, -1.3f), 5),
		R(GameNames.DebrisName3, 1, F(1.1f, 1.4f), F(-3.2f, -0.2f), F(1.1f, 8.2f), F(-1.2f, -1.3f), 5),
		R(GameNames.DebrisName1, 3, F(0.8f, 1.9f), F(-4.2f, 4.2f), F(1.1f, 8.2f), null, 4),
		R(GameNames.DebrisName4, 2, F(1.4f, 1.9f), F(-4.2f, 4.2f), F(1.1f, 8.2f), F(-3.2f, -1.3f), 2),
		R(GameNames.DebrisName6, 1, F(1.0f, 1.3f), F(-4.2f, 4.2f), F(1.1f, 8.2f), F(-3.2f, -1.3f), 3),
	};

	// Replays a spawner's draws from the seed and compares each piece: its
	// place, angle and scale, its speeds, spin and kind.
	static void CheckReplay(Playercontrol p, Row[] rows, Vector3 from, float baseSpeedX, float jitterX, float jitterY, bool sound, string what)
	{
		VorlanEngine.Random.seed = 4711;
		if (sound)
			VorlanEngine.Random.Range(0, 2);
		int i = 0;
		foreach (Row row in rows)
		{
			for (int n = 0; n < row.count; ++n, ++i)
			{
				string at = what + " piece " + i;
				float jx = VorlanEngine.Random.Range(-jitterX, jitterX);
				float jy = VorlanEngine.Random.Range(-jitterY, jitterY);
				float angle = VorlanEngine.Random.Range(0.0f, 360.0f);
				float scale = VorlanEngine.Random.Range(row.scale[0], row.scale[1]);
				float vx = VorlanEngine.Random.Range(row.vx[0], row.vx[1]) + baseSpeedX;
				float vy = VorlanEngine.Random.Range(row.vy[0], row.vy[1]);
				Transform piece = (Transform)p.debrisPieces1[i];
				Assert.IsTrue(piece.name.StartsWith(row.prefix), at + " is " + piece.name);
				GameTest.AreNear(from + new Vector3(jx, jy, 0.0f), piece.position, 1e-5f, at);
				AreNearAngle(angle, piece.localEulerAngles.z, at);
				GameTest.AreNear(new Vector3(scale, scale, scale), piece.localScale, 1e-5f, at + " scale");
				Assert.AreEqual(vx, p.debrisVelocityX[i]);
				Assert.AreEqual(vy, p.debrisVelocityY[i]);
				if (row.spin == null)
					Assert.AreEqual(777, p.debrisSpin[i]);
				else
					Assert.AreEqual(VorlanEngine.Random.Range(row.spin[0], row.spin[1]), p.debrisSpin[i]);
				Assert.AreEqual(row.kind, p.debrisKind[i]);
			}
		}
		Assert.AreEqual(i, p.debrisPieces1.length);
	}

	[Test]
	public static void SpawnersDrawInTheirOrder()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		Vector3 from = new Vector3(-2.0f, 1.2f, 0.3f);
		VorlanEngine.Random.seed = 4711;
		p.SpawnDebrisA(from, 0.0f);
		CheckReplay(p, kRowsA, from, 0.0f, 0.1f, 0.1f, true, "A");

		GameTest.Begin();
		p = Player();
		VorlanEngine.Random.seed = 4711;
		p.SpawnDebrisD(from, 3.3f);
		CheckReplay(p, kRowsD, from, 3.3f, 0.2f, 0.4f, false, "D");
		// With 3.3 added both bones fly toward +x.
		Assert.IsTrue(Float(p.debrisVelocityX, 2) >= 3.5f && Float(p.debrisVelocityX, 3) >= 0.1f, "the bones' speeds");
	}

	[Test]
	public static void SpawnersThrowTheirCounts()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		p.SpawnDebrisB(new Vector3(0.0f, 0.0f, 0.0f), 0.0f);
		Assert.AreEqual(12, p.debrisPieces1.length);
		p.SpawnDebrisC(new Vector3(0.0f, 0.0f, 0.0f), 0.0f);
		Assert.AreEqual(19, p.debrisKind.length);
		// C throws no ribs and no guts.
		for (int i = 12; i < 19; ++i)
		{
			string name = ((Transform)p.debrisPieces1[i]).name;
			Assert.IsFalse(name.StartsWith(GameNames.DebrisName5) || name.StartsWith(GameNames.DebrisName6), "C threw " + name);
		}
	}

	// A bouncing piece that reaches the ground: how fast it falls decides
	// whether it bounces (at 0.08, half as fast upward) or comes to rest.
	[Test]
	public static void ABouncingPieceBouncesOrRestsByItsSpeed()
	{
		float[][] cases = {
			// frame-start y speed, bounced y speed (NaN: retired)
			new[] { -10.0f, 5.0f },
			new[] { -8.1f, 4.05f },
			new[] { -8.0f, float.NaN },
			new[] { -2.0f, float.NaN },
		};
		foreach (float[] c in cases)
		{
			GameTest.Begin();
			Playercontrol p = Player();
			Transform shell = Piece(p, GameNames.ShellNameDefault, 1);
			Fly(p, shell, 0.1f, 1.0f, c[0], 0.5f, 1);
			p.UpdateDebris();
			string what = "landing at " + c[0];
			if (float.IsNaN(c[1]))
			{
				Assert.AreEqual(0, p.debrisPieces1.length);
				GameTest.AreNear(-5.0f, shell.position.y, 0.0f, what + ": parked");
				continue;
			}
			Assert.AreEqual(1, p.debrisPieces1.length);
			Assert.AreEqual(0.08f, shell.position.y);
			GameTest.AreNear(c[1], Float(p.debrisVelocityY, 0), 1e-5f, what + ": bounce");
		}
	}

	// A piece in the air moves by its speeds, falls by 35 a second, and
	// turns: by its spin, or to follow its flight (777).
	[Test]
	public static void APieceInTheAirMovesFallsAndTurns()
	{
		float[][] cases = {
			// x speed, y speed, spin (777 follows the flight), angle after one step (NaN: by the spin)
			new[] { 1.0f, 0.0f, 777.0f, 270.0f },
			new[] { 1.0f, 10.0f, 777.0f, 360.0f },
			new[] { 1.0f, 14.0f, 777.0f, 360.0f },
			new[] { 1.0f, -10.0f, 777.0f, 180.0f },
			new[] { 0.0f, 0.0f, 777.0f, 90.0f },
			new[] { 0.0f, 10.0f, 777.0f, 0.0f },
			new[] { -1.0f, -10.0f, 777.0f, 180.0f },
			new[] { -1.0f, -30.0f, 777.0f, 180.0f },
			new[] { 2.0f, 3.0f, 1.5f, float.NaN },
		};
		foreach (float[] c in cases)
		{
			GameTest.Begin();
			Playercontrol p = Player();
			Transform drop = Piece(p, GameNames.DebrisName1, 1);
			drop.localEulerAngles = new Vector3(0.0f, 0.0f, 30.0f);
			object spin = c[2] == 777.0f ? (object)777 : c[2];
			Fly(p, drop, 3.0f, c[0], c[1], spin, 4);
			float dt = Time.deltaTime;
			p.UpdateDebris();
			string what = "vx " + c[0] + " vy " + c[1] + " spin " + c[2];
			GameTest.AreNear(new Vector3(1.0f + c[0] * dt, 3.0f + c[1] * dt, 0.0f), drop.position, 1e-5f, what);
			Assert.AreEqual(c[1] - 35.0f * dt, p.debrisVelocityY[0]);
			AreNearAngle(float.IsNaN(c[3]) ? 30.0f + c[2] * 360.0f * dt : c[3], drop.localEulerAngles.z, what);
		}
	}

	// A piece that lands leaves the next mark of its kind's pool under it
	// (flat, at y -0.02, 0.1 nearer the camera) and leaves the flight; the
	// landing after the pool's size takes the first mark again. A vanishing
	// piece leaves none.
	[Test]
	public static void LandingPiecesLeaveMarksFromTheirPools()
	{
		object[][] cases = {
			new object[] { 2, GameNames.MarkName1, 5 },
			new object[] { 3, GameNames.MarkName2, 5 },
			new object[] { 4, GameNames.MarkName3, 15 },
		};
		foreach (object[] c in cases)
		{
			GameTest.Begin();
			Playercontrol p = Player();
			int kind = (int)c[0];
			string mark = (string)c[1];
			int size = (int)c[2];
			Transform first = Piece(p, mark, 1);
			first.rotation = Quaternion.Euler(0.0f, 40.0f, 10.0f);
			Transform piece = Piece(p, GameNames.DebrisName2, 1);
			for (int landing = 1; landing <= size + 1; ++landing)
			{
				Fly(p, piece, 0.05f, 0.0f, -1.0f, 0.0f, kind);
				piece.position = new Vector3(landing, 0.05f, 0.3f);
				p.UpdateDebris();
				Assert.AreEqual(0, p.debrisPieces1.length);
				Transform landed = Piece(p, mark, landing > size ? 1 : landing);
				string what = "landing " + landing + " of kind " + kind;
				GameTest.AreNear(new Vector3(landing, -0.02f, 0.4f), landed.position, 1e-5f, what);
				GameTest.AreNear(1.0f, Math.Abs(landed.rotation.w), 1e-5f, what + ": flat");
				GameTest.AreNear(-5.0f, piece.position.y, 0.0f, what + ": the piece parked");
			}
			GameTest.AreNear(new Vector3(2.0f, -0.02f, 0.4f), Piece(p, mark, 2).position, 1e-5f, "the second mark stays");
		}

		GameTest.Begin();
		Playercontrol q = Player();
		Transform bone = Piece(q, GameNames.DebrisName3, 1);
		Fly(q, bone, 0.0f, 0.0f, -1.0f, 0.5f, 5);
		q.UpdateDebris();
		Assert.AreEqual(0, q.debrisPieces1.length);
		Assert.AreEqual(1, q.markPoolIndex1 * q.markPoolIndex2 * q.markPoolIndex3);
	}

	// After a retirement the scan goes on at the next index: the entry that
	// moved into the retired one's place waits for the next frame.
	[Test]
	public static void AfterARetirementTheScanGoesOnAtTheNextIndex()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		Transform landing = Piece(p, GameNames.DebrisName3, 1);
		Transform waiting = Piece(p, GameNames.DebrisName3, 2);
		Transform moving = Piece(p, GameNames.DebrisName3, 3);
		Fly(p, landing, 0.0f, 0.0f, -1.0f, 0.5f, 5);
		Fly(p, waiting, 3.0f, 1.0f, 0.0f, 0.5f, 5);
		Fly(p, moving, 3.0f, 1.0f, 0.0f, 0.5f, 5);
		float dt = Time.deltaTime;
		p.UpdateDebris();
		Assert.AreEqual(2, p.debrisPieces1.length);
		Assert.AreEqual(1.0f, waiting.position.x);
		GameTest.AreNear(1.0f + dt, moving.position.x, 1e-6f, "the third piece moved");
		p.UpdateDebris();
		GameTest.AreNear(1.0f + dt, waiting.position.x, 1e-6f, "the waiting piece moves a frame later");
	}

	// A mark missing from the pool, or a piece in flight that no longer
	// exists, is retired and reported once; the pieces after it keep
	// flying and the record does not grow.
	[Test]
	public static void AMissingMarkOrPieceIsRetiredAndReportedOnce()
	{
		GameTest.Begin();
		Playercontrol p = Player();
		Native.DestroyImmediate(Piece(p, GameNames.MarkName3, 1).gameObject);
		Transform drop = Piece(p, GameNames.DebrisName1, 1);
		Transform other = Piece(p, GameNames.DebrisName1, 2);
		string log = GameTest.Captured(() =>
		{
			for (int round = 0; round < 2; ++round)
			{
				p.markPoolIndex3 = 1;
				Fly(p, drop, 0.0f, 0.0f, -1.0f, 777, 4);
				Fly(p, other, 3.0f, 1.0f, 0.0f, 777, 4);
				p.UpdateDebris();
				Assert.AreEqual(1, p.debrisPieces1.length);
				Assert.AreSame(other, p.debrisPieces1[0]);
				GameTest.AreNear(-5.0f, drop.position.y, 0.0f, "the landed drop parked");
				p.UpdateDebris();
				Assert.IsTrue(other.position.x > 1.0f, "the drop after it flies on");
				p.debrisPieces1.Clear(); p.debrisVelocityX.Clear(); p.debrisVelocityY.Clear(); p.debrisSpin.Clear(); p.debrisKind.Clear();
			}
		});
		string missing = string.Format(GameNames.LogDebrisMarkMissing, GameNames.MarkName3 + 1);
		Assert.AreEqual(1, Occurrences(log, missing));
		Assert.AreEqual(2, p.markPoolIndex3);

		Transform gone = Piece(p, GameNames.DebrisName2, 1);
		log = GameTest.Captured(() =>
		{
			Fly(p, gone, 3.0f, 0.0f, 0.0f, 0.5f, 2);
			Fly(p, other, 3.0f, 1.0f, 0.0f, 777, 4);
			Native.DestroyImmediate(gone.gameObject);
			p.UpdateDebris();
			Assert.AreEqual(1, p.debrisPieces1.length);
			Assert.AreSame(other, p.debrisPieces1[0]);
			p.UpdateDebris();
		});
		Assert.AreEqual(1, Occurrences(log, GameNames.LogDebrisPieceGone));
	}

	static int Occurrences(string text, string part)
	{
		int count = 0;
		for (int at = text.IndexOf(part); at >= 0; at = text.IndexOf(part, at + part.Length))
			++count;
		return count;
	}
}
