using System;
using VorlanEngine;

namespace VorlanTests
{
	// The required components and the edit-mode flag of script classes.
	public static class AttributeHelperEngineTests
	{
		[RequireComponent(typeof(Transform))]
		class OneRequirement : MonoBehaviour
		{
		}

		[RequireComponent(typeof(Transform))]
		[RequireComponent(typeof(Camera), typeof(Collider))]
		class TwoRequirements : MonoBehaviour
		{
		}

		[RequireComponent(typeof(Camera))]
		class DeeperRequirement : OneRequirement
		{
		}

		class InheritsRequirement : OneRequirement
		{
		}

		class NoRequirement : MonoBehaviour
		{
		}

		[ExecuteInEditMode]
		class EditModeScript : MonoBehaviour
		{
		}

		class DerivedEditModeScript : EditModeScript
		{
		}

		static string Names(Type[] types)
		{
			if (types == null)
				return "null";
			string[] names = new string[types.Length];
			for (int i = 0; i < types.Length; ++i)
				names[i] = types[i] == null ? "null" : types[i].Name;
			return string.Join(" ", names);
		}

		[Test]
		public static void OneAttributeRightUnderMonoBehaviourGivesItsThreeTypes()
		{
			Assert.AreEqual("Transform null null", Names(AttributeHelperEngine.GetRequiredComponents(typeof(OneRequirement))));
		}

		[Test]
		public static void OtherwiseOnlyTheTypesFromTheClassTowardItsBases()
		{
			Assert.AreEqual("Transform Camera Collider", Names(AttributeHelperEngine.GetRequiredComponents(typeof(TwoRequirements))));
			Assert.AreEqual("Camera Transform", Names(AttributeHelperEngine.GetRequiredComponents(typeof(DeeperRequirement))));
		}

		[Test]
		public static void AClassWithoutAttributesOfItsOwnGetsItsBasesThreeTypes()
		{
			Assert.AreEqual("Transform null null", Names(AttributeHelperEngine.GetRequiredComponents(typeof(InheritsRequirement))));
		}

		[Test]
		public static void NoRequirementsGiveNull()
		{
			Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(typeof(NoRequirement)));
			Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(null));
		}

		[Test]
		public static void EditModeIsInheritedBelowMonoBehaviour()
		{
			Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditModeScript)), "the class itself");
			Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(DerivedEditModeScript)), "a base");
			Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(typeof(NoRequirement)), "none");
			Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(null), "no class");
		}
	}
}
