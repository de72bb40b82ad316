/*
 * A light component that owns a property sheet of textures, colours and matrices for per-pixel
 * drawing. While added to the manager it is registered with the render settings and with the halo
 * and flare service. Setters store a value, mark the object dirty and call Precalc. Precalc picks
 * the light textures, shader keyword and device light mode from the type, cookie and attenuation,
 * and refreshes halo and flare. SetupPixelLight then works per drawn node: it builds texture
 * matrices with GetMatrix and publishes the sheet globally. SetupVertexLight fills a
 * fixed-function device light slot instead.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "External/duvaveviz/Library/GlobalPropertySheet.h"
#include "External/duvaveviz/Library/ShaderKeywords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Camera/HaloFlareInterface.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Camera/SceneSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextureInterface.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Serialize/TransferFunctions/SerializeObject.h"
#include "Runtime/Utilities/LogAssert.h"

const int kRenderModeTable[3] = {1, 0, 2};

namespace
{
using DuvaveViz::FastPropertyName;

// The light keywords hold the first six built-in keyword indices: "SPOT",
// "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE",
// "POINT_NOATT".
enum
{
	kKeywordSpot = 0,
	kKeywordDirectional = 1,
	kKeywordDirectionalCookie = 2,
	kKeywordPoint = 3,
	kKeywordPointCookie = 4,
	kKeywordPointNoAtt = 5,
	kNoKeyword = 6,
};
// The light keyword enabled right now, shared by all lights; kNoKeyword means none, so the first
// pixel light only enables its own.
int s_CurrentLightKeyword = kNoKeyword;

const FastPropertyName& LightTexture0()
{
	static const FastPropertyName name("_LightTexture0");
	return name;
}
const FastPropertyName& LightTextureB0()
{
	static const FastPropertyName name("_LightTextureB0");
	return name;
}
const FastPropertyName& World2Light0()
{
	static const FastPropertyName name("_World2Light0");
	return name;
}
const FastPropertyName& Light2World0()
{
	static const FastPropertyName name("_Light2World0");
	return name;
}

ColorRGBAf Scale(const ColorRGBAf& c, float s)
{
	return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
	return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void TransformChangedHandler(void* receiver, int, MessageData&)
{
	static_cast<Light*>(receiver)->TransformChanged();
}

Transform* TransformOf(const Vorlan::Component& component)
{
	Vorlan::GameObject* go = component.GetGameObjectPtr();
	return go != nullptr ? static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform)) : nullptr;
}

// A sign of 1 gives the object's forward axis and -1 the opposite; without a transform, the world
// z axis.
Vector3f Forward(const Transform* transform, float sign)
{
	return transform != nullptr ? transform->TransformDirection(Vector3f(0.0F, 0.0F, sign)) : Vector3f(0.0F, 0.0F, sign);
}

HaloFlareInterface& HaloFlare()
{
	return Service<HaloFlareInterface>::Get();
}
}

// Registers the common colours from light colour 0 through the object-centre colour, plus the
// three matrices that SetupPixelLight writes; the sheet is owned by the light and freed in the
// destructor.
Light::Light(ObjectCreationMode mode)
	: Behaviour(mode)
	, m_Sheet(new DuvaveViz::GlobalPropertySheet())
	, m_TexMode0(kTexModeNone)
	, m_TexMode1(kTexModeNone)
	, m_Keyword(kKeywordDirectional)
	, m_DeviceLightMode(1)
	, m_HaloHandle(0)
	, m_FlareHandle(0)
{
	SetDefaults();
	for (int c = DuvaveViz::kCommonColorLightColor0; c <= DuvaveViz::kCommonColorObjectCenterModelLightColor0; c++)
		m_Sheet->AddCommonColor(static_cast<DuvaveViz::CommonColorProperty>(c));
	m_Sheet->AddCommonMatrix(DuvaveViz::kCommonMatrixObject2Light0);
	m_Sheet->AddCommonMatrix(DuvaveViz::kCommonMatrixSpotlightProjection0);
	m_Sheet->AddCommonMatrix(DuvaveViz::kCommonMatrixSpotlightProjectionB0);
}

Light::~Light()
{
	// After SetupPixelLight the sheet may still be the globally published one; clearing that slot
	// first keeps it from pointing at freed memory.
	if (DuvaveViz::GetGlobalProperties(DuvaveViz::kGlobalSheetLight) == m_Sheet)
		DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, nullptr);
	delete m_Sheet;
}

void Light::SetDefaults()
{
	m_Type = kLightPoint;
	m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
	m_Attenuate = true;
	m_Intensity = 1.0F;
	m_Range = 10.0F;
	m_SpotAngle = 30.0F;
	m_Shadows = ShadowSettings();
	m_Cookie = nullptr;
	m_DrawHalo = false;
	m_Flare = nullptr;
	m_RenderMode = 0;
	// Every one of the 32 layers is lit.
	m_CullingMask.m_Bits = 0xFFFFFFFFU;
}

void Light::InitializeClass()
{
	Vorlan::GameObject::RegisterMessageHandler(ClassID::kLight, kTransformChanged, &TransformChangedHandler, nullptr);
}

void Light::Reset()
{
	Behaviour::Reset();
	SetDefaults();
}

void Light::AwakeFromLoad(AwakeFromLoadMode mode)
{
	Behaviour::AwakeFromLoad(mode);
	// When the low bit of mode is clear and the light is live, the settings learn of the change
	// and halo and flare follow the loaded values; Precalc runs in every case.
	if ((mode & 1) == 0 && GetEnabled() && IsActive())
	{
		if (RenderSettings* settings = GetRenderSettings())
			settings->LightHasChanged(*this);
		SetupHalo();
		SetupFlare();
	}
	Precalc();
}

void Light::CheckConsistency()
{
	Behaviour::CheckConsistency();
	Texture* cookie = m_Cookie;
	if (cookie != nullptr)
	{
		const bool cube = cookie->IsDerivedFrom(ClassID::kCubemap);
		// Point lights need a cube-map cookie and every other type a non-cube one. A mismatch
		// drops the cookie silently, while a non-square spot cookie is dropped with an error.
		if ((m_Type == kLightPoint) != cube)
			m_Cookie = nullptr;
		else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
		{
			DebugStringToFile("Spotlight cookies must be square (width and height must be equal)", 0, "Runtime/Camera/Light", 191, kError, this);
			m_Cookie = nullptr;
		}
	}
	m_Range = std::max(m_Range, 0.0F);
	// Example: a spot angle of 0 becomes 1 and 200 becomes 179; range is held at 0 or more,
	// constant bias in [0, 10] and object-size bias in [0, 1].
	m_SpotAngle = std::min(std::max(m_SpotAngle, 1.0F), 179.0F);
	m_Shadows.m_ConstantBias = std::min(std::max(m_Shadows.m_ConstantBias, 0.0F), 10.0F);
	m_Shadows.m_ObjectSizeBias = std::min(std::max(m_Shadows.m_ObjectSizeBias, 0.0F), 1.0F);
}

void Light::Activate()
{
	Behaviour::Activate();
	Precalc();
}

void Light::AddToManager()
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->AddLight(*this);
	SetupHalo();
	SetupFlare();
}

void Light::RemoveFromManager()
{
	if (RenderSettings* settings = GetRenderSettings())
		settings->RemoveLight(*this);
	if (m_HaloHandle != 0)
		HaloFlare().DeleteHalo(m_HaloHandle);
	if (m_FlareHandle != 0)
		HaloFlare().DeleteFlare(m_FlareHandle);
	m_HaloHandle = 0;
	m_FlareHandle = 0;
}

void Light::TransformChanged()
{
	// Lights that are not registered ignore moves. Precalc then refreshes the world-to-light
	// matrices and the halo and flare positions.
	if (!IsAddedToManager())
		return;
	if (RenderSettings* settings = GetRenderSettings())
		settings->LightHasChanged(*this);
	Precalc();
}

void Light::SetType(int type)
{
	m_Type = type;
	SetDirty();
	Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
	m_Color = color;
	SetDirty();
	Precalc();
}

void Light::SetAttenuate(bool attenuate)
{
	m_Attenuate = attenuate;
	SetDirty();
	Precalc();
}

// Intensity is held in [0, 8], so 12 is stored as 8 and -1 as 0; unlike the other setters, this
// one also calls CountChange.
void Light::SetIntensity(float intensity)
{
	// Written so that NaN fails both tests and becomes 0.
	m_Intensity = intensity > 0.0F ? std::min(intensity, 8.0F) : 0.0F;
	SetDirty();
	CountChange();
	Precalc();
}

void Light::SetRange(float range)
{
	// A negative or NaN range becomes 0.
	m_Range = range > 0.0F ? range : 0.0F;
	SetDirty();
	Precalc();
}

void Light::SetSpotAngle(float angle)
{
	m_SpotAngle = angle;
	SetDirty();
	// CheckConsistency clamps the angle to [1, 179] before Precalc uses it, and it also re-checks
	// the cookie, range and biases.
	CheckConsistency();
	Precalc();
}

void Light::SetRenderMode(int mode)
{
	m_RenderMode = mode;
	SetDirty();
	Precalc();
}

void Light::SetCullingMask(UInt32 mask)
{
	m_CullingMask.m_Bits = mask;
	SetDirty();
	Precalc();
}

void Light::SetDrawHalo(bool drawHalo)
{
	m_DrawHalo = drawHalo;
	SetDirty();
	Precalc();
}

// The shadow setters only mark the object dirty, since nothing Precalc computes reads m_Shadows.
void Light::SetShadows(int type)
{
	m_Shadows.m_Type = type;
	SetDirty();
}

void Light::SetShadowStrength(float strength)
{
	m_Shadows.m_Strength = strength;
	SetDirty();
}

void Light::SetShadowConstantBias(float bias)
{
	m_Shadows.m_ConstantBias = bias;
	SetDirty();
}

void Light::SetShadowObjectSizeBias(float bias)
{
	m_Shadows.m_ObjectSizeBias = bias;
	SetDirty();
}

Texture* Light::GetCookie() const
{
	return m_Cookie;
}

void Light::SetCookie(Texture* cookie)
{
	// Cookies are compared by instance ID, with null counting as 0, so setting the same cookie
	// again skips the dirty mark and the recalculation.
	const int id = cookie != nullptr ? cookie->GetInstanceID() : 0;
	if (id == m_Cookie.GetInstanceID())
		return;
	m_Cookie = cookie;
	SetDirty();
	CheckConsistency();
	Precalc();
}

Flare* Light::GetFlare() const
{
	return m_Flare;
}

void Light::SetFlare(Flare* flare)
{
	const int id = flare != nullptr ? flare->GetInstanceID() : 0;
	if (id == m_Flare.GetInstanceID())
		return;
	m_Flare = flare;
	// Only a live light touches the flare service; otherwise AddToManager's SetupFlare picks the
	// flare up later.
	if (GetEnabled() && IsActive())
		SetupFlare();
}

Vector3f Light::GetWorldPosition() const
{
	const Transform* transform = TransformOf(*this);
	return transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
}

// Example: range 10 gives 25 / 100 = 0.25, so at distance 10 Attenuate returns 1 / (1 + 0.25 *
// 100) = 1/26 of full brightness.
float Light::CalcQuadFac(float range)
{
	return 25.0F / (range * range);
}

float Light::Attenuate(float sqrDistance) const
{
	if (!m_Attenuate)
		return 1.0F;
	return 1.0F / (1.0F + CalcQuadFac(m_Range) * sqrDistance);
}

// A directional light ignores the position. Point and spot lights fall off with the squared
// distance from the light, and the spot cone plays no part here; unknown types give black.
ColorRGBAf Light::CalculateColor(const Vector3f& position) const
{
	switch (m_Type)
	{
	case kLightDirectional:
		return Scale(m_Color, m_Intensity);
	case kLightPoint:
	case kLightSpot:
	{
		const Vector3f delta = GetWorldPosition() - position;
		return Scale(m_Color, m_Intensity * Attenuate(Dot(delta, delta)));
	}
	default:
		return ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F);
	}
}

// Fixed weights: a spot light or any cookie light scores 2, a plain directional 1.4, and a plain
// point light or unknown type 1.
float Light::GetImportance() const
{
	const bool cookie = m_Cookie.GetInstanceID() != 0;
	switch (m_Type)
	{
	case kLightDirectional:
		return cookie ? 2.0F : 1.4F;
	case kLightPoint:
		return cookie ? 2.0F : 1.0F;
	case kLightSpot:
		return 2.0F;
	default:
		return 1.0F;
	}
}

AABB Light::GetWorldBoundingBox() const
{
	// A directional light gets a fixed very large box at the origin; other types get a box at the
	// light sized by the range.
	if (m_Type == kLightDirectional)
		return AABB(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1000000.0F, 1000000.0F, 1000000.0F));
	return AABB(GetWorldPosition(), Vector3f(m_Range, m_Range, m_Range));
}

int Light::GetTextureCount() const
{
	// The count follows the modes Precalc chose: none, one, or two (the point 2D/1D falloff pair,
	// or the spot cookie plus its falloff).
	if (m_TexMode0 == kTexModeNone)
		return 0;
	return m_TexMode1 == kTexModeNone ? 1 : 2;
}

void Light::Precalc()
{
	// Both textures start as the built-in white texture, which a slot keeps when the chosen mode
	// binds nothing there.
	BuiltinTextureInterface& builtins = Service<BuiltinTextureInterface>::Get();
	Texture* cookie = m_Cookie;
	Texture* white = builtins.GetWhiteTexture();
	Texture* texture0 = white;
	Texture* texture1 = white;
	bool known = true;
	switch (m_Type)
	{
	case kLightDirectional:
		if (cookie != nullptr)
		{
			texture0 = cookie;
			m_TexMode0 = kTexModeDirectionalCookie;
			m_Keyword = kKeywordDirectionalCookie;
		}
		else
		{
			m_TexMode0 = kTexModeNone;
			m_Keyword = kKeywordDirectional;
		}
		m_TexMode1 = kTexModeNone;
		m_DeviceLightMode = 1;
		break;
	case kLightPoint:
		if (cookie != nullptr)
		{
			texture0 = cookie;
			m_TexMode0 = kTexModePointCookie;
			m_TexMode1 = kTexModeNone;
			m_Keyword = kKeywordPointCookie;
			// With attenuation, mode 0 makes SetupPixelLight give the device light real quadratic
			// attenuation, since texture1 stays white.
			m_DeviceLightMode = m_Attenuate ? 0 : 1;
		}
		else if (m_Attenuate && gGraphicsCaps.has3DTextures)
		{
			// Falloff choice: one 3D texture when the device has them, else a 2D plus 1D pair,
			// else no texture with the no-attenuation keyword.
			texture0 = builtins.GetFalloffTexture(2);
			m_TexMode0 = kTexModePointFalloff3D;
			m_TexMode1 = kTexModeNone;
			m_Keyword = kKeywordPoint;
			m_DeviceLightMode = 1;
		}
		else if (m_Attenuate)
		{
			texture0 = builtins.GetFalloffTexture(1);
			texture1 = builtins.GetFalloffTexture(0);
			m_TexMode0 = kTexModePointFalloff2D;
			m_TexMode1 = kTexModePointFalloff1D;
			m_Keyword = kKeywordPoint;
			m_DeviceLightMode = 1;
		}
		else
		{
			m_TexMode0 = kTexModeNone;
			m_TexMode1 = kTexModeNone;
			m_Keyword = kKeywordPointNoAtt;
			m_DeviceLightMode = 1;
		}
		break;
	case kLightSpot:
	{
		if (cookie == nullptr)
		{
			RenderSettings* settings = GetRenderSettings();
			// A spot light without its own cookie uses the render settings' default cookie, or
			// none when there are no settings.
			cookie = settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
		}
		// This device has no cube-map light textures, so the cookie is
		// always projected.
		texture0 = cookie;
		m_TexMode0 = kTexModeSpotCookie;
		texture1 = builtins.GetSpotFalloffTexture(m_Attenuate ? 0 : 1);
		m_TexMode1 = kTexModeSpotFalloff;
		m_Keyword = kKeywordSpot;
		m_DeviceLightMode = 1;
		break;
	}
	default:
		known = false;
		break;
	}
	// An unknown type leaves the sheet's textures as they were, though the colours and matrices
	// below are still refreshed.
	if (known)
	{
		m_Sheet->SetTexture(LightTexture0(), texture0);
		m_Sheet->SetTexture(LightTextureB0(), texture1);
	}
	// Both light textures use object-space coordinate generation; SetupPixelLight later supplies
	// the matrices that map them.
	if (DuvaveViz::TexEnv* env = m_Sheet->GetTexEnv(LightTexture0()))
		env->SetTexGen(kTexGenObject);
	if (DuvaveViz::TexEnv* env = m_Sheet->GetTexEnv(LightTextureB0()))
		env->SetTexGen(kTexGenObject);

	m_Sheet->SetCommonColor(DuvaveViz::kCommonColorLightColor0, Scale(m_Color, m_Intensity));
	RenderSettings* settings = GetRenderSettings();
	const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F);
	// Luminance of the ambient colour. Example: a white light at intensity 1 with ambient (0.2,
	// 0.2, 0.2) gives a = 0.2 and a stored colour of (1, 1, 1, 0.2).
	const float a = 0.3F * ambient.r + 0.59F * ambient.g + 0.11F * ambient.b;
	m_Sheet->SetCommonColor(DuvaveViz::kCommonColorLightHackedDiffuse0, m_Intensity * m_Color.r + ambient.r - a, m_Intensity * m_Color.g + ambient.g - a,
		m_Intensity * m_Color.b + ambient.b - a, a);
	const Transform* transform = TransformOf(*this);
	// The no-scale matrices keep any scale on the light's object out of these matrices.
	m_Sheet->SetMatrix(World2Light0(), transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f());
	m_Sheet->SetMatrix(Light2World0(), transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f());
	// Halo and flare are refreshed on every recalculation, so changes to colour, intensity, range
	// and position reach them.
	SetupHalo();
	SetupFlare();
}

Matrix4x4f Light::GetMatrix(int mode, const Matrix4x4f& objectToLight) const
{
	Matrix4x4f pre;
	const float range = m_Range;
	// A zero range gives a zero scale instead of a division by zero.
	const float inv = range != 0.0F ? 0.5F / range : 0.0F;
	Matrix4x4f zRow;
	zRow.Get(0, 0) = 0.0F;
	zRow.Get(0, 2) = 1.0F;
	switch (mode)
	{
	// A perspective over the spot angle out to the range, then halved and offset by 0.5 so the
	// cone lands in the [0, 1] texture square; the negative scale flips both axes.
	case kTexModeSpotCookie:
	{
		Matrix4x4f t, p, s;
		t.SetTranslate(Vector3f(0.5F, 0.5F, 0.0F));
		p.SetPerspective(m_SpotAngle, 1.0F, 0.0F, range);
		s.SetScale(Vector3f(-0.5F, -0.5F, 1.0F));
		pre = t * p * s;
		break;
	}
	case kTexModePointFalloff3D:
	{
		Matrix4x4f t, s;
		// Example: range 10 scales by 0.05, so a point 10 units along x maps to 0.5 + 0.5 = 1 and
		// the light's centre maps to 0.5.
		t.SetTranslate(Vector3f(0.5F, 0.5F, 0.5F));
		s.SetScale(Vector3f(inv, inv, inv));
		pre = t * s;
		break;
	}
	case kTexModePointFalloff2D:
	{
		Matrix4x4f t, s;
		t.SetTranslate(Vector3f(0.5F, 0.5F, 0.0F));
		// Z is scaled by 0, so the 2D lookup sees only x and y.
		s.SetScale(Vector3f(inv, inv, 0.0F));
		pre = t * s;
		break;
	}
	case kTexModePointFalloff1D:
	{
		Matrix4x4f t, s;
		t.SetTranslate(Vector3f(0.5F, 0.5F, 0.5F));
		s.SetScale(Vector3f(inv, inv, inv));
		pre = zRow * t * s;
		break;
	}
	case kTexModeSpotFalloff:
	{
		Matrix4x4f s;
		const float invRange = range != 0.0F ? 1.0F / range : 0.0F;
		s.SetScale(Vector3f(invRange, invRange, invRange));
		pre = zRow * s;
		break;
	}
	case kTexModeDirectionalCookie:
	{
		Matrix4x4f t, s;
		// For directional cookies the spot angle serves as the cookie's world size: an angle of 30
		// scales by 1/60, so x from -30 to 30 covers texture 0 to 1.
		const float size = m_SpotAngle != 0.0F ? 0.5F / m_SpotAngle : 0.0F;
		t.SetTranslate(Vector3f(0.5F, 0.5F, 0.0F));
		s.SetScale(Vector3f(size, size, 0.0F));
		pre = t * s;
		break;
	}
	default:
		// With no texture, the object-to-light matrix passes through unchanged.
		return objectToLight;
	}
	return pre * objectToLight;
}

void Light::SetupVertexLight(int index, float weight)
{
	GfxVertexLight record;
	const Transform* transform = TransformOf(*this);
	// Without attenuation the quadratic term is 0, so the device light keeps full brightness at
	// any distance.
	const float quad = m_Attenuate ? CalcQuadFac(m_Range) : 0.0F;
	switch (m_Type)
	{
	case kLightDirectional:
	{
		const Vector3f direction = Forward(transform, 1.0F);
		// A w of 0 marks a direction rather than a position, and a spotAngle of -1 marks a light
		// without a cone.
		record.position.Set(direction.x, direction.y, direction.z, 0.0F);
		record.spotDirection.Set(1.0F, 0.0F, 0.0F, 0.0F);
		record.spotAngle = -1.0F;
		record.quadAtten = 0.0F;
		break;
	}
	case kLightPoint:
	{
		const Vector3f position = GetWorldPosition();
		record.position.Set(position.x, position.y, position.z, 1.0F);
		record.spotDirection.Set(1.0F, 0.0F, 0.0F, 0.0F);
		record.spotAngle = -1.0F;
		record.quadAtten = quad;
		break;
	}
	case kLightSpot:
	{
		const Vector3f position = GetWorldPosition();
		const Vector3f direction = Forward(transform, 1.0F);
		record.position.Set(position.x, position.y, position.z, 1.0F);
		record.spotDirection.Set(direction.x, direction.y, direction.z, 0.0F);
		record.spotAngle = m_SpotAngle;
		record.quadAtten = quad;
		break;
	}
	default:
		DebugStringToFile("Unsupported light type", 0, "Runtime/Camera/Light", 711, kError, this);
		break;
	}
	// The weight scales the contribution: weight 0.5 at intensity 2 sends the colour through
	// unchanged.
	const ColorRGBAf color = Scale(m_Color, weight * m_Intensity);
	record.color.Set(color.r, color.g, color.b, color.a);
	GfxDevice& device = GetGfxDevice();
	device.EnableLight(index);
	device.SetLight(index, record, true);
}

void Light::ClearVertexLight(int index)
{
	GetGfxDevice().DisableLight(index);
}

void Light::SetupPixelLight(const RendererNode& node, const ColorRGBAf& color, const ColorRGBAf& specColor, Texture* shadowMap,
	const Matrix4x4f* shadowMatrices, const float* splitDistances, float shadowRange, float weight)
{
	(void)shadowMap, (void)shadowMatrices, (void)splitDistances, (void)shadowRange;
	const Matrix4x4f objectToWorld = node.slot != nullptr ? node.slot->objectToWorld : Matrix4x4f();
	// c is the weighted light colour; multiplied by color and by specColor, it gives the model
	// colour and the specular colour.
	const ColorRGBAf c = Scale(m_Color, weight * m_Intensity);
	m_Sheet->SetCommonColor(DuvaveViz::kCommonColorModelLightColor0, Multiply(c, color));
	m_Sheet->SetCommonColor(DuvaveViz::kCommonColorSpecularLightColor0, Multiply(c, specColor));

	const Transform* transform = TransformOf(*this);
	const Matrix4x4f worldToLight = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f();
	const Matrix4x4f objectToLight = worldToLight * objectToWorld;
	m_Sheet->SetCommonMatrix(DuvaveViz::kCommonMatrixObject2Light0, objectToLight);

	if (m_Type == kLightDirectional)
	{
		// For directional lights this is the direction toward the light (minus forward), brought
		// into object space with w 0; point and spot lights send their position with w 1.
		const Vector3f direction = objectToWorld.InverseMultiplyVector3Affine(Forward(transform, -1.0F));
		m_Sheet->SetCommonColor(DuvaveViz::kCommonColorObjectSpaceLightPos0, direction.x, direction.y, direction.z, 0.0F);
	}
	else
	{
		const Vector3f position = objectToWorld.InverseMultiplyPoint3Affine(GetWorldPosition());
		m_Sheet->SetCommonColor(DuvaveViz::kCommonColorObjectSpaceLightPos0, position.x, position.y, position.z, 1.0F);
	}

	const Matrix4x4f matrix0 = GetMatrix(m_TexMode0, objectToLight);
	const Matrix4x4f matrix1 = GetMatrix(m_TexMode1, objectToLight);
	if (DuvaveViz::TexEnv* env = m_Sheet->GetTexEnv(LightTexture0()))
		env->SetTextureMatrix(matrix0);
	if (DuvaveViz::TexEnv* env = m_Sheet->GetTexEnv(LightTextureB0()))
		env->SetTextureMatrix(matrix1);
	m_Sheet->SetCommonMatrix(DuvaveViz::kCommonMatrixSpotlightProjection0, matrix0);
	m_Sheet->SetCommonMatrix(DuvaveViz::kCommonMatrixSpotlightProjectionB0, matrix1);

	// The keyword is switched only when it differs from the last pixel light's, so consecutive
	// lights of one kind cost no switch.
	if (m_Keyword != s_CurrentLightKeyword)
	{
		if (s_CurrentLightKeyword != kNoKeyword)
			keywords::Disable(s_CurrentLightKeyword);
		keywords::Enable(m_Keyword);
		s_CurrentLightKeyword = m_Keyword;
	}

	GfxVertexLight record;
	// Mode 0 (a point cookie with attenuation) lets the device attenuate. Every other mode sets
	// attenuation to 0, and in every mode slot 0 gets no cone.
	if (m_DeviceLightMode == 0)
	{
		const Vector3f position = GetWorldPosition();
		record.position.Set(position.x, position.y, position.z, 1.0F);
		record.quadAtten = CalcQuadFac(m_Range);
	}
	else
	{
		if (m_Type == kLightDirectional)
		{
			const Vector3f direction = Forward(transform, 1.0F);
			record.position.Set(direction.x, direction.y, direction.z, 0.0F);
		}
		else
		{
			const Vector3f position = GetWorldPosition();
			record.position.Set(position.x, position.y, position.z, 1.0F);
		}
		record.quadAtten = 0.0F;
	}
	record.spotDirection.Set(1.0F, 0.0F, 0.0F, 0.0F);
	record.spotAngle = -1.0F;
	record.color.Set(c.r, c.g, c.b, c.a);
	GfxDevice& device = GetGfxDevice();
	device.SetLight(0, record, false);
	device.EnableLight(0);

	const ColorRGBAf center = Scale(CalculateColor(objectToWorld.MultiplyPoint3(Vector3f(0.0F, 0.0F, 0.0F))), weight);
	m_Sheet->SetCommonColor(DuvaveViz::kCommonColorObjectCenterModelLightColor0, center);
	// Published last, after every entry is filled; the destructor withdraws it if it is still
	// current.
	DuvaveViz::SetGlobalProperties(DuvaveViz::kGlobalSheetLight, m_Sheet);
}

void Light::ResetCurrentKeyword()
{
	// Only forgets the keyword: whatever is enabled stays enabled, and the next pixel light
	// enables its own without disabling that one.
	s_CurrentLightKeyword = kNoKeyword;
}

void Light::SetupHalo()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	// Only a live light with a game object keeps a halo; otherwise any existing halo is deleted.
	if (m_DrawHalo && GetEnabled() && IsActive() && go != nullptr)
	{
		RenderSettings* settings = GetRenderSettings();
		const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5F;
		if (m_HaloHandle == 0)
			m_HaloHandle = HaloFlare().AddHalo();
		// The service can refuse with handle 0; the light then draws no halo and asks again on its
		// next SetupHalo.
		if (m_HaloHandle == 0)
			return;
		// Example: halo strength 0.5, range 10 and intensity 1 give a radius of 5 and a colour
		// scaled by 0.5 times the light's alpha.
		const float k = strength * m_Intensity * m_Color.a;
		ColorRGBA32 color;
		color.Set(Scale(m_Color, k));
		HaloFlare().UpdateHalo(m_HaloHandle, GetWorldPosition(), color, strength * m_Range, 1U << go->GetLayer());
	}
	else if (m_HaloHandle != 0)
	{
		HaloFlare().DeleteHalo(m_HaloHandle);
		m_HaloHandle = 0;
	}
}

void Light::SetupFlare()
{
	Vorlan::GameObject* go = GetGameObjectPtr();
	Flare* flare = m_Flare;
	if (flare != nullptr && GetEnabled() && IsActive() && go != nullptr)
	{
		const bool directional = m_Type == kLightDirectional;
		// Directional flares take the light's forward direction instead of a position.
		const Vector3f position = directional ? Forward(TransformOf(*this), 1.0F) : GetWorldPosition();
		RenderSettings* settings = GetRenderSettings();
		const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0F;
		if (m_FlareHandle == 0)
			m_FlareHandle = HaloFlare().AddFlare();
		ColorRGBA32 bytes;
		// The colour passes through the 8-bit ColorRGBA32 before the flare gets it.
		bytes.Set(Scale(m_Color, m_Intensity));
		HaloFlare().UpdateFlare(m_FlareHandle, flare, position, directional, brightness, 1U << go->GetLayer(), static_cast<ColorRGBAf>(bytes));
	}
	else if (m_FlareHandle != 0)
	{
		HaloFlare().DeleteFlare(m_FlareHandle);
		m_FlareHandle = 0;
	}
}

IMPLEMENT_OBJECT_SERIALIZE(Light)
