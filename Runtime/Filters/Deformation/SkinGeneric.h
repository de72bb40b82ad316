#pragma once
// The per-vertex skinning routines: one specialization per combination of
// bones per vertex, deformed channels, vertex layout and bounds, so that the
// vertex loop has no branch on any of them. DeformSkinnedMesh picks one with
// SelectSkinRoutine and runs it over all vertices.
//
// The arithmetic runs on four-float columns: with SSE2 (the x86-64 baseline)
// in SIMD registers, elsewhere in plain floats. Defining VORLAN_SKIN_SSE2 as 0
// before including this header selects the plain path; each path lives in its
// own inline namespace, so both can be linked into one program.
#include <cstring>

#include "Runtime/Filters/Deformation/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

#ifndef VORLAN_SKIN_SSE2
#if defined(__SSE2__)
#define VORLAN_SKIN_SSE2 1
#else
#define VORLAN_SKIN_SSE2 0
#endif
#endif

#if VORLAN_SKIN_SSE2
#include <emmintrin.h>
#endif

// The transform instruction of every routine: positions are transformed as
// points (translation included), normals and tangents as directions.
const int kSkinTransformAffine = 1;

// A routine deforms info.vertexCount vertices with info.poseMatrices and, when
// it is a with-bounds routine, grows *bounds by every deformed position.
typedef void (*SkinRoutine)(SkinMeshInfo& info, MinMaxAABB* bounds);

#if VORLAN_SKIN_SSE2
inline namespace SkinSSE2
{
// Lanes x, y, z, w. Only x, y and z carry results; w holds whatever the
// matrices' bottom row gives and is never stored.
typedef __m128 SkinVec;

inline SkinVec SkinLoad4(const float* p) { return _mm_loadu_ps(p); }
inline SkinVec SkinSplat(float f) { return _mm_set1_ps(f); }
inline SkinVec SkinSet3(float x, float y, float z) { return _mm_setr_ps(x, y, z, 0.0f); }
inline SkinVec SkinMul(SkinVec a, SkinVec b) { return _mm_mul_ps(a, b); }
inline SkinVec SkinAdd(SkinVec a, SkinVec b) { return _mm_add_ps(a, b); }
inline SkinVec SkinMin(SkinVec a, SkinVec b) { return _mm_min_ps(a, b); }
inline SkinVec SkinMax(SkinVec a, SkinVec b) { return _mm_max_ps(a, b); }
// Stores x, y, z; the fourth float at p + 3 is not touched.
inline void SkinStore3(float* p, SkinVec v)
{
	_mm_storel_pi(reinterpret_cast<__m64*>(p), v);
	_mm_store_ss(p + 2, _mm_movehl_ps(v, v));
}
inline float SkinGetX(SkinVec v) { return _mm_cvtss_f32(v); }
inline float SkinGetY(SkinVec v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }
inline float SkinGetZ(SkinVec v) { return _mm_cvtss_f32(_mm_movehl_ps(v, v)); }
// x * x + y * y + z * z in every lane.
inline SkinVec SkinDot3(SkinVec v)
{
	const SkinVec sq = _mm_mul_ps(v, v);
	const SkinVec sum = _mm_add_ss(_mm_add_ss(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1))), _mm_movehl_ps(sq, sq));
	return _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(0, 0, 0, 0));
}
// 1 / sqrt(s) per lane, exactly 0 where s is 0.
inline SkinVec SkinInvSqrtOrZero(SkinVec s)
{
	const SkinVec inv = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(s));
	return _mm_and_ps(inv, _mm_cmpneq_ps(s, _mm_setzero_ps()));
}
#else
inline namespace SkinScalar
{
struct SkinVec
{
	float x, y, z, w;
};

inline SkinVec SkinLoad4(const float* p) { return SkinVec { p[0], p[1], p[2], p[3] }; }
inline SkinVec SkinSplat(float f) { return SkinVec { f, f, f, f }; }
inline SkinVec SkinSet3(float x, float y, float z) { return SkinVec { x, y, z, 0.0f }; }
inline SkinVec SkinMul(SkinVec a, SkinVec b) { return SkinVec { a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w }; }
inline SkinVec SkinAdd(SkinVec a, SkinVec b) { return SkinVec { a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w }; }
inline SkinVec SkinMin(SkinVec a, SkinVec b) { return SkinVec { a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w }; }
inline SkinVec SkinMax(SkinVec a, SkinVec b) { return SkinVec { a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w }; }
inline void SkinStore3(float* p, SkinVec v)
{
	p[0] = v.x;
	p[1] = v.y;
	p[2] = v.z;
}
inline float SkinGetX(SkinVec v) { return v.x; }
inline float SkinGetY(SkinVec v) { return v.y; }
inline float SkinGetZ(SkinVec v) { return v.z; }
inline SkinVec SkinDot3(SkinVec v) { return SkinSplat(v.x * v.x + v.y * v.y + v.z * v.z); }
inline SkinVec SkinInvSqrtOrZero(SkinVec s) { return SkinSplat(FastInvSqrt(s.x)); }
#endif

inline SkinVec SkinMulAdd(SkinVec a, SkinVec b, SkinVec c) { return SkinAdd(SkinMul(a, b), c); }

// The columns of a pose matrix: 0 to 2 the 3x3 part, 3 the translation. The
// bottom row (lane w) is carried along but never used.
struct SkinMatrix
{
	SkinVec c0, c1, c2, c3;
};

inline SkinMatrix SkinLoadMatrix(const Matrix4x4f& m)
{
	const float* d = m.GetPtr();
	return SkinMatrix { SkinLoad4(d), SkinLoad4(d + 4), SkinLoad4(d + 8), SkinLoad4(d + 12) };
}

// acc + w * m, column by column.
inline SkinMatrix SkinAddWeighted(const SkinMatrix& acc, const Matrix4x4f& m, SkinVec w)
{
	const float* d = m.GetPtr();
	return SkinMatrix {
		SkinMulAdd(SkinLoad4(d), w, acc.c0),
		SkinMulAdd(SkinLoad4(d + 4), w, acc.c1),
		SkinMulAdd(SkinLoad4(d + 8), w, acc.c2),
		SkinMulAdd(SkinLoad4(d + 12), w, acc.c3),
	};
}

inline SkinMatrix SkinScaled(const Matrix4x4f& m, SkinVec w)
{
	const float* d = m.GetPtr();
	return SkinMatrix { SkinMul(SkinLoad4(d), w), SkinMul(SkinLoad4(d + 4), w), SkinMul(SkinLoad4(d + 8), w), SkinMul(SkinLoad4(d + 12), w) };
}

// m * (p, 1).
inline SkinVec SkinTransformPoint(const SkinMatrix& m, const float* p)
{
	return SkinMulAdd(m.c0, SkinSplat(p[0]), SkinMulAdd(m.c1, SkinSplat(p[1]), SkinMulAdd(m.c2, SkinSplat(p[2]), m.c3)));
}

// m * (v, 0).
inline SkinVec SkinTransformVector(const SkinMatrix& m, const float* v)
{
	return SkinMulAdd(m.c0, SkinSplat(v[0]), SkinMulAdd(m.c1, SkinSplat(v[1]), SkinMul(m.c2, SkinSplat(v[2]))));
}

// The compact influence record of one vertex for a bone count.
template<int bonesPerVertex> struct SkinInfluenceRecord;
template<> struct SkinInfluenceRecord<1> { typedef SInt32 Type; };
template<> struct SkinInfluenceRecord<2> { typedef BoneInfluence2 Type; };
template<> struct SkinInfluenceRecord<4> { typedef BoneInfluence Type; };

// The weighted sum of the vertex's pose matrices (the pose matrix itself for
// one bone).
template<int bonesPerVertex>
inline SkinMatrix SkinBlendMatrix(const typename SkinInfluenceRecord<bonesPerVertex>::Type& influence, const Matrix4x4f* poses)
{
	if constexpr (bonesPerVertex == 1)
	{
		return SkinLoadMatrix(poses[influence]);
	}
	else
	{
		SkinMatrix m = SkinScaled(poses[influence.boneIndex[0]], SkinSplat(influence.weight[0]));
		for (int k = 1; k < bonesPerVertex; ++k)
			m = SkinAddWeighted(m, poses[influence.boneIndex[k]], SkinSplat(influence.weight[k]));
		return m;
	}
}

// The vertex's position transformed by each of its bones' pose matrices,
// weighted and summed.
template<int bonesPerVertex>
inline SkinVec SkinBlendPoint(const typename SkinInfluenceRecord<bonesPerVertex>::Type& influence, const Matrix4x4f* poses, const float* p)
{
	if constexpr (bonesPerVertex == 1)
	{
		return SkinTransformPoint(SkinLoadMatrix(poses[influence]), p);
	}
	else
	{
		SkinVec sum = SkinMul(SkinTransformPoint(SkinLoadMatrix(poses[influence.boneIndex[0]]), p), SkinSplat(influence.weight[0]));
		for (int k = 1; k < bonesPerVertex; ++k)
			sum = SkinMulAdd(SkinTransformPoint(SkinLoadMatrix(poses[influence.boneIndex[k]]), p), SkinSplat(influence.weight[k]), sum);
		return sum;
	}
}

// Copies words 4-byte words; the vertex data is read and written as raw
// bytes, whatever it holds.
inline void SkinCopyWords(UInt8* out, const UInt8* in, int words)
{
	for (int w = 0; w < words; ++w)
		std::memcpy(out + w * 4, in + w * 4, 4);
}

// The bounds accumulator of a routine, kept in registers while the vertex
// loop runs; nothing at all without bounds.
template<bool withBounds>
struct SkinBounds
{
	explicit SkinBounds(const MinMaxAABB*) {}
	void Encapsulate(SkinVec) {}
	void Store(MinMaxAABB*) const {}
};

template<>
struct SkinBounds<true>
{
	SkinVec minimum;
	SkinVec maximum;

	explicit SkinBounds(const MinMaxAABB* box)
		: minimum(SkinSet3(box->m_Min.x, box->m_Min.y, box->m_Min.z))
		, maximum(SkinSet3(box->m_Max.x, box->m_Max.y, box->m_Max.z))
	{
	}
	void Encapsulate(SkinVec p)
	{
		minimum = SkinMin(minimum, p);
		maximum = SkinMax(maximum, p);
	}
	void Store(MinMaxAABB* box) const
	{
		box->m_Min = Vector3f(SkinGetX(minimum), SkinGetY(minimum), SkinGetZ(minimum));
		box->m_Max = Vector3f(SkinGetX(maximum), SkinGetY(maximum), SkinGetZ(maximum));
	}
};

// Positions, normals and optionally tangents, through one blended matrix per
// vertex. In the fixed layout (position, normal, one UV set, then the
// tangent when there is one) the normal is at byte 12 and bytes 24 to 31 are
// copied; otherwise the record's offsets and copy run apply. A normal or
// tangent that deforms to zero length stays zero.
template<int transformInstruction, bool withBounds, int bonesPerVertex, bool skinNormals, bool skinTangents, bool fixedLayout>
void SkinGeneric(SkinMeshInfo& info, MinMaxAABB* bounds)
{
	static_assert(transformInstruction == kSkinTransformAffine, "the affine transform is the only instruction");
	static_assert(skinNormals, "positions alone are deformed by SkinGenericBlendVertex");
	typedef typename SkinInfluenceRecord<bonesPerVertex>::Type Record;

	const UInt8* in = static_cast<const UInt8*>(info.inVertices);
	UInt8* out = static_cast<UInt8*>(info.outVertices);
	const Record* influence = static_cast<const Record*>(info.influences);
	const Matrix4x4f* poses = info.poseMatrices;
	const int inStride = info.inStride;
	const int outStride = info.outStride;
	const int normalOffset = fixedLayout ? 12 : info.normalOffset;
	const int copyOffset = fixedLayout ? 24 : info.copyOffset;
	const int copyWords = fixedLayout ? 2 : info.copySize / 4;
	const int tangentOffset = info.tangentOffset;

	SkinBounds<withBounds> box(bounds);
	const int vertexCount = info.vertexCount;
	for (int v = 0; v < vertexCount; ++v, in += inStride, out += outStride, ++influence)
	{
		const SkinMatrix m = SkinBlendMatrix<bonesPerVertex>(*influence, poses);
		const SkinVec position = SkinTransformPoint(m, reinterpret_cast<const float*>(in));
		SkinVec normal = SkinTransformVector(m, reinterpret_cast<const float*>(in + normalOffset));
		normal = SkinMul(normal, SkinInvSqrtOrZero(SkinDot3(normal)));

		SkinStore3(reinterpret_cast<float*>(out), position);
		SkinStore3(reinterpret_cast<float*>(out + normalOffset), normal);
		if constexpr (fixedLayout)
			std::memcpy(out + 24, in + 24, 8);
		else
			SkinCopyWords(out + copyOffset, in + copyOffset, copyWords);

		if constexpr (skinTangents)
		{
			SkinVec tangent = SkinTransformVector(m, reinterpret_cast<const float*>(in + tangentOffset));
			tangent = SkinMul(tangent, SkinInvSqrtOrZero(SkinDot3(tangent)));
			SkinStore3(reinterpret_cast<float*>(out + tangentOffset), tangent);
			std::memcpy(out + tangentOffset + 12, in + tangentOffset + 12, 4);
		}

		box.Encapsulate(position);
	}
	box.Store(bounds);
}

// Positions only: each vertex's position transformed by each of its bones
// and the results weighted and summed; copies copySize bytes at copyOffset.
template<int transformInstruction, bool withBounds, int bonesPerVertex, bool skinNormals, bool skinTangents, bool fixedLayout>
void SkinGenericBlendVertex(SkinMeshInfo& info, MinMaxAABB* bounds)
{
	static_assert(transformInstruction == kSkinTransformAffine, "the affine transform is the only instruction");
	static_assert(!skinNormals && !skinTangents && !fixedLayout, "normals are deformed by SkinGeneric");
	typedef typename SkinInfluenceRecord<bonesPerVertex>::Type Record;

	const UInt8* in = static_cast<const UInt8*>(info.inVertices);
	UInt8* out = static_cast<UInt8*>(info.outVertices);
	const Record* influence = static_cast<const Record*>(info.influences);
	const Matrix4x4f* poses = info.poseMatrices;
	const int inStride = info.inStride;
	const int outStride = info.outStride;
	const int copyOffset = info.copyOffset;
	const int copyWords = info.copySize / 4;

	SkinBounds<withBounds> box(bounds);
	const int vertexCount = info.vertexCount;
	for (int v = 0; v < vertexCount; ++v, in += inStride, out += outStride, ++influence)
	{
		const SkinVec position = SkinBlendPoint<bonesPerVertex>(*influence, poses, reinterpret_cast<const float*>(in));
		SkinStore3(reinterpret_cast<float*>(out), position);
		SkinCopyWords(out + copyOffset, in + copyOffset, copyWords);
		box.Encapsulate(position);
	}
	box.Store(bounds);
}

// The routine for a record: by bounds wanted or not, then positions only, or
// normals with or without tangents in the fixed layout (copyOffset 24 and
// copySize 8) or the record's own. Null for a bonesPerVertex other than 1,
// 2 or 4.
template<bool withBounds, int bonesPerVertex>
SkinRoutine SelectSkinRoutineFor(const SkinMeshInfo& info)
{
	if (!info.skinNormals)
		return &SkinGenericBlendVertex<kSkinTransformAffine, withBounds, bonesPerVertex, false, false, false>;
	const bool fixedLayout = info.copyOffset == 24 && info.copySize == 8;
	if (info.skinTangents)
	{
		if (fixedLayout)
			return &SkinGeneric<kSkinTransformAffine, withBounds, bonesPerVertex, true, true, true>;
		return &SkinGeneric<kSkinTransformAffine, withBounds, bonesPerVertex, true, true, false>;
	}
	if (fixedLayout)
		return &SkinGeneric<kSkinTransformAffine, withBounds, bonesPerVertex, true, false, true>;
	return &SkinGeneric<kSkinTransformAffine, withBounds, bonesPerVertex, true, false, false>;
}

template<bool withBounds>
SkinRoutine SelectSkinRoutineWithBounds(const SkinMeshInfo& info)
{
	switch (info.bonesPerVertex)
	{
	case 1: return SelectSkinRoutineFor<withBounds, 1>(info);
	case 2: return SelectSkinRoutineFor<withBounds, 2>(info);
	case 4: return SelectSkinRoutineFor<withBounds, 4>(info);
	default: return nullptr;
	}
}

inline SkinRoutine SelectSkinRoutine(const SkinMeshInfo& info)
{
	if (info.bounds != nullptr)
		return SelectSkinRoutineWithBounds<true>(info);
	return SelectSkinRoutineWithBounds<false>(info);
}
} // inline namespace
