/*
 * Tests the GUIClip stack. Each test begins a pass for an event, pushes clip rectangles and checks
 * several results: the top clip's rectangle and scroll offset, point and rectangle mapping between
 * absolute and local coordinates, the rewritten mouse position and delta, the enabled flag, the
 * logged balance and matrix errors, and the visible rectangle handed to GUIStyle. The fixture
 * zeroes the absolute scroll before each test and ends any open pass after it, so a failing test
 * leaves no clips behind for the next one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/GUITestSupport.h"
#include "Runtime/Input/InputEvent.h"

namespace
{
// Over a recording device: a repaint loads projections.
class GUIClipTest : public GUIObjectTest
{
protected:
	// The expected coordinates below assume no absolute scroll, so it is zeroed before each test.
	void SetUp() override
	{
		GUIObjectTest::SetUp();
		GUIClip::SetAbsoluteGUIScroll(Vector2f(0, 0));
	}

	void TearDown() override
	{
		// Unwinds whatever clips a test left pushed, including after a failed ASSERT returned
		// early, before the base fixture tears down.
		GUIClip::EndThroughException();
		GUIObjectTest::TearDown();
	}

	// A pass begun for an event of the type with the mouse at the point.
	InputEvent& Begin(int type, const Vector2f& mouse, const Vector2f& delta = Vector2f(0, 0))
	{
		// Push rewrites the event in place (its mouse position becomes local), so the event lives
		// in the fixture and is reset for each pass; callers keep the returned reference.
		m_Event = InputEvent();
		m_Event.type = type;
		m_Event.mousePosition = mouse;
		m_Event.delta = delta;
		GUIClip::Begin(m_Event, type);
		return m_Event;
	}

	// The innermost clip is the back of the globals' clip stack; after Begin that is the root.
	static const GUIClip& Top() { return GetGUIClipGlobals().m_GUIClips.back(); }

	InputEvent m_Event;
};

TEST_F(GUIClipTest, AClipPlacesAndCutsItsContent)
{
	InputEvent& event = Begin(0, Vector2f(15, 20));
	EXPECT_EQ(Vector2f(15, 20), event.mousePosition) << "the root's origin is the absolute origin";
	// Rect (10,10,100,50) with no scroll puts the local origin at absolute (10,10). So mouse
	// (15,20) becomes (5,10), and local x 5 maps back to 15.
	GUIClip::Push(event, 0, Rectf(10, 10, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
	EXPECT_EQ(10.0F, Top().rect.x);
	EXPECT_EQ(50.0F, Top().rect.height);
	EXPECT_EQ(Vector2f(10, 10), GUIClip::Unclip(Vector2f(0, 0)));
	EXPECT_EQ(Vector2f(5, 10), GUIClip::Clip(Vector2f(15, 20)));
	EXPECT_EQ(Vector2f(5, 10), event.mousePosition);
	EXPECT_EQ(15.0F, GUIClip::Unclip(Rectf(5, 5, 1, 1)).x);

	// A child entirely left of its parent: width 0 at the parent's left
	// edge, the scroll offset negative by the cut.
	GUIClip::Push(event, 0, Rectf(-50, 5, 20, 10), Vector2f(0, 0), Vector2f(0, 0), false);
	EXPECT_EQ(10.0F, Top().rect.x);
	// In the parent's local units the child spans -50 to -30, wholly left of 0. Its rect is pinned
	// at the parent's left edge (absolute 10) with width 0, and a scroll offset of -50 keeps its
	// content where it was. Its y range 5 to 15 fits, so the height stays 10.
	EXPECT_EQ(0.0F, Top().rect.width);
	EXPECT_EQ(-50.0F, Top().scrollOffset.x);
	EXPECT_EQ(10.0F, Top().rect.height);
	GUIClip::Pop(event, 0);
	GUIClip::Pop(event, 0);
	// Both pushes are popped, so only the root is left, and nothing was logged.
	EXPECT_EQ(1u, GetGUIClipGlobals().m_GUIClips.size());
	EXPECT_EQ(0u, m_Log.Count());
}

TEST_F(GUIClipTest, TheMouseIsInsideOnTheHalfOpenRectangle)
{
	const struct
	{
		Vector2f mouse;
		bool inside;
	} kCases[] = { { Vector2f(10, 10), true }, { Vector2f(109.9F, 59.9F), true }, { Vector2f(110, 30), false }, { Vector2f(30, 60), false }, { Vector2f(9, 30), false } };
	for (const auto& c : kCases)
	{
		InputEvent& event = Begin(0, c.mouse);
		GUIClip::Push(event, 0, Rectf(10, 10, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
		// GetEnabled follows whether the mouse point lies in the clip just pushed.
		EXPECT_EQ(c.inside, GUIClip::GetEnabled()) << c.mouse.x << ", " << c.mouse.y;
		// Closes this case's pass before the next case begins a fresh one.
		GUIClip::EndThroughException();
	}
}

TEST_F(GUIClipTest, OnlyScrollWheelEventsKeepTheirDelta)
{
	for (int type : { 6, 3 })
	{
		InputEvent& event = Begin(type, Vector2f(50, 50), Vector2f(0, 3));
		GUIClip::Push(event, type, Rectf(10, 10, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
		Matrix4x4f doubled;
		doubled.SetScale(Vector3f(2, 2, 1));
		// A matrix scaled by 2 rewrites the event's delta into the new local units. Type 6 keeps
		// (0,3), while type 3's is divided by the scale: 3 / 2 = 1.5.
		GUIClip::SetMatrix(event, type, doubled);
		// The wheel's delta is no movement; a drag's is, in local units.
		EXPECT_EQ(type == 6 ? Vector2f(0, 3) : Vector2f(0, 1.5F), event.delta) << type;
		GUIClip::EndThroughException();
	}
}

TEST_F(GUIClipTest, UnbalancedPassesAndBadMatricesAreReported)
{
	InputEvent& event = Begin(7, Vector2f(0, 0));
	// Popping with only the root on the stack logs the invalid-pop message.
	GUIClip::Pop(event, 7);
	ASSERT_EQ(1u, m_Log.Count());
	EXPECT_EQ("Invalid GUIClip stack popping", m_Log.Messages()[0]);

	GUIClip::Push(event, 7, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
	// The first End finds a clip above the root and reports the imbalance, naming the event type.
	GUIClip::End(7);
	EXPECT_EQ("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:7)", m_Log.Messages().back());
	// The next End removes the root with no message, so the count stays at the two messages logged
	// so far.
	GUIClip::End(7);
	EXPECT_EQ(2u, m_Log.Count()) << "the root pops quietly";
	// With the stack already empty, End logs the popping-more message for type 8.
	GUIClip::End(8);
	EXPECT_EQ("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced (type:8)", m_Log.Messages().back());
	m_Log.Clear();
	// With no root left, a push only logs that the stack is empty.
	GUIClip::Push(event, 7, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
	EXPECT_EQ("GUIClip pushing empty stack not allowed.", m_Log.Messages().back());

	// A used or ignored event's pass pops without a message.
	Begin(12, Vector2f(0, 0));
	// Type 12's pass ends with this clip still pushed, yet End logs nothing.
	GUIClip::Push(m_Event, 12, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
	m_Log.Clear();
	GUIClip::End(12);
	EXPECT_EQ(0u, m_Log.Count());

	// Matrices that cannot be inverted, or that hold NaN, are refused.
	Begin(7, Vector2f(0, 0));
	Matrix4x4f flat;
	// A z scale of 0 makes the matrix singular.
	flat.SetScale(Vector3f(1, 1, 0));
	Matrix4x4f broken;
	broken.SetIdentity();
	// A NaN x translation in an otherwise identity matrix.
	broken.Get(0, 3) = std::numeric_limits<float>::quiet_NaN();
	for (const Matrix4x4f& m : { flat, broken })
	{
		m_Log.Clear();
		GUIClip::SetMatrix(m_Event, 7, m);
		ASSERT_EQ(1u, m_Log.Count());
		EXPECT_EQ("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?", m_Log.Messages()[0]);
		// The current matrix still has z scale 1 and x translation 0, so neither rejected matrix
		// was applied.
		EXPECT_EQ(1.0F, GUIClip::GetMatrix().Get(2, 2));
		EXPECT_EQ(0.0F, GUIClip::GetMatrix().Get(0, 3));
	}
}

TEST_F(GUIClipTest, ARepaintHandsTheVisibleRectangleToTheStyleDrawing)
{
	InputEvent& event = Begin(7, Vector2f(0, 0));
	// Rect (20,30,100,50) with scroll (-5,-7): the visible part starts at local (5,7), the negated
	// scroll, and keeps the width of 100.
	GUIClip::Push(event, 7, Rectf(20, 30, 100, 50), Vector2f(-5, -7), Vector2f(0, 0), false);
	const Rectf visible = GUIClip::GetVisibleRect();
	EXPECT_EQ(5.0F, visible.x);
	EXPECT_EQ(7.0F, visible.y);
	EXPECT_EQ(100.0F, visible.width);
	// On a repaint the same rectangle becomes GUIStyle's clip rect.
	EXPECT_EQ(visible.x, GUIStyle::GetGUIClipRect().x);
	EXPECT_EQ(visible.height, GUIStyle::GetGUIClipRect().height);

	// Other events leave the visible rectangle as it was.
	InputEvent& down = Begin(0, Vector2f(0, 0));
	// A type-0 push creates a new clip, but the visible rectangle still has x 5 from the repaint.
	GUIClip::Push(down, 0, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
	EXPECT_EQ(5.0F, GUIClip::GetVisibleRect().x);
}
}
