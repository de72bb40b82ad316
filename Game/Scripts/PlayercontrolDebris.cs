using System.Collections.Generic;
using VorlanEngine;
using Array = VorlanScript.Lang.Array;

// Pooled debris: pieces thrown from a point fly, spin (or turn along their
// flight), fall, and at the ground bounce, vanish or leave a mark on the
// road. Every piece and mark is a child of the debris pool, reused in turn;
// nothing is created or destroyed. Pieces in flight are the entries of five
// parallel Arrays (piece, x speed, y speed, spin, kind), which the shells
// and the hurt reaction append to as well.
public partial class Playercontrol
{
	// A spin of this value marks a piece that turns to follow its flight.
	internal const int kFollowFlight = 777;
	internal const float kDebrisGravity = 35.0f;
	internal const float kDebrisGround = 0.08f;
	internal const float kDebrisParkedY = -5.0f;
	internal const float kMarkY = -0.02f;
	internal const float kMarkRaiseZ = 0.1f;
	// A bouncing piece landing slower than this comes to rest.
	internal const float kRestingSpeed = -8.0f;

	// The kinds: what a piece does at the ground.
	internal const int kKindBounce = 1;
	internal const int kKindMark1 = 2;
	internal const int kKindMark2 = 3;
	internal const int kKindMark3 = 4;
	internal const int kKindVanish = 5;

	// The six piece pools, numbered as their prefixes.
	internal const int kPoolBlood = 1;
	internal const int kPoolHead = 2;
	internal const int kPoolBone = 3;
	internal const int kPoolLimb = 4;
	internal const int kPoolRibs = 5;
	const int kPoolGuts = 6;
	// The blood pool holds 15 pieces, every other pool 5.
	internal const int kDebrisPool1Size = 15;
	internal const int kDebrisPoolSize = 5;

	// One row of a spawner's table: its pool, how many pieces, and the
	// ranges each piece draws from, each range (first, second) as a draw of
	// Random.Range(first, second); a row without a spin range follows its
	// flight.
	internal sealed class DebrisRow
	{
		public int pool;
		public int count;
		public float scaleA, scaleB;
		public float speedXA, speedXB;
		public float speedYA, speedYB;
		public bool followsFlight;
		public float spinA, spinB;
		public int kind;

		public DebrisRow(int pool, int count, float scaleA, float scaleB, float speedXA, float speedXB, float speedYA, float speedYB,
			float spinA, float spinB, int kind)
		{
			this.pool = pool;
			this.count = count;
			this.scaleA = scaleA;
			this.scaleB = scaleB;
			this.speedXA = speedXA;
			this.speedXB = speedXB;
			this.speedYA = speedYA;
			this.speedYB = speedYB;
			this.spinA = spinA;
			this.spinB = spinB;
			this.kind = kind;
		}

		// A row of drops that turn along their flight.
		public static DebrisRow Drops(int count, float scaleA, float scaleB, float speedXA, float speedXB, float speedYA, float speedYB, int kind)
		{
			DebrisRow row = new DebrisRow(kPoolBlood, count, scaleA, scaleB, speedXA, speedXB, speedYA, speedYB, 0.0f, 0.0f, kind);
			row.followsFlight = true;
			return row;
		}
	}

	internal static readonly DebrisRow[] kDebrisA = {
		new DebrisRow(kPoolHead, 1, 1.3f, 1.8f, -2.2f, 2.2f, 6.1f, 11.2f, -3.2f, 3.3f, kKindMark1),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.5f, 0.2f, 3.2f, 4.1f, 7.2f, -1.2f, -1.3f, kKindVanish),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.5f, -3.2f, -0.2f, 4.1f, 7.2f, -1.2f, -1.3f, kKindVanish),
		DebrisRow.Drops(4, 0.6f, 1.7f, -4.2f, 4.2f, 6.1f, 12.2f, kKindMark3),
		new DebrisRow(kPoolLimb, 1, 1.0f, 1.3f, -4.2f, 4.2f, 8.1f, 10.2f, -3.2f, -1.3f, kKindMark1),
		new DebrisRow(kPoolRibs, 1, 1.7f, 1.7f, -4.2f, 4.2f, 8.1f, 10.2f, -3.2f, -1.3f, kKindMark1),
	};

	internal static readonly DebrisRow[] kDebrisB = {
		new DebrisRow(kPoolHead, 1, 1.3f, 1.4f, -2.2f, 2.2f, 6.1f, 17.2f, -3.2f, 3.3f, kKindMark1),
		new DebrisRow(kPoolRibs, 1, 1.7f, 1.7f, -4.2f, 4.2f, 8.1f, 16.2f, -3.2f, -1.3f, kKindMark1),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.5f, 0.2f, 3.2f, 4.1f, 16.2f, -1.2f, -1.3f, kKindVanish),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.4f, -3.2f, -0.2f, 4.1f, 12.2f, -1.2f, -1.3f, kKindVanish),
		DebrisRow.Drops(4, 0.8f, 1.9f, -4.2f, 4.2f, 6.1f, 16.2f, kKindMark3),
		new DebrisRow(kPoolLimb, 3, 1.4f, 1.9f, -4.2f, 4.2f, 8.1f, 15.2f, -3.2f, -1.3f, kKindMark1),
		new DebrisRow(kPoolGuts, 1, 1.0f, 1.3f, -4.2f, 4.2f, 8.1f, 15.2f, -3.2f, -1.3f, kKindMark2),
	};

	static readonly DebrisRow[] kDebrisC = {
		new DebrisRow(kPoolHead, 1, 1.3f, 1.4f, -2.2f, 2.2f, 1.1f, 5.2f, -3.2f, 3.3f, kKindMark1),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.5f, 0.2f, 3.2f, 1.1f, 5.2f, -1.2f, -1.3f, kKindVanish),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.4f, -3.2f, -0.2f, 1.1f, 5.2f, -1.2f, -1.3f, kKindVanish),
		DebrisRow.Drops(3, 0.8f, 1.9f, -4.2f, 4.2f, 1.1f, 6.2f, kKindMark3),
		new DebrisRow(kPoolLimb, 1, 1.4f, 1.9f, -4.2f, 4.2f, 1.1f, 5.2f, -3.2f, -1.3f, kKindMark1),
	};

	internal static readonly DebrisRow[] kDebrisD = {
		new DebrisRow(kPoolHead, 1, 1.3f, 1.4f, -2.2f, 2.2f, 1.1f, 8.2f, -3.2f, 3.3f, kKindMark1),
		new DebrisRow(kPoolRibs, 1, 1.7f, 1.7f, -4.2f, 4.2f, 1.1f, 8.2f, -3.2f, -1.3f, kKindMark1),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.5f, 0.2f, 3.2f, 1.1f, 8.2f, -1.2f, -1.3f, kKindVanish),
		new DebrisRow(kPoolBone, 1, 1.1f, 1.4f, -3.2f, -0.2f, 1.1f, 8.2f, -1.2f, -1.3f, kKindVanish),
		DebrisRow.Drops(3, 0.8f, 1.9f, -4.2f, 4.2f, 1.1f, 8.2f, kKindMark3),
		new DebrisRow(kPoolLimb, 2, 1.4f, 1.9f, -4.2f, 4.2f, 1.1f, 8.2f, -3.2f, -1.3f, kKindMark1),
		new DebrisRow(kPoolGuts, 1, 1.0f, 1.3f, -4.2f, 4.2f, 1.1f, 8.2f, -3.2f, -1.3f, kKindMark2),
	};

	// What has been reported missing from the pool, each reported once.
	readonly List<string> reportedDebrisFaults = new List<string>();

	// Nine pieces: a head, two bones, four drops, a limb and ribs, with one
	// of the two debris sounds.
	public void SpawnDebrisA(Vector3 position, float baseSpeedX)
	{
		int sound = Random.Range(0, 2);
		if (sound == 0)
			debrisSound1.Play();
		else if (sound == 1)
			debrisSound2.Play();
		ThrowDebris(kDebrisA, position, baseSpeedX, 0.1f, 0.1f);
	}

	// Twelve pieces, flying higher: every pool, the guts among them.
	public void SpawnDebrisB(Vector3 position, float baseSpeedX)
	{
		ThrowDebris(kDebrisB, position, baseSpeedX, 0.1f, 0.1f);
	}

	// Seven pieces, thrown low.
	public void SpawnDebrisC(Vector3 position, float baseSpeedX)
	{
		ThrowDebris(kDebrisC, position, baseSpeedX, 0.1f, 0.1f);
	}

	// Ten pieces from a wider spot, thrown low.
	public void SpawnDebrisD(Vector3 position, float baseSpeedX)
	{
		ThrowDebris(kDebrisD, position, baseSpeedX, 0.2f, 0.4f);
	}

	// Throws the rows' pieces in order. Each piece draws, in this order, its
	// offset x and y, its angle, its scale, its x and y speeds and its spin.
	void ThrowDebris(DebrisRow[] rows, Vector3 position, float baseSpeedX, float jitterX, float jitterY)
	{
		foreach (DebrisRow row in rows)
		{
			for (int n = 0; n < row.count; ++n)
			{
				int index = DebrisPoolIndex(row.pool);
				Transform piece = debrisPool.Find(DebrisPrefix(row.pool) + index);
				float jx = Random.Range(-jitterX, jitterX);
				float jy = Random.Range(-jitterY, jitterY);
				piece.position = position + new Vector3(jx, jy, 0.0f);
				Vector3 angles = piece.localEulerAngles;
				angles.z = Random.Range(0.0f, 360.0f);
				piece.localEulerAngles = angles;
				float scale = Random.Range(row.scaleA, row.scaleB);
				piece.localScale = new Vector3(scale, scale, scale);
				SetDebrisPoolIndex(row.pool, NextPoolIndex(index, row.pool == kPoolBlood ? kDebrisPool1Size : kDebrisPoolSize));
				debrisPieces1.Add(piece);
				debrisVelocityX.Add(Random.Range(row.speedXA, row.speedXB) + baseSpeedX);
				debrisVelocityY.Add(Random.Range(row.speedYA, row.speedYB));
				if (row.followsFlight)
					debrisSpin.Add(kFollowFlight);
				else
					debrisSpin.Add(Random.Range(row.spinA, row.spinB));
				debrisKind.Add(row.kind);
			}
		}
	}

	// The number after index in a pool of that size: 1 again past the size.
	internal static int NextPoolIndex(int index, int size)
	{
		return index + 1 > size ? 1 : index + 1;
	}

	internal static string DebrisPrefix(int pool)
	{
		switch (pool)
		{
		case kPoolBlood: return GameNames.DebrisName1;
		case kPoolHead: return GameNames.DebrisName2;
		case kPoolBone: return GameNames.DebrisName3;
		case kPoolLimb: return GameNames.DebrisName4;
		case kPoolRibs: return GameNames.DebrisName5;
		default: return GameNames.DebrisName6;
		}
	}

	int DebrisPoolIndex(int pool)
	{
		switch (pool)
		{
		case kPoolBlood: return poolIndex1;
		case kPoolHead: return poolIndex2;
		case kPoolBone: return poolIndex3;
		case kPoolLimb: return poolIndex4;
		case kPoolRibs: return poolIndex5;
		default: return poolIndex6;
		}
	}

	void SetDebrisPoolIndex(int pool, int index)
	{
		switch (pool)
		{
		case kPoolBlood: poolIndex1 = index; break;
		case kPoolHead: poolIndex2 = index; break;
		case kPoolBone: poolIndex3 = index; break;
		case kPoolLimb: poolIndex4 = index; break;
		case kPoolRibs: poolIndex5 = index; break;
		default: poolIndex6 = index; break;
		}
	}

	// Moves every piece in flight by one frame: along its speed, turning by
	// its spin or with its flight, falling, and at the ground bouncing,
	// leaving a mark or leaving the flight.
	public void UpdateDebris()
	{
		UpdateDebris(debrisPieces1, debrisVelocityX, debrisVelocityY, debrisSpin, debrisKind, debrisPool,
			ref markPoolIndex1, ref markPoolIndex2, ref markPoolIndex3, reportedDebrisFaults);
	}

	// One frame of the pieces in flight of a player's record: its five
	// parallel Arrays, its pool, the next index of each of its mark pools and
	// what it has reported missing. The length is read afresh at each step;
	// after a retirement the scan goes on with the next index, so the entry
	// that moved into the retired one's place waits a frame. An entry whose
	// piece no longer exists is retired (and reported once) instead of
	// stopping the scan at it for good.
	internal static void UpdateDebris(Array pieces, Array velocityX, Array velocityY, Array spins, Array kinds, Transform pool,
		ref int markIndex1, ref int markIndex2, ref int markIndex3, List<string> reported)
	{
		float dt = Time.deltaTime;
		for (int i = 0; i < pieces.length; ++i)
		{
			int kind = (int)kinds[i];
			Transform piece = (Transform)pieces[i];
			float vx = System.Convert.ToSingle(velocityX[i]);
			float vy = System.Convert.ToSingle(velocityY[i]);
			float spin = System.Convert.ToSingle(spins[i]);
			if (!piece)
			{
				ReportDebrisFault(reported, GameNames.LogDebrisPieceGone);
				RemoveDebrisEntry(pieces, velocityX, velocityY, spins, kinds, i);
				continue;
			}
			piece.Translate(vx * dt, vy * dt, 0.0f, Space.World);
			if (spin != kFollowFlight)
			{
				piece.Rotate(0.0f, 0.0f, spin * 360.0f * dt);
			}
			else
			{
				Vector3 angles = piece.localEulerAngles;
				if (vx > 0.0f)
					angles.z = Mathf.Clamp(vy + 10.0f, 0.0f, 20.0f) / 2.0f * 18.0f + 180.0f;
				else
					angles.z = Mathf.Clamp(vy - 10.0f, -20.0f, 0.0f) / 2.0f * -18.0f;
				piece.localEulerAngles = angles;
			}
			velocityY[i] = vy - kDebrisGravity * dt;
			float y = piece.position.y;
			if (y > kDebrisGround)
				continue;
			if (kind == kKindBounce)
			{
				if (vy >= kRestingSpeed)
				{
					RetireDebris(pieces, velocityX, velocityY, spins, kinds, i, piece);
				}
				else
				{
					Vector3 landed = piece.position;
					landed.y = kDebrisGround;
					piece.position = landed;
					velocityY[i] = vy * -0.5f;
				}
			}
			else if (kind == kKindMark1 || kind == kKindMark2 || kind == kKindMark3)
			{
				LeaveMark(kind, piece, pool, ref markIndex1, ref markIndex2, ref markIndex3, reported);
				RetireDebris(pieces, velocityX, velocityY, spins, kinds, i, piece);
			}
			else if (kind == kKindVanish)
			{
				RetireDebris(pieces, velocityX, velocityY, spins, kinds, i, piece);
			}
		}
	}

	// Puts the next mark of the kind's pool on the ground under the piece,
	// lying flat a little nearer the camera. A mark missing from the pool is
	// reported once and its turn passes.
	static void LeaveMark(int kind, Transform piece, Transform pool, ref int markIndex1, ref int markIndex2, ref int markIndex3,
		List<string> reported)
	{
		string prefix = GameNames.MarkName3;
		int index = markIndex3;
		int size = 15;
		if (kind == kKindMark1)
		{
			prefix = GameNames.MarkName1;
			index = markIndex1;
			size = 5;
		}
		else if (kind == kKindMark2)
		{
			prefix = GameNames.MarkName2;
			index = markIndex2;
			size = 5;
		}
		string name = prefix + index;
		Transform mark = pool.Find(name);
		if (mark)
		{
			mark.position = piece.position;
			Vector3 place = mark.position;
			place.y = kMarkY;
			mark.position = place;
			place = mark.position;
			place.z += kMarkRaiseZ;
			mark.position = place;
			mark.rotation = Quaternion.identity;
		}
		else
		{
			ReportDebrisFault(reported, string.Format(GameNames.LogDebrisMarkMissing, name));
		}
		index = NextPoolIndex(index, size);
		if (kind == kKindMark1)
			markIndex1 = index;
		else if (kind == kKindMark2)
			markIndex2 = index;
		else
			markIndex3 = index;
	}

	// Parks the piece below the street and removes entry i from the five
	// Arrays.
	static void RetireDebris(Array pieces, Array velocityX, Array velocityY, Array spins, Array kinds, int i, Transform piece)
	{
		Vector3 parked = piece.position;
		parked.y = kDebrisParkedY;
		piece.position = parked;
		RemoveDebrisEntry(pieces, velocityX, velocityY, spins, kinds, i);
	}

	static void RemoveDebrisEntry(Array pieces, Array velocityX, Array velocityY, Array spins, Array kinds, int i)
	{
		pieces.RemoveAt(i);
		velocityX.RemoveAt(i);
		velocityY.RemoveAt(i);
		spins.RemoveAt(i);
		kinds.RemoveAt(i);
	}

	// Warns of line once: a line already in reported is not logged again.
	static void ReportDebrisFault(List<string> reported, string line)
	{
		if (reported.Contains(line))
			return;
		reported.Add(line);
		Debug.LogWarning(line);
	}
}
