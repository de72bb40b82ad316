// The texture times the main colour, unlit and without fog, added to what
// is behind in proportion to their alphas, both faces, drawn after the
// opaque geometry without writing depth: glows and flames, whose colour's
// alpha fades them.
Shader "Vorlan/Unlit Additive" {
	Properties {
		_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB) Glow (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Lighting Off
		ZWrite Off
		Cull Off
		Fog { Mode Off }
		Blend SrcAlpha One
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
		}
	}
}
