/*
 * Checks the input manager on a private instance per test: the default axes, how axes that share a
 * name combine, key and button edges across InputEndFrame, the return to rest, out-of-range keys
 * and joysticks, and the stored layout with a round trip through both the streamed and the safe
 * binary reader. The fixture builds the manager directly and never puts it in the manager context,
 * so every call goes to m_Input; AddAxis appends to its live axis list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferTestHelpers.h"
#include "Tests/LogCapture.h"

namespace
{
class InputManagerTest : public LogCaptureTest
{
protected:
	void SetUp() override
	{
		InitializeObjectModelForTests();
		// Built without an instance ID, so each test starts from a fresh constructor with the
		// default axes.
		m_Input = new InputManager(kCreateObjectWithoutInstanceID);
	}
	void TearDown() override { delete m_Input; }

	InputAxis& AddAxis(const std::string& name)
	{
		// The returned reference points into the vector, so the next AddAxis may move it; each
		// test is done with one axis before it adds the next.
		m_Input->GetAxes().push_back(InputAxis(name));
		return m_Input->GetAxes().back();
	}

	InputManager* m_Input = nullptr;
};

TEST_F(InputManagerTest, ANewManagerHoldsTheDefaultAxes)
{
	struct Row
	{
		const char* name;
		int type;
		const char* positive;
		const char* negative;
		const char* altPositive;
		const char* altNegative;
		int axis;
		float gravity;
		float dead;
		float sensitivity;
		bool snap;
		bool invert;
	};
	// Rows are in list order: keyboard and mouse axes first, then a second Horizontal, Vertical,
	// Fire1, Fire2, Fire3 and Jump driven by the joystick, so each of those names matches two
	// axes. An empty button string stands for any code KeyToString has no name for, such as 0.
	const Row rows[] = {
		{"Horizontal", 0, "right", "left", "d", "a", 0, 3, 0.001F, 3, true, false},
		{"Vertical", 0, "up", "down", "w", "s", 0, 3, 0.001F, 3, true, false},
		{"Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000, 0.001F, 1000, false, false},
		{"Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000, 0.001F, 1000, false, false},
		{"Fire3", 0, "left cmd", "", "mouse 2", "", 0, 1000, 0.001F, 1000, false, false},
		{"Jump", 0, "space", "", "", "", 0, 1000, 0.001F, 1000, false, false},
		{"Mouse X", 1, "", "", "", "", 0, 0, 0, 0.1F, false, false},
		{"Mouse Y", 1, "", "", "", "", 1, 0, 0, 0.1F, false, false},
		{"Mouse ScrollWheel", 1, "", "", "", "", 2, 0, 0, 0.1F, false, false},
		{"Window Shake X", 3, "", "", "", "", 0, 0, 0, 0.1F, false, false},
		{"Window Shake Y", 3, "", "", "", "", 1, 0, 0, 0.1F, false, false},
		{"Horizontal", 2, "", "", "", "", 0, 0, 0.19F, 1, false, false},
		{"Vertical", 2, "", "", "", "", 1, 0, 0.19F, 1, false, true},
		{"Fire1", 0, "joystick button 0", "", "", "", 0, 1000, 0.001F, 1000, false, false},
		{"Fire2", 0, "joystick button 1", "", "", "", 0, 1000, 0.001F, 1000, false, false},
		{"Fire3", 0, "joystick button 2", "", "", "", 0, 1000, 0.001F, 1000, false, false},
		{"Jump", 0, "joystick button 3", "", "", "", 0, 1000, 0.001F, 1000, false, false},
	};
	// Reset gives the same list, not a second copy.
	m_Input->Reset();
	const std::vector<InputAxis>& axes = m_Input->GetAxes();
	// Asserted rather than expected, so the loop below never indexes past rows.
	ASSERT_EQ(axes.size(), std::size(rows));
	for (size_t i = 0; i < axes.size(); ++i)
	{
		const InputAxis& axis = axes[i];
		const Row& row = rows[i];
		EXPECT_EQ(axis.GetName(), row.name) << i;
		EXPECT_EQ(axis.m_Type, row.type) << i;
		EXPECT_EQ(KeyToString(axis.m_PositiveButton), row.positive) << i;
		EXPECT_EQ(KeyToString(axis.m_NegativeButton), row.negative) << i;
		EXPECT_EQ(KeyToString(axis.m_AltPositiveButton), row.altPositive) << i;
		EXPECT_EQ(KeyToString(axis.m_AltNegativeButton), row.altNegative) << i;
		EXPECT_EQ(axis.m_Axis, row.axis) << i;
		EXPECT_EQ(axis.m_JoyNum, 0) << i;
		EXPECT_EQ(axis.m_Gravity, row.gravity) << i;
		EXPECT_EQ(axis.m_Dead, row.dead) << i;
		EXPECT_EQ(axis.m_Sensitivity, row.sensitivity) << i;
		EXPECT_EQ(axis.m_Snap, row.snap) << i;
		EXPECT_EQ(axis.m_Invert, row.invert) << i;
		EXPECT_EQ(axis.m_DescriptiveName, "") << i;
	}
	EXPECT_FALSE(m_Input->GetShouldQuit());
}

TEST_F(InputManagerTest, AxesOfOneNameAnswerWithTheLargestMagnitude)
{
	m_Input->GetAxes().clear();
	struct Case
	{
		std::vector<float> values;
		float expected;
	};
	// Each raw value is the negation of its value, so GetAxisRaw picks its own winner. For {0.4,
	// -0.7}, the magnitudes 0.4 and 0.7 give -0.7, and the raws {-0.4, 0.7} give 0.7. On the tie
	// {0.5, -0.5}, the first axis wins both times: 0.5, and raw -0.5.
	const Case cases[] = {
		{{0.4F, -0.7F}, -0.7F},
		{{-0.7F, 0.4F}, -0.7F},
		{{0.5F, -0.5F}, 0.5F}, // the first wins a tie
		{{-0.5F, 0.5F}, -0.5F},
		{{0.0F}, 0.0F},
	};
	for (const Case& c : cases)
	{
		m_Input->GetAxes().clear();
		for (float value : c.values)
		{
			InputAxis& axis = AddAxis("Steer");
			axis.m_Value = value;
			axis.m_RawValue = -value;
		}
		// A larger value under another name shows that only axes named "Steer" are compared.
		AddAxis("Other").m_Value = 0.9F;
		EXPECT_EQ(m_Input->GetAxis("Steer"), c.expected);
		EXPECT_EQ(m_Input->GetAxisRaw("Steer"), -c.expected);
	}
	// Names match case-sensitively, so "steer" finds no axis and reads 0.
	EXPECT_EQ(m_Input->GetAxis("steer"), 0.0F);
	EXPECT_EQ(m_Input->GetAxisRaw("Nothing"), 0.0F);
}

TEST_F(InputManagerTest, APressAndReleaseWithinOneFrameStillCounts)
{
	// "space" is the positive button of the default Jump axis and of no Fire1 axis.
	const int space = StringToKey("space");
	m_Input->SetKeyState(space, true);
	m_Input->SetKeyState(space, false);
	EXPECT_TRUE(m_Input->GetKey(space));
	EXPECT_TRUE(m_Input->GetKeyDown(space));
	EXPECT_TRUE(m_Input->GetKeyUp(space));
	EXPECT_TRUE(m_Input->GetButton("Jump"));
	EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
	EXPECT_TRUE(m_Input->GetButtonUp("Jump"));
	EXPECT_FALSE(m_Input->GetButton("Fire1"));

	m_Input->InputEndFrame();
	// The release cleared the held bit and InputEndFrame cleared both edges, so nothing of the tap
	// is left.
	EXPECT_FALSE(m_Input->GetKey(space));
	EXPECT_FALSE(m_Input->GetButton("Jump"));
	EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
	EXPECT_FALSE(m_Input->GetButtonUp("Jump"));
}

TEST_F(InputManagerTest, KeyEdgesLastOneFrameAndHeldKeysStay)
{
	// "mouse 0" is the alternate positive button of the first default Fire1 axis.
	m_Input->SetKeyState(kMouse0, true);
	m_Input->SetKeyState(kMouse0, true); // no second edge
	EXPECT_TRUE(m_Input->GetKeyDown(kMouse0));
	EXPECT_TRUE(m_Input->GetButtonDown("Fire1"));
	m_Input->SetMouseDelta(Vector3f(1.0F, 2.0F, 3.0F));
	m_Input->SetMousePosition(Vector2f(10.0F, 20.0F));
	m_Input->InputEndFrame();

	// The held bit survives the end of the frame; only the edges and the mouse delta clear, and
	// the mouse position stays.
	EXPECT_TRUE(m_Input->GetKey(kMouse0));
	EXPECT_FALSE(m_Input->GetKeyDown(kMouse0));
	EXPECT_TRUE(m_Input->GetButton("Fire1"));
	EXPECT_FALSE(m_Input->GetButtonDown("Fire1"));
	EXPECT_EQ(m_Input->GetMouseDelta(), Vector3f(0.0F, 0.0F, 0.0F));
	EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(10.0F, 20.0F));
	EXPECT_TRUE(m_Input->GetAnyKey());

	m_Input->SetKeyState(kMouse0, false);
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
	// The release comes in the next frame, so it shows as an up edge alone.
	EXPECT_TRUE(m_Input->GetKeyUp(kMouse0));
	EXPECT_TRUE(m_Input->GetButtonUp("Fire1"));
	m_Input->SetKeyState(kMouse0, false); // no second edge either
	m_Input->InputEndFrame();
	EXPECT_FALSE(m_Input->GetKeyUp(kMouse0));
	EXPECT_FALSE(m_Input->GetAnyKey());
}

// Down and up ask only key-type axes; GetButton asks every axis.
TEST_F(InputManagerTest, ButtonEdgesComeOnlyFromKeyAxes)
{
	m_Input->GetAxes().clear();
	InputAxis& mouse = AddAxis("Look");
	mouse.MakeMouse(0);
	mouse.m_PositiveButton = StringToKey("e");
	// With "e" pressed, both the held bit and the down edge are set, so only the axis type can
	// make GetButtonDown false.
	m_Input->SetKeyState(StringToKey("e"), true);
	EXPECT_TRUE(m_Input->GetButton("Look"));
	EXPECT_FALSE(m_Input->GetButtonDown("Look"));
	m_Input->SetKeyState(StringToKey("e"), false);
	EXPECT_FALSE(m_Input->GetButtonUp("Look"));
}

TEST_F(InputManagerTest, ResetInputAxesBringsEverythingToRest)
{
	m_Input->SetKeyState(kMouse0, true);
	m_Input->SetJoystickPosition(2, 5, 0.5F);
	m_Input->SetMouseDelta(Vector3f(3.0F, 4.0F, 0.0F));
	m_Input->GetAxes()[0].m_Value = 0.5F;
	m_Input->GetAxes()[0].m_RawValue = 1.0F;
	// Goes through CheckConsistency, which runs ResetInputAxes, so the test checks the same reset
	// that a loaded manager gets.
	m_Input->CheckConsistency();
	EXPECT_FALSE(m_Input->GetKey(kMouse0));
	EXPECT_FALSE(m_Input->GetKeyDown(kMouse0));
	EXPECT_EQ(m_Input->GetJoystickPosition(2, 5), 0.0F);
	EXPECT_EQ(m_Input->GetMouseDelta(), Vector3f(0.0F, 0.0F, 0.0F));
	EXPECT_EQ(m_Input->GetAxes()[0].GetValue(), 0.0F);
	EXPECT_EQ(m_Input->GetAxes()[0].GetValueRaw(), 0.0F);
}

TEST_F(InputManagerTest, OutOfRangeKeysAndJoysticksReadAsNothing)
{
	// The keys are -1, the first code past the end (530) and a far value; every getter reads false
	// for them.
	for (int key : {-1, kKeyCodeCount, 100000})
	{
		EXPECT_FALSE(m_Input->GetKey(key));
		EXPECT_FALSE(m_Input->GetKeyDown(key));
		EXPECT_FALSE(m_Input->GetKeyUp(key));
	}
	// Setting one is a programmer error: refused with an assertion.
	m_Log.ExpectAssertions();
	m_Input->SetKeyState(kKeyCodeCount, true);
	EXPECT_EQ(m_Log.Count(), 1u);
	// The refused key set no bit, so no key reads as held or down.
	EXPECT_FALSE(m_Input->GetAnyKey());

	// 9 and 19 are the last valid indices of the 10-by-20 table; 10 and 20 are one past it, and -1
	// is one before it.
	m_Input->SetJoystickPosition(9, 19, 0.25F);
	EXPECT_EQ(m_Input->GetJoystickPosition(9, 19), 0.25F);
	EXPECT_EQ(m_Input->GetJoystickPosition(10, 0), 0.0F);
	EXPECT_EQ(m_Input->GetJoystickPosition(0, 20), 0.0F);
	EXPECT_EQ(m_Input->GetJoystickPosition(-1, 0), 0.0F);
	EXPECT_EQ(m_Input->GetJoystickPosition(0, -1), 0.0F);
}

// The stored form: m_Axes after the base fields; each axis with version 3,
// its buttons as key names.
TEST_F(InputManagerTest, StoredForm)
{
	// There is exactly one child: the base class adds no field to this tree, and m_Axes carries
	// the 2048 flag passed in Transfer.
	const TypeTree tree = BuildTypeTree(*m_Input);
	EXPECT_EQ(tree.m_Type, "InputManager");
	ASSERT_EQ(tree.m_Children.size(), 1u);
	const TypeTree& axes = tree.m_Children.front();
	EXPECT_EQ(axes.m_Name, "m_Axes");
	EXPECT_EQ(axes.m_Type, "vector");
	EXPECT_EQ(axes.m_MetaFlag & 2048, 2048);
	const TypeTree* axis = FindAttributeInTypeTree(tree, "m_Axes.Array.data");
	ASSERT_NE(axis, nullptr);
	EXPECT_EQ(axis->m_Type, "InputAxis");
	EXPECT_EQ(axis->m_Version, 3);
	// Every field is below m_Axes and carries its meta flag 2048.
	const char* const fields[][2] = {
		{"m_Name", "string"}, {"descriptiveName", "string"}, {"descriptiveNegativeName", "string"},
		{"negativeButton", "string"}, {"positiveButton", "string"}, {"altNegativeButton", "string"}, {"altPositiveButton", "string"},
		{"gravity", "float"}, {"dead", "float"}, {"sensitivity", "float"}, {"snap", "bool"}, {"invert", "bool"},
		{"type", "int"}, {"axis", "int"}, {"joyNum", "int"},
	};
	// Asserted so that the fields index below stays in range; the loop also checks that the order
	// matches.
	ASSERT_EQ(axis->m_Children.size(), std::size(fields));
	size_t i = 0;
	for (const TypeTree& child : axis->m_Children)
	{
		EXPECT_EQ(child.m_Name, fields[i][0]);
		EXPECT_EQ(child.m_Type, fields[i][1]) << fields[i][0];
		EXPECT_EQ(child.m_MetaFlag & 2048, 2048) << fields[i][0];
		++i;
	}
	// The alignment after the two bools is recorded on "invert".
	EXPECT_NE(FindAttributeInTypeTree(tree, "m_Axes.Array.data.invert")->m_MetaFlag & kAlignBytesFlag, 0);
}

// Reads bytes against the stored tree with the safe reader.
bool SafeRead(InputManager& input, const TypeTree& stored, std::vector<UInt8>& bytes)
{
	// Reads the whole buffer from offset 0 against the given tree, not against the manager's own
	// layout, and reports failure only when a read ran past the end of the bytes.
	MemoryCacherRead cacher(bytes.data(), static_cast<int>(bytes.size()));
	SafeBinaryRead reader;
	reader.CacheBegin(cacher, 0, static_cast<int>(bytes.size()), stored, 0);
	reader.TransferWithTypeString(input, "Base", "InputManager", 0);
	const bool failed = reader.GetCache().IsOutOfBounds();
	reader.CacheEnd();
	return !failed;
}

TEST_F(InputManagerTest, AxesRoundTripWithTheirKeysAsNames)
{
	m_Input->GetAxes().clear();
	InputAxis& steer = AddAxis("Steer");
	// The codes trace through the key table: "joystick 2 button 5" is 330 + 20 * 2 + 5 = 375,
	// "[+]" is 266 + 4 = 270, "mouse 1" is 323 + 1 = 324, and the last argument 0 is no key. The
	// loaded axis must come back with these numbers.
	steer.MakeAnalogKey(StringToKey("joystick 2 button 5"), StringToKey("[+]"), StringToKey("mouse 1"), 0);
	steer.m_DescriptiveName = "Turn";
	steer.m_Invert = true;
	steer.m_JoyNum = 4;
	steer.m_Value = 0.5F; // not stored
	InputAxis& look = AddAxis("Look");
	look.MakeJoystick(1);

	std::vector<UInt8> bytes = WriteToBytes(*m_Input);
	// The key names are in the bytes: "joystick 2 button 5" (19 characters).
	const std::string text(bytes.begin(), bytes.end());
	EXPECT_NE(text.find("joystick 2 button 5"), std::string::npos);
	EXPECT_NE(text.find("[+]"), std::string::npos);

	InputManager streamed(kCreateObjectWithoutInstanceID);
	EXPECT_FALSE(ReadFromBytes<false>(streamed, bytes).failed);
	InputManager safe(kCreateObjectWithoutInstanceID);
	// The safe reader gets the writer's own tree, so every stored field finds its counterpart.
	EXPECT_TRUE(SafeRead(safe, BuildTypeTree(*m_Input), bytes));
	for (InputManager* loaded : {&streamed, &safe})
	{
		ASSERT_EQ(loaded->GetAxes().size(), 2u);
		const InputAxis& axis = loaded->GetAxes()[0];
		EXPECT_EQ(axis.GetName(), "Steer");
		EXPECT_EQ(axis.m_DescriptiveName, "Turn");
		EXPECT_EQ(axis.m_PositiveButton, 375);
		EXPECT_EQ(axis.m_NegativeButton, 270);
		EXPECT_EQ(axis.m_AltPositiveButton, 324);
		EXPECT_EQ(axis.m_AltNegativeButton, 0);
		// Gravity 3 and snap are what MakeAnalogKey left on the axis; they round-trip like the
		// rest.
		EXPECT_EQ(axis.m_Gravity, 3.0F);
		EXPECT_TRUE(axis.m_Snap);
		EXPECT_TRUE(axis.m_Invert);
		EXPECT_EQ(axis.m_JoyNum, 4);
		EXPECT_EQ(axis.GetValue(), 0.0F);
		EXPECT_EQ(loaded->GetAxes()[1].m_Type, InputAxis::kJoystickAxis);
		EXPECT_EQ(loaded->GetAxes()[1].m_Axis, 1);
		// Writing the loaded copy again yields the same bytes, so the round trip neither loses nor
		// adds a field.
		EXPECT_EQ(WriteToBytes(*loaded), bytes);
	}
}

// An axis stored without buttons, as a data file of an earlier layout would
// hold it, and a name no key has.
struct StoredAxisWithoutButtons
{
	std::string name = "Fire1";
	std::string positive = "no such key";
	static const char* GetTypeString() { return "InputAxis"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		// Version 3, the same version the real InputAxis records, but with only two fields.
		transfer.SetVersion(3);
		transfer.Transfer(name, "m_Name");
		transfer.Transfer(positive, "positiveButton");
	}
};
struct StoredInputManager
{
	// One stored axis, so the loaded list shrinks from the defaults to a single entry.
	std::vector<StoredAxisWithoutButtons> axes = std::vector<StoredAxisWithoutButtons>(1);
	static const char* GetTypeString() { return "InputManager"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(axes, "m_Axes");
	}
};

TEST_F(InputManagerTest, TheSafeReaderKeepsButtonsThatAreNotStored)
{
	StoredInputManager stored;
	std::vector<UInt8> bytes = WriteToBytes(stored);
	InputManager loaded(kCreateObjectWithoutInstanceID);
	// The tree of the stored struct describes these bytes; the safe reader matches InputManager's
	// fields against it by name and fills only the ones it finds.
	ASSERT_TRUE(SafeRead(loaded, BuildTypeTree(stored), bytes));
	ASSERT_EQ(loaded.GetAxes().size(), 1u);
	const InputAxis& axis = loaded.GetAxes()[0];
	// The first default axis ("Horizontal") was read over: its name and
	// positive button come from the data (an unknown name is no key), the
	// rest it kept.
	EXPECT_EQ(axis.GetName(), "Fire1");
	// "no such key" has no code, so StringToKey answers 0 for it.
	EXPECT_EQ(axis.m_PositiveButton, 0);
	EXPECT_EQ(axis.m_NegativeButton, StringToKey("left"));
	EXPECT_EQ(axis.m_AltPositiveButton, StringToKey("d"));
	EXPECT_EQ(axis.m_Sensitivity, 3.0F);
}
}
