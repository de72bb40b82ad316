/*
 * Skins vertices straight from a SkinMeshInfo record. It builds each bone's pose matrix in doubles
 * and blends the matrices of a vertex's influences by weight. It then transforms the position and,
 * when asked, the normal and tangent, copies the untouched byte run, and gathers the box of the
 * skinned positions. Only one, two or four bones per vertex deform anything; any other count, or
 * no vertices, leaves the output alone and resets the bounds to a zero box.
 */
#pragma once
// The plain, unspecialized form of CPU skinning, kept as the reference that
// tests and benchmarks hold the specialized routines against. It reads any
// record the same way, branches per vertex on everything, and works in double
// precision, so that its rounding stays well below what it checks.
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Filters/Deformation/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Geometry/AABB.h"

inline void DeformSkinnedMeshReference(const SkinMeshInfo& info)
{
	const int bones = info.bonesPerVertex;
	const bool known = bones == 1 || bones == 2 || bones == 4;
	const bool deformed = known && info.vertexCount > 0;
	if (info.bounds != nullptr && !deformed)
		*info.bounds = AABB(Vector3f::zero, Vector3f::zero);
	if (!deformed)
		return;

	// Pose matrices, rows 0 to 2 of worldToLocal * bone * bind.
	std::vector<double> poses(static_cast<size_t>(info.boneCount) * 12);
	for (int b = 0; b < info.boneCount; ++b)
	{
		// The product is built right to left: it starts as the bind pose and is then multiplied on
		// the left by the bone matrix (f = 1), then by worldToLocal (f = 0).
		const Matrix4x4f* factors[3] = { &info.worldToLocal, &info.boneMatrices[b], &info.bindPoses[b] };
		double product[4][4];
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				product[r][c] = factors[2]->Get(r, c);
		for (int f = 1; f >= 0; --f)
		{
			double next[4][4];
			for (int r = 0; r < 4; ++r)
				for (int c = 0; c < 4; ++c)
				{
					double sum = 0.0;
					for (int k = 0; k < 4; ++k)
						sum += static_cast<double>(factors[f]->Get(r, k)) * product[k][c];
					next[r][c] = sum;
				}
			std::memcpy(product, next, sizeof(product));
		}
		// Only the top three rows are kept, twelve values per bone, because the output needs only
		// x, y and z.
		for (int r = 0; r < 3; ++r)
			for (int c = 0; c < 4; ++c)
				poses[b * 12 + r * 4 + c] = product[r][c];
	}

	// Starting at the infinities lets the first vertex set both ends of each axis.
	double lo[3] = { INFINITY, INFINITY, INFINITY };
	double hi[3] = { -INFINITY, -INFINITY, -INFINITY };
	for (int v = 0; v < info.vertexCount; ++v)
	{
		const unsigned char* in = static_cast<const unsigned char*>(info.inVertices) + static_cast<size_t>(v) * info.inStride;
		unsigned char* out = static_cast<unsigned char*>(info.outVertices) + static_cast<size_t>(v) * info.outStride;

		int index[4] = { 0, 0, 0, 0 };
		double weight[4] = { 0.0, 0.0, 0.0, 0.0 };
		if (bones == 1)
		{
			index[0] = static_cast<const SInt32*>(info.influences)[v];
			weight[0] = 1.0;
		}
		else if (bones == 2)
		{
			const BoneInfluence2& r = static_cast<const BoneInfluence2*>(info.influences)[v];
			for (int k = 0; k < 2; ++k)
			{
				index[k] = r.boneIndex[k];
				weight[k] = r.weight[k];
			}
		}
		else
		{
			const BoneInfluence& r = static_cast<const BoneInfluence*>(info.influences)[v];
			for (int k = 0; k < 4; ++k)
			{
				index[k] = r.boneIndex[k];
				weight[k] = r.weight[k];
			}
		}

		double m[12] = {};
		// Weights are not renormalised: all-zero weights, or 0.5 and -0.5 on the same bone, give a
		// zero matrix and put the position at the origin.
		for (int k = 0; k < bones; ++k)
			for (int e = 0; e < 12; ++e)
				m[e] += weight[k] * poses[index[k] * 12 + e];

		// Reads and writes go through memcpy, so no alignment of the byte offsets is assumed.
		auto read = [](const unsigned char* p, int i) {
			float f;
			std::memcpy(&f, p + i * 4, 4);
			return static_cast<double>(f);
		};
		auto write = [](unsigned char* p, int i, double d) {
			const float f = static_cast<float>(d);
			std::memcpy(p + i * 4, &f, 4);
		};
		// w is 1 for positions, which adds the translation column, and 0 for normals and tangents,
		// which are only rotated and scaled.
		auto transform = [&](const unsigned char* p, double w, double result[3]) {
			for (int r = 0; r < 3; ++r)
				result[r] = m[r * 4] * read(p, 0) + m[r * 4 + 1] * read(p, 1) + m[r * 4 + 2] * read(p, 2) + m[r * 4 + 3] * w;
		};
		// A zero-length result is written as a zero vector instead of being divided by zero.
		auto writeUnit = [&](unsigned char* p, const double d[3]) {
			const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
			for (int i = 0; i < 3; ++i)
				write(p, i, length > 0.0 ? d[i] / length : 0.0);
		};

		// The copied run first: the deformed channels never overlap it.
		std::memcpy(out + info.copyOffset, in + info.copyOffset, info.copySize);

		double position[3];
		transform(in, 1.0, position);
		for (int i = 0; i < 3; ++i)
		{
			write(out, i, position[i]);
			lo[i] = std::fmin(lo[i], position[i]);
			hi[i] = std::fmax(hi[i], position[i]);
		}
		if (info.skinNormals)
		{
			double normal[3];
			transform(in + info.normalOffset, 0.0, normal);
			writeUnit(out + info.normalOffset, normal);
			if (info.skinTangents)
			{
				double tangent[3];
				transform(in + info.tangentOffset, 0.0, tangent);
				writeUnit(out + info.tangentOffset, tangent);
				// The tangent's fourth float is copied as it is, not transformed.
				std::memcpy(out + info.tangentOffset + 12, in + info.tangentOffset + 12, 4);
			}
		}
	}

	if (info.bounds != nullptr)
	{
		// Center and extent come from the extremes: lo -1 and hi 3 give center 1 and extent 2.
		info.bounds->m_Center = Vector3f(float((lo[0] + hi[0]) * 0.5), float((lo[1] + hi[1]) * 0.5), float((lo[2] + hi[2]) * 0.5));
		info.bounds->m_Extent = Vector3f(float((hi[0] - lo[0]) * 0.5), float((hi[1] - lo[1]) * 0.5), float((hi[2] - lo[2]) * 0.5));
	}
}
