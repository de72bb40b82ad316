using System;
using System.Collections.Generic;

namespace VorlanEngine
{
	// The engine's questions about a script class, answered from its
	// attributes.
	public class AttributeHelperEngine
	{
		// The component types required by the class and its bases below
		// MonoBehaviour: null when there are none. A class right under
		// MonoBehaviour with a single RequireComponent gives that attribute's
		// three types as they are, nulls included; otherwise the types that
		// are not null, from the class toward its bases.
		public static Type[] GetRequiredComponents(Type klass)
		{
			List<Type> required = null;
			for (Type type = klass; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
			{
				object[] attributes = type.GetCustomAttributes(typeof(RequireComponent), false);
				for (int i = 0; i < attributes.Length; ++i)
				{
					RequireComponent attribute = (RequireComponent)attributes[i];
					if (required == null && attributes.Length == 1 && type.BaseType == typeof(MonoBehaviour))
						return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
					if (required == null)
						required = new List<Type>();
					if (attribute.m_Type0 != null)
						required.Add(attribute.m_Type0);
					if (attribute.m_Type1 != null)
						required.Add(attribute.m_Type1);
					if (attribute.m_Type2 != null)
						required.Add(attribute.m_Type2);
				}
			}
			return required == null ? null : required.ToArray();
		}

		// Whether the class or one of its bases below MonoBehaviour carries
		// ExecuteInEditMode.
		public static bool CheckIsEditorScript(Type klass)
		{
			for (Type type = klass; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
			{
				if (type.GetCustomAttributes(typeof(ExecuteInEditMode), false).Length > 0)
					return true;
			}
			return false;
		}
	}
}
