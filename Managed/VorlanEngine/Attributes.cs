using System;

namespace VorlanEngine
{
	// The component types a script needs on its game object; the engine adds
	// them when the script is added.
	[AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
	public sealed class RequireComponent : Attribute
	{
		public Type m_Type0;
		public Type m_Type1;
		public Type m_Type2;

		public RequireComponent(Type requiredComponent)
		{
			m_Type0 = requiredComponent;
		}

		public RequireComponent(Type requiredComponent, Type requiredComponent2)
		{
			m_Type0 = requiredComponent;
			m_Type1 = requiredComponent2;
		}

		public RequireComponent(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
		{
			m_Type0 = requiredComponent;
			m_Type1 = requiredComponent2;
			m_Type2 = requiredComponent3;
		}
	}

	[AttributeUsage(AttributeTargets.Class)]
	public sealed class ExecuteInEditMode : Attribute
	{
	}

	// A field the inspector does not show.
	[AttributeUsage(AttributeTargets.Field)]
	public sealed class HideInInspector : Attribute
	{
	}

	// The private fields of the class are stored like its public ones.
	[AttributeUsage(AttributeTargets.Class)]
	public sealed class SerializePrivateVariables : Attribute
	{
	}

	// A method that can be called over the network.
	[AttributeUsage(AttributeTargets.Method)]
	public sealed class RPC : Attribute
	{
	}

	// The render queues before which a script's OnRenderObject runs.
	[AttributeUsage(AttributeTargets.Method)]
	public sealed class RenderBeforeQueues : Attribute
	{
		public int[] queues;

		public RenderBeforeQueues(params int[] queues)
		{
			this.queues = queues;
		}
	}
}
