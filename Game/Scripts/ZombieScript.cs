using System.Collections;
using VorlanEngine;

// An enemy: faces the player, shambles to it along the street and bites it
// at a fixed rate within reach; reacts to the five kinds of hits and dies in
// the way its killing hit decides, paying its reward. The spawners set its
// speed, health, attack damage, reward and emerging flag right after making
// it, before its Start runs.
//
// Facing is the sign of the x scale: 1 faces left (toward smaller x), -1
// faces right; only the x of the scale is ever written.
public class ZombieScript : MonoBehaviour
{
	public Transform myTransform;
	public Animation myAnimation;
	public Transform playerTransform;
	public Renderer bodyRenderer;
	public Playercontrol player;
	// The body's textures: alive, dead, the two hit effects and the two
	// burnt deaths.
	public Texture normalTexture;
	public Texture deathTexture;
	public Texture hitTextureA;
	public Texture burntTextureA;
	public Texture burntTextureB;
	public Texture hitTextureB;
	public float speed = 0.8f;
	public int health = 10;
	public float attackInterval = 0.15f;
	public int attackDamage = 5;
	public int reward = 0;
	// Grows while the body lies dead; the object goes at 3.
	public float removeTimer = 0.0f;
	public float attackTimer = 0.0f;
	public float despawnDistance = 7.0f;
	// Vertical and horizontal speed of a knock-back; NoKnockback while none
	// runs.
	public float knockback = NoKnockback;
	public float knockbackScale = 0.0f;
	public bool emerging = false;
	public float effectTimerA = 0.0f;
	public float effectTimerB = 0.0f;
	// The player's x minus this enemy's x, as of this frame.
	public float distanceToPlayer = 0.0f;

	// The mark of no knock-back, compared exactly.
	public const float NoKnockback = -1.0f * 100.0f;
	// The height a knocked-back body lands at, and its fall.
	const float GroundY = -0.015f;
	const float KnockbackGravity = 35.0f;
	// Reach of a bite.
	const float BiteReach = 0.5f;
	// The walk clip plays at 1 at the default speed.
	const float ClipWalkSpeed = 0.8f;
	// Seconds of the two hit effects.
	const float EffectSeconds = 2.0f;
	const int WrapModeLoop = 2;
	const int WrapModeClampForever = 8;

	// The states of the clips that frames read or set, kept between frames
	// (CachedClipState): the body is never deactivated and its clips stay
	// as they are for its life.
	readonly CachedClipState emergeState = new CachedClipState();
	readonly CachedClipState staggerState = new CachedClipState();
	readonly CachedClipState attackState = new CachedClipState();
	readonly CachedClipState playerDownState = new CachedClipState();

	// Caches the own components and the player, and sets up the clips:
	// walking and emerging underneath, the twitches of single limbs on
	// layers of their own, every full-body reaction and death above them, the
	// bite looping at weight 0 until a bite lifts it, and the hit jolts
	// restricted to the upper body.
	public void Awake()
	{
		myAnimation = animation;
		myTransform = transform;
		bodyRenderer = myTransform.Find(GameNames.ZombieChildBody).renderer;
		GameObject playerObject = GameObject.FindWithTag(GameNames.TagPlayer);
		playerTransform = (Transform)playerObject.GetComponent(typeof(Transform));
		player = (Playercontrol)playerObject.GetComponent(typeof(Playercontrol));

		myAnimation[GameNames.ZombieClipWalk].wrapMode = WrapModeLoop;
		myAnimation[GameNames.ZombieClipWalk].layer = 1;
		myAnimation[GameNames.ZombieClipEmerge].layer = 1;
		myAnimation[GameNames.ClipPartA].layer = 5;
		myAnimation[GameNames.ClipPartB].layer = 2;
		myAnimation[GameNames.ClipPartC].layer = 4;
		myAnimation[GameNames.ClipPartD].layer = 3;
		foreach (string death in new string[] { GameNames.ZombieClipDeathA, GameNames.ZombieClipDeathB, GameNames.ZombieClipDeathC, GameNames.ZombieClipDeathD })
		{
			myAnimation[death].layer = 5;
			myAnimation[death].wrapMode = WrapModeClampForever;
		}
		myAnimation[GameNames.ZombieClipStagger].layer = 5;
		myAnimation[GameNames.ZombieClipStagger].speed = 1.5f;
		myAnimation[GameNames.ZombieClipEffectA].layer = 5;
		myAnimation[GameNames.ZombieClipEffectA].wrapMode = WrapModeLoop;
		myAnimation[GameNames.ZombieClipEffectB].layer = 5;
		myAnimation[GameNames.ZombieClipEffectB].wrapMode = WrapModeLoop;
		myAnimation[GameNames.ZombieClipDeathBurn].layer = 5;
		myAnimation[GameNames.ZombieClipDeathBurn].wrapMode = WrapModeClampForever;
		myAnimation[GameNames.ZombieClipAttack].layer = 5;
		myAnimation[GameNames.ZombieClipAttack].weight = 0.0f;
		myAnimation[GameNames.ZombieClipAttack].wrapMode = WrapModeLoop;
		myAnimation[GameNames.ZombieClipPlayerDown].layer = 5;
		myAnimation[GameNames.ZombieClipPlayerDown].wrapMode = WrapModeLoop;

		Transform bone1 = myTransform.Find(GameNames.ZombieBone1);
		Transform bone2 = myTransform.Find(GameNames.ZombieBone2);
		Transform bone3 = myTransform.Find(GameNames.ZombieBone3);
		Transform bone4 = myTransform.Find(GameNames.ZombieBone4);
		Transform bone5 = myTransform.Find(GameNames.ZombieBone5);
		Transform bone6 = myTransform.Find(GameNames.ZombieBone6);
		Transform bone7 = myTransform.Find(GameNames.ZombieBone7);
		Transform bone8 = myTransform.Find(GameNames.ZombieBone8);
		for (int n = 1; n <= 4; ++n)
		{
			AnimationState hit = myAnimation[GameNames.ClipHitPrefix + n];
			hit.AddMixingTransform(bone5);
			hit.AddMixingTransform(bone6);
			hit.AddMixingTransform(bone7);
			hit.AddMixingTransform(bone8);
		}
		myAnimation[GameNames.ClipPartA].AddMixingTransform(bone4);
		myAnimation[GameNames.ClipPartB].AddMixingTransform(bone3);
		myAnimation[GameNames.ClipPartC].AddMixingTransform(bone2);
		myAnimation[GameNames.ClipPartD].AddMixingTransform(bone1);
	}

	// The spawner has set the speed by now: the walk keeps the feet on the
	// ground at any speed.
	public void Start()
	{
		myAnimation[GameNames.ZombieClipWalk].speed = speed / ClipWalkSpeed;
	}

	// One frame; the first state that applies ends it: effect B, emerging,
	// effect A, staggered, pursuit of the player, the player down, walking
	// on while the player cannot be reached, lying dead.
	public void Update()
	{
		float dt = Time.deltaTime;
		distanceToPlayer = playerTransform.position.x - myTransform.position.x;

		if (effectTimerB > 0.0f)
		{
			effectTimerB -= dt;
			Material body = bodyRenderer.material;
			if (!(effectTimerB > 0.0f))
			{
				body.mainTexture = normalTexture;
				myAnimation[GameNames.ZombieClipEffectB].enabled = false;
			}
			else if (body.mainTexture == hitTextureB)
				body.mainTexture = normalTexture;
			else
				body.mainTexture = hitTextureB;
			return;
		}

		if (emerging)
		{
			myAnimation.CrossFade(GameNames.ZombieClipEmerge, 0.22f);
			if (emergeState.Of(myAnimation, GameNames.ZombieClipEmerge).normalizedTime >= 0.9f)
				emerging = false;
			return;
		}

		if (effectTimerA > 0.0f)
		{
			effectTimerA -= dt;
			if (!(effectTimerA > 0.0f))
				myAnimation[GameNames.ZombieClipEffectA].enabled = false;
			return;
		}

		if (staggerState.Of(myAnimation, GameNames.ZombieClipStagger).enabled)
			return;

		if (health > 0 && player.health > 0 && !player.enteringHouse && player.dayPhase == 0)
		{
			Pursue(dt);
			return;
		}

		if (player.health <= 0 && health > 0)
		{
			AnimationState down = playerDownState.Of(myAnimation, GameNames.ZombieClipPlayerDown);
			if (!down.enabled)
			{
				myAnimation.CrossFade(GameNames.ZombieClipPlayerDown, 0.1f);
				down.normalizedTime = Random.Range(0.0f, 1.0f);
			}
			if (knockback != NoKnockback)
				KnockbackMotion(dt);
			return;
		}

		if (health > 0)
		{
			// The player is in a house or the day is over: no bite and no
			// turning; it may walk past the player.
			if (!DespawnWhenFar())
				Walk(dt);
			if (knockback != NoKnockback)
				KnockbackMotion(dt);
			return;
		}

		removeTimer += 1.2f * dt;
		if (removeTimer < 3.0f)
			bodyRenderer.enabled = true;
		else
			Destroy(gameObject);
	}

	// Turns to the player, then either finishes a knock-back, leaves when
	// far away, walks up to the player or bites it.
	void Pursue(float dt)
	{
		if (attackTimer > 0.0f)
			attackTimer -= dt;
		if (bodyRenderer.material.mainTexture == hitTextureA)
			bodyRenderer.material.mainTexture = normalTexture;
		SetFacing(distanceToPlayer > 0.0f ? -1.0f : 1.0f);
		if (knockback != NoKnockback)
		{
			KnockbackMotion(dt);
			return;
		}
		if (DespawnWhenFar())
			return;
		if (Mathf.Abs(distanceToPlayer) > BiteReach)
		{
			Walk(dt);
			return;
		}
		if (attackTimer > 0.0f)
			return;
		if (player.health > 0)
		{
			attackTimer = attackInterval;
			player.TakeDamage(attackDamage);
			attackState.Of(myAnimation, GameNames.ZombieClipAttack).weight = 1.0f;
			myAnimation.CrossFade(GameNames.ZombieClipAttack, 0.08f);
		}
	}

	// Beyond the despawn distance while the day runs, the enemy leaves the
	// street and the player's list; true when it did.
	bool DespawnWhenFar()
	{
		if (Mathf.Abs(distanceToPlayer) > despawnDistance && player.dayPhase == 0)
		{
			Destroy(gameObject);
			player.RefreshZombieList();
			return true;
		}
		return false;
	}

	// A step the way it faces (callers check the reach), the walk clip
	// faded in and the bite's weight running down.
	void Walk(float dt)
	{
		Vector3 position = myTransform.position;
		float facing = myTransform.localScale.x;
		if (facing == 1.0f)
			position.x -= speed * dt;
		else if (facing == -1.0f)
			position.x += speed * dt;
		myTransform.position = position;
		myAnimation.CrossFade(GameNames.ZombieClipWalk, 0.15f);
		AnimationState attack = attackState.Of(myAnimation, GameNames.ZombieClipAttack);
		if (attack.weight > 0.0f)
			attack.weight = attack.weight - 6.0f * dt;
	}

	void SetFacing(float x)
	{
		Playercontrol.SetScaleX(myTransform, x);
	}

	// The flight of a knock-back under gravity, until the body is back on
	// the ground.
	void KnockbackMotion(float dt)
	{
		Vector3 position = myTransform.localPosition;
		position.y += knockback * dt;
		position.x += knockbackScale * dt;
		knockback -= KnockbackGravity * dt;
		if (position.y <= GroundY)
		{
			position.y = GroundY;
			knockback = NoKnockback;
		}
		myTransform.localPosition = position;
	}

	// A hit of damage by the hit kind weaponName: a reaction while health
	// stays above 0, otherwise the kill: the reward paid, the kill counted,
	// the death of the kind, the tag of a dead zombie and the player's list
	// refreshed. A body already dead takes no further hits, so a kill pays
	// and counts once.
	public void TakeDamage(int damage, object weaponName)
	{
		if (health <= 0)
			return;
		health -= damage;
		string kind = weaponName as string;
		if (health > 0)
		{
			React(kind);
			return;
		}

		effectTimerB = 0.0f;
		effectTimerA = 0.0f;
		player.money += reward;
		player.UpdateMoneyDisplay();
		if (player.kills < 9999)
			player.kills += 1;
		Die(kind);
		gameObject.tag = GameNames.TagDeadZombie;
		player.RefreshZombieList();
		Debug.Log(string.Format(GameNames.LogZombieKilled, weaponName, reward, player.kills));
	}

	void React(string kind)
	{
		if (kind == GameNames.HitKindA)
		{
			string hit = GameNames.ClipHitPrefix + Random.Range(1, 5);
			myAnimation[hit].normalizedTime = 0.0f;
			myAnimation.Play(hit);
		}
		else if (kind == GameNames.HitKindB)
		{
			knockback = Random.Range(7.0f, 10.0f);
			knockbackScale = (Mathf.Abs(distanceToPlayer) - 2.2f) * -playerTransform.localScale.x * 3.5f;
		}
		else if (kind == GameNames.HitKindC)
		{
			AnimationState stagger = myAnimation[GameNames.ZombieClipStagger];
			if (stagger.normalizedTime > 0.8f)
				stagger.normalizedTime = 0.0f;
			myAnimation.Play(GameNames.ZombieClipStagger);
		}
		else if (kind == GameNames.HitKindD)
		{
			effectTimerA = EffectSeconds;
			myAnimation[GameNames.ZombieClipEffectA].enabled = true;
			myAnimation.Play(GameNames.ZombieClipEffectA);
			if (bodyRenderer.material.mainTexture != hitTextureA)
				bodyRenderer.material.mainTexture = hitTextureA;
		}
		else if (kind == GameNames.HitKindE)
		{
			effectTimerB = EffectSeconds;
			myAnimation[GameNames.ZombieClipEffectB].enabled = true;
			myAnimation.Play(GameNames.ZombieClipEffectB);
			if (bodyRenderer.material.mainTexture != hitTextureB)
				bodyRenderer.material.mainTexture = hitTextureB;
		}
	}

	void Die(string kind)
	{
		Vector3 position = myTransform.position;
		if (kind == GameNames.HitKindA)
		{
			player.SpawnDebrisA(position + new Vector3(0.0f, 1.2f, 0.0f), 0.0f);
			bodyRenderer.material.mainTexture = deathTexture;
			myAnimation.Play(GameNames.ZombieClipDeathA);
		}
		else if (kind == GameNames.HitKindB)
		{
			player.SpawnDebrisB(position + new Vector3(0.0f, 0.6f, 0.0f), (Mathf.Abs(distanceToPlayer) - 2.7f) * -playerTransform.localScale.x * 5.0f);
			PlaySplat(player);
			Destroy(gameObject);
		}
		else if (kind == GameNames.HitKindC)
		{
			if (Random.Range(0, 2) == 0)
			{
				player.SpawnDebrisD(position + new Vector3(0.0f, 0.6f, 0.0f), myTransform.localScale.x * 3.3f);
				PlaySplat(player);
				myAnimation.Play(GameNames.ZombieClipDeathC);
				player.StartCoroutine_Auto(player.DestroyAfter(gameObject, 0.1f));
			}
			else
			{
				myAnimation.Play(GameNames.ZombieClipDeathD);
				StartCoroutine_Auto(DeathSequence());
				player.zombieDeathSound.Play();
			}
		}
		else if (kind == GameNames.HitKindD || kind == GameNames.HitKindE)
		{
			myAnimation.Play(GameNames.ZombieClipDeathBurn);
			bodyRenderer.material.mainTexture = kind == GameNames.HitKindD ? burntTextureA : burntTextureB;
			player.burnSound.pitch = Random.Range(0.6f, 0.8f);
			player.burnSound.Play();
		}
	}

	static void PlaySplat(Playercontrol player)
	{
		player.splatSound.pitch = Random.Range(0.8f, 1.2f);
		player.splatSound.Play();
	}

	// The slumping death's second blow, 0.44 s after it starts.
	public IEnumerator DeathSequence()
	{
		return new DeathRoutine(this).GetEnumerator();
	}

	public void Main()
	{
	}

	// The second blow: 0.44 s after the death starts, the splat, the dead
	// skin and a burst of debris.
	public sealed class DeathRoutine : ScriptRoutine
	{
		readonly ZombieScript zombie;

		public DeathRoutine(ZombieScript zombie)
		{
			this.zombie = zombie;
		}

		protected override bool Step(int point)
		{
			if (point == 0)
				return Yield(new WaitForSeconds(0.44f), 2);
			PlaySplat(zombie.player);
			zombie.bodyRenderer.material.mainTexture = zombie.deathTexture;
			Transform t = zombie.myTransform;
			zombie.player.SpawnDebrisA(t.position + new Vector3(t.localScale.x * 1.4f, 0.2f, 0.0f), 0.0f);
			return false;
		}
	}
}
