using System;
using VorlanEngine;

namespace VorlanTests
{
	// The stored fields of scripts, as Instantiate copies them.
	public static class ScriptFieldTests
	{
		static void DestroyNow(VorlanEngine.Object obj)
		{
			Native.DestroyEngineObject(obj.GetHashCode());
		}

		static FieldLinkScript AddLink(GameObject go)
		{
			Native.RegisterScript("FieldLinkScript");
			return (FieldLinkScript)go.INTERNAL_CALL_AddComponent("FieldLinkScript");
		}

		// A copy's script fields hold the original's values; references to
		// objects inside the copied hierarchy (in fields, arrays and nested
		// classes) point at the copies, references to anything else stay.
		[Test]
		public static void InstantiateCopiesScriptFieldsAndRemapsReferencesInsideTheCopy()
		{
			GameObject root = new GameObject("Linked");
			GameObject child = new GameObject("Linked child");
			Native.SetParent(child, root);
			GameObject outside = new GameObject("Outside");
			FieldLinkScript link = AddLink(root);
			FieldLinkScript childLink = AddLink(child);
			link.number = 7;
			link.child = child.transform;
			link.outside = outside.transform;
			link.partner = childLink;
			link.self = root;
			link.children = new Transform[] { child.transform, outside.transform, null };
			link.settings = new FieldSettings();
			link.settings.label = "copied";
			link.settings.target = child.transform;
			link.settingsList = new FieldSettings[] { new FieldSettings(), null };
			link.settingsList[0].target = outside.transform;
			childLink.partner = link;
			childLink.outside = root.transform;

			GameObject copy = (GameObject)VorlanEngine.Object.Instantiate(root, new Vector3(), new Quaternion(0, 0, 0, 1));
			FieldLinkScript copied = (FieldLinkScript)copy.INTERNAL_CALL_GetComponent(typeof(FieldLinkScript));
			Assert.IsNotNull(copied);
			Assert.IsFalse(object.ReferenceEquals(link, copied), "a new script instance");
			Assert.AreEqual(7, copied.number);
			Transform copiedChild = copied.child;
			Assert.IsNotNull(copiedChild);
			Assert.IsFalse(copiedChild == child.transform, "the child's copy");
			Assert.IsTrue(copiedChild.parent == copy.transform, "the copy's child");
			Assert.AreSame(outside.transform, copied.outside);
			Assert.AreSame(copy, copied.self);
			FieldLinkScript copiedPartner = copied.partner;
			Assert.IsNotNull(copiedPartner);
			Assert.IsFalse(copiedPartner == childLink, "the child script's copy");
			Assert.AreSame(copiedChild.gameObject, copiedPartner.gameObject);
			Assert.AreSame(copied, copiedPartner.partner);
			Assert.AreSame(copy.transform, copiedPartner.outside);

			Assert.AreEqual(3, copied.children.Length);
			Assert.AreSame(copiedChild, copied.children[0]);
			Assert.AreSame(outside.transform, copied.children[1]);
			Assert.IsNull(copied.children[2]);
			Assert.IsFalse(object.ReferenceEquals(link.settings, copied.settings), "a new nested object");
			Assert.AreEqual("copied", copied.settings.label);
			Assert.AreSame(copiedChild, copied.settings.target);
			Assert.AreEqual(2, copied.settingsList.Length);
			Assert.AreSame(outside.transform, copied.settingsList[0].target);
			// An empty slot of a nested-class array gets a new object.
			Assert.IsNotNull(copied.settingsList[1]);

			// The original is untouched.
			Assert.AreSame(child.transform, link.child);
			Assert.AreSame(childLink, link.partner);
			Assert.AreSame(child.transform, link.settings.target);

			DestroyNow(copy);
			DestroyNow(root);
			DestroyNow(outside);
		}
	}
}
