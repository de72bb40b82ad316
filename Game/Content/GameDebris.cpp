// The debris pool: one root at the origin whose children are every piece a
// kill or a hurt throws (blood drops, heads, bones, hands and feet, rib
// cages, guts), the marks they leave on the ground (splats, puddles and
// small stains) and the weapons' spent cases and shotgun shells. The
// player's script finds them by name (a prefix and a number from 1 to the
// pool's size) and moves them into place; none is made or destroyed while
// the game plays. At load every child is parked below the street, out of
// view.
//
// The pieces are small pictures on quads in the plane of the street's view
// (facing the camera at any turn about z, drawn from both sides), cut out by
// their alpha; the marks are quads lying flat on the ground, a little above
// their own origin, which the script puts 0.02 under the pavement. The
// street's camera looks along the ground (about 2 degrees down), which
// shortens depth some thirty times: a mark is drawn long in depth so that
// it shows as a stain a few pixels high. Sizes are in street units: the
// street shows 57 pixels to the unit, so a blood drop is about 7 pixels
// across at scale 1, a head 17.
#include "Game/Content/GameDebris.h"

#include <cmath>
#include <string>
#include <vector>

#include "Game/Content/ContentNames.h"
#include "Game/Content/GameArt.h"
#include "Game/Content/GameNames.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Content/SceneAssets.h"
#include "Tools/DataBuilder/ContentHelpers.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/ScriptFields.h"

namespace
{
using namespace Content;

// Where the children wait until they are thrown.
const float kParkedY = -5.0F;
// How far above its origin a mark's quad lies.
const float kMarkLift = 0.03F;

const ColorRGBAf kClear(0.0F, 0.0F, 0.0F, 0.0F);
const ColorRGBAf kBlood(0.5F, 0.02F, 0.03F, 1.0F);
const ColorRGBAf kDarkBlood(0.3F, 0.01F, 0.02F, 1.0F);
const ColorRGBAf kSkin(0.47F, 0.55F, 0.4F, 1.0F);
const ColorRGBAf kBoneWhite(0.9F, 0.87F, 0.76F, 1.0F);
const ColorRGBAf kGuts(0.82F, 0.42F, 0.46F, 1.0F);
const ColorRGBAf kBrass(0.88F, 0.7F, 0.28F, 1.0F);
const ColorRGBAf kShellRed(0.78F, 0.1F, 0.08F, 1.0F);
const ColorRGBAf kBoot(0.25F, 0.17F, 0.1F, 1.0F);

ColorRGBAf Shade(const ColorRGBAf& color, float factor)
{
	return ColorRGBAf(std::fmin(1.0F, color.r * factor), std::fmin(1.0F, color.g * factor), std::fmin(1.0F, color.b * factor), color.a);
}

// How far (x, y) lies inside the ellipse about (cx, cy): below 1 inside.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
	const float u = (x - cx) / rx;
	const float v = (y - cy) / ry;
	return u * u + v * v;
}

// The distance of (x, y) from the segment (ax, ay)-(bx, by).
float FromSegment(float x, float y, float ax, float ay, float bx, float by)
{
	const float dx = bx - ax;
	const float dy = by - ay;
	float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
	t = std::fmax(0.0F, std::fmin(1.0F, t));
	return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// A blob whose edge wobbles around the ellipse of radii rx, ry (about the
// origin), with a few lobes of its own for every seed.
float Blob(float x, float y, float rx, float ry, float seed)
{
	const float angle = std::atan2(y / ry, x / rx);
	const float wobble = 1.0F + 0.22F * std::sin(5.0F * angle + seed) + 0.1F * std::sin(9.0F * angle + 2.0F * seed);
	return Ellipse(x, y, 0.0F, 0.0F, rx * wobble, ry * wobble);
}

// The pictures. Each takes a point of the piece in street units from its
// middle (x across, y up; for a mark y runs in depth) and gives its colour,
// clear outside the shape.

// A drop, round end down, its tail up: the script turns it so that the tail
// trails its flight.
ColorRGBAf Drop(float x, float y)
{
	const float head = Ellipse(x, y, 0.0F, -0.04F, 0.05F, 0.05F);
	const bool tail = y > -0.04F && y < 0.09F && std::fabs(x) < 0.05F * (0.09F - y) / 0.13F;
	if (head >= 1.0F && !tail)
		return kClear;
	return Ellipse(x, y, -0.015F, -0.055F, 0.015F, 0.015F) < 1.0F ? Shade(kBlood, 1.8F) : kBlood;
}

// A zombie's head: grey-green, dark eye holes and mouth, torn at the neck.
ColorRGBAf Head(float x, float y)
{
	const float skull = Ellipse(x, y, 0.0F, 0.01F, 0.13F, 0.15F);
	if (skull >= 1.0F)
		return kClear;
	if (y < -0.1F)
		return kBlood;
	if (Ellipse(x, y, -0.05F, 0.04F, 0.03F, 0.025F) < 1.0F || Ellipse(x, y, 0.05F, 0.04F, 0.03F, 0.025F) < 1.0F)
		return ColorRGBAf(0.08F, 0.06F, 0.05F, 1.0F);
	if (std::fabs(x) < 0.05F && y > -0.07F && y < -0.045F)
		return ColorRGBAf(0.2F, 0.05F, 0.05F, 1.0F);
	return Shade(kSkin, 1.15F - 0.4F * skull);
}

// A long bone with two knobs at each end.
ColorRGBAf Bone(float x, float y)
{
	const bool shaft = std::fabs(x) < 0.14F && std::fabs(y) < 0.022F;
	bool knob = false;
	for (float end : { -0.14F, 0.14F })
	{
		for (float side : { -0.025F, 0.025F })
			knob = knob || Ellipse(x, y, end, side, 0.032F, 0.032F) < 1.0F;
	}
	if (!shaft && !knob)
		return kClear;
	return Shade(kBoneWhite, 1.0F - 2.0F * std::fabs(y));
}

// A hand: palm, four fingers and a thumb, red at the wrist.
ColorRGBAf Hand(float x, float y)
{
	const bool palm = Ellipse(x, y, 0.0F, -0.02F, 0.06F, 0.055F) < 1.0F;
	bool finger = false;
	for (float fx : { -0.045F, -0.015F, 0.015F, 0.045F })
		finger = finger || FromSegment(x, y, fx, 0.0F, fx, 0.08F - std::fabs(fx) * 0.4F) < 0.012F;
	const bool thumb = FromSegment(x, y, -0.05F, -0.03F, -0.09F, 0.02F) < 0.013F;
	const bool wrist = std::fabs(x) < 0.035F && y > -0.095F && y < -0.05F;
	if (!palm && !finger && !thumb && !wrist)
		return kClear;
	return y < -0.075F ? kBlood : Shade(kSkin, 1.05F);
}

// A foot in a worn boot, torn at the ankle.
ColorRGBAf Foot(float x, float y)
{
	const bool sole = Ellipse(x, y, 0.02F, -0.03F, 0.1F, 0.035F) < 1.0F;
	const bool ankle = x > -0.075F && x < -0.01F && y > -0.03F && y < 0.06F;
	if (!sole && !ankle)
		return kClear;
	if (ankle && y > 0.045F)
		return kBlood;
	return y < -0.05F ? Shade(kBoot, 0.6F) : kBoot;
}

// A rib cage: the spine and five ribs curving down from it on each side,
// dark flesh between them.
ColorRGBAf Ribs(float x, float y)
{
	const float cage = Ellipse(x, y, 0.0F, 0.0F, 0.13F, 0.14F);
	if (cage >= 1.0F)
		return kClear;
	if (std::fabs(x) < 0.018F)
		return kBoneWhite;
	for (int k = 0; k < 5; ++k)
	{
		const float ribY = 0.09F - 0.045F * static_cast<float>(k) - 1.6F * x * x;
		if (std::fabs(y - ribY) < 0.011F)
			return Shade(kBoneWhite, 0.95F);
	}
	return cage < 0.7F ? kDarkBlood : kClear;
}

// A coil of guts: a wavy tube.
ColorRGBAf Guts(float x, float y)
{
	if (std::fabs(x) > 0.13F)
		return kClear;
	const float middle = 0.045F * std::sin(x * 38.0F);
	const float across = std::fabs(y - middle);
	if (across >= 0.035F)
		return kClear;
	return Shade(kGuts, 1.15F - 8.0F * across);
}

// A spent brass case, its mouth dark at the left end.
ColorRGBAf Casing(float x, float y)
{
	if (std::fabs(x) > 0.055F || std::fabs(y) > 0.02F)
		return kClear;
	if (x < -0.045F)
		return Shade(kBrass, 0.45F);
	return Shade(kBrass, x > 0.045F ? 0.8F : 1.15F - 10.0F * std::fabs(y));
}

// A shotgun shell: red tube, brass head at the right end.
ColorRGBAf ShotgunShell(float x, float y)
{
	if (std::fabs(x) > 0.095F || std::fabs(y) > 0.035F)
		return kClear;
	return x > 0.045F ? Shade(kBrass, 1.1F - 7.0F * std::fabs(y)) : Shade(kShellRed, 1.1F - 7.0F * std::fabs(y));
}

// A splat: a wobbling blood blob with a darker middle and a few drops
// around it.
ColorRGBAf Splat(float x, float y)
{
	const float blob = Blob(x, y, 0.26F, 1.3F, 0.7F);
	if (blob < 1.0F)
		return blob < 0.35F ? kDarkBlood : kBlood;
	if (Ellipse(x, y, 0.31F, 1.0F, 0.04F, 0.22F) < 1.0F || Ellipse(x, y, -0.3F, -1.1F, 0.05F, 0.24F) < 1.0F)
		return kBlood;
	return kClear;
}

// A puddle left by guts: dark, with a pinker rim.
ColorRGBAf Puddle(float x, float y)
{
	const float blob = Blob(x, y, 0.36F, 1.6F, 2.1F);
	if (blob >= 1.0F)
		return kClear;
	return blob > 0.7F ? Shade(kGuts, 0.6F) : Shade(kDarkBlood, 0.8F);
}

// A small stain where a drop fell.
ColorRGBAf Stain(float x, float y)
{
	const float blob = Blob(x, y, 0.14F, 0.8F, 4.0F);
	return blob < 1.0F ? kBlood : kClear;
}

typedef ColorRGBAf (*PiecePixel)(float x, float y);

// One look of a pool's children: its picture (texture of that many pixels,
// which need not keep the piece's proportions) and its size in units.
struct PieceLook
{
	const char* name;
	float width;
	float height;
	bool flat;
	int pixelsX;
	int pixelsY;
	PiecePixel pixel;
};

const PieceLook kDropLook = { "Debris Drop", 0.12F, 0.2F, false, 16, 32, &Drop };
const PieceLook kHeadLook = { "Debris Head", 0.3F, 0.32F, false, 32, 32, &Head };
const PieceLook kBoneLook = { "Debris Bone", 0.36F, 0.12F, false, 64, 16, &Bone };
const PieceLook kHandLook = { "Debris Hand", 0.2F, 0.2F, false, 32, 32, &Hand };
const PieceLook kFootLook = { "Debris Foot", 0.24F, 0.14F, false, 32, 16, &Foot };
const PieceLook kRibsLook = { "Debris Ribs", 0.3F, 0.3F, false, 32, 32, &Ribs };
const PieceLook kGutsLook = { "Debris Guts", 0.3F, 0.2F, false, 32, 32, &Guts };
const PieceLook kSplatLook = { "Debris Splat", 0.8F, 4.0F, true, 64, 128, &Splat };
const PieceLook kPuddleLook = { "Debris Puddle", 0.9F, 4.0F, true, 64, 128, &Puddle };
const PieceLook kStainLook = { "Debris Stain", 0.35F, 2.0F, true, 32, 64, &Stain };
const PieceLook kCasingLook = { "Debris Casing", 0.12F, 0.05F, false, 32, 16, &Casing };
const PieceLook kShotgunShellLook = { "Debris Shotgun Shell", 0.2F, 0.08F, false, 32, 16, &ShotgunShell };

const PieceLook* const kLooks[] = {
	&kDropLook, &kHeadLook, &kBoneLook, &kHandLook, &kFootLook, &kRibsLook, &kGutsLook,
	&kSplatLook, &kPuddleLook, &kStainLook, &kCasingLook, &kShotgunShellLook,
};

// A pool: the table's name of its prefix, its size, and the looks its
// children take in turn.
struct DebrisPoolLooks
{
	const char* prefix;
	int size;
	std::vector<const PieceLook*> looks;
};

const DebrisPoolLooks kPools[] = {
	{ "DebrisName1", 15, { &kDropLook } },
	{ "DebrisName2", 5, { &kHeadLook } },
	{ "DebrisName3", 5, { &kBoneLook } },
	{ "DebrisName4", 5, { &kHandLook, &kFootLook } },
	{ "DebrisName5", 5, { &kRibsLook } },
	{ "DebrisName6", 5, { &kGutsLook } },
	{ "MarkName1", 5, { &kSplatLook } },
	{ "MarkName2", 5, { &kPuddleLook } },
	{ "MarkName3", 15, { &kStainLook } },
	{ "ShellNameDefault", 18, { &kCasingLook } },
	{ "ShellNameB", 2, { &kShotgunShellLook } },
};

bool MakeDebrisImage(Texture2D& texture, const std::string& name)
{
	for (const PieceLook* look : kLooks)
	{
		// The look's pixel takes its place on the piece, about its centre.
		if (name == look->name)
			return GameArt::FillPicture(texture, look->pixelsX, look->pixelsY, kTexFormatARGB32,
				[look](float u, float v) { return look->pixel((u - 0.5F) * look->width, (v - 0.5F) * look->height); });
	}
	return false;
}

// The quad of a look about its origin: upright in the view's plane, or
// flat on the ground kMarkLift above the origin, its picture's v running
// away from the camera.
void BuildPieceQuad(Mesh& mesh, const PieceLook& look)
{
	const float x = look.width * 0.5F;
	const float y = look.height * 0.5F;
	const float corners[4][2] = { { -1.0F, -1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { 1.0F, -1.0F } };
	std::vector<Vector3f> positions;
	std::vector<Vector2f> uv;
	for (const auto& corner : corners)
	{
		positions.push_back(look.flat ? Vector3f(corner[0] * x, kMarkLift, -corner[1] * y) : Vector3f(corner[0] * x, corner[1] * y, 0.0F));
		uv.push_back(Vector2f((corner[0] + 1.0F) * 0.5F, (corner[1] + 1.0F) * 0.5F));
	}
	const std::vector<Vector3f> normals(4, look.flat ? Vector3f(0.0F, 1.0F, 0.0F) : Vector3f(0.0F, 0.0F, 1.0F));
	const UInt32 triangles[] = { 0, 1, 2, 0, 2, 3 };
	mesh.Clear();
	const bool set = mesh.SetVertices(positions.data(), 4) && mesh.SetNormals(normals.data(), 4) && mesh.SetUV(uv.data(), 4) &&
		mesh.SetTriangles(triangles, 6, 0, false);
	AssertOrReturn(set);
	mesh.RecalculateBounds();
}
}

Vorlan::GameObject& AddDebrisPool(ContentFile& file, SceneAssets& assets, Vorlan::Component& player)
{
	DataBuilder& builder = file.GetBuilder();
	Vorlan::GameObject& pool = builder.CreateGameObject(ContentNames::kDebrisPoolObject, nullptr);
	Place(pool, Vector3f(0.0F, 0.0F, 0.0F));

	// One mesh and one material of the cut-out shader for each look.
	struct Made
	{
		Mesh* mesh;
		Vorlan::Material* material;
	};
	std::vector<Made> made;
	for (const PieceLook* look : kLooks)
	{
		Texture2D* texture = assets.MakeTexture(look->name, &MakeDebrisImage);
		made.push_back({ assets.MakeMesh(look->name, [look](Mesh& mesh) { BuildPieceQuad(mesh, *look); }),
			assets.MakeMaterial(ContentNames::kUnlitCutoutShader, look->name, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), texture) });
	}

	for (const DebrisPoolLooks& entry : kPools)
	{
		const std::string prefix = GameNames::Get(entry.prefix);
		for (int number = 1; number <= entry.size; ++number)
		{
			const PieceLook* look = entry.looks[static_cast<size_t>(number - 1) % entry.looks.size()];
			size_t which = 0;
			while (kLooks[which] != look)
				++which;
			const std::string name = prefix + std::to_string(number);
			MakePart(builder, name.c_str(), &pool, Vector3f(0.0F, kParkedY, 0.0F), Vector3f(1.0F, 1.0F, 1.0F), made[which].mesh, made[which].material);
		}
	}

	if (!SetScriptField(player, "debrisPool", static_cast<Object*>(&GetTransform(pool))))
		ErrorString("The player's field 'debrisPool' cannot take the debris pool");
	file.AddHierarchy(pool);
	return pool;
}
