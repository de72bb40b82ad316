using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VorlanEngine;

// Script classes whose fields the engine stores (Runtime/Mono/
// ScriptFieldTransferTests.cpp, Managed/Tests/ScriptFieldTests.cs). Global
// namespace, like the game's scripts.

public enum FieldMood
{
	Calm,
	Angry,
	Sleepy,
}

public enum FieldSize : byte
{
	Small = 1,
	Large = 200,
}

public enum FieldOffset : short
{
	Back = -2,
	Ahead = 3,
}

public enum FieldDistance : long
{
	Far = 1L << 40,
}

public struct FieldPlainStruct
{
	public int value;
}

public class FieldPlainClass
{
	public int value;
}

[Serializable]
public class FieldSettings
{
	public int count = 3;
	public string label = "settings";
	public Transform target;
	// Its own class: not stored.
	public FieldSettings inner;
}

// A field of every kind the engine stores, and of kinds it does not.
public class FieldKinds : MonoBehaviour
{
	public bool flag = true;
	public int number = 42;
	public byte small = 7;
	public float ratio = 0.5f;
	public double precise = 0.1;
	public string text = "hello";
	public Vector3 position = new Vector3(1.0f, 2.0f, 3.0f);
	public Vector2 size = new Vector2(4.0f, 5.0f);
	public Vector4 plane;
	public Rect area = new Rect(1.0f, 2.0f, 30.0f, 40.0f);
	public Quaternion rotation = Quaternion.identity;
	public Matrix4x4 matrix = Matrix4x4.identity;
	public Color tint = new Color(0.25f, 0.5f, 0.75f, 1.0f);
	public LayerMask mask;
	public FieldMood mood = FieldMood.Angry;
	public FieldSize sizeClass = FieldSize.Large;
	public FieldOffset offset = FieldOffset.Back;
	public Transform target;
	public FieldKinds partner;
	public AnimationCurve curve;
	public FieldSettings settings;

	public int[] numbers = { 1, 2, 3 };
	public float[] ratios = { 0.25f };
	public byte[] bytes = { 1, 2, 3, 4, 5 };
	public bool[] flags = { true, false, true };
	public string[] texts = { "one", null, "three" };
	public Vector3[] points = { new Vector3(1.0f, 0.0f, 0.0f) };
	public Vector2[] corners;
	public Vector4[] planes = { new Vector4() };
	public Quaternion[] rotations;
	public Matrix4x4[] matrices;
	public Color[] colors = { new Color(1.0f, 0.0f, 0.0f, 1.0f) };
	public Rect[] areas;
	public LayerMask[] masks;
	public FieldMood[] moods = { FieldMood.Sleepy, FieldMood.Calm };
	public FieldSize[] sizes = { FieldSize.Small, FieldSize.Large, FieldSize.Small };
	public Transform[] targets;
	public FieldSettings[] settingsList;

	// Not stored.
	public static int shared = 1;
	public readonly int fixedValue = 2;
	public const int kConstant = 3;
	[NonSerialized] public int skipped = 4;
	private int hidden = 5;
	protected int familyValue = 6;
	internal int assemblyValue = 7;
	public short shortValue = 8;
	public ushort unsignedShortValue = 9;
	public long longValue = 10;
	public ulong unsignedLongValue = 11;
	public uint unsignedValue = 12;
	public sbyte signedByte = 13;
	public char character = 'c';
	public FieldDistance distance = FieldDistance.Far;
	public FieldPlainStruct plainStruct;
	public FieldPlainClass plainClass;
	public object anything;
	public double[] doubles = { 1.0 };
	public short[] shorts = { 1 };
	public FieldDistance[] distances;
	public FieldPlainClass[] plainClasses;
	public int[][] jagged;
	public int[,] grid;
	public List<int> list;

	public int Hidden() { return hidden + familyValue + assemblyValue; }

	// Gives every stored field a value other than its constructor's.
	public void Fill(Transform newTarget, FieldKinds newPartner)
	{
		flag = false;
		number = -123456;
		small = 250;
		ratio = -1.5e-7f;
		precise = Math.PI;
		text = "stored \u00e9 text";
		position = new Vector3(-1.0f, 0.5f, 1e10f);
		size = new Vector2(0.125f, -3.0f);
		plane.x = 1.0f; plane.y = -2.0f; plane.z = 3.5f; plane.w = 4.25f;
		area = new Rect(-5.0f, 6.0f, 70.0f, 80.5f);
		rotation = new Quaternion(0.5f, -0.5f, 0.5f, 0.5f);
		matrix.m00 = 2.0f; matrix.m01 = 3.0f; matrix.m23 = -4.0f; matrix.m32 = 5.5f;
		tint = new Color(0.1f, 0.2f, 0.3f, 0.4f);
		mask.m_Mask = unchecked((int)0x80000021);
		mood = FieldMood.Sleepy;
		sizeClass = FieldSize.Small;
		offset = FieldOffset.Ahead;
		target = newTarget;
		partner = newPartner;
		settings = new FieldSettings();
		settings.count = 9;
		settings.label = "nested";
		settings.target = newTarget;
		numbers = new int[] { int.MinValue, 0, int.MaxValue };
		ratios = new float[] { 1.5f, -0.0f, float.MaxValue };
		bytes = new byte[] { 255, 0 };
		flags = new bool[] { false, true };
		texts = new string[] { "", "x" };
		points = new Vector3[] { new Vector3(1.0f, 2.0f, 3.0f), new Vector3(-4.0f, -5.0f, -6.0f) };
		corners = new Vector2[] { new Vector2(7.0f, 8.0f) };
		planes = new Vector4[2];
		planes[1].w = 9.5f;
		rotations = new Quaternion[] { new Quaternion(0.0f, 0.0f, 1.0f, 0.0f) };
		matrices = new Matrix4x4[] { Matrix4x4.identity };
		colors = new Color[] { new Color(0.5f, 0.25f, 0.125f, 0.0625f), new Color(1.0f, 1.0f, 1.0f, 1.0f) };
		areas = new Rect[] { new Rect(1.0f, 2.0f, 3.0f, 4.0f) };
		masks = new LayerMask[2];
		masks[0].m_Mask = 5;
		masks[1].m_Mask = -1;
		moods = new FieldMood[] { FieldMood.Angry };
		sizes = new FieldSize[] { FieldSize.Large, FieldSize.Large };
		targets = new Transform[] { newTarget, null, newTarget };
		settingsList = new FieldSettings[] { new FieldSettings(), new FieldSettings() };
		settingsList[1].count = 5;
		settingsList[1].label = "fifth";
	}

	// Every stored field, as text that tells any two values apart.
	public string Describe()
	{
		StringBuilder text = new StringBuilder();
		Add(text, "flag", flag);
		Add(text, "number", number);
		Add(text, "small", small);
		Add(text, "ratio", ratio);
		Add(text, "precise", precise.ToString("R", CultureInfo.InvariantCulture));
		Add(text, "text", Quote(this.text));
		Add(text, "position", Floats(position.x, position.y, position.z));
		Add(text, "size", Floats(size.x, size.y));
		Add(text, "plane", Floats(plane.x, plane.y, plane.z, plane.w));
		Add(text, "area", Floats(area.x, area.y, area.width, area.height));
		Add(text, "rotation", Floats(rotation.x, rotation.y, rotation.z, rotation.w));
		Add(text, "matrix", Floats(matrix.m00, matrix.m10, matrix.m20, matrix.m30, matrix.m01, matrix.m11, matrix.m21, matrix.m31,
			matrix.m02, matrix.m12, matrix.m22, matrix.m32, matrix.m03, matrix.m13, matrix.m23, matrix.m33));
		Add(text, "tint", Floats(tint.r, tint.g, tint.b, tint.a));
		Add(text, "mask", mask.m_Mask);
		Add(text, "mood", mood);
		Add(text, "sizeClass", sizeClass);
		Add(text, "offset", offset);
		Add(text, "target", Name(target));
		Add(text, "partner", Name(partner));
		Add(text, "curve", curve == null ? "null" : "curve");
		Add(text, "settings", Describe(settings));
		Add(text, "numbers", Join(numbers, delegate(int x) { return x.ToString(CultureInfo.InvariantCulture); }));
		Add(text, "ratios", Join(ratios, delegate(float x) { return Floats(x); }));
		Add(text, "bytes", Join(bytes, delegate(byte x) { return x.ToString(CultureInfo.InvariantCulture); }));
		Add(text, "flags", Join(flags, delegate(bool x) { return x.ToString(); }));
		Add(text, "texts", Join(texts, Quote));
		Add(text, "points", Join(points, delegate(Vector3 v) { return Floats(v.x, v.y, v.z); }));
		Add(text, "corners", Join(corners, delegate(Vector2 v) { return Floats(v.x, v.y); }));
		Add(text, "planes", Join(planes, delegate(Vector4 v) { return Floats(v.x, v.y, v.z, v.w); }));
		Add(text, "rotations", Join(rotations, delegate(Quaternion q) { return Floats(q.x, q.y, q.z, q.w); }));
		Add(text, "matrices", Join(matrices, delegate(Matrix4x4 m) { return Floats(m.m00, m.m11, m.m22, m.m33, m.m01); }));
		Add(text, "colors", Join(colors, delegate(Color c) { return Floats(c.r, c.g, c.b, c.a); }));
		Add(text, "areas", Join(areas, delegate(Rect r) { return Floats(r.x, r.y, r.width, r.height); }));
		Add(text, "masks", Join(masks, delegate(LayerMask m) { return m.m_Mask.ToString(CultureInfo.InvariantCulture); }));
		Add(text, "moods", Join(moods, delegate(FieldMood m) { return m.ToString(); }));
		Add(text, "sizes", Join(sizes, delegate(FieldSize m) { return m.ToString(); }));
		Add(text, "targets", Join(targets, Name));
		Add(text, "settingsList", Join(settingsList, Describe));
		return text.ToString();
	}

	static void Add(StringBuilder text, string name, object value)
	{
		text.Append(name).Append('=').Append(value is float ? Floats((float)value) : Convert.ToString(value, CultureInfo.InvariantCulture)).Append('\n');
	}

	static string Floats(params float[] values)
	{
		string[] texts = new string[values.Length];
		for (int i = 0; i < values.Length; ++i)
			texts[i] = values[i].ToString("R", CultureInfo.InvariantCulture);
		return "(" + string.Join(", ", texts) + ")";
	}

	static string Quote(string value)
	{
		return value == null ? "null" : "\"" + value + "\"";
	}

	static string Name(VorlanEngine.Object target)
	{
		return target == null ? "null" : target.name;
	}

	static string Describe(FieldSettings settings)
	{
		return settings == null ? "null" : "{" + settings.count + " " + Quote(settings.label) + " " + Name(settings.target) + "}";
	}

	static string Join<T>(T[] values, Func<T, string> describe)
	{
		if (values == null)
			return "null";
		string[] texts = new string[values.Length];
		for (int i = 0; i < values.Length; ++i)
			texts[i] = describe(values[i]);
		return "[" + string.Join(", ", texts) + "]";
	}
}

// Each class of a chain decides about its own private fields.
[SerializePrivateVariables]
public class FieldBase : MonoBehaviour
{
	public int baseValue = 1;
	private int basePrivate = 2;

	public int BasePrivate() { return basePrivate; }
}

public class FieldDerived : FieldBase
{
	public int derivedValue = 3;
	private int derivedPrivate = 4;

	public int DerivedPrivate() { return derivedPrivate; }
}

// The same script in two versions: the data of the first is read by the
// second.
public class FieldVersionOne : MonoBehaviour
{
	public int kept = 1;
	public float widened = 2.5f;
	public int narrowed = 200;
	public Vector3 flattened = new Vector3(1.0f, 2.0f, 3.0f);
	public Transform retyped;
	public int[] numbers = { 1, 2 };
	public string removed = "gone";
	public string mismatched = "text";
}

public class FieldVersionTwo : MonoBehaviour
{
	public int kept = 10;
	public double widened = 0.0;
	public byte narrowed = 0;
	public Vector2 flattened;
	public Component retyped;
	public int[] numbers = { 9 };
	public string added = "constructor value";
	public int addedNumber = 77;
	public FieldSettings addedSettings;
	public int mismatched = 5;
}

// Classes that hold each other: stored as deep as the engine allows.
[Serializable]
public class FieldCycleA
{
	public int a = 1;
	public FieldCycleB next;
}

[Serializable]
public class FieldCycleB
{
	public int b = 2;
	public FieldCycleA next;
}

public class FieldCycleScript : MonoBehaviour
{
	public FieldCycleA start;
}

[Serializable]
public class FieldTreeNode
{
	public int value;
	public FieldTreeNode[] children;
}

public class FieldTreeScript : MonoBehaviour
{
	public FieldTreeNode root;
}

[Serializable]
public class FieldThrowingSettings
{
	public int value = 5;

	public FieldThrowingSettings()
	{
		throw new InvalidOperationException("thrown by a nested constructor");
	}
}

public class FieldThrowingScript : MonoBehaviour
{
	public FieldThrowingSettings settings;
	public FieldThrowingSettings[] list;
}

// References inside and outside a copied hierarchy.
public class FieldLinkScript : MonoBehaviour
{
	public Transform child;
	public Transform outside;
	public FieldLinkScript partner;
	public GameObject self;
	public Transform[] children;
	public FieldSettings settings;
	public FieldSettings[] settingsList;
	public int number;
}

// A scriptable object stores its fields the same way.
public class FieldAsset : ScriptableObject
{
	public int amount = 12;
	public string title = "asset";
}

// Array layouts (Runtime/Mono/ScriptArrayTransferTests.cpp).
public class FieldArrayLayout : MonoBehaviour
{
	public int[] numbers = { 1, 2, 3 };
	public byte[] bytes = { 1, 2, 3, 4, 5 };
	public int after = 9;
	public int[] nothing;
	public string[] texts = { "a", null };
	public FieldSettings[] list = { new FieldSettings(), new FieldSettings(), new FieldSettings() };
}

// An array script in two versions.
public class FieldArraysOld : MonoBehaviour
{
	public Transform[] items;
	public int after = 9;
}

public class FieldArraysNew : MonoBehaviour
{
	public Component[] items;
	public int[] nullNumbers;
	public int[] numbers = { 4, 5 };
	public int after;
}

// A reference script in two versions: the stored references meet fields of
// other classes.
public class FieldRefOld : MonoBehaviour
{
	public GameObject thing;
	public Transform kept;
	public FieldLinkScript script;
}

public class FieldRefNew : MonoBehaviour
{
	public Transform thing;
	public Component kept;
	public FieldKinds script;
}

// A class whose name is longer than any fixed buffer of a type name.
public class FieldTargetWithAVeryLongNameThatGoesOnAndOnWellPastOneHundredAndTwentyCharactersSoThatNoFixedBufferForItsTypeNameCouldHoldIt : MonoBehaviour
{
}

[Serializable]
public abstract class FieldAbstractSettings
{
	public int value;
}

// Fields that are not stored: an abstract nested class; then a bool and a
// reference to a class with a long name.
public class FieldEdgeCases : MonoBehaviour
{
	public FieldAbstractSettings settings;
	public bool flag;
	public FieldTargetWithAVeryLongNameThatGoesOnAndOnWellPastOneHundredAndTwentyCharactersSoThatNoFixedBufferForItsTypeNameCouldHoldIt target;
}
