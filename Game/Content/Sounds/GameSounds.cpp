#include "Game/Content/Sounds/GameSounds.h"

#include <cmath>
#include <cstdio>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WavFileWriter.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/Music.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace GameSounds
{
namespace
{
using namespace Synth;

const int kRate = kEffectFrequency;
// Every effect peaks at 0.85 of full scale (-1.4 dBFS).
const double kPeak = 0.85;

Signal White(double seconds, double amplitude, UInt32 seed)
{
	return Noise(seconds, amplitude, seed, kRate);
}

Signal Pink(double seconds, double amplitude, UInt32 seed)
{
	return PinkNoise(seconds, amplitude, seed, kRate);
}

// A tone whose pitch falls (or rises) exponentially from one frequency to
// the other over its length.
Signal Glide(Wave wave, double from, double to, double seconds, double amplitude, int rate = kRate)
{
	const double ratio = to / from;
	return Oscillator(wave, [=](double t) { return from * std::pow(ratio, t / seconds); }, seconds, amplitude, rate);
}

// A struck tone: a sine that starts at full amplitude and dies away.
Signal Ping(double hertz, double seconds, double amplitude, double timeConstant, int rate = kRate)
{
	Signal ping = Sine(hertz, seconds, amplitude, rate);
	Decay(ping, timeConstant);
	return ping;
}

// A short burst of noise through a band around hertz that dies away: the
// crack of a click, a knock's contact, a shot's report.
Signal Burst(double hertz, double q, double seconds, double timeConstant, UInt32 seed)
{
	Signal burst = White(seconds, 1.0, seed);
	BiquadFilter(burst, Biquad::kBandPass, hertz, q);
	Decay(burst, timeConstant);
	return burst;
}

// A low thump: a sine falling in pitch, dying away.
Signal Thump(double from, double to, double seconds, double timeConstant, double amplitude)
{
	Signal thump = Glide(Wave::kSine, from, to, seconds, amplitude);
	Decay(thump, timeConstant);
	return thump;
}

// The effect made exactly its length: no offset, a 4 ms fade at its end,
// squashed and brought to the common peak.
Signal Finish(Signal signal, double seconds, double limit = 1.0)
{
	signal.samples.resize(static_cast<size_t>(std::llround(seconds * kRate)), 0.0F);
	OnePoleHighPass(signal, 20.0);
	Envelope(signal, 0.0, 0.004);
	Normalize(signal, 1.0);
	SoftLimit(signal, limit);
	Normalize(signal, kPeak);
	RemoveDC(signal);
	return signal;
}

// A looping effect: made from a signal half a second longer than the loop,
// whose end fades into its start.
Signal FinishLoop(Signal signal, double seconds, double limit = 1.0)
{
	OnePoleHighPass(signal, 20.0);
	Normalize(signal, 1.0);
	SoftLimit(signal, limit);
	Signal loop = MakeLoop(signal, seconds, 0.5);
	RemoveDC(loop);
	Normalize(loop, kPeak);
	return loop;
}

// A gunshot: the report (a crack of band-passed noise), the body (low-passed
// noise) and the thump of the charge; heavier shots have lower, longer
// bodies and thumps.
struct ShotRecipe
{
	double crackHertz;
	double bodyCutoff;
	double bodyDecay;
	double thumpFrom, thumpTo, thumpDecay;
	UInt32 seed;
};

Signal Shot(const ShotRecipe& r, double seconds)
{
	Signal shot = Burst(r.crackHertz, 0.8, seconds, 0.006, r.seed);
	Signal body = White(seconds, 0.9, r.seed * 7 + 1);
	BiquadFilter(body, Biquad::kLowPass, r.bodyCutoff, r.bodyCutoff * 0.3, 0.9);
	Decay(body, r.bodyDecay);
	AddAt(shot, body, 0.0);
	AddAt(shot, Thump(r.thumpFrom, r.thumpTo, seconds, r.thumpDecay, 0.9), 0.0);
	return shot;
}

Signal PistolTake(UInt32 seed, double pitch)
{
	return Finish(Shot({ 2600.0 * pitch, 3000.0 * pitch, 0.035, 190.0 * pitch, 70.0, 0.04, seed }, 0.25), 0.25, 0.7);
}

Signal HeavyPistolTake(UInt32 seed, double pitch)
{
	return Finish(Shot({ 2000.0 * pitch, 2000.0 * pitch, 0.06, 140.0 * pitch, 45.0, 0.07, seed }, 0.3), 0.3, 0.55);
}

Signal RifleTake(UInt32 seed, double pitch)
{
	Signal crack = Burst(3400.0 * pitch, 1.2, 0.12, 0.012, seed);
	AddAt(crack, Burst(6000.0 * pitch, 0.7, 0.12, 0.003, seed + 11), 0.0, 1.5);
	AddAt(crack, Thump(320.0 * pitch, 120.0, 0.12, 0.02, 0.5), 0.0);
	return Finish(crack, 0.12, 0.6);
}

// Mechanical clicks: a bright burst and a small metal ping.
Signal Click(double hertz, double seconds, UInt32 seed)
{
	Signal click = Burst(hertz, 1.5, seconds, 0.004, seed);
	AddAt(click, Ping(hertz * 0.71, seconds, 0.4, 0.012), 0.0);
	return click;
}

Signal WeaponSwitch()
{
	Signal s = Silence(0.15, kRate);
	AddAt(s, Click(3200.0, 0.05, 301), 0.0);
	AddAt(s, Click(1500.0, 0.07, 302), 0.065, 1.2);
	return Finish(s, 0.15);
}

Signal ShotDefault1() { return PistolTake(11, 1.0); }
Signal ShotDefault2() { return PistolTake(12, 0.92); }
Signal ShotUpgraded1() { return HeavyPistolTake(21, 1.0); }
Signal ShotUpgraded2() { return HeavyPistolTake(22, 0.9); }

// The shotgun's blast: a low, long shot under a rumble; two takes differ in
// their noise and pitch.
Signal ShotgunTake(UInt32 seed, double pitch)
{
	Signal blast = Shot({ 1800.0 * pitch, 3500.0 * pitch, 0.12, 110.0 * pitch, 38.0, 0.12, seed }, 0.5);
	Signal rumble = Pink(0.5, 0.8, seed + 1);
	OnePoleLowPass(rumble, 400.0 * pitch);
	Decay(rumble, 0.15);
	AddAt(blast, rumble, 0.0);
	return Finish(blast, 0.5, 0.45);
}

Signal ShotgunBlast1() { return ShotgunTake(31, 1.0); }
Signal ShotgunBlast2() { return ShotgunTake(33, 0.92); }

Signal RifleCrack1() { return RifleTake(51, 1.0); }
Signal RifleCrack2() { return RifleTake(52, 0.88); }

// Eight rifle shots a tenth of a second apart, each a little different,
// the last ringing out: a rattling burst.
Signal RattlingBurst()
{
	Signal burst = Silence(0.8, kRate);
	for (int shot = 0; shot < 8; ++shot)
	{
		Signal one = Burst(2600.0 + 180.0 * (shot % 3), 1.0, 0.12, 0.014, 61 + static_cast<UInt32>(shot));
		AddAt(one, Thump(260.0 - 10.0 * (shot % 2), 90.0, 0.12, 0.025, 0.6), 0.0);
		AddAt(burst, one, 0.095 * shot, 1.0 - 0.04 * shot);
	}
	Signal ring = White(0.8, 0.3, 69);
	BiquadFilter(ring, Biquad::kBandPass, 1800.0, 1.0);
	Decay(ring, 0.35);
	AddAt(burst, ring, 0.0);
	return Finish(burst, 0.8, 0.6);
}

// The cannon: a deep falling boom under a crack, with a long low rumble.
Signal CannonBoom()
{
	Signal boom = Thump(75.0, 28.0, 0.9, 0.35, 1.0);
	AddAt(boom, Burst(1200.0, 0.6, 0.9, 0.03, 71), 0.0, 1.5);
	Signal rumble = Pink(0.9, 1.0, 72);
	BiquadFilter(rumble, Biquad::kLowPass, 500.0, 90.0, 0.8);
	Decay(rumble, 0.3);
	AddAt(boom, rumble, 0.0, 1.2);
	return Finish(boom, 0.9, 0.4);
}

// The zap: a bright saw diving in pitch through a closing resonant filter,
// with a fast warble.
Signal Zap()
{
	Signal zap = Glide(Wave::kSaw, 2200.0, 180.0, 0.3, 0.8);
	BiquadFilter(zap, Biquad::kLowPass, 6000.0, 400.0, 6.0);
	Signal warble = Oscillator(Wave::kSine, [](double) { return 55.0; }, 0.3, 0.4, kRate);
	for (float& w : warble.samples)
		w += 0.6F;
	Multiply(zap, warble);
	ADSR(zap, 0.002, 0.05, 0.6, 0.12);
	return Finish(zap, 0.3);
}

// Ignition: a whoosh of pink noise whose band sweeps up as the flame
// catches, over a low swell.
Signal IgnitionWhoosh()
{
	Signal whoosh = Pink(0.5, 1.0, 81);
	BiquadFilter(whoosh, Biquad::kBandPass, 350.0, 3200.0, 1.2);
	ADSR(whoosh, 0.04, 0.2, 0.6, 0.2);
	Signal swell = Glide(Wave::kSine, 55.0, 80.0, 0.5, 0.5);
	ADSR(swell, 0.05, 0.1, 0.8, 0.3);
	AddAt(whoosh, swell, 0.0);
	return Finish(whoosh, 0.5);
}

// A slow flicker that repeats every loop: sines at multiples of half a
// hertz, so that a two-second loop holds whole periods.
Signal Flicker(double seconds, double depth, double a, double b)
{
	Signal flicker = Silence(seconds, kRate);
	for (size_t i = 0; i < flicker.samples.size(); ++i)
	{
		const double t = static_cast<double>(i) / kRate;
		flicker.samples[i] = static_cast<float>(1.0 - depth * (0.5 + 0.25 * std::sin(6.283185307179586 * a * t) + 0.25 * std::sin(6.283185307179586 * b * t + 1.0)));
	}
	return flicker;
}

const double kLoopSeconds = 2.0;

// The pilot flame: a thin high hiss that flickers gently.
Signal PilotHiss()
{
	Signal hiss = White(kLoopSeconds + 0.5, 1.0, 91);
	BiquadFilter(hiss, Biquad::kBandPass, 4200.0, 0.9);
	OnePoleHighPass(hiss, 1500.0);
	Multiply(hiss, Flicker(kLoopSeconds + 0.5, 0.3, 1.5, 4.0));
	return FinishLoop(hiss, kLoopSeconds);
}

// A flame's roar: low pink noise with a resonance at the roar's pitch,
// fluttering; lower and slower for the deeper flame.
Signal Roar(double cutoff, double resonance, double flutterA, double flutterB, UInt32 seed, double seconds)
{
	Signal roar = Pink(seconds, 1.0, seed);
	Signal body = roar;
	OnePoleLowPass(roar, cutoff);
	BiquadFilter(body, Biquad::kBandPass, resonance, 3.0);
	AddAt(roar, body, 0.0, 2.0);
	Signal crackle = White(seconds, 0.15, seed + 5);
	BiquadFilter(crackle, Biquad::kBandPass, 2500.0, 1.0);
	AddAt(roar, crackle, 0.0);
	Multiply(roar, Flicker(seconds, 0.45, flutterA, flutterB));
	return roar;
}

Signal RoarE2() { return FinishLoop(Roar(900.0, 220.0, 8.0, 5.5, 101, kLoopSeconds + 0.5), kLoopSeconds, 0.8); }
Signal RoarE3() { return FinishLoop(Roar(450.0, 110.0, 6.0, 3.5, 111, kLoopSeconds + 0.5), kLoopSeconds, 0.8); }

// The roar's tail: the roar closing down and dying away.
Signal RoarTail(double cutoff, double resonance, UInt32 seed)
{
	Signal tail = Roar(cutoff, resonance, 8.0, 5.5, seed, 0.4);
	BiquadFilter(tail, Biquad::kLowPass, cutoff * 3.0, cutoff * 0.4, 0.7);
	Decay(tail, 0.11);
	return Finish(tail, 0.4, 0.8);
}

Signal RoarTailE2() { return RoarTail(900.0, 220.0, 121); }
Signal RoarTailE3() { return RoarTail(450.0, 110.0, 131); }

// Sizzle: a bright hiss full of small pops, fading.
Signal Sizzle()
{
	Signal sizzle = White(0.6, 0.5, 141);
	OnePoleHighPass(sizzle, 3000.0);
	UInt32 state = 142;
	for (int pop = 0; pop < 40; ++pop)
	{
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		const double at = static_cast<double>(state % 5600) / 10000.0;
		AddAt(sizzle, Burst(2500.0 + static_cast<double>(state % 3000), 3.0, 0.01, 0.002, state), at, 1.5);
	}
	ADSR(sizzle, 0.01, 0.15, 0.6, 0.3);
	return Finish(sizzle, 0.6);
}

// A dry click: the trigger on an empty chamber.
Signal DryClick()
{
	Signal click = Click(2800.0, 0.1, 151);
	AddAt(click, Thump(400.0, 250.0, 0.03, 0.008, 0.3), 0.0);
	return Finish(click, 0.1);
}

// A wet thud: a low thump, a dull slap and a squelch sliding down.
Signal WetThud(UInt32 seed, double pitch)
{
	Signal thud = Thump(95.0 * pitch, 48.0 * pitch, 0.3, 0.07, 1.0);
	Signal slap = White(0.3, 0.8, seed);
	OnePoleLowPass(slap, 700.0 * pitch);
	Decay(slap, 0.05);
	AddAt(thud, slap, 0.0);
	Signal squelch = White(0.2, 0.6, seed + 1);
	BiquadFilter(squelch, Biquad::kBandPass, 1600.0 * pitch, 350.0, 5.0);
	ADSR(squelch, 0.02, 0.05, 0.5, 0.1);
	AddAt(thud, squelch, 0.03);
	return Finish(thud, 0.3, 0.7);
}

Signal Debris1() { return WetThud(161, 1.0); }
Signal Debris2() { return WetThud(171, 0.85); }

// A door: a creak (a slow stick-slip buzz through the wood's resonances)
// then a knock of wood on its frame.
Signal DoorCreakAndKnock()
{
	Signal creak = Oscillator(
		Wave::kSaw, [](double t) { return 70.0 + 60.0 * t + 15.0 * std::sin(6.283185307179586 * 3.0 * t); }, 0.42, 0.8, kRate);
	FormantFilter(creak, { 600.0, 1400.0, 2900.0, 1.0, 0.7, 0.4 }, { 750.0, 1700.0, 3200.0, 1.0, 0.8, 0.5 });
	Multiply(creak, Flicker(0.42, 0.5, 13.0, 21.0));
	ADSR(creak, 0.01, 0.0, 1.0, 0.05);
	Signal door = Silence(0.6, kRate);
	AddAt(door, creak, 0.0, 1.5);
	Signal knock = Ping(190.0, 0.16, 0.8, 0.035);
	AddAt(knock, Ping(430.0, 0.16, 0.4, 0.02), 0.0);
	AddAt(knock, Burst(900.0, 1.0, 0.16, 0.006, 181), 0.0, 0.8);
	AddAt(door, knock, 0.43);
	return Finish(door, 0.6, 0.8);
}

// A bell-like tone: a sine with an inharmonic partial, dying away.
Signal Bell(double hertz, double seconds, double amplitude, double timeConstant, int rate = kRate)
{
	Signal bell = Ping(hertz, seconds, amplitude, timeConstant, rate);
	AddAt(bell, Ping(hertz * 2.76, seconds, amplitude * 0.35, timeConstant * 0.5, rate), 0.0);
	AddAt(bell, Ping(hertz * 5.40, seconds, amplitude * 0.15, timeConstant * 0.3, rate), 0.0);
	return bell;
}

// A coin: two bright chimes, the second higher.
Signal CoinChime()
{
	Signal chime = Bell(1318.5, 0.5, 0.6, 0.12);
	AddAt(chime, Bell(1975.5, 0.42, 0.7, 0.14), 0.08);
	return Finish(chime, 0.5);
}

// A refusal: a low, beating buzz.
Signal LowBuzz()
{
	Signal buzz = Square(98.0, 0.3, 0.5, kRate);
	AddAt(buzz, Saw(103.0, 0.3, 0.5, kRate), 0.0);
	BiquadFilter(buzz, Biquad::kLowPass, 1200.0, 0.9);
	ADSR(buzz, 0.005, 0.05, 0.8, 0.05);
	return Finish(buzz, 0.3, 0.8);
}

// Vowels of a voice: "ah", "oh", "uh", "eh", "oo".
const Vowel kAh = { 750.0, 1200.0, 2600.0, 1.0, 0.6, 0.3 };
const Vowel kOh = { 500.0, 850.0, 2500.0, 1.0, 0.5, 0.2 };
const Vowel kUh = { 600.0, 1050.0, 2500.0, 1.0, 0.45, 0.25 };
const Vowel kEh = { 550.0, 1800.0, 2600.0, 1.0, 0.5, 0.3 };
const Vowel kOo = { 320.0, 800.0, 2400.0, 1.0, 0.3, 0.15 };

// A voice: a saw at a pitch that moves (with a little vibrato and a
// breath of noise) through the formants of a vowel that moves.
Signal Voice(double from, double to, double seconds, double vibrato, const Vowel& a, const Vowel& b, UInt32 seed)
{
	const double ratio = to / from;
	Signal voice = Oscillator(
		Wave::kSaw, [=](double t) { return from * std::pow(ratio, t / seconds) * (1.0 + vibrato * std::sin(6.283185307179586 * 5.5 * t)); }, seconds,
		0.7, kRate);
	AddAt(voice, White(seconds, 0.12, seed), 0.0);
	FormantFilter(voice, a, b);
	return voice;
}

// The player's death: a cry falling in pitch, then the body's thud.
Signal DeathCry()
{
	Signal death = Silence(1.2, kRate);
	Signal cry = Voice(420.0, 150.0, 0.85, 0.02, kAh, kOh, 191);
	ADSR(cry, 0.02, 0.1, 0.8, 0.25);
	AddAt(death, cry, 0.0, 1.5);
	Signal fall = Thump(80.0, 40.0, 0.3, 0.08, 1.0);
	Signal slap = White(0.3, 0.6, 192);
	OnePoleLowPass(slap, 600.0);
	Decay(slap, 0.04);
	AddAt(fall, slap, 0.0);
	AddAt(death, fall, 0.88);
	return Finish(death, 1.2, 0.8);
}

// A grunt: a short, low voiced push.
Signal Grunt(double pitch, const Vowel& vowel, UInt32 seed)
{
	Signal grunt = Voice(pitch, pitch * 0.8, 0.3, 0.0, vowel, vowel, seed);
	ADSR(grunt, 0.015, 0.08, 0.6, 0.15);
	return Finish(grunt, 0.3, 0.8);
}

Signal Hurt1() { return Grunt(150.0, kUh, 201); }
Signal Hurt2() { return Grunt(175.0, kEh, 211); }

// A splat: a wet burst whose brightness falls fast, a thump, and a few
// droplets after.
Signal Splat()
{
	Signal splat = White(0.4, 1.0, 221);
	BiquadFilter(splat, Biquad::kLowPass, 4000.0, 250.0, 1.5);
	Decay(splat, 0.08);
	AddAt(splat, Thump(110.0, 50.0, 0.2, 0.05, 0.8), 0.0);
	const double drops[3][2] = { { 0.14, 1500.0 }, { 0.22, 1900.0 }, { 0.31, 1300.0 } };
	for (const auto& drop : drops)
		AddAt(splat, Glide(Wave::kSine, drop[1], drop[1] * 1.6, 0.03, 0.25), drop[0]);
	return Finish(splat, 0.4, 0.7);
}

// A zombie's death: a rough, low groan sinking as it fades.
Signal ZombieGroan()
{
	Signal groan = Voice(95.0, 58.0, 1.0, 0.04, kOh, kUh, 231);
	Multiply(groan, Flicker(1.0, 0.5, 11.0, 17.0));
	ADSR(groan, 0.03, 0.3, 0.7, 0.45);
	return Finish(groan, 1.0, 0.7);
}

// A zombie rising: a ground rumble from the start, and a moan that swells
// from "oo" to "ah" over it.
Signal ZombieRumbleAndMoan()
{
	Signal rumble = Pink(1.0, 1.0, 241);
	BiquadFilter(rumble, Biquad::kLowPass, 160.0, 0.9);
	Gain(rumble, 3.0);
	ADSR(rumble, 0.02, 0.4, 0.5, 0.4);
	Signal moan = Voice(82.0, 105.0, 0.8, 0.03, kOo, kAh, 242);
	ADSR(moan, 0.3, 0.2, 0.8, 0.3);
	AddAt(rumble, moan, 0.2, 1.4);
	return Finish(rumble, 1.0, 0.7);
}

// A soft square note through a low-pass, for tunes.
Signal Note(double hertz, double seconds, double amplitude, int rate = kRate)
{
	Signal note = Square(hertz, seconds, amplitude * 0.6, rate);
	AddAt(note, Saw(hertz * 1.003, seconds, amplitude * 0.4, rate), 0.0);
	BiquadFilter(note, Biquad::kLowPass, hertz * 6.0, hertz * 3.0, 0.8);
	return note;
}

// Game over: four tones falling down a minor chord, the last held.
Signal GameOverTones()
{
	Signal over = Silence(2.0, kRate);
	const double notes[4] = { 392.0, 311.1, 261.6, 196.0 };
	for (int n = 0; n < 4; ++n)
	{
		const double length = n < 3 ? 0.38 : 0.85;
		Signal note = Note(notes[n], length, 0.6);
		ADSR(note, 0.01, 0.1, 0.7, n < 3 ? 0.08 : 0.5);
		AddAt(over, note, 0.38 * n);
	}
	return Finish(over, 2.0);
}

// A footstep: a short scuff of grit under a sole, with a soft heel.
Signal FootstepScuff()
{
	Signal scuff = Pink(0.2, 1.0, 251);
	BiquadFilter(scuff, Biquad::kBandPass, 2200.0, 900.0, 1.2);
	ADSR(scuff, 0.01, 0.05, 0.4, 0.1);
	AddAt(scuff, Thump(120.0, 70.0, 0.08, 0.02, 0.6), 0.0);
	return Finish(scuff, 0.2);
}

// The title's stinger: a minor chord struck on saws under a closing filter,
// a bell above it.
Signal TitleStinger()
{
	Signal chord = Silence(1.5, kRate);
	for (double hertz : { 110.0, 220.0, 261.6, 329.6 })
	{
		AddAt(chord, Saw(hertz, 1.5, 0.35, kRate), 0.0);
		AddAt(chord, Saw(hertz * 1.006, 1.5, 0.25, kRate), 0.0);
	}
	BiquadFilter(chord, Biquad::kLowPass, 4000.0, 300.0, 1.2);
	Decay(chord, 0.6);
	AddAt(chord, Bell(880.0, 1.5, 0.8, 0.5), 0.0);
	return Finish(chord, 1.5, 0.7);
}

// The menu's sound: three rising bell notes over a soft fifth.
Signal MenuArpeggio()
{
	Signal menu = Note(130.8, 1.5, 0.25);
	AddAt(menu, Note(196.0, 1.5, 0.2), 0.0);
	ADSR(menu, 0.05, 0.3, 0.6, 0.6);
	const double notes[3] = { 523.3, 659.3, 784.0 };
	for (int n = 0; n < 3; ++n)
		AddAt(menu, Bell(notes[n], 1.5 - 0.15 * n, 0.6, 0.35), 0.15 * n);
	return Finish(menu, 1.5);
}

// --- Music -----------------------------------------------------------------

// Adds voice into the track at at seconds, carrying what rings past the
// end to the start, so the track loops without a seam.
void AddWrapped(Signal& track, const Signal& voice, double at, double gain)
{
	const size_t length = track.samples.size();
	const size_t start = static_cast<size_t>(std::llround(at * track.frequency));
	for (size_t i = 0; i < voice.samples.size(); ++i)
		track.samples[(start + i) % length] += static_cast<float>(voice.samples[i] * gain);
}

double MidiHertz(int note)
{
	return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A pad note: three slightly detuned saws, softened, swelling in and out.
Signal PadNote(int note, double seconds)
{
	const double hertz = MidiHertz(note);
	Signal pad = Saw(hertz, seconds, 0.3, kMusicFrequency);
	AddAt(pad, Saw(hertz * 1.004, seconds, 0.3, kMusicFrequency), 0.0);
	AddAt(pad, Saw(hertz * 0.997, seconds, 0.3, kMusicFrequency), 0.0);
	BiquadFilter(pad, Biquad::kLowPass, 900.0, 0.7);
	OnePoleLowPass(pad, 2500.0);
	ADSR(pad, 1.5, 1.0, 0.8, 2.0);
	return pad;
}

// The title: four minor chords of eight seconds each (A minor, F, D minor,
// E minor), a slow bell melody above.
Signal TitleTrack()
{
	const double seconds = 32.0;
	Signal track = Silence(seconds, kMusicFrequency);
	const int chords[4][3] = { { 57, 60, 64 }, { 53, 57, 60 }, { 50, 53, 57 }, { 52, 55, 59 } };
	for (int c = 0; c < 4; ++c)
	{
		for (int note : chords[c])
			AddWrapped(track, PadNote(note, 9.5), 8.0 * c, 0.5);
		AddWrapped(track, PadNote(chords[c][0] - 12, 9.5), 8.0 * c, 0.4);
	}
	const int melody[16] = { 76, 72, 69, 72, 77, 72, 69, 65, 74, 69, 65, 69, 76, 71, 68, 64 };
	for (int n = 0; n < 16; ++n)
		AddWrapped(track, Bell(MidiHertz(melody[n]), 3.0, 0.35, 0.9, kMusicFrequency), 2.0 * n, 1.0);
	OnePoleHighPass(track, 20.0);
	Normalize(track, 0.8);
	return track;
}

// The game track's beat: 110 a minute, 116 beats (29 bars of four).
const double kBeat = 60.0 / 110.0;
const int kBars = 29;

Signal Kick()
{
	Signal kick = Glide(Wave::kSine, 130.0, 45.0, 0.3, 1.0, kMusicFrequency);
	Decay(kick, 0.09);
	return kick;
}

Signal Snare(UInt32 seed)
{
	Signal snare = Noise(0.2, 0.8, seed, kMusicFrequency);
	BiquadFilter(snare, Biquad::kBandPass, 2500.0, 0.7);
	Decay(snare, 0.05);
	Signal tone = Sine(190.0, 0.2, 0.5, kMusicFrequency);
	Decay(tone, 0.04);
	AddAt(snare, tone, 0.0);
	return snare;
}

Signal HiHat(UInt32 seed)
{
	Signal hat = Noise(0.06, 0.5, seed, kMusicFrequency);
	OnePoleHighPass(hat, 7000.0);
	Decay(hat, 0.015);
	return hat;
}

Signal BassNote(int note, double seconds)
{
	Signal bass = Saw(MidiHertz(note), seconds, 0.7, kMusicFrequency);
	BiquadFilter(bass, Biquad::kLowPass, 1400.0, 250.0, 2.0);
	ADSR(bass, 0.005, 0.08, 0.6, 0.03);
	return bass;
}

Signal LeadNote(int note, double seconds)
{
	const double hertz = MidiHertz(note);
	Signal lead = Oscillator(
		Wave::kSquare, [=](double t) { return hertz * (1.0 + 0.006 * std::sin(6.283185307179586 * 5.0 * t)); }, seconds, 0.35, kMusicFrequency);
	AddAt(lead, Saw(hertz * 2.0, seconds, 0.1, kMusicFrequency), 0.0);
	BiquadFilter(lead, Biquad::kLowPass, 3500.0, 0.8);
	ADSR(lead, 0.01, 0.1, 0.7, 0.06);
	return lead;
}

// The game: drums on every bar (kick on 1 and 3, snare on 2 and 4, hats on
// the eighths), bass in eighths on the chord's root (D minor, B flat, F, C,
// two bars each), and a lead from the D minor pentatonic scale, chosen by a
// seeded walk, in the bars from the fifth on except every fourth pair.
Signal GameTrack()
{
	const double seconds = kBars * 4 * kBeat;
	Signal track = Silence(seconds, kMusicFrequency);
	const int roots[4] = { 38, 34, 41, 36 };
	const int scale[10] = { 62, 65, 67, 69, 72, 74, 77, 79, 81, 84 };
	UInt32 state = 1101;
	int degree = 4;
	for (int bar = 0; bar < kBars; ++bar)
	{
		const double barStart = bar * 4 * kBeat;
		for (int eighth = 0; eighth < 8; ++eighth)
		{
			const double at = barStart + eighth * kBeat * 0.5;
			if (eighth == 0 || eighth == 4 || (eighth == 5 && bar % 2 == 1))
				AddWrapped(track, Kick(), at, 0.9);
			if (eighth == 2 || eighth == 6)
				AddWrapped(track, Snare(static_cast<UInt32>(3000 + bar * 8 + eighth)), at, 0.6);
			AddWrapped(track, HiHat(static_cast<UInt32>(5000 + bar * 8 + eighth)), at, eighth % 2 == 0 ? 0.35 : 0.22);
			const int root = roots[(bar / 2) % 4];
			AddWrapped(track, BassNote(root + (eighth == 7 ? 12 : 0), kBeat * 0.45), at, 0.45);
		}
		if (bar >= 4 && (bar / 2) % 4 != 3)
		{
			for (int step = 0; step < 8; ++step)
			{
				state ^= state << 13;
				state ^= state >> 17;
				state ^= state << 5;
				if (state % 4 == 0)
					continue; // a rest
				degree = std::max(0, std::min(9, degree + static_cast<int>(state % 5) - 2));
				AddWrapped(track, LeadNote(scale[degree], kBeat * (step % 2 == 0 ? 0.9 : 0.45)), barStart + step * kBeat * 0.5, 0.3);
			}
		}
	}
	OnePoleHighPass(track, 20.0);
	Normalize(track, 0.8);
	return track;
}
}

const std::vector<Effect>& Effects()
{
	static const std::vector<Effect> effects = {
		{ "weaponSwitchSound", 0.15, false, &WeaponSwitch },
		{ "shotSoundDefault1", 0.25, false, &ShotDefault1 },
		{ "shotSoundDefault2", 0.25, false, &ShotDefault2 },
		{ "shotSoundDefaultUpgraded1", 0.3, false, &ShotUpgraded1 },
		{ "shotSoundDefaultUpgraded2", 0.3, false, &ShotUpgraded2 },
		{ "shotSoundB1", 0.5, false, &ShotgunBlast1 },
		{ "shotSoundB2", 0.5, false, &ShotgunBlast2 },
		{ "shotSoundC1", 0.12, false, &RifleCrack1 },
		{ "shotSoundC2", 0.12, false, &RifleCrack2 },
		{ "shotSoundC3", 0.8, false, &RattlingBurst },
		{ "shotSoundD", 0.9, false, &CannonBoom },
		{ "shotSoundE1", 0.3, false, &Zap },
		{ "shotSoundE3", 0.5, false, &IgnitionWhoosh },
		{ "idleSoundE1", kLoopSeconds, true, &PilotHiss },
		{ "loopSoundE2", kLoopSeconds, true, &RoarE2 },
		{ "loopSoundE3", kLoopSeconds, true, &RoarE3 },
		{ "loopEndSoundE2", 0.4, false, &RoarTailE2 },
		{ "loopEndSoundE3", 0.4, false, &RoarTailE3 },
		{ "burnSound", 0.6, false, &Sizzle },
		{ "emptyWeaponSound", 0.1, false, &DryClick },
		{ "debrisSound1", 0.3, false, &Debris1 },
		{ "debrisSound2", 0.3, false, &Debris2 },
		{ "doorSound", 0.6, false, &DoorCreakAndKnock },
		{ "rewardSound", 0.5, false, &CoinChime },
		{ "refusedSound", 0.3, false, &LowBuzz },
		{ "deathSound", 1.2, false, &DeathCry },
		{ "hurtSound1", 0.3, false, &Hurt1 },
		{ "hurtSound2", 0.3, false, &Hurt2 },
		{ "splatSound", 0.4, false, &Splat },
		{ "zombieDeathSound", 1.0, false, &ZombieGroan },
		{ "zombieSpawnSound", 1.0, false, &ZombieRumbleAndMoan },
		{ "gameOverSound", 2.0, false, &GameOverTones },
		{ kFootstepSound, 0.2, false, &FootstepScuff },
		{ "titleSound", 1.5, false, &TitleStinger },
		{ "menuSound", 1.5, false, &MenuArpeggio },
	};
	return effects;
}

const std::vector<Track>& Tracks()
{
	static const std::vector<Track> tracks = {
		{ "titleMusic", &TitleTrack },
		{ "gameMusic", &GameTrack },
	};
	return tracks;
}

std::map<std::string, AudioClip*> MakeClips(SceneAssets& assets)
{
	std::map<std::string, AudioClip*> clips;
	for (const Effect& effect : Effects())
		clips[effect.name] = assets.MakeSound(effect.name, effect.make());
	for (const Track& track : Tracks())
		clips[track.name] = assets.MakeMusic(track.name, track.make());
	return clips;
}

std::map<std::string, AudioSource*> AddSoundsObject(DataBuilder& builder, Vorlan::GameObject& listener, const std::map<std::string, AudioClip*>& clips)
{
	std::map<std::string, AudioSource*> sources;
	Vorlan::GameObject& sounds = builder.CreateGameObject("Sounds", &Content::GetTransform(listener));
	for (size_t i = 0; i < kScriptSourceCount; ++i)
	{
		const Effect& effect = Effects()[i];
		AudioSource* source = Content::AddComponent<AudioSource>(sounds);
		const auto clip = clips.find(effect.name);
		if (source == nullptr || clip == clips.end())
		{
			ErrorString(std::string("The sound '") + effect.name + "' has no source or clip");
			continue;
		}
		source->SetAudioClip(clip->second);
		source->SetPlayOnAwake(false);
		source->SetLoop(effect.loops);
		sources[effect.name] = source;
	}
	return sources;
}

bool SetSoundFields(Vorlan::Component& script, const std::map<std::string, AudioSource*>& sources)
{
	bool set = true;
	for (const auto& source : sources)
		set = Content::SetScriptField(script, source.first, static_cast<Object*>(source.second)) && set;
	return set;
}

AudioSource* AddFootstepSource(Vorlan::GameObject& player, const std::map<std::string, AudioClip*>& clips)
{
	AudioSource* source = Content::AddComponent<AudioSource>(player);
	const auto clip = clips.find(kFootstepSound);
	if (source == nullptr || clip == clips.end())
	{
		ErrorString("The player has no footstep source");
		return nullptr;
	}
	source->SetAudioClip(clip->second);
	source->SetPlayOnAwake(false);
	return source;
}

bool WriteListeningCopies(const std::string& folder)
{
	bool written = true;
	for (const Effect& effect : Effects())
	{
		const std::vector<UInt8> pcm = ToPCM16(effect.make());
		std::vector<SInt16> samples(pcm.size() / 2);
		for (size_t i = 0; i < samples.size(); ++i)
			samples[i] = static_cast<SInt16>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
		WavFileWriter wav;
		const std::string path = folder + "/" + effect.name + ".wav";
		if (!wav.Open(path, kEffectFrequency, 1) || !wav.Append(samples.data(), static_cast<int>(samples.size())) || !wav.Close())
		{
			ErrorString("The sound '" + path + "' could not be written");
			written = false;
		}
	}
	for (const Track& track : Tracks())
	{
		std::vector<UInt8> stream;
		std::string error;
		const std::string path = folder + "/" + track.name + ".mp3";
		bool ok = Music::EncodeMp3(track.make(), &stream, &error);
		if (FILE* file = ok ? std::fopen(path.c_str(), "wb") : nullptr)
		{
			ok = std::fwrite(stream.data(), 1, stream.size(), file) == stream.size();
			ok = std::fclose(file) == 0 && ok;
		}
		else
			ok = false;
		if (!ok)
		{
			ErrorString("The music '" + path + "' could not be written " + error);
			written = false;
		}
	}
	return written;
}
}
