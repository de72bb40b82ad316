namespace VorlanEngine
{
	// A mesh: vertex channels and triangle lists by submesh.
	public partial class Mesh
	{
		// A new empty mesh.
		public Mesh()
		{
			INTERNAL_CALL_Internal_Create(this);
		}
	}
}
