#pragma once
// TransformType: the classification of a transform's scale, returned with its
// matrix. The scale bits are exclusive; kMirrorTransform is added to any of
// them when a scale component is negative.
enum TransformType
{
	kNoScaleTransform = 0,
	kUniformScaleTransform = 2,
	kNonUniformScaleTransform = 4,
	kMirrorTransform = 8
};

// Mask of the scale bits: a transform with any of them set is scaled.
const int kScaleTransformMask = kUniformScaleTransform | kNonUniformScaleTransform;
