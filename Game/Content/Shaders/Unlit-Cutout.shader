// The texture times the main colour, unlit and without fog, drawn only
// where the texture's alpha passes one half and from both sides: small
// pieces with ragged outlines (debris, shells, stains) that turn in every
// direction and sort with the opaque geometry.
Shader "Vorlan/Unlit Cutout" {
	Properties {
		_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "RenderType" = "TransparentCutout" }
		Lighting Off
		Cull Off
		Fog { Mode Off }
		AlphaTest Greater 0.5
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
		}
	}
}
