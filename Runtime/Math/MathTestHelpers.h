/*
 * Test helpers for the math types. ExpectNear overloads compare vectors, quaternions and matrices
 * element by element within a tolerance. FieldRecorder lets a test check which fields a Transfer
 * visits and in what order.
 */
#pragma once
// Test-only helpers for the math value types: tolerant comparisons and a
// transfer function that records the fields a Transfer walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
	EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance = 1e-5f)
{
	// Each failure is labelled (i mod 4, i / 4), the element's row and column in column-major
	// order.
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], tolerance) << "element (" << i % 4 << ", " << i / 4 << ")";
}

inline void ExpectNear(const Matrix3x3f& actual, const Matrix3x3f& expected, float tolerance = 1e-5f)
{
	for (int i = 0; i < 9; ++i)
		EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], tolerance) << "element (" << i % 3 << ", " << i / 3 << ")";
}

// Records each transferred field's name and address, in order.
struct FieldRecorder
{
	std::vector<std::string> names;
	std::vector<const float*> addresses;

	// Keeping the address shows which member each recorded name refers to, so a test can check
	// both the order and the member.
	void Transfer(float& data, const char* name)
	{
		names.push_back(name);
		addresses.push_back(&data);
	}
};
