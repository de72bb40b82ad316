#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
// A camera with a GUI layer over the whole 320 x 480 window, and GUI
// textures whose boxes are their pixel insets (at the origin, scale 0).
class GUILayerTest : public RecordedCameraTest
{
protected:
	void SetUp() override
	{
		RecordedCameraTest::SetUp();
		GUILayer::ms_GUIElements.apply_delayed();
		Vorlan::GameObject& go = *CreateGameObject("camera", "Transform", "Camera", "GUILayer", nullptr);
		m_GameObjects.push_back(&go);
		m_Camera = static_cast<Camera*>(go.QueryComponentImplementation(ClassID::kCamera));
		m_Layer = static_cast<GUILayer*>(go.QueryComponentImplementation(ClassID::kGUILayer));
	}

	void TearDown() override
	{
		RecordedCameraTest::TearDown();
		GUILayer::ms_GUIElements.apply_delayed();
	}

	GUITexture& MakeElement(const Rectf& box, float z, int layer = 0)
	{
		Vorlan::GameObject& go = *CreateGameObject("element", "Transform", "GUITexture", nullptr);
		m_GameObjects.push_back(&go);
		go.SetLayer(layer);
		GUITexture& element = *static_cast<GUITexture*>(go.QueryComponentImplementation(ClassID::kGUITexture));
		Transform& transform = *element.GetTransformPtr();
		transform.SetLocalScale(Vector3f(0, 0, 0));
		transform.SetLocalPosition(Vector3f(0, 0, z));
		element.m_PixelInset = box;
		return element;
	}

	// Applies the registry's pending changes, as a drawing does.
	void Draw() { m_Layer->PostRender(nullptr, std::string()); }

	Camera* m_Camera = nullptr;
	GUILayer* m_Layer = nullptr;
};

TEST_F(GUILayerTest, TheFrontMostElementUnderThePointIsHit)
{
	GUITexture& back = MakeElement(Rectf(10, 10, 100, 100), 0.0F);
	GUITexture& front = MakeElement(Rectf(50, 50, 100, 100), 1.0F);
	GUITexture& hidden = MakeElement(Rectf(0, 0, 320, 480), 5.0F, 2);
	// Not drawn yet: the registry does not hold them.
	EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(20, 20)));
	Draw();

	const struct
	{
		Vector2f point;
		GUIElement* hit;
	} kCases[] = {
		{ Vector2f(20, 20), &back },
		{ Vector2f(60, 60), &front },   // both: the greater z
		{ Vector2f(149.9F, 60), &front },
		{ Vector2f(150, 60), nullptr },  // right edge outside
		{ Vector2f(50, 50), &front },   // left and bottom edges inside
		{ Vector2f(10, 110), nullptr }, // top edge outside
		{ Vector2f(300, 400), nullptr }, // only the layer-2 element
		{ Vector2f(320, 20), nullptr },  // viewport x 1: outside
		{ Vector2f(-1, 20), nullptr },
	};
	for (const auto& c : kCases)
		EXPECT_EQ(c.hit, m_Layer->HitTest(c.point)) << c.point.x << ", " << c.point.y;
	EXPECT_TRUE(hidden.HitTest(Vector2f(300, 400), m_Camera)) << "drawn, but never hit through the layer";

	// Disabled: still hit until the next drawing.
	front.SetEnabled(false);
	EXPECT_EQ(&front, m_Layer->HitTest(Vector2f(60, 60)));
	Draw();
	EXPECT_EQ(&back, m_Layer->HitTest(Vector2f(60, 60)));
}

TEST_F(GUILayerTest, AtEqualDepthTheLowerInstanceIDWins)
{
	GUITexture& first = MakeElement(Rectf(0, 0, 50, 50), 1.0F);
	GUITexture& second = MakeElement(Rectf(0, 0, 50, 50), 1.0F);
	Draw();
	GUITexture& lower = first.GetInstanceID() < second.GetInstanceID() ? first : second;
	EXPECT_EQ(&lower, m_Layer->HitTest(Vector2f(10, 10)));
	// An element destroyed since is skipped.
	GUITexture& other = &lower == &first ? second : first;
	Vorlan::GameObject* gone = lower.GetGameObjectPtr();
	m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), gone));
	DestroyObject(gone);
	EXPECT_EQ(&other, m_Layer->HitTest(Vector2f(10, 10)));
}

TEST_F(GUILayerTest, ElementsSortByLocalDepth)
{
	GUITexture& a = MakeElement(Rectf(0, 0, 1, 1), 3.0F);
	GUITexture& b = MakeElement(Rectf(0, 0, 1, 1), -1.0F);
	EXPECT_TRUE(SortGUIByDepth(&b, &a));
	EXPECT_FALSE(SortGUIByDepth(&a, &b));
	EXPECT_FALSE(SortGUIByDepth(&a, &a));
}
}
