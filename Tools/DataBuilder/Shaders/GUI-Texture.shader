// The immediate-mode GUI: the texture times the vertex colour, blended by
// alpha over everything, unlit, without depth.
Shader "Hidden/Internal-GUITexture" {
	Properties { _MainTex ("Texture", 2D) = "white" {} }
	SubShader {
		Tags { "Queue" = "Overlay" "IgnoreProjector" = "True" }
		Lighting Off Cull Off ZTest Always ZWrite Off
		Fog { Mode Off }
		Blend SrcAlpha OneMinusSrcAlpha
		BindChannels {
			Bind "Vertex", vertex
			Bind "Color", color
			Bind "TexCoord", texcoord
		}
		Pass {
			SetTexture [_MainTex] { combine primary * texture }
		}
	}
}
