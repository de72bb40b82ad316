// The texture times the main colour, unlit and without fog, blended over
// what is behind by the product of their alphas and drawn after the opaque
// geometry without writing depth: the heads-up display's pictures and the
// screen fade, whose colour's alpha fades it.
Shader "Vorlan/Unlit Transparent" {
	Properties {
		_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Lighting Off
		ZWrite Off
		Fog { Mode Off }
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
		}
	}
}
