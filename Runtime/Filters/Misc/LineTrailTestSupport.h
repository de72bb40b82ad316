#pragma once
// Test support for line and trail renderers: the particle systems' fixture
// (time manager, delayed calls) with a device over a GL recorder and a
// stand-in shader whose pass reads positions, colours and texture
// coordinates, so that renderers can be drawn and their draws counted.
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Particles/ParticleTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESRecorderTestSupport.h"
#include "Runtime/Shaders/Shader.h"

namespace ParticleTesting
{
class LineTrailTest : public ParticleTest
{
protected:
	void SetUp() override
	{
		ParticleTest::SetUp();
		gGraphicsCaps.InitGLES();
		SetGfxDevice(new GfxDevice(m_GL.Table()));
		m_Shaders.shader = static_cast<Shader*>(Object::Produce(ClassID::kShader));
		m_Shaders.Read(kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0);
		m_GL.Clear();
	}

	void TearDown() override
	{
		ParticleTest::TearDown();
		DestroyObject(m_Shaders.shader);
		SetGfxDevice(nullptr);
	}

	// Draws the renderer and returns the vertex counts of the strips drawn.
	std::vector<int> DrawnStrips(Renderer& renderer)
	{
		m_GL.Clear();
		renderer.Render(0);
		std::vector<int> counts;
		for (const std::string& call : m_GL.TakeCalls())
		{
			int first = 0, count = 0;
			if (std::sscanf(call.c_str(), "glDrawArrays(GL_TRIANGLE_STRIP, %d, %d)", &first, &count) == 2)
				counts.push_back(count);
		}
		return counts;
	}

	GLESRecorder m_GL;
	ChannelShaders m_Shaders;
	ScopedService<ShaderInterface> m_InstallShaders { &m_Shaders };
};
}
