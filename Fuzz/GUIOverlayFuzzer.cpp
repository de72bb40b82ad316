// Feeds a stored GUITexture, GUIText or GUILayer record through the
// streamed reader (either byte order) or the safe reader with a stored type
// tree, puts it on a game object (a camera's for a GUI layer), wakes it,
// then draws the GUI elements through a camera's GUI layer (over a GL that
// does nothing) and asks for screen rectangles and hit tests. Whatever the
// record holds, nothing may crash or read outside its data.
//
// An input is one options byte, for the safe reader a stored type tree in
// the serialized-file form of version 6 (WriteTypeTree), then the record's
// stored bytes:
//   options bit 0    the bytes are in the opposite byte order
//   options bit 1    read with the safe reader (a tree follows the options)
//   options bits 2-3 the record: 0 a GUITexture, 1 a GUIText, 2 a GUILayer
//   options bits 4-7 the element's transform: its position and scale in
//                    sixteenths of the viewport
// Stored references name objects by instance ID; a GUI text without a font
// gets the target's, and a GUI texture without a texture one of the
// target's when bit 4 is set.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Fuzz/GUIOverlayFuzzInput.h"
#include "External/duvaveviz/Library/DuvaveViz.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/StoredObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConversions.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const char* const kTextShader =
	"Shader \"Fuzz/Text\" { Properties { _MainTex (\"Font\", 2D) = \"white\" {} } "
	"SubShader { Tags { \"RenderType\" = \"Overlay\" } Pass { Blend SrcAlpha OneMinusSrcAlpha SetTexture [_MainTex] { combine primary, texture * primary } } } }";

struct Fixture
{
	Camera* camera = nullptr;
	GUILayer* layer = nullptr;
	Font* font = nullptr;
	Vorlan::Material* material = nullptr;
	Texture2D* square = nullptr;
	Texture2D* padded = nullptr;
	GUITexture* other = nullptr; // a second element, under the first
	Vorlan::Material* guiMaterial = nullptr;
	Shader* guiShader = nullptr;
};
Fixture gFixture;

Texture2D* MakeTexture(int width, int height)
{
	Texture2D* texture = static_cast<Texture2D*>(Object::Produce(ClassID::kTexture2D));
	texture->InitTexture(width, height, kTexFormatARGB32, 0, 1);
	texture->UpdateImageData();
	return texture;
}

void InitializeOnce()
{
	static const bool initialized = [] {
		InitializeObjectModelForTests();
		InitializeStdConverters();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(GetNullGLESFunctions()));
		DuvaveViz::InitDuvaveViz();
		RenderManager* manager = static_cast<RenderManager*>(CreateManager(ClassID::kRenderManager));
		GetManagerContext().m_Managers[ManagerContext::kRenderManager] = manager;
		manager->SetWindowRect(Rectf(0.0F, 0.0F, 320.0F, 480.0F));

		Vorlan::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", "GUILayer", nullptr);
		gFixture.camera = static_cast<Camera*>(cameraObject->QueryComponentImplementation(ClassID::kCamera));
		gFixture.layer = static_cast<GUILayer*>(cameraObject->QueryComponentImplementation(ClassID::kGUILayer));
		manager->SetCurrentCamera(gFixture.camera);

		gFixture.square = MakeTexture(16, 16);
		gFixture.padded = MakeTexture(20, 12);
		gFixture.material = Vorlan::Material::CreateMaterial(kTextShader, 0);
		gFixture.font = static_cast<Font*>(Object::Produce(ClassID::kFont));
		gFixture.font->SetGridFont(false);
		gFixture.font->SetLineSpacing(12.0F);
		for (int code = 32; code < 128; ++code)
		{
			Font::CharacterInfo glyph;
			glyph.index = code;
			glyph.width = 7.0F;
			glyph.vert = Rectf(0.0F, -1.0F, 6.0F, -10.0F);
			glyph.uv = Rectf(0.0F, 0.0F, 0.1F, 0.1F);
			gFixture.font->GetCharacterRects().push_back(glyph);
		}
		gFixture.font->SetMaterial(gFixture.material);
		gFixture.font->SetTexture(gFixture.square);
		gFixture.font->AwakeFromLoad(kDefaultAwakeFromLoad);

		Vorlan::GameObject* otherObject = CreateGameObject("Other", "Transform", "GUITexture", nullptr);
		gFixture.other = static_cast<GUITexture*>(otherObject->QueryComponentImplementation(ClassID::kGUITexture));
		gFixture.other->m_PixelInset = Rectf(0.0F, 0.0F, 100.0F, 100.0F);
		gFixture.other->SetTexture(gFixture.square);
		static_cast<Transform*>(otherObject->QueryComponentImplementation(ClassID::kTransform))->SetLocalScale(Vector3f::zero);
		// The overlays' own material and shader outlive every input; the
		// fixture holds them, as it holds everything else it made.
		gFixture.guiMaterial = GetGui2DMaterial();
		gFixture.guiShader = GetGui2DShader();
		return true;
	}();
	(void)initialized;
}

void Exercise(GUIElement* element)
{
	gFixture.layer->PostRender(nullptr, std::string());
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const Vector2f points[] = { Vector2f(0, 0), Vector2f(50, 50), Vector2f(160, 240), Vector2f(319.5F, 479.5F), Vector2f(-1, 5), Vector2f(nan, 3) };
	for (const Vector2f& point : points)
	{
		gFixture.layer->HitTest(point);
		if (element != nullptr)
		{
			element->HitTest(point, gFixture.camera);
			element->HitTest(point, nullptr);
		}
	}
	if (element != nullptr)
	{
		element->GetScreenRect(gFixture.camera);
		element->GetScreenRect(nullptr);
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InitializeOnce();
	if (size < 1 || size > 1 << 20)
		return 0;
	const int options = data[0];
	const int kind = (options >> kGUIOverlayFuzzKindShift) & 3;
	static const int kClasses[4] = { ClassID::kGUITexture, ClassID::kGUIText, ClassID::kGUILayer, ClassID::kGUITexture };
	Vorlan::Component* component = static_cast<Vorlan::Component*>(Object::Produce(kClasses[kind]));
	if (!ReadStoredObjectInput(*component, data + 1, data + size, (options & kGUIOverlayFuzzSafe) != 0, (options & kGUIOverlayFuzzSwap) != 0))
	{
		DestroyObject(component);
		return 0;
	}
	component->SetGameObject(nullptr);

	if (kind == 2)
	{
		// A second GUI layer on a camera of its own.
		Vorlan::GameObject* go = CreateGameObject("Fuzz Camera", "Transform", "Camera", nullptr);
		go->AddComponent(component);
		component->AwakeFromLoad(kDidLoadFromDisk);
		Camera* camera = static_cast<Camera*>(go->QueryComponentImplementation(ClassID::kCamera));
		GetRenderManager()->SetCurrentCamera(camera);
		GUILayer* layer = static_cast<GUILayer*>(component);
		layer->PostRender(nullptr, std::string());
		layer->HitTest(Vector2f(10, 10));
		GetRenderManager()->SetCurrentCamera(gFixture.camera);
		Exercise(nullptr);
		DestroyObject(go);
		return 0;
	}

	Vorlan::GameObject* go = CreateGameObject("Fuzz Element", "Transform", nullptr);
	Transform* transform = static_cast<Transform*>(go->QueryComponentImplementation(ClassID::kTransform));
	const float place = static_cast<float>(options >> kGUIOverlayFuzzPlaceShift) / 16.0F;
	transform->SetLocalPosition(Vector3f(place, 1.0F - place, place * 4.0F - 1.0F));
	transform->SetLocalScale(Vector3f(place, place * 0.5F, 1.0F));
	go->AddComponent(component);
	if (component->IsDerivedFrom(ClassID::kGUITexture))
	{
		// A texture the record names (or none) becomes one of the target's.
		GUITexture* image = static_cast<GUITexture*>(component);
		if (image->GetTexture() == nullptr && (options & (1 << kGUIOverlayFuzzPlaceShift)) != 0)
			image->SetTexture((options & (2 << kGUIOverlayFuzzPlaceShift)) != 0 ? gFixture.square : gFixture.padded);
	}
	else
	{
		GUIText* text = static_cast<GUIText*>(component);
		if (static_cast<Font*>(text->GetFontPtr()) == nullptr)
			text->SetFont(gFixture.font);
	}
	component->AwakeFromLoad(kDidLoadFromDisk);
	Exercise(static_cast<GUIElement*>(component));
	DestroyObject(go);
	return 0;
}
