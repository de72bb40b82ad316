#pragma once
// Drawing a mesh with whatever shader pass is applied: the raw draws from a
// vertex buffer or from the mesh's own shared buffer, and the placed draws,
// which see the mesh through the current camera at a matrix or at a position
// and rotation. Nothing here sets render state beyond the model-view matrix;
// the caller applies a material pass first.
class Matrix4x4f;
class Mesh;
class Quaternionf;
class Shader;
class Vector3f;
class VBO;

class DrawUtil
{
public:
	// Draws submesh subMesh (the last one when the number is beyond it) of
	// the mesh's index data from vbo, feeding the vertex inputs of the pass
	// applied last, less missingChannels (a channel mask).
	static void DrawVBOMeshRaw(VBO& vbo, Mesh& mesh, Shader& shader, int subMesh, int missingChannels);
	// Draws one submesh through the mesh's shared buffer with the channels
	// the current subshader reads; nothing for a mesh without indices or
	// while no pass is applied.
	static void DrawMeshRaw(Mesh& mesh, int subMesh);
	// Draws one submesh, or every submesh in order for -1, seen from the
	// current camera and placed by matrix (normals rescaled).
	static void DrawMesh(Mesh& mesh, const Matrix4x4f& matrix, int subMesh);
	// The same at a position and rotation (no normal treatment).
	static void DrawMesh(Mesh& mesh, const Vector3f& position, const Quaternionf& rotation, int subMesh);
};

// Multiplies the device's model-view by matrix and chooses from the
// transform type (TransformType.h) how normals are treated: rescaled for a
// uniform scale, normalized for a non-uniform one, left alone without scale;
// an odd number of negative scale components turns the front face.
void GLSetupMatrix(const Matrix4x4f& matrix, int transformType);
