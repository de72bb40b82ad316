#include "External/duvaveviz/Library/Vec4.h"

#include "External/duvaveviz/Library/ShaderTestSupport.h"

namespace
{
using namespace ShaderTesting;
using DuvaveViz::FloatVal;
using DuvaveViz::vec4;

class ShaderValueTest : public ShaderTest
{
protected:
	// A shader whose default sheet holds "_Shine" = 0.25 and "_Tint" =
	// (0.1, 0.2, 0.3, 0.4), made current.
	void MakeCurrent()
	{
		m_Shader.defaultSheet->SetFloat(Name("_Shine"), 0.25F);
		m_Shader.defaultSheet->SetVector(Name("_Tint"), 0.1F, 0.2F, 0.3F, 0.4F);
		DuvaveViz::currentShader = &m_Shader;
	}

	static std::vector<float> Get(const vec4& value)
	{
		float out[4];
		value.get(out);
		return std::vector<float>(out, out + 4);
	}

	DuvaveViz::IntShader m_Shader;
};

TEST_F(ShaderValueTest, AFloatIsAConstantOrTheCurrentShadersPropertyAndZeroWithoutOne)
{
	FloatVal constant;
	constant.SetVal(2.5F);
	FloatVal reference;
	reference.SetVar("_Shine");
	EXPECT_EQ(2.5F, constant.ToFloat());
	EXPECT_EQ(0.0F, reference.ToFloat());
	EXPECT_TRUE(reference.IsReference());

	MakeCurrent();
	EXPECT_EQ(0.25F, reference.ToFloat());
	EXPECT_EQ(2.5F, constant.ToFloat());
	// Late evaluation: the value follows the property.
	m_Shader.defaultSheet->SetFloat(Name("_Shine"), 0.75F);
	EXPECT_EQ(0.75F, reference.ToFloat());
	// A copy carries the reference.
	const FloatVal copy = reference;
	EXPECT_EQ(0.75F, copy.ToFloat());
}

TEST_F(ShaderValueTest, AVectorIsItsComponentsOrOneVectorProperty)
{
	FloatVal shine;
	shine.SetVar("_Shine");
	vec4 three;
	three.set(shine, FloatVal(0.5F), shine);
	vec4 reference;
	reference.set(1.0F, 2.0F, 3.0F, 4.0F);
	reference.SetVar("_Tint");

	// No shader: references read 0, the three-value form's w is 1 all the
	// same.
	EXPECT_EQ((std::vector<float>{0.0F, 0.5F, 0.0F, 1.0F}), Get(three));
	EXPECT_EQ((std::vector<float>{0.0F, 0.0F, 0.0F, 0.0F}), Get(reference));

	MakeCurrent();
	EXPECT_EQ((std::vector<float>{0.25F, 0.5F, 0.25F, 1.0F}), Get(three));
	// The components it kept are ignored.
	EXPECT_EQ((std::vector<float>{0.1F, 0.2F, 0.3F, 0.4F}), Get(reference));
	EXPECT_EQ(3.0F, reference.z.ToFloat());
	// A property the shader lacks reads (0, 0, 0, 0).
	vec4 missing;
	missing.SetVar("_NoSuchVector");
	EXPECT_EQ((std::vector<float>{0.0F, 0.0F, 0.0F, 0.0F}), Get(missing));
}

TEST_F(ShaderValueTest, TheFloatPointerOperatorSharesOneBuffer)
{
	const vec4 first(1.0F, 2.0F, 3.0F, 4.0F);
	const vec4 second(5.0F, 6.0F, 7.0F, 8.0F);
	float* a = first;
	EXPECT_EQ(1.0F, a[0]);
	float* b = second;
	EXPECT_EQ(a, b);
	// The first result is gone.
	EXPECT_EQ(5.0F, a[0]);
}
}
