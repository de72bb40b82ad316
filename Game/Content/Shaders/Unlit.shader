// The texture times the main colour, unlit and without fog: pictures that
// carry their own light (the street's backdrop).
Shader "Vorlan/Unlit" {
	Properties {
		_Color ("Main Color", Color) = (1,1,1,1)
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Lighting Off
		Fog { Mode Off }
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
		}
	}
}
