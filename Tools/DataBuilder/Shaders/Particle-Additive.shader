// Particles: the texture times the vertex colour times the tint, added to
// what is behind; unlit, no depth writes, both faces.
Shader "Particles/Additive" {
	Properties {
		_TintColor ("Tint Color", Color) = (0.5,0.5,0.5,0.5)
		_MainTex ("Particle Texture", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Blend SrcAlpha One
		Cull Off Lighting Off ZWrite Off
		Fog { Color (0,0,0,0) }
		BindChannels {
			Bind "Color", color
			Bind "Vertex", vertex
			Bind "TexCoord", texcoord
		}
		Pass {
			SetTexture [_MainTex] { constantColor [_TintColor] combine constant * primary }
			SetTexture [_MainTex] { combine texture * previous DOUBLE }
		}
	}
}
