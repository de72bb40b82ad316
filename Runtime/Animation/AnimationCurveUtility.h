#pragma once
// Editing operations on animation curves: smooth slopes, keys inserted on a
// segment without changing its shape, keys moved, looping frames, quaternion
// keys kept in one hemisphere, curves cut to a frame range and float curves
// merged into one component of a vector or quaternion curve. They run when a
// clip or a script curve is edited, never per frame, log nothing, and leave
// the edited curve's cache invalid. Key indices are the caller's to check.
#include "Runtime/Animation/AnimationCurve.h"

// y / x in every component when |x| > 0.00001, else zero.
template<class T>
T SafeDeltaDivide(const T& y, float x);

// Sets both slopes of key k from its neighbours: the mean of the incoming
// and outgoing differences for bias 0, the incoming alone for 1, the
// outgoing alone for −1; the end keys take their one difference. Near-zero
// time differences give zero slopes. Curves of fewer than two keys stay.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int key, float bias);
// The same for a curve whose last key repeats its first: the first and last
// keys take their neighbours across the seam (with the keys' own times, so
// the time differences there are negative).
template<class T>
void RecalculateSplineSlopeLoop(AnimationCurveTpl<T>& curve, int key, float bias);

// Adds a key at (time, value) and smooths it and its neighbours: its index,
// or −1 (nothing changed) when a key has that time. A lone key keeps zero
// slopes.
int AddKeySmoothTangents(AnimationCurveTpl<float>& curve, float time, float value);

// The derivative by u of HermiteInterpolate.
template<class T>
T HermiteInterpolateDerived(float u, const T& p0, const T& m0, const T& m1, const T& p1);

// The key on the segment from left to right at time: value and slope of the
// segment's cubic there (a large finite slope on a segment shorter than
// 1.7453293e-7 s); a time clearly outside the segment gives a copy of the
// nearer key at that time with zero slopes.
template<class T>
KeyframeTpl<T> CalculateInbetweenKey(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, float time);
// The same on the curve's segment holding a time strictly inside its key
// range. Elsewhere (or on a curve whose keys are out of order, where no
// segment is found) it is the nearer end key held: a copy at that time with
// zero slopes; zero for an empty curve.
template<class T>
KeyframeTpl<T> CalculateInbetweenKey(const AnimationCurveTpl<T>& curve, float time);

// Moves key i to newKey: the key's new index, or −1. A key never lands
// within 0.00001 s of another: it then keeps its old time but takes the new
// value and slopes. Refused (another key has that old time too), the curve
// is left as it was.
int MoveCurveKey(AnimationCurveTpl<float>& curve, int key, KeyframeTpl<float> newKey);

// Appends a key at frame / sampleRate repeating the first key, then smooths
// the first and last keys across the seam. Curves of fewer than two keys
// stay.
template<class T>
void AddLoopingFrame(AnimationCurveTpl<T>& curve, int frame, float sampleRate);

// Flips keys into the hemisphere of their predecessor (the first key is
// compared with the last), then smooths every key.
void EnsureQuaternionContinuity(AnimationCurveTpl<Quaternionf>& curve);
// Flips the last key into the hemisphere of the one before it and smooths it
// across the seam.
void EnsureQuaternionContinuityLoopFrame(AnimationCurveTpl<Quaternionf>& curve);

// Writes the float curve into component c (0 x, 1 y, 2 z, 3 w) of every key
// of the destination, adding keys at the source's times (none within 0.002 s
// of an existing key). An empty destination takes the source's keys with
// every other component zero; an empty source leaves the destination as it
// was.
template<class T>
void CombineCurve(const AnimationCurveTpl<float>& source, int component, AnimationCurveTpl<T>& destination);

// Cuts the curve to the frames [startFrame, endFrame] at sampleRate (the
// range clamped to the keys' frames first), shifted to start at time 0. Keys
// exactly on the start and end frames survive; otherwise keys on the
// segment take their place. A curve of fewer than two keys, or a range that
// collapses to one frame, is emptied.
template<class T>
void ClipAnimationCurve(AnimationCurveTpl<T>& curve, int startFrame, int endFrame, float sampleRate);
